#pragma once

#include <QHash>
#include <QString>
#include <array>

namespace config {
class HospitalConfig;
}

namespace chapters {

// The configuration numbers of the type-of-service lists (chapter 5) and the lists the
// out-patient count reads (chapter 9).
enum ServiceKey : int {
    NoServiceKey = 0,
    MedicineKey = 5001,
    ObstetricsKey = 5002,
    GynecologyKey = 5003,
    PediatricsKey = 5004,
    SurgeryKey = 5005,
    FirstServiceKey = 5001,
    LastServiceKey = 5008,
    NewbornKey = 5008,
};

// A service code in its normalised form: the decimal text of its leading number ("010" and
// " 10" and "10A" give "10"; a text without a leading number gives "0").
QString normalisedServiceId(const QString& serviceId);

// Whether a bar-enclosed code list ("|10|11|") holds a key ("|10|"): a plain, case-sensitive
// substring search.
inline bool listContains(const QString& list, const QString& barKey)
{
    return list.contains(barKey);
}

// GetServiceTypeKey over the lists 5001..5008 as they stand when the table is made (the start of
// a run): the first key whose list holds "|" + the normalised code + "|", or 0. Results are
// remembered per raw code for the run.
class ServiceTypeTable
{
public:
    explicit ServiceTypeTable(const config::HospitalConfig& hospitalConfig);

    struct Match
    {
        QString normalised;
        int key = NoServiceKey;
    };
    // The key of a raw service code (as the discharge row holds it) and its normalised form.
    const Match& match(const QString& serviceId);

    const QString& list(int key) const { return lists_[std::size_t(key - FirstServiceKey)]; }

private:
    std::array<QString, LastServiceKey - FirstServiceKey + 1> lists_;
    QHash<QString, Match> cache_;
};

} // namespace chapters
