// The parameter panel's sliders as a formula keeps them (see the header).
#include "input/slider_ranges.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/doc_stream.h"

namespace {
// The most notches a valid range may have. SliderRange_Valid refuses a range whose (high − low) /
// step exceeds it, which also keeps Slider_Notches within an int.
constexpr double kMaxNotches = 1e6;
constexpr int32_t kMaxNameBytes = 255;
// Returned alone by Restore_SliderRanges whenever the bytes cannot be read to their end. Like
// every cause the result lists, it starts with "\n".
constexpr char kDamaged[] = "\nスライダーの範囲の情報が壊れているため、既定の範囲を使います。";
}  // namespace

// Copies every label of the variable table into fixed 256-byte cells, then drops the sampled
// variable, and an implicit formula's dependent one, by exact name. The loop stops at the lesser
// of the counts reported before and during the copy.
std::vector<std::string> Slider_Parameters(const MathForm& form) {
    std::vector<std::string> names;
    int count = 0;
    form.var_array.CountElem(&count);
    if (count <= 0) return names;
    std::vector<std::array<char, 256>> labels(static_cast<size_t>(count));
    int copied = 0;
    form.var_array.CopyLabelAll(reinterpret_cast<char(*)[256]>(labels.data()), &copied);
    for (int i = 0; i < copied && i < count; ++i) {
        const char* name = labels[static_cast<size_t>(i)].data();
        if (std::strcmp(name, form.var) == 0) continue;
        if (form.expr_kind == EXPR_IMPLICIT && std::strcmp(name, form.vardpnd) == 0) continue;
        names.emplace_back(name);
    }
    return names;
}

// Example: 250 gives magnitude 100, so −1000 … 1000 by 10. −0.05 gives 0.01, so −0.1 … 0.1 by
// 0.001. Zero, infinity or NaN keep the struct's −10 … 10 by 0.1.
SliderRange Default_SliderRange(double value) {
    SliderRange range;
    if (!std::isfinite(value) || value == 0.0) return range;
    const double size = std::fabs(value);
    double magnitude = std::pow(10.0, std::floor(std::log10(size)));
    // log10 may round a value just below a power of ten up to it, or the reverse.
    if (magnitude > size) magnitude /= 10.0;
    if (magnitude * 10.0 <= size) magnitude *= 10.0;
    // The largest and smallest doubles have no power of ten ten times away.
    if (!std::isfinite(magnitude * 10.0) || magnitude / 10.0 == 0.0) return range;
    range.low = -10.0 * magnitude;
    range.high = 10.0 * magnitude;
    range.step = magnitude / 10.0;
    return range;
}

bool SliderRange_Valid(const SliderRange& range) {
    if (!std::isfinite(range.low) || !std::isfinite(range.high) || !std::isfinite(range.step)) {
        return false;
    }
    if (!(range.low < range.high) || !(range.step > 0.0)) return false;
    // For −1e308 … 1e308 the difference overflows to infinity, so notches is infinite and the
    // range is refused.
    const double notches = (range.high - range.low) / range.step;
    return std::isfinite(notches) && notches <= kMaxNotches;
}

// A kept range that has become invalid is ignored, not repaired. A name missing from the table
// gets the default for 0, which is −10 … 10 by 0.1.
SliderRange Slider_RangeOf(const MathForm& form, const std::string& name) {
    const auto kept = form.sliders.find(name);
    if (kept != form.sliders.end() && SliderRange_Valid(kept->second)) return kept->second;
    const double* value = form.var_array.Find(name.c_str());
    return Default_SliderRange(value != nullptr ? *value : 0.0);
}

int Slider_Notches(const SliderRange& range) {
    if (!SliderRange_Valid(range)) return 0;
    // A span that is not a whole number of steps gets one more, shorter, last notch: 0 … 1 by 0.3
    // gives ceil(3.33) = 4. The 1e-9 stops a quotient a hair above a whole number from adding a
    // notch.
    return static_cast<int>(std::ceil((range.high - range.low) / range.step - 1e-9));
}

double Slider_Value(const SliderRange& range, int notch) {
    const int notches = Slider_Notches(range);
    if (notch <= 0) return range.low;
    // Notches are clamped, so the last notch gives high exactly even when the span is no multiple
    // of step. An invalid range has 0 notches and gives only low or high.
    if (notch >= notches) return range.high;
    // The value as 12 digits say it: -10 + 3 * 0.1 is -9.7, not -9.6999999999999993.
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", range.low + static_cast<double>(notch) * range.step);
    return std::strtod(text, nullptr);
}

