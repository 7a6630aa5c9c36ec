#pragma once

#include <QString>
#include <functional>

namespace config {
class HospitalConfig;
}

namespace annual {

class SiteFolder;

// What regenerating one chapter script gave.
struct RegenResult
{
    enum class Status {
        Written,           // the script was written from its template
        NoTemplate,        // no template: the chapter is left without a script
        MalformedTemplate, // a marker the generator cannot resolve: nothing written
        Failed             // a file could not be read or written
    };
    Status status = Status::Written;
    QString text;  // the generated text (what the profile screen shows in its txtSQL box)
    QString error; // why it was not written (MalformedTemplate, Failed)

    bool ok() const { return status == Status::Written || status == Status::NoTemplate; }
};

// Replaces every "<<<key>>>" marker of a template by the configuration Data of the number the key
// starts with. A ">>>" before the first "<<<", an unclosed marker, a key that is not a configuration
// number, or a value that itself holds "<<<" stops it: *error says which and what is returned is
// meaningless. processEvents runs after every marker.
QString expandMarkers(const QString& templateText, const config::HospitalConfig& hospitalConfig,
                      QString* error, const std::function<void()>& processEvents = {});

// Regen: deletes chapter n's script and writes it again from its template with the markers
// replaced and a CR LF added at the end.
RegenResult regenerateScript(const SiteFolder& site, int chapter,
                             const config::HospitalConfig& hospitalConfig,
                             const std::function<void()>& processEvents = {});

} // namespace annual
