#include "his/DemoRandom.h"

#include <cmath>
#include <limits>

namespace his {

namespace {

// Mixes the seed and the stream number into one well-spread engine seed.
quint32 mix(quint32 seed, quint32 stream)
{
    quint64 z = (quint64(seed) << 32 | stream) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return quint32(z ^ (z >> 32));
}

} // namespace

DemoRandom::DemoRandom(quint32 seed, quint32 stream) : engine_(mix(seed, stream)) {}

quint32 DemoRandom::below(quint32 n)
{
    if (n <= 1) return 0;
    // Reject the top values that would make the remainders uneven.
    const quint32 limit = std::numeric_limits<quint32>::max() - std::numeric_limits<quint32>::max() % n;
    quint32 value = next();
    while (value >= limit)
        value = next();
    return value % n;
}

int DemoRandom::between(int low, int high)
{
    if (high <= low) return low;
    return low + int(below(quint32(high - low + 1)));
}

int DemoRandom::weighted(const std::vector<int>& weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    if (total <= 0) return 0;
    int value = int(below(quint32(total)));
    for (size_t i = 0; i < weights.size(); ++i) {
        if (value < weights[i]) return int(i);
        value -= weights[i];
    }
    return int(weights.size()) - 1;
}

int DemoRandom::stayDays(double mean, int minimum, int maximum)
{
    // Geometric: each further day with probability mean / (mean + 1).
    const double more = mean / (mean + 1.0);
    int days = minimum;
    while (days < maximum && chance(more))
        ++days;
    return days;
}

} // namespace his
