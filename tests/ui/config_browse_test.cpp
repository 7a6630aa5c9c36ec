/*
 * Checks that the hospital configuration browse shows the record ID read-only, and that an edit
 * through the window's session stores new Data while keeping the old ID. NoBrowse satisfies
 * KorvalClasses with a newbrowse that does nothing, because the test builds the BrowseWindow
 * itself from hospitalConfigBrowse's properties. The default configuration is written first so
 * that row 0 exists.
 */
#include "common/RecordingUserInterface.h"
#include "config/BrowseHospitalConfig.h"
#include "config/ConfigStore.h"
#include "db/Connection.h"
#include "his/KorvalClasses.h"
#include "support/DemoFixture.h"
#include "ui/BrowseWindow.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class NoBrowse : public his::KorvalClasses
{
public:
    void newbrowse(const his::BrowseProperties&) override {}
};

// The configuration browse shows the record ID but never writes it.
TEST(ConfigBrowse, TheRecordIdIsShownButNotEditable)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    common::RecordingUserInterface ui;
    ASSERT_TRUE(config::writeDefaultConfig(*hospital, ui));
    NoBrowse classes;
    ui::BrowseWindow window(*hospital, ui, config::hospitalConfigBrowse(classes, nullptr));
    ASSERT_TRUE(window.open());
    auto* id = window.findChild<QLineEdit*>(QStringLiteral("txtID"));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isReadOnly());
    EXPECT_FALSE(window.findChild<QLineEdit*>(QStringLiteral("txtData"))->isReadOnly());

    const int row = 0;
    // The record's values follow formFields, so each field is located by name rather than by
    // position.
    std::optional<QStringList> values = window.session().record(row);
    ASSERT_TRUE(values);
    const QStringList fields = window.session().formFields();
    const QString section = values->at(int(fields.indexOf(QStringLiteral("Section"))));
    const QString oldId = values->at(int(fields.indexOf(QStringLiteral("ID"))));
    (*values)[int(fields.indexOf(QStringLiteral("ID")))] = QStringLiteral("99999");
    (*values)[int(fields.indexOf(QStringLiteral("Data")))] = QStringLiteral("edited");
    ASSERT_TRUE(window.session().edit(row, *values));
    // The row is found by its section, which the edit leaves unchanged.
    db::Recordset stored = hospital->query(
        QStringLiteral("SELECT ID, Data FROM Reports..tbHospitalConfig WHERE Section = '%1'").arg(section));
    EXPECT_EQ(stored.text(0), oldId);
    EXPECT_EQ(stored.text(1), QStringLiteral("edited"));
}

} // namespace