int Slider_Notch(const SliderRange& range, double value) {
    const int notches = Slider_Notches(range);
    // The negated tests send NaN to notch 0, and a value at or past an end goes to that end's
    // notch.
    if (!(value > range.low)) return 0;
    if (!(value < range.high)) return notches;
    // Example: −9.7 on −10 … 10 by 0.1 gives round(3.0) = 3, and Slider_Value turns that notch
    // back into −9.7.
    const double notch = std::round((value - range.low) / range.step);
    return notch >= notches ? notches : static_cast<int>(notch);
}

// Counts the qualifying formulas in a first pass because the count is written before them. Then,
// per formula, come its id and entry count. Per entry come the name's byte length, its bytes, and
// low, high and step, with names in the map's sorted order. An empty belongs takes every formula.
std::string SliderRanges_Bytes(const FormulaBelongs& belongs) {
    DocWriter writer;
    writer.keeps_utf8 = true;
    int32_t formulas = 0;
    for (const MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        if ((!belongs || belongs(*form)) && !form->sliders.empty()) ++formulas;
    }
    // No sliders gives no bytes at all, which Restore_SliderRanges reads as nothing to restore.
    if (formulas == 0) return std::string();
    writer.Put32(formulas);
    for (const MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        if ((belongs && !belongs(*form)) || form->sliders.empty()) continue;
        writer.Put32(form->id);
        writer.Put32(static_cast<int32_t>(form->sliders.size()));
        for (const auto& [name, range] : form->sliders) {
            writer.Put32(static_cast<int32_t>(name.size()));
            writer.PutBytes(name.data(), name.size());
            writer.PutDouble(range.low);
            writer.PutDouble(range.high);
            writer.PutDouble(range.step);
        }
    }
    return writer.TakeBytes();
}

std::string Restore_SliderRanges(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    DocReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    reader.keeps_utf8 = true;
    int lost = 0;
    int32_t formulas = 0;
    // A formula's id, an entry count, then per entry a name and three doubles: at least 8 and
    // 28 bytes each, so no count can ask for more than the bytes hold.
    if (!reader.Get32(&formulas) || formulas < 0 || !reader.CountFits(formulas, 8)) {
        return kDamaged;
    }
    // The listed formulas by id, looked up once: a long list costs one walk, not one a formula.
    std::unordered_map<int32_t, MathForm*> by_id;
    for (MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        // When two listed formulas share an id, the later one in the list receives the ranges.
        by_id[form->id] = form;
    }
    for (int32_t f = 0; f < formulas; ++f) {
        int32_t id = 0;
        int32_t entries = 0;
        if (!reader.Get32(&id) || !reader.Get32(&entries) || entries < 0 ||
            !reader.CountFits(entries, 28)) {
            return kDamaged;
        }
        const auto found = by_id.find(id);
        MathForm* form = found != by_id.end() ? found->second : nullptr;
        // Entries of an unknown id are still read in full so the reader stays aligned, and each
        // one counts as lost.
        for (int32_t e = 0; e < entries; ++e) {
            int32_t size = 0;
            if (!reader.Get32(&size) || size <= 0 || size > kMaxNameBytes ||
                !reader.CountFits(size, 1)) {
                return kDamaged;
            }
            std::string name(static_cast<size_t>(size), '\0');
            SliderRange range;
            if (!reader.GetBytes(name.data(), name.size()) || !reader.GetDouble(&range.low) ||
                !reader.GetDouble(&range.high) || !reader.GetDouble(&range.step)) {
                return kDamaged;
            }
            // A name with an embedded NUL is refused because the table lookup sees only its part
            // before the NUL. The variable must also still be in the formula's table.
            if (form != nullptr && SliderRange_Valid(range) &&
                name.find('\0') == std::string::npos && form->var_array(name.c_str())) {
                form->sliders[name] = range;
            } else {
                ++lost;
            }
        }
    }
    // Trailing bytes mark the block as damaged. Ranges already stored by then stay in place.
    if (reader.Left() != 0) return kDamaged;
    if (lost == 0) return std::string();
    return "\nスライダーの範囲" + std::to_string(lost) + "個を復元できませんでした。";
}
