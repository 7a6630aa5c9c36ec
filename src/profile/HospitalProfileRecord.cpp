/*
 * Reads the single DOH hospital profile row into a HospitalProfileRecord and derives what the
 * profile screen needs from it: the hidden codes of the eleven classification lists and which
 * dependent lists start enabled. The query replaces NULLs with 0 or an empty text, and each field
 * is then read on its own; a field that fails shows a message and keeps its prior value while the
 * other fields are still read. The derived state is computed even when the read failed, from
 * whatever the record holds.
 */
#include "profile/HospitalProfileRecord.h"

#include "common/SqlDate.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <limits>

namespace profile {

namespace {

// Shown when the query opens but returns no row.
const QString kNoCurrentRecord = QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                "deleted. Requested operation requires a current "
                                                "record.");

// Carries a conversion failure of one field, so loadDohHospitalInfo can show its text apart from
// database errors.
class FieldError : public std::runtime_error
{
public:
    explicit FieldError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// Parses through double, so "12.0" gives 12 and "2.5" rounds to 3 with qRound; a blank text gives
// 0, text that is not a number throws Type mismatch, and a value outside -32768..32767 throws
// Overflow.
qint16 toInt16(const db::Recordset& rs, const char* name)
{
    const QString text = rs.text(QString::fromLatin1(name)).trimmed();
    bool ok = false;
    const double value = text.isEmpty() ? 0.0 : text.toDouble(&ok);
    if (!text.isEmpty() && !ok) throw FieldError(QStringLiteral("Type mismatch"));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw FieldError(QStringLiteral("Overflow"));
    return qint16(qRound(value));
}

} // namespace

const QString& hospitalInfoQuery()
{
    // Built once; TOP 1 with no ORDER BY takes whichever row the server returns first.
    static const QString sql =
        QStringLiteral("SELECT TOP 1 HospitalID, "
                       " ISNULL(DOHhfhudcode,'')  DOHhfhudcode, "
                       " ISNULL(DOHServiceCapability,0) DOHServiceCapability, "
                       " ISNULL(DOHGeneral,0) DOHGeneral, "
                       " ISNULL(DOHSpecialty,0) DOHSpecialty, "
                       " ISNULL(DOHSpecialtySpecify,'') DOHSpecialtySpecify, "
                       " ISNULL(DOHTraumaCapability,0) DOHTraumaCapability, "
                       " ISNULL(DOHNatureOfOwnerShip,0) DOHNatureOfOwnerShip, "
                       " ISNULL(DOHGovernment,0) DOHGovernment, "
                       " ISNULL(DOHNational,0) DOHNational, "
                       " ISNULL(DOHLocal,0) DOHLocal, "
                       " ISNULL(DOHPrivate,0) DOHPrivate, "
                       " ISNULL(DOHOwnershipOthers,'') DOHOwnershipOthers, "
                       " ISNULL(QMQualityMgmtType,0)  QMQualityMgmtType, "
                       " ISNULL(QMDescription,'') QMDescription, "
                       " ISNULL(QMCertifyingBody,'') QMCertifyingBody, "
                       " ISNULL(QMPhilHealthAccreditation,0) QMPhilHealthAccreditation, "
                       " ISNULL(QMValidityFrom,'') QMValidityFrom, "
                       " ISNULL(QMValidityTo,'') QMValidityTo, "
                       " ISNULL(AuthorizedBeds,0) AuthorizedBeds, "
                       " ISNULL(ImplementingBeds,0) ImplementingBeds, "
                       " ISNULL(QMISOCertified,0) QMISOCertified, "
                       " ISNULL(QMInternationalAccreditation,0) QMInternationalAccreditation, "
                       " ISNULL(QMPCAHO,0) QMPCAHO, "
                       " ISNULL(QMInternationalValidityFrom,'') QMInternationalValidityFrom, "
                       " ISNULL(QMInternationalValidityTo,'') QMInternationalValidityTo, "
                       " ISNULL(QMPHICValidityFrom,'') QMPHICValidityFrom, "
                       " ISNULL(QMPHICValidityTo,'') QMPHICValidityTo, "
                       " ISNULL(QMPCAHOValidityFrom,'') QMPCAHOValidityFrom, "
                       " ISNULL(QMPCAHOValidityTo,'') QMPCAHOValidityTo, "
                       " ISNULL(AdditionalBeds,0) AdditionalBeds  FROM PATIENT_DATA..tbDOH_hospitalinfo");
    return sql;
}

std::array<qint16, 11> classificationValues(const HospitalProfileRecord& r)
{
    // This order fixes which index of the item ids belongs to which classification list.
    return {r.serviceCapability,
            r.general,
            r.specialty,
            r.traumaCapability,
            r.natureOfOwnership,
            r.government,
            r.national,
            r.local,
            r.privateOwnership,
            r.qualityMgmtType,
            r.philHealthAccreditation};
}

std::array<QString, 11> classificationItemIds(const HospitalProfileRecord& r)
{
    const std::array<qint16, 11> values = classificationValues(r);
    std::array<QString, 11> ids;
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = QString::number(values[i]);
    return ids;
}

DependentListState dependentListState(const HospitalProfileRecord& r)
{
    // Starts from DependentListState as constructed and only ever switches members off.
    DependentListState s;
    if (r.serviceCapability == 1) {
        s.specialty = false;
        s.specialtySpecify = false;
    }
    // With the specialty capability, the specify box stays on only when the specialty is 4,
    // matching the list handler.
    if (r.serviceCapability == 2) {
        s.general = false;
        if (r.specialty != 4) s.specialtySpecify = false;
    }
    if (r.natureOfOwnership == 1) s.privateOwnership = false;
    if (r.natureOfOwnership == 2) {
        s.government = false;
        s.national = false;
        s.local = false;
    }
    // Government 1 leaves national on and local off, and 2 the reverse; both are checked only
    // under government ownership.
    if (r.natureOfOwnership == 1 && r.government == 1) s.local = false;
    if (r.natureOfOwnership == 1 && r.government == 2) s.national = false;
    return s;
}

QString dateBoxText(const QString& stored, bool emptyForNoDate)
{
    // A text that does not parse is returned unchanged; a parsed one is shown as MM/dd/yyyy.
    const QString empty = QString::fromLatin1(EmptyDateMask);
    if (stored.trimmed().isEmpty()) return empty;
    const std::optional<QDateTime> date = common::sqldate::parse(stored);
    if (!date) return stored;
    const QString text = date->date().toString(QStringLiteral("MM/dd/yyyy"));
    // With emptyForNoDate, 01/01/1900 counts as no date and shows the empty mask; the first two
    // validity boxes show it as a date.
    if (emptyForNoDate && text == QLatin1String("01/01/1900")) return empty;
    return text;
}

bool loadDohHospitalInfo(db::Connection& connection, common::UserInterface& ui, HospitalInfoLoad& load)
{
    bool ok = true;
    // Every failure is shown with the same suffix and marks the load failed, but does not stop the
    // reads.
    auto show = [&](const QString& description) {
        ui.message(description + QString::fromLatin1(LoadErrorSuffix));
        ok = false;
    };

    db::Recordset rs;
    try {
        rs = connection.query(hospitalInfoQuery(), db::CursorType::Dynamic, db::LockType::ReadOnly);
    } catch (const db::Error& e) {
        show(e.description());
    }
    // A query that opened with no row is reported, and the record keeps its values.
    if (rs.isOpen() && rs.eof()) show(kNoCurrentRecord);

    if (rs.isOpen() && !rs.eof()) {
        HospitalProfileRecord& r = load.record;
        // Wraps one field's read so its failure is shown and the next field is still read.
        auto read = [&](auto assign) {
            try {
                assign();
            } catch (const FieldError& e) {
                show(e.text());
            } catch (const db::Error& e) {
                show(e.description());
            }
        };
        auto number = [&](qint16& target, const char* name) { read([&] { target = toInt16(rs, name); }); };
        auto text = [&](QString& target, const char* name) {
            read([&] { target = rs.text(QString::fromLatin1(name)); });
        };
        auto date = [&](QString& target, const char* name, bool emptyForNoDate) {
            read([&] { target = dateBoxText(rs.text(QString::fromLatin1(name)), emptyForNoDate); });
        };

        number(r.serviceCapability, "DOHServiceCapability");
        number(r.general, "DOHGeneral");
        number(r.specialty, "DOHSpecialty");
        text(r.specialtySpecify, "DOHSpecialtySpecify");
        number(r.traumaCapability, "DOHTraumaCapability");
        number(r.natureOfOwnership, "DOHNatureOfOwnerShip");
        number(r.government, "DOHGovernment");
        number(r.national, "DOHNational");
        number(r.local, "DOHLocal");
        number(r.privateOwnership, "DOHPrivate");
        text(r.ownershipOthers, "DOHOwnershipOthers");
        number(r.qualityMgmtType, "QMQualityMgmtType");
        text(r.qmDescription, "QMDescription");
        text(r.qmCertifyingBody, "QMCertifyingBody");
        number(r.philHealthAccreditation, "QMPhilHealthAccreditation");
        number(r.authorizedBeds, "AuthorizedBeds");
        number(r.implementingBeds, "ImplementingBeds");
        number(r.additionalBeds, "AdditionalBeds");
        number(r.isoCertified, "QMISOCertified");
        number(r.internationalAccreditation, "QMInternationalAccreditation");
        number(r.pcaho, "QMPCAHO");

        date(r.validityFrom, "QMValidityFrom", false);
        date(r.validityTo, "QMValidityTo", false);
        date(r.internationalValidityFrom, "QMInternationalValidityFrom", true);
        date(r.internationalValidityTo, "QMInternationalValidityTo", true);
        date(r.phicValidityFrom, "QMPHICValidityFrom", true);
        date(r.phicValidityTo, "QMPHICValidityTo", true);
        date(r.pcahoValidityFrom, "QMPCAHOValidityFrom", true);
        date(r.pcahoValidityTo, "QMPCAHOValidityTo", true);

        // The hospital code is copied only when the text read succeeds, so a failure leaves
        // load.hospitalCode as it was.
        read([&] {
            r.dohHfhudCode = rs.text(QStringLiteral("DOHhfhudcode"));
            load.hospitalCode = r.dohHfhudCode;
        });
    }
    if (rs.isOpen()) rs.close();

    // Derived from load.record even after a failure, so the lists match whatever values it now
    // holds.
    load.itemIds = classificationItemIds(load.record);
    load.lists = dependentListState(load.record);
    return ok;
}

} // namespace profile
