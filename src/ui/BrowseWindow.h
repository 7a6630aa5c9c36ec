#pragma once

#include "his/BrowseSession.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace common {
class UserInterface;
}

namespace ui {

// The browse/edit window of the hospital system's browse component: the listed fields of a
// table with their widths, a search over the find fields, and add, edit and delete through a
// record form on the same window.
class BrowseWindow : public QWidget
{
    Q_OBJECT
public:
    BrowseWindow(db::Connection& connection, common::UserInterface& ui, his::BrowseProperties properties,
                 QWidget* parent = nullptr);

    // Reads the table and lists it; false when it cannot be read (the user has been told).
    bool open();

    his::BrowseSession& session() { return session_; }
    QTableView* grid() const { return grid_; }

    // The row shown selected in the list, -1 when none is.
    int currentRow() const;
    // Opens the record form empty (add) or on the selected row (edit).
    void startAdd();
    void startEdit();
    // Writes the record form; back to the list when it was written.
    bool saveRecord();
    void cancelRecord();
    // Asks, then deletes the selected row.
    void deleteRecord();
    void find();

private:
    void buildListPage();
    void buildFormPage();
    void applyColumnWidths();
    void showForm(const QString& heading, const QStringList& values);
    void updateButtons();

    common::UserInterface& ui_;
    his::BrowseSession session_;
    QStackedWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    QComboBox* findField_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QLabel* formHeading_ = nullptr;
    QWidget* formFields_ = nullptr;
    std::vector<QLineEdit*> formBoxes_;
    int editingRow_ = -1;
};

} // namespace ui
