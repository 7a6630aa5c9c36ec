#include "annual/CodeLabels.h"
#include "annual/GridData.h"
#include "annual/GridModel.h"

#include <gtest/gtest.h>

namespace {

TEST(LeadingNumber, ReadsTheNumberATextStartsWith)
{
    const std::pair<const char*, double> cases[] = {
        {"12", 12},     {" 12 ", 12}, {"3.5", 3.5}, {"-4", -4},    {"7abc", 7},
        {"abc7", 0},    {"", 0},      {"1 2", 12},  {"1e3", 1000}, {".5", 0.5},
        {"1.2.3", 1.2}, {"12,5", 12}, {"+8", 8},    {"-", 0},      {"2E", 2},
    };
    for (const auto& [text, number] : cases)
        EXPECT_DOUBLE_EQ(annual::leadingNumber(QString::fromLatin1(text)), number) << text;
}

// Every data row counts; only quantity columns are added up. Codes, the year, texts, flags and
// rates stay empty, whatever the digits in them.
TEST(GridTotals, AddsEveryRowOfEveryQuantityColumnOnly)
{
    annual::GridData grid;
    grid.columns = QStringList{"hfhudcode",      "TypeOfService", "NoPatients", "Remarks", "Bor",
                               "GrossDeathRate", "Amount",        "ICD10Code",  "Empty",   "ReportingYear"};
    grid.rows = {
        {"H1", "1", "3", "", "2.5", "1.1", "1.25", "A00", "", "2023"},
        {"H1", "2", " 4 ", "note", "1", "2.2", "2", "101", "", "2023"},
        {"H1", "3", "100", "", "0", "0", "", "7", "", "2023"},
    };
    const annual::GridData totals = annual::gridTotals(grid);
    EXPECT_EQ(totals.columns, grid.columns);
    ASSERT_EQ(totals.rowCount(), 1);
    EXPECT_EQ(totals.rows[0], (QStringList{"", "", "107", "", "", "", "3.25", "", "", ""}));
}

TEST(GridTotals, TextColumnsAndEmptyGridsGiveNoTotal)
{
    annual::GridData grid;
    grid.columns = QStringList{"Description", "Number", "Mixed"};
    grid.rows = {{"Cough", "2", "1"}, {"Fever", "5", "x"}};
    EXPECT_EQ(annual::gridTotals(grid).rows[0], (QStringList{"", "7", ""}));
    annual::GridData empty;
    empty.columns = grid.columns;
    EXPECT_EQ(annual::gridTotals(empty).rows[0], (QStringList{"", "", ""}));
}

TEST(GridModel, HeaderIsColumnNamesAndRowsAreDataRows)
{
    annual::GridModel model;
    annual::GridData grid;
    grid.columns = QStringList{"hfhudcode", "Count"};
    grid.rows = {{"", "1"}, {"", "2"}};
    model.setGrid(grid);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("2"));
}

// Codes show the DOH's words beside them; the grid's texts, which the totals and the export read,
// stay the stored codes.
TEST(GridModel, CodesShowTheirWordsAndTheStoredTextStays)
{
    annual::GridModel model;
    annual::GridData grid;
    grid.columns = QStringList{"hfhudcode", "TypeOfService", "TestingGroup", "Testing", "Number"};
    grid.rows = {{"H1", "9", "2", "14", "3"}, {"H1", "10", "", "x", "1"}};
    model.setGrid(grid);
    const std::tuple<int, int, const char*> cases[] = {
        {0, 1, "9 – newborn non-pathologic / well baby"},
        {0, 2, "2 – laboratory"},
        {0, 3, "14 – immunology/serology/HIV"},
        {0, 4, "3"},
        {0, 0, "H1"},
        {1, 1, "10"}, // not a DOH code: shown as stored
        {1, 3, "x"},
    };
    for (const auto& [row, column, shown] : cases)
        EXPECT_EQ(model.data(model.index(row, column)).toString(), QString::fromUtf8(shown)) << row << column;
    EXPECT_EQ(model.grid().cell(0, 1), QStringLiteral("9"));
    EXPECT_EQ(annual::codeLabel(QStringLiteral("natureofownership"), QStringLiteral("2")),
              QStringLiteral("private"));
}

} // namespace
