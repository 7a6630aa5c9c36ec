#include "ChapterFixture.h"

#include "config/DefaultCatalogue.h"
#include "support/DemoFixture.h"

namespace chapters_test {

config::HospitalConfig defaultConfig()
{
    config::HospitalConfig cfg;
    for (const config::CatalogueRow& row : config::defaultCatalogue())
        cfg.set(row.section, QLatin1String(row.config), QLatin1String(row.data));
    return cfg;
}

Hospital::Hospital()
    : folder(testing_support::copyOfSmallDemo()), connection(testing_support::openHospital(folder)),
      config(defaultConfig()), year(QString::number(testing_support::demoLastYear()))
{
}

chapters::ProcessorServices Hospital::services()
{
    return {*connection, config, [this] { return pediaAge; }, ui, log};
}

qint64 Hospital::number(const QString& sql)
{
    auto rs = connection->query(sql);
    return rs.eof() ? 0 : rs.value(0).toLongLong();
}

std::vector<QStringList> Hospital::rows(const QString& sql)
{
    std::vector<QStringList> all;
    auto rs = connection->query(sql);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.text(i);
        all.push_back(row);
    }
    return all;
}

} // namespace chapters_test
