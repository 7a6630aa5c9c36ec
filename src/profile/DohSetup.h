#pragma once

#include <QString>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}
namespace his {
class CodeSearch;
}

namespace profile {

// A service code's name as the hospital's service list gives it.
struct ServiceName
{
    QString name;
    bool found = false;
};

// The three DOH setup values as their boxes hold them.
struct DohSetupValues
{
    QString pediaAge;
    QString newbornCode;
    QString surgeryCode;
};

// The logic behind the DOH setup screen: the pediatric age limit, the newborn service code and
// the surgery service code, read from and written to Patient_Data..tbMedNewDOHReportSetup and
// (the first two) Patient_Data..tbhospitalinfo. One process-wide instance holds the values that
// the computations read (pediaAge(), newbornCode()), with or without the screen.
class DohSetup
{
public:
    static const QString Caption;
    static const QString FirstTimeCaption;
    static const QString DefaultPediaAge;
    static const QString DefaultNewbornCode;
    static const QString DefaultSurgeryCode;

    // Which code box a service search fills.
    enum class ServiceBox { Newborn, Surgery };
    // What the screen does after cancel.
    enum class CloseAction { Close, Stay };

    // InitializeForm: keeps the (borrowed) connection.
    void initializeForm(db::Connection* connection) { connection_ = connection; }
    db::Connection* connection() const { return connection_; }

    // LoadRecord: fills the values from the two tables, the defaults where a value is missing
    // (the caption then says it is a first-time load), and the service names. A read that fails
    // is shown and the load goes on. Returns false when one failed.
    bool loadRecord(common::UserInterface& ui);

    // The service name of a code: "<undefined>" when the hospital has no such service, empty for
    // a blank code. Throws db::Error.
    ServiceName serviceName(const QString& code);

    // Service search of a code box: with showList the code-search list is shown and a pick fills
    // the code and its name; without it the name is looked up for the code in the box (the box
    // losing the focus). Returns true when the box changed.
    bool searchService(ServiceBox box, bool showList, his::CodeSearch& codeSearch, common::UserInterface& ui);

    // The problems of the current values, joined line by line; empty when they are acceptable.
    QString problems();
    // Shows the problems in a box titled "Notification"; true when there are none.
    bool validate(common::UserInterface& ui);
    // Validates and writes both tables in one transaction, then shows "Setting was updated." and
    // unloads. False (nothing written) when the validation or a write fails.
    bool save(common::UserInterface& ui);
    // The cancel button: asks whether to save changes; tells the screen whether to close.
    CloseAction cancel(common::UserInterface& ui);
    // Unloads the screen: releases the connection; values not saved go back to the stored ones.
    void unload();

    // The boxes. Setters are the person's edits: they set the changed flag.
    QString pediaAge() const { return values_.pediaAge; }
    QString newbornCode() const { return values_.newbornCode; }
    QString surgeryCode() const { return values_.surgeryCode; }
    QString newbornDescription() const { return newbornDesc_; }
    QString surgeryDescription() const { return surgeryDesc_; }
    void setPediaAge(const QString& text);
    void setNewbornCode(const QString& text);
    void setSurgeryCode(const QString& text);
    DohSetupValues values() const { return values_; }

    QString caption() const { return caption_; }
    bool isChanged() const { return changed_; }
    bool isFirstTimeLoad() const { return firstTime_; }

private:
    void fillDefault(QString& box, const QString& value);
    void writeValues();

    db::Connection* connection_ = nullptr;
    DohSetupValues values_;
    DohSetupValues stored_;
    QString newbornDesc_;
    QString surgeryDesc_;
    QString storedNewbornDesc_;
    QString storedSurgeryDesc_;
    QString caption_ = Caption;
    bool changed_ = false;
    bool firstTime_ = false;
};

// True for a pediatric age limit the setup accepts: a whole number of years, blanks around it
// allowed.
bool isAcceptedPediaAge(const QString& text);

} // namespace profile
