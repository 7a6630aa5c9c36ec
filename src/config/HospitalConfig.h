#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace config {

// A configuration number outside 0..23000.
class SectionOutOfRange : public std::out_of_range
{
public:
    explicit SectionOutOfRange(int section);
    int section() const { return section_; }
    // The text shown to the user.
    QString description() const;

private:
    int section_;
};

// The in-memory copy of Reports..tbHospitalConfig: Config and Data texts by Section number,
// 0 to 23000 (23001 entries). Entries that no row filled are empty. One instance lives for the
// whole process; logic receives it by reference.
class HospitalConfig
{
public:
    static constexpr int MaxSection = 23000;

    HospitalConfig();

    static bool inRange(int section) { return section >= 0 && section <= MaxSection; }

    // Empties every entry.
    void clear();
    // Sets one entry; throws SectionOutOfRange outside 0..23000.
    void set(int section, const QString& config, const QString& data);

    // Throw SectionOutOfRange outside 0..23000.
    const QString& config(int section) const;
    const QString& data(int section) const;

    // Number of entries with a Config or Data text.
    int filledCount() const;

    // Why the last load failed (empty while the entries may be used). Computations that read the
    // configuration, or write rows that depend on it, refuse to start while it is set.
    const QString& loadProblem() const { return loadProblem_; }
    void setLoadProblem(const QString& problem) { loadProblem_ = problem; }
    bool usable() const { return loadProblem_.isEmpty(); }

private:
    static std::size_t index(int section);

    std::vector<QString> config_;
    std::vector<QString> data_;
    QString loadProblem_;
};

// The message of a computation refused because the configuration could not be loaded.
QString unusableConfigText(const HospitalConfig& hospitalConfig);

// The Data text of a configuration number: empty when no row set it; SectionOutOfRange for a
// number outside 0..23000.
const QString& getConfigData(const HospitalConfig& hospitalConfig, int section);

} // namespace config
