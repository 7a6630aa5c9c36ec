#include "annual/ScriptGenerator.h"

#include "annual/ScriptFile.h"
#include "annual/SiteFolder.h"
#include "config/HospitalConfig.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace annual {

namespace {

const QString kOpen = QStringLiteral("<<<");
const QString kClose = QStringLiteral(">>>");

// The number a marker key starts with (its leading digits; 0 when there are none), or -1 when it
// does not fit a 16-bit integer.
int keyNumber(const QString& key)
{
    qint64 number = 0;
    for (QChar ch : key) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        number = number * 10 + (ch.unicode() - '0');
        if (number > std::numeric_limits<qint16>::max()) return -1;
    }
    return int(number);
}

} // namespace

QString expandMarkers(const QString& templateText, const config::HospitalConfig& hospitalConfig,
                      QString* error, const std::function<void()>& processEvents)
{
    QString text = templateText;
    // Each pass removes at least one "<<<" (values holding "<<<" are refused), so the loop ends;
    // the bound guards it all the same.
    qsizetype passes = text.count(kOpen) + 1;
    while (text.contains(kOpen)) {
        if (passes-- <= 0) {
            *error = QStringLiteral("The template's markers cannot be resolved.");
            return {};
        }
        const qsizetype p = text.indexOf(kOpen);
        const qsizetype q = text.indexOf(kClose);
        if (q < 0) {
            *error = QStringLiteral("The marker at character %1 is not closed with \">>>\".").arg(p + 1);
            return {};
        }
        if (q < p) {
            *error = QStringLiteral("\">>>\" at character %1 stands before the first \"<<<\".").arg(q + 1);
            return {};
        }
        const QString key = text.mid(p + 3, q - p - 3);
        const int number = keyNumber(key);
        if (number < 0 || !config::HospitalConfig::inRange(number)) {
            *error = QStringLiteral("The marker <<<%1>>> is not a configuration number.").arg(key);
            return {};
        }
        const QString value = config::getConfigData(hospitalConfig, number);
        if (value.contains(kOpen)) {
            *error = QStringLiteral("The value of configuration number %1 holds \"<<<\": %2")
                         .arg(number)
                         .arg(value);
            return {};
        }
        text.replace(kOpen + key + kClose, value, Qt::CaseSensitive);
        if (processEvents) processEvents();
    }
    error->clear();
    return text;
}

RegenResult regenerateScript(const SiteFolder& site, int chapter,
                             const config::HospitalConfig& hospitalConfig,
                             const std::function<void()>& processEvents)
{
    RegenResult result;
    const QString scriptPath = site.scriptPath(chapter);
    const QString templatePath = site.templatePath(chapter);
    if (QFileInfo::exists(scriptPath) && !QFile::remove(scriptPath)) {
        result.status = RegenResult::Status::Failed;
        result.error = QStringLiteral("Cannot delete %1").arg(scriptPath);
        return result;
    }
    if (!QFileInfo::exists(templatePath)) {
        result.status = RegenResult::Status::NoTemplate;
        return result;
    }
    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        result.status = RegenResult::Status::Failed;
        result.error = QStringLiteral("%1: %2").arg(templatePath, templateFile.errorString());
        return result;
    }
    const QString templateText = decodeScriptBytes(templateFile.readAll());
    templateFile.close();

    QString error;
    result.text = expandMarkers(templateText, hospitalConfig, &error, processEvents);
    if (!error.isEmpty()) {
        result.status = RegenResult::Status::MalformedTemplate;
        result.error = templatePath + QStringLiteral(": ") + error;
        result.text.clear();
        return result;
    }
    QFile script(scriptPath);
    const QByteArray bytes = result.text.toUtf8() + "\r\n";
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(bytes) != bytes.size() ||
        !script.flush()) {
        result.status = RegenResult::Status::Failed;
        result.error = QStringLiteral("%1: %2").arg(scriptPath, script.errorString());
        script.close();
        QFile::remove(scriptPath);
        return result;
    }
    return result;
}

} // namespace annual
