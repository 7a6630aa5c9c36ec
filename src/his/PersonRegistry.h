#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace his {

class DemoRandom;

// How a patient's birth date is recorded in the master file.
enum class BirthRecord : quint8 { Valid, Null, Empty, Invalid };

// The patients of the demo hospital (Patient_Data..tbMaster), kept compact in memory while the
// encounters are generated and written at the end.
class PersonRegistry
{
public:
    struct Person
    {
        QDate birth;      // the true birth date (also for a badly recorded one)
        QDate registered; // first encounter
        quint16 lastName = 0;
        quint16 firstName = 0;
        quint16 middleName = 0;
        quint16 address = 0;
        bool female = false;
        BirthRecord record = BirthRecord::Valid;
        bool hasVisit = false; // an out-patient visit was generated for this patient
    };

    // A new patient; returns its index.
    int add(DemoRandom& random, bool female, const QDate& birth, const QDate& registered,
            BirthRecord record = BirthRecord::Valid);
    // An existing patient born by `on` and of an age in [minAge, maxAge] on that day (female when
    // asked), tried a few times at random; -1 when none was found.
    int pickExisting(DemoRandom& random, const QDate& on, int minAge, int maxAge, bool femaleOnly);

    Person& at(int index) { return people_[size_t(index)]; }
    const Person& at(int index) const { return people_[size_t(index)]; }
    int size() const { return int(people_.size()); }
    // The hospital number of a patient: eight digits.
    static QString hospNum(int index);

    // Writes Patient_Data..tbMaster.
    void write(db::Connection& connection) const;

private:
    std::vector<Person> people_;
};

// Age in whole years on a day (birthdays not yet reached in that year not counted).
int ageOn(const QDate& birth, const QDate& on);

// A birth date that makes a patient exactly `age` years old on `on`, some day in that year of age.
QDate birthForAge(DemoRandom& random, const QDate& on, int age);

} // namespace his
