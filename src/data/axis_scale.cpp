#include "data/axis_scale.h"

#include <cmath>
#include <limits>

namespace {

// Powers of ten within this many decades of a value are that value (rounding of log10).
constexpr double kDecadeSlack = 1e-9;
// At most this many powers of ten are labelled; beyond, every k-th one.
constexpr int kMaxMajorDecades = 11;
// Up to this many decades the minor ticks include 2 and 5 times each power of ten.
constexpr double kFewDecades = 4.0;
// A tick this close to an end (in decades, or in steps of the even spacing) is not labelled:
// its label would run into the end's.
constexpr double kEndRoom = 0.15;
// The even spacing aims at about this many divisions.
constexpr double kEvenDivisions = 5.0;

double Power_Of_Ten(int exponent) { return std::pow(10.0, exponent); }

// Whether a coordinate lies inside (lo, hi) by more than room.
bool Inside(double at, double lo, double hi, double room) {
    return at > lo + room && at < hi - room;
}

void Even_Ticks(double low, double high, LogTicks* ticks) {
    const double raw = (high - low) / kEvenDivisions;
    const double magnitude = Power_Of_Ten(static_cast<int>(std::floor(std::log10(raw))));
    const double fraction = raw / magnitude;
    const double step = magnitude * (fraction < 1.5   ? 1.0
                                     : fraction < 3.5 ? 2.0
                                     : fraction < 7.5 ? 5.0
                                                      : 10.0);
    const double half = step / 2.0;
    ticks->major.push_back(low);
    // Multiples of half a step: the even ones are majors, the odd ones minors.
    const double first = std::ceil(low / half);
    const double last = std::floor(high / half);
    for (double j = first; j <= last; j += 1.0) {
        const double value = j * half;
        const bool even = std::fmod(j, 2.0) == 0.0;
        if (even && Inside(value, low, high, kEndRoom * step)) {
            ticks->major.push_back(value);
        } else if (Inside(value, low, high, kDecadeSlack * step)) {
            ticks->minor.push_back(value);
        }
    }
    ticks->major.push_back(high);
}

}  // namespace

double Axis_Coordinate(double value, bool logarithmic) {
    if (!logarithmic) return value;
    return value > 0.0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
}

double Axis_ValueAt(double coordinate, bool logarithmic) {
    return logarithmic ? std::pow(10.0, coordinate) : coordinate;
}

LogTicks Log_AxisTicks(double low, double high) {
    LogTicks ticks;
    if (!(low > 0.0 && high > low && std::isfinite(high))) return ticks;
    const double lo = std::log10(low);
    const double hi = std::log10(high);
    const int first = static_cast<int>(std::ceil(lo - kDecadeSlack));
    const int last = static_cast<int>(std::floor(hi + kDecadeSlack));
    if (last - first + 1 < 2) {
        Even_Ticks(low, high, &ticks);
        return ticks;
    }
    const int count = last - first + 1;
    const int every = (count + kMaxMajorDecades - 1) / kMaxMajorDecades;
    const bool few = hi - lo <= kFewDecades + kDecadeSlack;
    ticks.major.push_back(low);
    for (int n = first - 1; n <= last; ++n) {
        const double power = Power_Of_Ten(n);
        const double at = static_cast<double>(n);
        // Aligned to multiples of `every` so that the labels read 10^0, 10^2, ... alike.
        const bool labelled = n % every == 0 && Inside(at, lo, hi, kEndRoom);
        if (labelled) {
            ticks.major.push_back(power);
        } else if (Inside(at, lo, hi, kDecadeSlack)) {
            ticks.minor.push_back(power);
        }
        if (!few) continue;
        for (const double times : {2.0, 5.0}) {
            if (Inside(std::log10(times * power), lo, hi, kDecadeSlack)) {
                ticks.minor.push_back(times * power);
            }
        }
    }
    ticks.major.push_back(high);
    return ticks;
}

bool Decade_Exponent(double value, int* exponent) {
    if (!(value > 0.0) || !std::isfinite(value)) return false;
    const double n = std::round(std::log10(value));
    if (std::fabs(value / Power_Of_Ten(static_cast<int>(n)) - 1.0) > kDecadeSlack) return false;
    *exponent = static_cast<int>(n);
    return true;
}
