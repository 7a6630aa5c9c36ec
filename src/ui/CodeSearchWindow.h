#pragma once

#include "his/CodeSearch.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QTableView;

namespace ui {

// The list window of the code search: a search box that narrows the list as it is typed, and
// the list of codes and names; a double click or OK picks the selected entry.
class CodeSearchWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CodeSearchWindow(his::CodeListModel& list, QWidget* parent = nullptr);

    // The entry picked when the window was accepted.
    std::optional<his::CodeEntry> picked() const { return picked_; }
    QLineEdit* searchBox() const { return search_; }
    QTableView* list() const { return view_; }

    void accept() override;

private:
    his::CodeListModel& list_;
    QLineEdit* search_ = nullptr;
    QTableView* view_ = nullptr;
    std::optional<his::CodeEntry> picked_;
};

// The program's picker: shows the list window modal over a parent window.
class CodeSearchPicker : public his::CodePicker
{
public:
    explicit CodeSearchPicker(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::optional<his::CodeEntry> pick(his::CodeListModel& list) override;

private:
    QWidget* parent_;
};

} // namespace ui
