// The table of increase and decrease (増減表) of an explicit formula over a range: columns at
// the ends, extrema, inflection points, stationary points, corners, poles and gaps, and
// between each two of them an open interval with the signs of f' and f'' throughout it.
// Every sign comes from the balls' enclosures and the proved searches for the zeros of f'
// and f''; a sign that is not proved is '?'. Nothing here shows anything: the window and
// plotari-cli show the columns.
#pragma once

#include <vector>

#include "analysis/formula_analysis.h"

enum class VariationKind { End, Max, Min, Inflection, Stationary, Corner, Pole, Gap, Open };

// One column: a point (x) or an open interval (x, x_end). Signs are '+', '-', '0', 'x' (no
// value) or '?' (not decided).
struct VariationColumn {
    bool point = true;
    double x = 0.0;
    double x_end = 0.0;
    double y = 0.0;  // f(x) at a point, NaN where f has none
    char d1 = '?';
    char d2 = '?';
    VariationKind kind = VariationKind::Open;
    bool certified = false;  // every sign proved and x within the findings' tolerance
};

struct VariationTable {
    std::vector<VariationColumn> columns;  // point, interval, point, …, point
    bool cut_short = false;                // a search reached its work limit or was stopped
    bool sampled = false;                  // the interval form cannot take the formula
};

VariationTable Variation_Table(const FormulaOfX& f, double a, double b);

// The kind's word in plotari-cli's lines: end, max, min, inflection, stationary, corner,
// pole, gap.
const char* Variation_KindWord(VariationKind kind);
