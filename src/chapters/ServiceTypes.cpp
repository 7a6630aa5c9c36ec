#include "chapters/ServiceTypes.h"

#include "chapters/NumericText.h"
#include "config/HospitalConfig.h"

namespace chapters {

QString normalisedServiceId(const QString& serviceId)
{
    return numberText(leadingNumber(serviceId));
}

ServiceTypeTable::ServiceTypeTable(const config::HospitalConfig& hospitalConfig)
{
    for (int key = FirstServiceKey; key <= LastServiceKey; ++key)
        lists_[std::size_t(key - FirstServiceKey)] = config::getConfigData(hospitalConfig, key);
}

const ServiceTypeTable::Match& ServiceTypeTable::match(const QString& serviceId)
{
    auto found = cache_.constFind(serviceId);
    if (found != cache_.constEnd()) return *found;
    Match m;
    m.normalised = normalisedServiceId(serviceId);
    const QString barKey = QLatin1Char('|') + m.normalised + QLatin1Char('|');
    for (int key = FirstServiceKey; key <= LastServiceKey; ++key) {
        if (listContains(list(key), barKey)) {
            m.key = key;
            break;
        }
    }
    return *cache_.insert(serviceId, m);
}

} // namespace chapters
