/*
 * Checks the code search dialog over a CodeListModel of four service codes. Typing into the search
 * box narrows the list, and OK accepts the dialog with the remaining entry as picked(). When
 * nothing matches, Return leaves the dialog open, and Cancel rejects it with nothing picked.
 */
#include "his/CodeListModel.h"
#include "ui/CodeSearchWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<his::CodeEntry> services()
{
    return {{"10", "MEDICINE"}, {"13", "NEWBORN"}, {"14", "PEDIATRICS"}, {"23", "SURGERY"}};
}

TEST(CodeSearchWindow, TypingNarrowsTheListAndOkPicksTheSelectedEntry)
{
    his::CodeListModel list(QStringLiteral("Services"));
    list.setEntries(services());
    ui::CodeSearchWindow window(list);
    window.show();
    // "surg" still matches SURGERY, so the filter ignores case.
    QTest::keyClicks(window.searchBox(), QStringLiteral("surg"));
    EXPECT_EQ(window.list()->model()->rowCount(), 1);
    // OK picks the only remaining row without any row being selected first.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_TRUE(window.picked());
    EXPECT_EQ(window.picked()->code, QStringLiteral("23"));
    EXPECT_EQ(window.picked()->name, QStringLiteral("SURGERY"));
}

TEST(CodeSearchWindow, NothingIsPickedFromAnEmptyListOrOnCancel)
{
    // This list is built without a title.
    his::CodeListModel list;
    list.setEntries(services());
    ui::CodeSearchWindow window(list);
    window.show();
    QTest::keyClicks(window.searchBox(), QStringLiteral("zzz"));
    // Return with an empty list neither accepts nor closes the dialog.
    QTest::keyClick(window.searchBox(), Qt::Key_Return);
    EXPECT_TRUE(window.isVisible()); // nothing to pick: the list stays open
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.picked());
}

} // namespace
