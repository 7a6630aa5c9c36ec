/*
 * Keeps the loaded configuration as two parallel vectors of texts, Config and Data, indexed
 * directly by Section number. Every access goes through index, which throws SectionOutOfRange for
 * a number that inRange rejects, so a bad Section fails instead of reading outside the vectors.
 */
#include "config/HospitalConfig.h"

namespace config {

SectionOutOfRange::SectionOutOfRange(int section)
    : std::out_of_range("Subscript out of range"), section_(section)
{
}

QString SectionOutOfRange::description() const
{
    return QStringLiteral("Subscript out of range");
}

// The vectors are sized once here. clear empties the texts but never resizes them, so the
// references returned by config and data stay valid while the object lives.
HospitalConfig::HospitalConfig() : config_(MaxSection + 1), data_(MaxSection + 1) {}

std::size_t HospitalConfig::index(int section)
{
    if (!inRange(section)) throw SectionOutOfRange(section);
    return std::size_t(section);
}

void HospitalConfig::clear()
{
    for (QString& text : config_)
        text.clear();
    for (QString& text : data_)
        text.clear();
}

void HospitalConfig::set(int section, const QString& config, const QString& data)
{
    const std::size_t i = index(section);
    config_[i] = config;
    data_[i] = data;
}

const QString& HospitalConfig::config(int section) const
{
    return config_[index(section)];
}

const QString& HospitalConfig::data(int section) const
{
    return data_[index(section)];
}

int HospitalConfig::filledCount() const
{
    int count = 0;
    for (std::size_t i = 0; i < config_.size(); ++i)
        if (!config_[i].isEmpty() || !data_[i].isEmpty()) ++count;
    return count;
}

QString unusableConfigText(const HospitalConfig& hospitalConfig)
{
    return QStringLiteral("The configuration (Reports..tbHospitalConfig) could not be loaded, so nothing was "
                          "computed and the stored rows are unchanged: ") +
           hospitalConfig.loadProblem();
}

const QString& getConfigData(const HospitalConfig& hospitalConfig, int section)
{
    // Throws as data does for an out-of-range section; a section that is in range but was never
    // loaded gives an empty text.
    return hospitalConfig.data(section);
}

} // namespace config
