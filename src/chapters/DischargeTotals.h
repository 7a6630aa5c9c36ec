#pragma once

#include "chapters/Discharge.h"
#include "chapters/TextGrid.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace chapters {

// The columns of the totals grids Grid2 (types of service) and Grid3 (other services).
namespace totals {
inline constexpr int ColumnCount = 22;
inline constexpr int TypeOfService = 0;
inline constexpr int NoPatients = 1;
inline constexpr int TotalLengthStay = 2;
inline constexpr int NpPay = 3;
inline constexpr int NphServiceCharity = 4;
inline constexpr int NphTotal = 5;
inline constexpr int PhPay = 6;
inline constexpr int PhService = 7;
inline constexpr int PhTotal = 8;
inline constexpr int Hmo = 9;
inline constexpr int Owwa = 10;
inline constexpr int RecoveredImproved = 11;
inline constexpr int Transferred = 12;
inline constexpr int Hama = 13;
inline constexpr int Absconded = 14;
inline constexpr int Unimproved = 15;
inline constexpr int DeathsBelow48 = 16;
inline constexpr int DeathsOver48 = 17;
inline constexpr int TotalDeaths = 18;
inline constexpr int TotalDischarges = 19;
inline constexpr int Remarks = 20;
inline constexpr int ReportingYear = 21;
// Rows of Grid2 (header and codes 0..9) and Grid3 (header and services 1..100).
inline constexpr int ServiceGridRows = 10;
inline constexpr int OthersGridRows = 101;
} // namespace totals

// The 22 column names of the totals grids (row 0), which are the target tables' columns.
const QStringList& totalsHeaders();
// The header of Grid3's first column once the services are named.
inline const QString OthersServiceHeader = QStringLiteral("OtherTypeOfServiceSpecify");

// SetupGrid: empties the grid, gives it 22 columns and the headers; every data row r gets r in
// column 0 and the year in column 21. The row count stays as the caller set it.
void setupTotalsGrid(TextGrid& grid, const QString& year);

// The (totals column, Grid1 column) pairs that AddToGrids adds per discharge, in order; Grid1
// column 0 stands for the value 1 (NoPatients).
struct TotalsSource
{
    int totalsColumn;
    int grid1Column;
};
const std::array<TotalsSource, 15>& totalsSources();

// AddToGrids over a run: the sums per type-of-service code, kept as numbers while the discharges
// are added and written into Grid2 once, where AddToGrids would have written them cell by cell
// (a code whose row no discharge reached keeps its cells empty).
class ServiceTotals
{
public:
    // Adds one classified discharge into the row of its code (code 7 never reaches Grid2).
    void add(const ClassifiedDischarge& discharge);
    // Writes every reached cell of rows 1..9 into Grid2: its numeric value plus the sum.
    void writeInto(TextGrid& grid2) const;

private:
    std::array<std::array<qint64, totals::ColumnCount>, totals::ServiceGridRows> sums_{};
    std::array<bool, totals::ServiceGridRows> reached_{};
};

// Removes row 7 (the row of code 7) when the grid has one; Grid2 keeps the rows of codes 1..6, 8
// and 9.
void removeTypeSevenRow(TextGrid& grid2);

// MakeSum: columns 5, 8, 18 and 19 of every data row from the counts before them.
void makeSum(TextGrid& grid);

// The delivery a newborn's diagnoses show.
enum class DeliveryKind { Lbv, Lbc, Other };
// What one diagnosis code says about a delivery: LBC for prefix "O82" or the codes "Z37.0" and
// "Z37.9" (tested first); LBV for the prefixes "O80", "Z38" and "Z37"; nothing otherwise.
std::optional<DeliveryKind> deliveryKindOfCode(const QString& code);
// CountDelivery's decision over a newborn's diagnoses in the order returned: the first code that
// says something decides; none gives Other.
DeliveryKind deliveryKindOf(const QStringList& codes);

// The four delivery counters of a run (Grid8 row 1).
struct DeliveryCounts
{
    int total = 0;
    int lbv = 0;
    int lbc = 0;
    int other = 0;
    void add(DeliveryKind kind);
    bool operator==(const DeliveryCounts&) const = default;
};

// The delivery grid: its four headers in row 0 and the counts in row 1.
void setupDeliveryGrid(TextGrid& grid8);
void writeDeliveryCounts(TextGrid& grid8, const DeliveryCounts& counts);

} // namespace chapters
