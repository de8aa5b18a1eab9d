#include "analysis/variation_table.h"

#include <algorithm>
#include <cmath>

#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/usr_func.h"

namespace {

double Tolerance(double x) { return 1e-13 * std::max(1.0, std::fabs(x)); }

// What the balls prove of f' and f'' at x: '+', '-', '0' (exactly), 'x' (no value) or '?'.
struct Signs {
    char d1 = '?', d2 = '?';
    bool defined = false;
};

char Sign_Char(const IntervalValue& v, int k) {
    if (v.sign[k] > 0) return '+';
    if (v.sign[k] < 0) return '-';
    if (v.lo[k] == 0.0 && v.hi[k] == 0.0) return '0';
    return '?';
}

Signs Signs_At(const IntervalFormula& iv, double x) {
    Signs s;
    const IntervalValue v = iv.Evaluate(x, x, 2);
    s.defined = v.defined;
    if (!v.defined) {
        s.d1 = s.d2 = 'x';
        return s;
    }
    if (!v.smooth) {
        // A corner or an infinite slope: no derivative there.
        s.d1 = s.d2 = 'x';
        return s;
    }
    s.d1 = Sign_Char(v, 1);
    s.d2 = Sign_Char(v, 2);
    return s;
}

struct Candidate {
    double x;
    bool zero1 = false, zero2 = false;  // a zero of f' or f'' found there
    bool certified = false;             // that zero proved within the tolerance
};

double F_At(const FormulaOfX& f, double x) {
    if (f.cell != nullptr) *f.cell = x;
    int flag = 1;
    const double v = BinTreeFunc(f.root, &flag, *f.variables, g_ufunc_list, EmptyArray);
    return flag == 0 ? NAN : v;
}

// Whether an undecided box reaches into the open interval (lo, hi) beyond the tolerance of
// its ends (a box round an end's column belongs to that column).
bool Inside(const Finding& u, double lo, double hi) {
    return u.x_end > lo + Tolerance(lo) && u.x < hi - Tolerance(hi);
}

// The columns of one stretch [s, e] where f has a value: its points of interest and the
// intervals between them.
void Stretch(const FormulaOfX& f, const IntervalFormula& iv, double s, double e,
             VariationTable* table, std::vector<VariationColumn>* out) {
    std::vector<Candidate> points{{s}, {e}};
    std::vector<Finding> undecided1, undecided2;
    for (int order = 1; order <= 2; ++order) {
        const Findings zeros = Find_DerivativeZeros(f, order, s, e);
        table->cut_short = table->cut_short || zeros.cut_short;
        for (const Finding& z : zeros.list) {
            if (z.kind == FindingKind::Root) {
                Candidate c{z.x};
                (order == 1 ? c.zero1 : c.zero2) = true;
                c.certified = z.certified;
                points.push_back(c);
            } else if (z.kind == FindingKind::Unknown) {
                // (A stretch where the derivative is 0 throughout reads '0' at its middle.)
                (order == 1 ? undecided1 : undecided2).push_back(z);
            }
        }
    }
    std::sort(points.begin(), points.end(),
              [](const Candidate& p, const Candidate& q) { return p.x < q.x; });
    // One column per point: zeros within the tolerance of each other (or of an end) are one.
    std::vector<Candidate> merged;
    for (const Candidate& c : points) {
        if (c.x < s || c.x > e) continue;
        if (!merged.empty() && std::fabs(c.x - merged.back().x) <= Tolerance(c.x)) {
            Candidate& last = merged.back();
            const bool end = last.x == s || c.x == e;
            if (c.x == e) last.x = e;
            last.zero1 = last.zero1 || c.zero1;
            last.zero2 = last.zero2 || c.zero2;
            last.certified = (last.certified || end) && (c.certified || c.x == e || c.x == s);
            continue;
        }
        merged.push_back(c);
    }
    // The intervals' signs: constant between the zeros found, read at the middle.
    std::vector<VariationColumn> intervals;
    for (size_t i = 0; i + 1 < merged.size(); ++i) {
        VariationColumn col;
        col.point = false;
        col.x = merged[i].x;
        col.x_end = merged[i + 1].x;
        const Signs mid = Signs_At(iv, col.x + (col.x_end - col.x) / 2);
        col.d1 = mid.d1;
        col.d2 = mid.d2;
        for (const Finding& u : undecided1) {
            if (Inside(u, col.x, col.x_end)) col.d1 = '?';
        }
        for (const Finding& u : undecided2) {
            if (Inside(u, col.x, col.x_end)) col.d2 = '?';
        }
        col.y = NAN;
        col.certified = col.d1 != '?' && col.d2 != '?';
        intervals.push_back(col);
    }
    // The points, each judged by the intervals on its two sides.
    for (size_t i = 0; i < merged.size(); ++i) {
        const Candidate& c = merged[i];
        VariationColumn col;
        col.x = c.x;
        col.y = F_At(f, c.x);
        const Signs at = Signs_At(iv, c.x);
        col.d1 = c.zero1 && at.d1 != 'x' ? '0' : at.d1;
        col.d2 = c.zero2 && at.d2 != 'x' ? '0' : at.d2;
        const bool end = c.x == s || c.x == e;
        const char left1 = i > 0 ? intervals[i - 1].d1 : '?';
        const char right1 = i + 1 < merged.size() ? intervals[i].d1 : '?';
        const char left2 = i > 0 ? intervals[i - 1].d2 : '?';
        const char right2 = i + 1 < merged.size() ? intervals[i].d2 : '?';
        const auto flips = [](char l, char r) {
            return (l == '+' && r == '-') || (l == '-' && r == '+');
        };
        if (end) {
            col.kind = VariationKind::End;
        } else if (flips(left1, right1)) {
            col.kind = left1 == '+' ? VariationKind::Max : VariationKind::Min;
        } else if (col.d1 == '0' || (c.zero1 && col.d1 != 'x')) {
            col.kind = VariationKind::Stationary;
        } else if (col.d1 == 'x') {
            col.kind = VariationKind::Corner;
        } else if (!flips(left2, right2) && left1 != '?' && left1 == right1 && left2 != '?' &&
                   left2 == right2) {
            // f'' touches 0 without a change (x^4's f'' at a point where f' is not 0): no
            // column of its own.
            col.kind = VariationKind::Open;
        } else {
            // f'' changes sign, or it is not decided whether it does (then approximate).
            col.kind = VariationKind::Inflection;
        }
        col.certified = col.d1 != '?' && col.d2 != '?' && (end || c.certified) &&
                        (end || (left1 != '?' && right1 != '?' && left2 != '?' && right2 != '?'));
        if (!end && col.kind == VariationKind::Inflection && !flips(left2, right2)) {
            col.certified = false;
        }
        if (i > 0) out->push_back(intervals[i - 1]);
        if (col.kind == VariationKind::Open) {
            // Dropped: its two intervals are one.
            intervals[i].x = intervals[i - 1].x;
            out->pop_back();
            continue;
        }
        out->push_back(col);
    }
}

}  // namespace

