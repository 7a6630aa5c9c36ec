#include "common/RecordingUserInterface.h"
#include "ui/TextBoxHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DigitKeyFilter, DropsLettersWithABeepAndKeepsDigitsAndBackspace)
{
    common::RecordingUserInterface recording;
    QLineEdit box;
    ui::KeyFilter::digitsOnly(&box, recording);
    QTest::keyClicks(&box, QStringLiteral("1a2-3"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    EXPECT_EQ(recording.beeps, 2);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(recording.beeps, 2);
}

TEST(DigitKeyFilter, PasteIsNotFiltered)
{
    common::RecordingUserInterface recording;
    QLineEdit box;
    ui::KeyFilter::digitsOnly(&box, recording);
    QApplication::clipboard()->setText(QStringLiteral("12ab"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    if (QApplication::clipboard()->text() == QLatin1String("12ab")) { // a clipboard is there
        EXPECT_EQ(box.text(), QStringLiteral("12ab"));
    }
    EXPECT_EQ(recording.beeps, 0);
}

TEST(SelectAllText, SelectsTheWholeText)
{
    QLineEdit box(QStringLiteral("hello"));
    box.setCursorPosition(2);
    ui::selectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), QStringLiteral("hello"));
}

} // namespace
