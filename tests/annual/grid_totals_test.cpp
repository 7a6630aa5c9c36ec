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

TEST(GridTotals, SumsRowsWhoseThirdColumnIsEmpty)
{
    annual::GridData grid;
    grid.columns = QStringList{"Name", "Count", "Remark", "Amount"};
    grid.rows = {
        {"A", "3", "", "1.5"}, {"B", " 4 ", "", "2"}, {"Sub", "100", "heading", "100"}, {"C", "x", "", ""}};
    const annual::GridData totals = annual::gridTotals(grid);
    EXPECT_EQ(totals.columns, grid.columns);
    ASSERT_EQ(totals.rowCount(), 1);
    EXPECT_EQ(totals.rows[0], (QStringList{"0", "7", "0", "3.5"}));
}

TEST(GridTotals, RowsWithThirdColumnFilledLeaveEveryTotalAtZero)
{
    annual::GridData grid;
    grid.columns = QStringList{"A", "B", "C"};
    grid.rows = {{"1", "2", "x"}, {"3", "4", "y"}};
    EXPECT_EQ(annual::gridTotals(grid).rows[0], (QStringList{"0", "0", "0"}));
    annual::GridData empty;
    empty.columns = grid.columns;
    EXPECT_EQ(annual::gridTotals(empty).rows[0], (QStringList{"0", "0", "0"}));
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

} // namespace
