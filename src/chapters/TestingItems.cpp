#include "chapters/TestingItems.h"

#include "config/HospitalConfig.h"
#include "db/Quote.h"

namespace chapters {

const std::vector<TestingItem>& testingItems()
{
    static const std::vector<TestingItem> items{
        {1, 1, "X-ray"},
        {1, 2, "Ultrasound"},
        {1, 3, "CT scan"},
        {1, 4, "MRI"},
        {1, 5, "Mammography"},
        {1, 6, "Angiography"},
        {1, 7, "Linear accelerator"},
        {1, 8, "Dental X-ray"},
        {1, 9, "Others"},
        {2, 10, "Urinalysis"},
        {2, 11, "Fecalysis"},
        {2, 12, "Hematology"},
        {2, 13, "Clinical chemistry"},
        {2, 14, "Immunology/serology/HIV"},
        {2, 15, "Microbiology"},
        {2, 16, "Surgical pathology"},
        {2, 17, "Autopsy"},
        {2, 18, "Cytology"},
        {3, 19, "Number of blood units transfused"},
    };
    return items;
}

const TestingItem* testingItem(int testing)
{
    for (const TestingItem& item : testingItems()) {
        if (item.testing == testing) return &item;
    }
    return nullptr;
}

std::vector<TestingSource> configuredTestingSources(const config::HospitalConfig& hospitalConfig)
{
    std::vector<TestingSource> sources;
    for (const TestingItem& item : testingItems()) {
        const int base = 12000 + 10 * item.testing;
        TestingSource source;
        source.testing = item.testing;
        source.label = QLatin1String(item.name);
        source.table = config::getConfigData(hospitalConfig, base + 1).trimmed();
        source.revenueId = config::getConfigData(hospitalConfig, base + 2).trimmed();
        source.include = config::getConfigData(hospitalConfig, base + 3).trimmed();
        if (item.testing == BloodUnitsTesting) {
            if (source.table.isEmpty()) source.table = QStringLiteral("LABORATORY..tbLABMaster");
            if (source.include.isEmpty())
                source.include = QStringLiteral("SectionID = 'E' AND ItemId = '262'");
            source.onlyDone = true;
        }
        if (source.table.isEmpty()) continue;
        sources.push_back(source);
    }
    return sources;
}

QString testingCountQuery(const TestingSource& source, const common::DateRange& range)
{
    QString sql = QStringLiteral("SELECT COUNT(1) FROM ") + source.table +
                  QStringLiteral(" WITH (NOLOCK) WHERE TransDate >= CONVERT(DATETIME,'") +
                  common::DateRange::shortText(range.first) +
                  QStringLiteral("') AND TransDate < CONVERT(DATETIME,'") +
                  common::DateRange::shortText(range.after()) + QStringLiteral("')");
    if (!source.revenueId.isEmpty())
        sql += QStringLiteral(" AND RevenueID = ") + db::quoted(source.revenueId);
    if (source.onlyDone) sql += QStringLiteral(" AND RequestStatus = 'W'");
    if (source.notCancelled) sql += QStringLiteral(" AND swfin <> 'C'");
    if (!source.include.isEmpty()) sql += QStringLiteral(" AND (") + source.include + QLatin1Char(')');
    return sql;
}

} // namespace chapters
