#include "his/PersonRegistry.h"

#include "his/DemoRandom.h"
#include "his/DemoTime.h"
#include "his/TableWriter.h"

namespace his {

namespace {

const std::vector<const char*>& lastNames()
{
    static const std::vector<const char*> names{
        "DELA CRUZ", "GARCIA",     "REYES",     "RAMOS",   "MENDOZA",      "SANTOS", "FLORES",    "GONZALES",
        "BAUTISTA",  "VILLANUEVA", "FERNANDEZ", "CRUZ",    "DE GUZMAN",    "LOPEZ",  "PEREZ",     "CASTILLO",
        "FRANCISCO", "RIVERA",     "AQUINO",    "CASTRO",  "SANCHEZ",      "TORRES", "DE LEON",   "DOMINGO",
        "MARTINEZ",  "RODRIGUEZ",  "SANTIAGO",  "SORIANO", "DELOS SANTOS", "DIAZ",   "HERNANDEZ", "TOLENTINO",
        "VALDEZ",    "PASCUAL",    "SALVADOR",  "MANALO",  "OCAMPO",       "DAVID",  "NAVARRO",   "MERCADO"};
    return names;
}

const std::vector<const char*>& maleNames()
{
    static const std::vector<const char*> names{"JOSE",      "JUAN",    "ANTONIO", "ROMMEL",  "MARK ANTHONY",
                                                "JOHN PAUL", "RICARDO", "EDUARDO", "ROBERTO", "MANUEL",
                                                "CARLO",     "JERICHO", "MIGUEL",  "RAFAEL",  "DANILO",
                                                "ERNESTO",   "NOEL",    "ARIEL",   "JOMAR",   "KENNETH"};
    return names;
}

const std::vector<const char*>& femaleNames()
{
    static const std::vector<const char*> names{
        "MARIA", "ANA",      "ROSALIE",  "MARIBEL",  "JOCELYN",  "MA. CRISTINA", "LIZA",
        "GRACE", "ANGELICA", "KRISTINE", "MARICEL",  "JENNIFER", "ROWENA",       "CHERRY",
        "NORMA", "LORNA",    "ANALYN",   "MICHELLE", "PRINCESS", "JASMINE"};
    return names;
}

const std::vector<const char*>& addresses()
{
    static const std::vector<const char*> places{
        "San Roque, Tarlac City", "San Vicente, Tarlac City", "Maliwalo, Tarlac City",
        "Poblacion, Concepcion",  "San Nicolas, Concepcion",  "Poblacion, Capas",
        "Cristo Rey, Capas",      "Poblacion, Gerona",        "Poblacion, Paniqui",
        "Estacion, Paniqui",      "Poblacion, Victoria",      "Poblacion, La Paz",
        "Dolores, Capas",         "Sto. Cristo, Tarlac City", "Matatalaib, Tarlac City"};
    return places;
}

} // namespace

int ageOn(const QDate& birth, const QDate& on)
{
    if (!birth.isValid() || on < birth) return 0;
    int age = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day())) --age;
    return age;
}

QDate birthForAge(DemoRandom& random, const QDate& on, int age)
{
    const QDate latest = on.addYears(-age);                  // birthday today
    const QDate earliest = on.addYears(-age - 1).addDays(1); // birthday tomorrow, a year older
    return earliest.addDays(random.below(quint32(earliest.daysTo(latest) + 1)));
}

int PersonRegistry::add(DemoRandom& random, bool female, const QDate& birth, const QDate& registered,
                        BirthRecord record)
{
    Person person;
    person.birth = birth;
    person.registered = registered;
    person.female = female;
    person.record = record;
    person.lastName = quint16(random.below(quint32(lastNames().size())));
    person.middleName = quint16(random.below(quint32(lastNames().size())));
    person.firstName = quint16(random.below(quint32(female ? femaleNames().size() : maleNames().size())));
    person.address = quint16(random.below(quint32(addresses().size())));
    people_.push_back(person);
    return int(people_.size()) - 1;
}

int PersonRegistry::pickExisting(DemoRandom& random, const QDate& on, int minAge, int maxAge, bool femaleOnly)
{
    if (people_.empty()) return -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int index = int(random.below(quint32(people_.size())));
        const Person& p = people_[size_t(index)];
        if (p.birth > on || p.registered > on) continue;
        if (femaleOnly && !p.female) continue;
        const int age = ageOn(p.birth, on);
        if (age >= minAge && age <= maxAge) return index;
    }
    return -1;
}

QString PersonRegistry::hospNum(int index)
{
    return QStringLiteral("%1").arg(index + 10001, 8, 10, QLatin1Char('0'));
}

void PersonRegistry::write(db::Connection& connection) const
{
    TableWriter writer(connection, QStringLiteral("Patient_Data"), QStringLiteral("tbMaster"));
    for (size_t i = 0; i < people_.size(); ++i) {
        const Person& p = people_[i];
        QVariant birth;
        QVariant age = QString::number(ageOn(p.birth, p.registered));
        switch (p.record) {
        case BirthRecord::Valid:
            birth = isoDate(p.birth);
            break;
        case BirthRecord::Null:
            age = QVariant();
            break;
        case BirthRecord::Empty:
            birth = QString(QLatin1String(""));
            age = QString(QLatin1String(""));
            break;
        case BirthRecord::Invalid:
            // A day that does not exist, as old data entry let through.
            birth = QStringLiteral("%1-02-30 00:00:00").arg(p.birth.year(), 4, 10, QLatin1Char('0'));
            age = QString(QLatin1String(""));
            break;
        }
        const char* first = p.female ? femaleNames()[p.firstName] : maleNames()[p.firstName];
        writer.add({hospNum(int(i)), QLatin1String(lastNames()[p.lastName]), QLatin1String(first),
                    QLatin1String(lastNames()[p.middleName]),
                    p.female ? QStringLiteral("F") : QStringLiteral("M"), birth, age,
                    ageOn(p.birth, p.registered) >= 20 ? QStringLiteral("M") : QStringLiteral("S"),
                    QLatin1String(addresses()[p.address])});
    }
}

} // namespace his
