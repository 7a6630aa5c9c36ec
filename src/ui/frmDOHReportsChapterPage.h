#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace annual {
struct ChapterDefinition;
struct ChapterState;
} // namespace annual

namespace ui {

// One tab of the workbench: the controls of chapter n (txtChapterName, cmdProcess, cmdDisplay,
// cmdProcessV2 or cmdChapter5PreProcess, txtDB, txtTableName, txtSQL), named with the chapter
// number ("txtSQL_5"). It only shows; the workbench window wires its buttons to the logic.
class frmDOHReportsChapterPage : public QWidget
{
    Q_OBJECT
public:
    frmDOHReportsChapterPage(const annual::ChapterDefinition& definition, QWidget* parent = nullptr);

    int chapter() const { return chapter_; }
    // Shows the chapter's texts; boxes whose text is already the same keep their cursor.
    void showState(const annual::ChapterState& state);
    // ArrangeSQLView for this page: script, table and database boxes only with Show SQL.
    void setSqlVisible(bool visible);

    QPushButton* processButton() const { return process_; }
    QPushButton* displayButton() const { return display_; }
    QPushButton* processV2Button() const { return processV2_; }   // chapters 4, 9, 12
    QPushButton* preProcessButton() const { return preProcess_; } // chapter 5
    QLineEdit* databaseBox() const { return database_; }
    QPlainTextEdit* scriptBox() const { return script_; }
    QLineEdit* titleBox() const { return title_; }

signals:
    void scriptEdited(int chapter, const QString& text);
    void databaseEdited(int chapter, const QString& text);
    void titleEdited(int chapter, const QString& text);

private:
    int chapter_;
    QLineEdit* title_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* table_ = nullptr;
    QPlainTextEdit* script_ = nullptr;
    QPushButton* process_ = nullptr;
    QPushButton* display_ = nullptr;
    QPushButton* processV2_ = nullptr;
    QPushButton* preProcess_ = nullptr;
    QLabel* databaseLabel_ = nullptr;
    QLabel* tableLabel_ = nullptr;
};

} // namespace ui
