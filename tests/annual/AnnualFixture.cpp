#include "AnnualFixture.h"

#include <QDir>
#include <QFile>

namespace annual_testing {

AnnualTest::AnnualTest() : site_(siteDir_.path(), installedDir_.path())
{
    connection_ = db::Connection::openEmbedded(dataDir_.path(), true);
    settings_ = std::make_unique<common::Settings>(settingsDir_.filePath(QStringLiteral("settings.ini")));
    QDir().mkpath(site_.templateFolder());
    QDir().mkpath(site_.scriptFolder());
}

annual::Workbench& AnnualTest::workbench()
{
    if (!workbench_) {
        workbench_ = std::make_unique<annual::Workbench>(
            annual::Workbench::Services{*connection_, ui_, log_, *settings_, config_,
                                        [this] { return newbornCode_; }},
            site_);
    }
    return *workbench_;
}

void AnnualTest::table(const QString& database, const QString& name, const QString& columns)
{
    connection_->execute(QStringLiteral("CREATE TABLE %1..%2 (%3)").arg(database, name, columns));
}

void AnnualTest::reportsTable(const QString& name, const QString& columns)
{
    table(QStringLiteral("Reports"), name,
          QStringLiteral("hfhudcode varchar(50), %1, ReportingYear varchar(4)").arg(columns));
}

static void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

void AnnualTest::writeScript(int n, const QByteArray& text)
{
    writeFile(site_.scriptPath(n), text);
}

void AnnualTest::writeTemplate(int n, const QByteArray& text)
{
    writeFile(site_.templatePath(n), text);
}

QByteArray AnnualTest::readFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList AnnualTest::column(const QString& sql, int index)
{
    QStringList values;
    db::Recordset rs = connection_->query(sql);
    for (; !rs.eof(); rs.moveNext())
        values << rs.text(index);
    return values;
}

QString AnnualTest::value(const QString& sql)
{
    return column(sql).value(0);
}

} // namespace annual_testing