const char* Variation_KindWord(VariationKind kind) {
    switch (kind) {
        case VariationKind::End: return "end";
        case VariationKind::Max: return "max";
        case VariationKind::Min: return "min";
        case VariationKind::Inflection: return "inflection";
        case VariationKind::Stationary: return "stationary";
        case VariationKind::Corner: return "corner";
        case VariationKind::Pole: return "pole";
        case VariationKind::Gap: return "gap";
        default: return "";
    }
}

VariationTable Variation_Table(const FormulaOfX& f, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    VariationTable table;
    const double saved = f.cell != nullptr ? *f.cell : 0.0;
    const IntervalFormula iv(f.root, f.cell);
    if (!iv.Ready()) {
        table.sampled = true;
        if (f.cell != nullptr) *f.cell = saved;
        return table;
    }
    const Findings parts = Find_DefinedParts(f, a, b);
    table.cut_short = parts.cut_short;
    // The stretches where f has a value, and between them the points or stretches without.
    std::vector<std::pair<double, double>> stretches;
    for (const Finding& p : parts.list) {
        if (p.kind == FindingKind::Interval && p.x < p.x_end) stretches.emplace_back(p.x, p.x_end);
    }
    std::vector<VariationColumn>& out = table.columns;
    const auto gap_point = [&](double x, bool pole) {
        VariationColumn col;
        col.x = x;
        col.y = NAN;
        col.d1 = col.d2 = 'x';
        col.kind = pole ? VariationKind::Pole : VariationKind::Gap;
        col.certified = false;
        return col;
    };
    const auto open = [](double lo, double hi, char d1, char d2) {
        VariationColumn col;
        col.point = false;
        col.x = lo;
        col.x_end = hi;
        col.y = NAN;
        col.d1 = d1;
        col.d2 = d2;
        col.certified = d1 != '?' && d2 != '?';
        return col;
    };
    if (stretches.empty()) {
        if (f.cell != nullptr) *f.cell = saved;
        return table;
    }
    for (size_t k = 0; k < stretches.size(); ++k) {
        std::vector<VariationColumn> cols;
        Stretch(f, iv, stretches[k].first, stretches[k].second, &table, &cols);
        // A stretch's end beside a point without a value gives way to that point's column.
        if (k > 0 && !cols.empty() && cols.front().point) cols.erase(cols.begin());
        if (k + 1 < stretches.size() && !cols.empty() && cols.back().point) cols.pop_back();
        if (k > 0) {
            const double lo = stretches[k - 1].second, hi = stretches[k].first;
            const double width = hi - lo;
            if (width <= Tolerance(lo) * 4) {
                // One point without a value: a pole where f is unbounded beside it.
                const double x = lo + width / 2;
                const Singularity s = iv.Between(lo, hi);
                const bool pole = s == Singularity::Pole || s == Singularity::SignFlip;
                out.push_back(gap_point(std::fabs(x) <= Tolerance(0.0) ? 0.0 : x, pole));
            } else {
                out.push_back(gap_point(lo, false));
                out.push_back(open(lo, hi, 'x', 'x'));
                out.push_back(gap_point(hi, false));
            }
            // The interval after the gap starts at it.
            if (!cols.empty() && !cols.front().point) cols.front().x = out.back().x;
        }
        out.insert(out.end(), cols.begin(), cols.end());
    }
    // Intervals end where the next column stands.
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (!out[i].point && out[i + 1].point) out[i].x_end = out[i + 1].x;
        if (out[i].point && i + 1 < out.size() && !out[i + 1].point) out[i + 1].x = out[i].x;
    }
    // The range's ends are the table's ends, also where f has no value there.
    if (!out.empty() && out.front().point && out.front().x != a) {
        out.insert(out.begin(), open(a, out.front().x, 'x', 'x'));
        out.insert(out.begin(), gap_point(a, false));
        out.front().kind = VariationKind::End;
    }
    if (!out.empty() && out.back().point && out.back().x != b) {
        out.push_back(open(out.back().x, b, 'x', 'x'));
        out.push_back(gap_point(b, false));
        out.back().kind = VariationKind::End;
    }
    for (VariationColumn& col : out) {
        if (col.x == 0.0) col.x = 0.0;  // no "-0"
        if (col.x_end == 0.0) col.x_end = 0.0;
        if (col.y == 0.0) col.y = 0.0;
    }
    if (f.cell != nullptr) *f.cell = saved;
    return table;
}
