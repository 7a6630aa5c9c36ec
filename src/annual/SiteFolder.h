#pragma once

#include <QString>

namespace annual {

// The writable folder of a site: the chapter scripts in SCR/, their templates in SCR/BASE/ and the
// HTML reports DOH_RPT_<year>.html. The installed templates are copied into SCR/BASE/ the first
// time the folder is used; the scripts in SCR/ are generated from them (see generateMissingScripts).
class SiteFolder
{
public:
    // A site folder whose installed templates are installedTemplatesFolder().
    explicit SiteFolder(QString path);
    // A site folder with the installed templates in another folder (none when empty).
    SiteFolder(QString path, QString installedTemplates);

    // The default site folder under the user's data folder.
    static QString defaultPath();
    // The site folder for a data folder: a demo hospital's folder (it holds VELMAR-DEMO.txt) keeps
    // its site in its "site" subfolder, next to its databases; any other gets defaultPath().
    static QString defaultPathFor(const QString& dataFolder);
    // The folder the installed templates are in: resources/SCR/BASE next to the program, or under
    // the source tree named by the environment variable VELMAR_SOURCE_DIR; empty when neither exists.
    static QString installedTemplatesFolder();

    QString path() const { return path_; }
    QString installedTemplates() const { return installedTemplates_; }
    QString scriptFolder() const;                      // <site>/SCR
    QString templateFolder() const;                    // <site>/SCR/BASE
    QString scriptPath(int chapter) const;             // <site>/SCR/<n>.sql
    QString templatePath(int chapter) const;           // <site>/SCR/BASE/<n>.sql
    QString reportFileName(const QString& year) const; // DOH_RPT_<year>.html
    QString reportPath(const QString& year) const;     // <site>/DOH_RPT_<year>.html

    // Creates the folders and copies the installed templates that SCR/BASE/ lacks (never overwrites
    // a file of the site). Returns false with *error set when the folder cannot be written.
    bool prepare(QString* error = nullptr) const;

private:
    QString path_;
    QString installedTemplates_;
};

} // namespace annual
