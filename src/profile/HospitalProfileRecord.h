#pragma once

#include <QString>
#include <array>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace profile {

// The empty masked date box: two blanks, slash, two blanks, slash, four blanks.
inline constexpr char EmptyDateMask[] = "  /  /    ";

// The hospital's DOH profile, one row of PATIENT_DATA..tbDOH_HospitalInfo. Classifications are
// positions in their pick lists (0 = nothing chosen); dates are the texts of their masked boxes.
struct HospitalProfileRecord
{
    QString dohHfhudCode;
    qint16 serviceCapability = 0;
    qint16 general = 0;
    qint16 specialty = 0;
    QString specialtySpecify;
    qint16 traumaCapability = 0;
    qint16 natureOfOwnership = 0;
    qint16 government = 0;
    qint16 national = 0;
    qint16 local = 0;
    qint16 privateOwnership = 0;
    QString ownershipOthers;
    qint16 qualityMgmtType = 0;
    QString qmDescription;
    QString qmCertifyingBody;
    qint16 philHealthAccreditation = 0;
    QString validityFrom = QString::fromLatin1(EmptyDateMask);
    QString validityTo = QString::fromLatin1(EmptyDateMask);
    qint16 isoCertified = 0;
    qint16 internationalAccreditation = 0;
    qint16 pcaho = 0;
    QString internationalValidityFrom = QString::fromLatin1(EmptyDateMask);
    QString internationalValidityTo = QString::fromLatin1(EmptyDateMask);
    QString phicValidityFrom = QString::fromLatin1(EmptyDateMask);
    QString phicValidityTo = QString::fromLatin1(EmptyDateMask);
    QString pcahoValidityFrom = QString::fromLatin1(EmptyDateMask);
    QString pcahoValidityTo = QString::fromLatin1(EmptyDateMask);
    qint16 authorizedBeds = 0;
    qint16 implementingBeds = 0;
    qint16 additionalBeds = 0;
};

// Which dependent classification lists start enabled after a load (a disabled one is also grey).
struct DependentListState
{
    bool general = true;          // cmbDOHGeneral
    bool specialty = true;        // cmbDOHSpecialty
    bool specialtySpecify = true; // txtDOHSpecialtySpecify
    bool government = true;       // cmbDOHGovernment
    bool national = true;         // cmbDOHNational
    bool local = true;            // cmbDOHLocal
    bool privateOwnership = true; // cmbDOHPrivate
    bool operator==(const DependentListState&) const = default;
};

// What LoadDOH_HospitalInfo fills.
struct HospitalInfoLoad
{
    HospitalProfileRecord record;
    QString hospitalCode;            // the process-wide DOH facility code
    std::array<QString, 11> itemIds; // txtDOHItemID(0) .. txtDOHItemID(10)
    DependentListState lists;
};

// Text added to every load error.
inline constexpr char LoadErrorSuffix[] = ".Update PATIENT_DATA..tbDOH_HospitalInfo Database";

// The query that reads the profile record.
const QString& hospitalInfoQuery();

// The classification positions as the hidden code boxes hold them, in box order: service
// capability, general, specialty, trauma capability, nature of ownership, government, national,
// local, private, quality-management type, PhilHealth accreditation.
std::array<QString, 11> classificationItemIds(const HospitalProfileRecord& record);
// The eleven classifications of the record, in the order of the screen's lists and hidden code boxes.
std::array<qint16, 11> classificationValues(const HospitalProfileRecord& record);

// The starting state of the dependent lists for a record.
DependentListState dependentListState(const HospitalProfileRecord& record);

// A stored date as its masked box shows it ("MM/dd/yyyy"): the empty mask for NULL or empty text,
// and also for 01/01/1900 when emptyForNoDate is set. Text that is not a date is shown as it is.
QString dateBoxText(const QString& stored, bool emptyForNoDate);

// LoadDOH_HospitalInfo: reads the first row of the table into load (record, facility code, hidden
// code boxes, dependent lists). Every error is shown as its description followed by
// LoadErrorSuffix and the load goes on; values that could not be read keep what they held.
// Returns false when an error was shown.
bool loadDohHospitalInfo(db::Connection& connection, common::UserInterface& ui, HospitalInfoLoad& load);

} // namespace profile
