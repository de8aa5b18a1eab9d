/*
 * Implements PointArray, a point series whose count num_of_array is kept alongside its point
 * vector, with optional per-point x and y error lists, a name limited by its CP932 length, and a
 * region grid. The constructor and SetDateArray fill the points from parallel x and y arrays.
 * Moves leave the source reset to one unnamed point. CalcMaxMin seeds its bounds from the first
 * finite value on each axis, scans every point, then widens the bounds for error bars and the
 * region's ranges.
 */
#include "data/point_array.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/cp932.h"

PointArray::PointArray(int element, const double* x_array, const double* y_array,
                       const char* the_source) {
    // A count of zero or less gives one point; with null arrays every point stays at (0, 0).
    if (element <= 0) element = DefElmNumber;
    num_of_array = element;
    array.assign(static_cast<size_t>(element), PointDbl());
    if (x_array && y_array) {
        // Both arrays must hold at least element values.
        for (int i = 0; i < element; ++i) array[i].SetValue(x_array[i], y_array[i]);
    }
    SetTheName(the_source);
}

PointArray::PointArray(const PointArray& source)
    : num_of_array(source.num_of_array),
      array(source.array),
      the_name(source.the_name),
      y_errors_(source.y_errors_),
      x_errors_(source.x_errors_),
      region_(source.region_) {}

PointArray& PointArray::operator=(const PointArray& source) {
    if (this != &source) {
        num_of_array = source.num_of_array;
        array = source.array;
        the_name = source.the_name;
        y_errors_ = source.y_errors_;
        x_errors_ = source.x_errors_;
        region_ = source.region_;
    }
    return *this;
}

PointArray::PointArray(PointArray&& source) noexcept
    : num_of_array(source.num_of_array),
      array(std::move(source.array)),
      the_name(std::move(source.the_name)),
      y_errors_(std::move(source.y_errors_)),
      x_errors_(std::move(source.x_errors_)),
      region_(std::move(source.region_)) {
    // Reset restores the one-point state, so the moved-from series still has a point for Points()
    // and operator[].
    source.Reset();
}

PointArray& PointArray::operator=(PointArray&& source) noexcept {
    if (this != &source) {
        num_of_array = source.num_of_array;
        array = std::move(source.array);
        the_name = std::move(source.the_name);
        y_errors_ = std::move(source.y_errors_);
        x_errors_ = std::move(source.x_errors_);
        region_ = std::move(source.region_);
        source.Reset();
    }
    return *this;
}

void PointArray::Reset() noexcept {
    num_of_array = DefElmNumber;
    array.clear();
    // Cannot throw: the vector's capacity is gone, one point is a tiny allocation, and a
    // failure there ends the program like any other out-of-memory.
    array.resize(DefElmNumber);
    the_name.clear();
    y_errors_.clear();
    x_errors_.clear();
    region_ = RegionGrid();
}

PointDbl& PointArray::operator[](int index) {
    // An out-of-range index, such as 5 on a three-point series, reaches this series' dummy point,
    // so writes through it change no real point.
    if (index < 0 || index >= num_of_array) return dummy;
    return array[index];
}

bool PointArray::SetErrors(std::vector<double> y_errors, std::vector<double> x_errors) {
    const auto fits = [this](const std::vector<double>& errors) {
        return errors.empty() || errors.size() == static_cast<size_t>(num_of_array);
    };
    // Both lists are checked before either is moved, so a failed call keeps the old errors.
    if (!fits(y_errors) || !fits(x_errors)) return false;
    y_errors_ = std::move(y_errors);
    x_errors_ = std::move(x_errors);
    return true;
}

int PointArray::SetTheName(const char* the_source) {
    // The limit counts CP932 bytes, not the UTF-8 bytes given, so a name of 254 CP932 bytes is
    // kept and one of 255 is cleared.
    if (!the_source || Cp932_ByteLength(the_source) >= NameBytes) {
        the_name.clear();
        return 0;
    }
    the_name = the_source;
    return 1;
}

