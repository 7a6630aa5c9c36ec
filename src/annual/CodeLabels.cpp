#include "annual/CodeLabels.h"

#include <QHash>
#include <QStringList>

namespace annual {

namespace {

// Column (lower case) -> its codes' words, code n at index n - 1.
const QHash<QString, QStringList>& labels()
{
    static const QHash<QString, QStringList> table{
        {QStringLiteral("servicecapability"),
         {QStringLiteral("General"), QStringLiteral("Specialty"), QStringLiteral("Infirmary")}},
        {QStringLiteral("general"),
         {QStringLiteral("Level 1 hospital"), QStringLiteral("Level 2 hospital"),
          QStringLiteral("Level 3 hospital")}},
        {QStringLiteral("specialty"),
         {QStringLiteral("particular disease"), QStringLiteral("particular organ"),
          QStringLiteral("particular class of patients"), QStringLiteral("others")}},
        {QStringLiteral("traumacapability"),
         {QStringLiteral("trauma capable"), QStringLiteral("trauma receiving"),
          QStringLiteral("not applicable")}},
        {QStringLiteral("natureofownership"), {QStringLiteral("government"), QStringLiteral("private")}},
        {QStringLiteral("government"),
         {QStringLiteral("national"), QStringLiteral("local"),
          QStringLiteral("state universities and colleges")}},
        {QStringLiteral("national"),
         {QStringLiteral("DOH retained/renationalized"), QStringLiteral("DILG-PNP"),
          QStringLiteral("DND-AFP"), QStringLiteral("DOJ")}},
        {QStringLiteral("local"),
         {QStringLiteral("province"), QStringLiteral("city"), QStringLiteral("municipality"),
          QStringLiteral("district")}},
        {QStringLiteral("private"),
         {QStringLiteral("single proprietorship"), QStringLiteral("partnership"),
          QStringLiteral("corporation"), QStringLiteral("religious"), QStringLiteral("civic organization"),
          QStringLiteral("foundation"), QStringLiteral("cooperative")}},
        {QStringLiteral("qualitymgmttype"),
         {QStringLiteral("ISO certified"), QStringLiteral("international accreditation"),
          QStringLiteral("PhilHealth accreditation"), QStringLiteral("PCAHO")}},
        {QStringLiteral("philhealthaccreditation"),
         {QStringLiteral("basic participation"), QStringLiteral("advanced participation")}},
        {QStringLiteral("typeofservice"),
         {QStringLiteral("medicine"), QStringLiteral("obstetrics"), QStringLiteral("gynecology"),
          QStringLiteral("pediatrics"), QStringLiteral("surgery (pediatric)"),
          QStringLiteral("surgery (adult)"), QStringLiteral("others"), QStringLiteral("newborn pathologic"),
          QStringLiteral("newborn non-pathologic / well baby")}},
        {QStringLiteral("testinggroup"),
         {QStringLiteral("imaging"), QStringLiteral("laboratory"), QStringLiteral("blood")}},
        {QStringLiteral("testing"),
         {QStringLiteral("X-ray"), QStringLiteral("ultrasound"), QStringLiteral("CT scan"),
          QStringLiteral("MRI"), QStringLiteral("mammography"), QStringLiteral("angiography"),
          QStringLiteral("linear accelerator"), QStringLiteral("dental X-ray"),
          QStringLiteral("others (imaging)"), QStringLiteral("urinalysis"), QStringLiteral("fecalysis"),
          QStringLiteral("hematology"), QStringLiteral("clinical chemistry"),
          QStringLiteral("immunology/serology/HIV"), QStringLiteral("microbiology"),
          QStringLiteral("surgical pathology"), QStringLiteral("autopsy"), QStringLiteral("cytology"),
          QStringLiteral("blood units transfused")}},
    };
    return table;
}

} // namespace

QString codeLabel(const QString& column, const QString& code)
{
    const auto it = labels().constFind(column.trimmed().toLower());
    if (it == labels().constEnd()) return {};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > it->size()) return {};
    return it->at(n - 1);
}

} // namespace annual
