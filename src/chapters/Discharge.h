#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace chapters {

// The fields of one row of the discharge query that the classification reads, as text (a null
// reads as empty) except the well-baby mark.
struct DischargeRecord
{
    QString birthdate;
    QString admDate;
    bool wellBaby = false; // isWellBaby equals True (a null is not true)
    QString serviceId;
    QString resultId;
    QString dispositionId;
    QString dcrDate;
    QString idNum;
    QString accountNum;
    QString hospNum;
    QString hospPlan;
};

// The pay / service mark of a discharge (Grid1 column 7).
enum class PayMark : std::uint8_t { Unwritten, Pay, Service, Empty };

// The columns of the patient work grid (Grid1) that the classification writes, by position.
namespace grid1 {
inline constexpr int ColumnCount = 35;
inline constexpr int Age = 2;
inline constexpr int DohService = 5;
inline constexpr int PayClass = 6;
inline constexpr int PayOrService = 7;
inline constexpr int Recovered = 11;   // R
inline constexpr int Hama = 12;        // H
inline constexpr int Transferred = 13; // T
inline constexpr int Absconded = 14;   // A
inline constexpr int Unimproved = 15;  // U
inline constexpr int DiedLte48 = 16;
inline constexpr int DiedGt48 = 17;
inline constexpr int LengthOfStay = 19;
inline constexpr int NonPhicPay = 21;
inline constexpr int NonPhicService = 22;
inline constexpr int PhicPay = 23;
inline constexpr int PhicMember = 24;
inline constexpr int PhicIndigent = 25;
inline constexpr int Hmo = 26;
inline constexpr int Owwa = 27;
inline constexpr int IsPedia = 28;
} // namespace grid1

// One classified discharge: the cells of its Grid1 row, kept compact (a large hospital's year
// has tens of thousands). Cells that no step wrote are empty.
struct ClassifiedDischarge
{
    QString idNum;                        // which discharge (not a grid cell)
    std::int16_t age = -1;                // column 2; -1 when empty
    char dohService = 0;                  // column 5: '1'..'9'; 0 when empty
    char payClass = 0;                    // column 6: 'N', 'P', 'H', 'O'; 0 when empty
    PayMark payMark = PayMark::Unwritten; // column 7
    char isPedia = 0;                     // column 28: '1' or '0'; 0 when empty
    std::uint8_t outcomes = 0;            // bit (column - 11) set: columns 11..17 hold "1"
    bool payFlagsWritten = false;         // columns 21..27 hold "0" or "1"
    std::int8_t payFlag = -1;             // the one of columns 21..27 that holds "1" (-1: none)
    bool lengthWritten = false;
    int lengthOfStay = 0; // column 19

    void setOutcome(int column) { outcomes |= std::uint8_t(1u << (column - grid1::Recovered)); }
    bool hasOutcome(int column) const { return outcomes & (1u << (column - grid1::Recovered)); }

    // The text of a Grid1 cell of this row (column 0..34).
    QString cell(int column) const;
    // All 35 cells.
    QStringList cells() const;
    // A cell read as a whole number (empty counts as 0), as the totals read it.
    int number(int column) const;
};

} // namespace chapters