const char* PointArray::PutTheName() const { return the_name.empty() ? nullptr : the_name.c_str(); }

int PointArray::SetDateArray(int element, const double* x_array, const double* y_array) {
    // On rejected input nothing changes.
    if (element <= 0 || !x_array || !y_array) return 0;
    // With an unchanged count the error lists are kept and now pair by index with the new points.
    if (element != num_of_array) {
        array.assign(static_cast<size_t>(element), PointDbl());
        num_of_array = element;
        // Errors of other points than these mean nothing.
        y_errors_.clear();
        x_errors_.clear();
    }
    for (int i = 0; i < element; ++i) array[i].SetValue(x_array[i], y_array[i]);
    return 1;
}

namespace {

template <typename Component>
int First_Finite(const LargeVector<PointDbl>& points, Component component, double* target,
                 int* t_index) {
    *target = std::numeric_limits<double>::quiet_NaN();
    // When no component is finite, the target stays NaN, the index is left untouched, and the
    // result is 0.
    for (size_t i = 0; i < points.size(); ++i) {
        const double v = component(points[i]);
        if (std::isfinite(v)) {
            *target = v;
            *t_index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int PointArray::GetFirstMinMaxX(double* target, int* t_index) const {
    return First_Finite(
        array, [](const PointDbl& p) { return p.x; }, target, t_index);
}

int PointArray::GetFirstMinMaxY(double* target, int* t_index) const {
    return First_Finite(
        array, [](const PointDbl& p) { return p.y; }, target, t_index);
}

void PointArray::CalcMaxMin(double* x_min, double* x_max, double* y_min, double* y_max) const {
    int index = 0;
    // Each minimum and maximum starts at the first finite value, so it stays NaN only when its
    // axis has no finite value.
    GetFirstMinMaxX(x_min, &index);
    *x_max = *x_min;
    GetFirstMinMaxY(y_min, &index);
    *y_max = *y_min;
    for (const PointDbl& p : array) {
        if (std::isfinite(p.x)) {
            if (p.x < *x_min) *x_min = p.x;
            if (p.x > *x_max) *x_max = p.x;
        }
        if (std::isfinite(p.y)) {
            if (p.y < *y_min) *y_min = p.y;
            if (p.y > *y_max) *y_max = p.y;
        }
    }
    // The bounds cover the error bars too, so that the axes show them whole.
    const auto widen = [this](const std::vector<double>& errors, bool along_x, double* low,
                              double* high) {
        // SetErrors keeps a non-empty list exactly as long as the points, so array[i] is in range.
        for (size_t i = 0; i < errors.size(); ++i) {
            const PointDbl& p = array[i];
            const double at = along_x ? p.x : p.y;
            const double e = std::fabs(errors[i]);
            // A point whose coordinates or error are not all finite adds nothing. For example, x =
            // 2 with an x error of 0.5 widens the x bounds to at least 1.5 and 2.5.
            if (!std::isfinite(at) || !std::isfinite(e) || !std::isfinite(along_x ? p.y : p.x)) {
                continue;
            }
            // The sum and difference can overflow to infinity when at and e are near the double's
            // limit; such ends are skipped.
            if (std::isfinite(at - e) && at - e < *low) *low = at - e;
            if (std::isfinite(at + e) && at + e > *high) *high = at + e;
        }
    };
    widen(x_errors_, true, x_min, x_max);
    widen(y_errors_, false, y_min, y_max);
    // A region is shaded over its ranges: the axes show them whole.
    if (region_.Consistent()) {
        const auto cover = [](double a, double b, double* low, double* high) {
            for (double end : {a, b}) {
                if (std::isnan(*low) || end < *low) *low = end;
                if (std::isnan(*high) || end > *high) *high = end;
            }
        };
        cover(region_.x_min, region_.x_max, x_min, x_max);
        cover(region_.y_min, region_.y_max, y_min, y_max);
    }
}
