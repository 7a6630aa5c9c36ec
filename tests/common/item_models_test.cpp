#include "annual/GridModel.h"
#include "chapters/Discharge.h"
#include "chapters/DischargeGridModel.h"
#include "chapters/TextGrid.h"
#include "chapters/TextGridModel.h"
#include "his/BrowseTableModel.h"
#include "his/CodeListModel.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

// Every item model of the program under Qt's model tester, through the changes the program makes
// to it: the tester checks the model's answers and signals after each one and fails the test
// (Fatal) on the first inconsistency.
namespace {

QAbstractItemModelTester::FailureReportingMode fatal()
{
    return QAbstractItemModelTester::FailureReportingMode::Fatal;
}

TEST(ItemModels, GridModelThroughFillClearAndRefill)
{
    annual::GridModel model;
    QAbstractItemModelTester tester(&model, fatal());
    model.setGrid({{"hfhudcode", "ReportingYear", "Count"}, {{"DOH1", "2025", "3"}, {"DOH1", "2025", "4"}}});
    EXPECT_EQ(model.rowCount(), 2);
    model.setGrid({{"A"}, {{"x"}, {"y"}, {"z"}}});
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.setGrid({{"A", "B"}, {}});
}

TEST(ItemModels, CodeListModelThroughFilterChanges)
{
    his::CodeListModel model(QStringLiteral("Services"));
    QAbstractItemModelTester tester(&model, fatal());
    model.setEntries({{"10", "Medicine"}, {"11", "Pediatrics"}, {"12", "Surgery"}});
    model.setFilter(QStringLiteral("ped"));
    EXPECT_EQ(model.rowCount(), 1);
    model.setFilter(QStringLiteral("nothing matches"));
    EXPECT_EQ(model.rowCount(), 0);
    model.setFilter({});
    EXPECT_EQ(model.rowCount(), 3);
    model.setEntries({});
}

TEST(ItemModels, BrowseTableModelThroughColumnsAndRows)
{
    his::BrowseTableModel model;
    QAbstractItemModelTester tester(&model, fatal());
    model.setColumns({"ID", "Section", "Value"}, {600, 1200, 4000});
    model.setRows({{{"1", "5001", "|10|"}, 1}, {{"2", "5002", ""}, QVariant()}});
    EXPECT_EQ(model.rowCount(), 2);
    model.setColumns({"Code"}, {});
    model.setRows({});
}

TEST(ItemModels, TextGridModelThroughRefreshes)
{
    chapters::TextGrid grid;
    chapters::TextGridModel model(grid, true);
    QAbstractItemModelTester tester(&model, fatal());
    grid.setColumnCount(3);
    grid.appendRow({"Code", "Description", "Count"});
    grid.appendRow({"A09", "Diarrhoea", "12"});
    model.refresh();
    grid.appendRow({"J18", "Pneumonia", "9"});
    model.refresh();
    grid.clear();
    model.refresh();
}

TEST(ItemModels, DischargeGridModelThroughRefreshes)
{
    std::vector<chapters::ClassifiedDischarge> rows;
    chapters::DischargeGridModel model(rows);
    QAbstractItemModelTester tester(&model, fatal());
    rows.resize(3);
    rows[0].idNum = QStringLiteral("0001");
    rows[0].age = 34;
    rows[0].dohService = '1';
    model.refresh();
    rows.clear();
    model.refresh();
}

} // namespace
