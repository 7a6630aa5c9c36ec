#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <random>
#include <vector>

namespace his {

// The demo generator's random numbers. std::mt19937 gives the same sequence everywhere; the
// standard distributions do not (each library draws differently), so the few distributions the
// generator needs are written here on top of the raw 32-bit numbers. One stream per part of the
// hospital, so that a change in one part leaves the others' data as it was.
class DemoRandom
{
public:
    DemoRandom(quint32 seed, quint32 stream);

    quint32 next() { return quint32(engine_()); }
    // A whole number in [0, n); 0 when n is 0.
    quint32 below(quint32 n);
    // A whole number in [low, high], both included.
    int between(int low, int high);
    // A number in [0, 1).
    double unit() { return next() / 4294967296.0; }
    bool chance(double probability) { return unit() < probability; }
    // An index into weights, drawn in proportion to them.
    int weighted(const std::vector<int>& weights);
    int weighted(std::initializer_list<int> weights) { return weighted(std::vector<int>(weights)); }
    // A count of days with a roughly geometric spread around mean (at least minimum).
    int stayDays(double mean, int minimum = 0, int maximum = 60);

    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[below(quint32(items.size()))];
    }

private:
    std::mt19937 engine_;
};

} // namespace his
