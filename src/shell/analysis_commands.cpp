// The 解析 commands on a registered formula (see the header).
#include "shell/analysis_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "formula/calc_bin_tree.h"
#include "formula/formula_input.h"
#include "kinds/graph_handover.h"
#include "kinds/samplers.h"
#include "platform/cp932.h"

namespace {

// %.17g gives enough significant digits to read the same double back, so 0.1 prints as
// 0.10000000000000001.
std::string Number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

const char* Status(const Finding& f) { return f.certified ? "certified" : "approximate"; }

// The formula's own sample points: min + i * step, the last exactly at max (as drawing has
// them).
std::vector<double> Sample_Points(const MathForm* form) {
    const long n = form->stepnumber_g;
    // Example: min 0, max 1 and stepnumber_g 4 give a step of 0.25 and points 0, 0.25, 0.5, 0.75,
    // 1; the last point is set to max because i * step + min could round just short of it.
    const double step = (form->var_max - form->var_min) / static_cast<double>(n);
    std::vector<double> xs(static_cast<size_t>(n) + 1);
    for (long i = 0; i < n; ++i)
        xs[static_cast<size_t>(i)] = static_cast<double>(i) * step + form->var_min;
    xs[static_cast<size_t>(n)] = form->var_max;
    return xs;
}

// Builds one graph data object from xs and ys, then hands it to the receiver; the result is the
// receiver's answer, or 0 when no receiver is set.
int Draw(const std::vector<double>& xs, const std::vector<double>& ys, const std::string& name,
         const char* step_name, const GraphReceiver& to) {
    // grp lives on the stack and request.data points at it, so the receiver must use or copy the
    // data before Draw returns.
    GrpDate2D grp(GrpDate2D::DefElmNumber, nullptr);
    // A name the legend cannot hold is cut to whole characters.
    const std::string kept = Cut_ToCp932Bytes(name, 200);
    MakeOneGrpDateObj(&grp, xs.data(), ys.data(), static_cast<int>(xs.size()), kept.c_str());
    GraphRequest request;
    request.data = &grp;
    // Copies at most one byte less than the field holds, so the field's last byte is never
    // written.
    std::strncpy(request.date_title, "関数グラフ", sizeof request.date_title - 1);
    request.step_name = step_name;
    // A derived curve: choosing it in the legend does not make its formula current.
    request.from_formula = false;
    return to ? to(request) : 0;
}

}  // namespace

// Accepts only an explicit formula whose variable the table knows and whose range is finite with
// min below max. out then points at the formula's own tree and table, not at copies. why is
// written only on failure.
bool Formula_OfX(MathForm* form, FormulaOfX* out, std::string* why) {
    if (form == nullptr || form->expr_kind != EXPR_EXPLICIT) {
        *why = "the current formula is not explicit (y = f(x))";
        return false;
    }
    if (form->var[0] == '\0' || !form->var_array(form->var)) {
        *why = "the current formula has no variable to analyse over";
        return false;
    }
    // A range whose width is past the largest double cannot be cut in halves.
    if (!(form->var_min < form->var_max) || !std::isfinite(form->var_max - form->var_min) ||
        form->stepnumber_g < 1) {
        *why = "the current formula's range is not usable (min < max)";
        return false;
    }
    out->root = form->the_formtop;
    out->variables = &form->var_array;
    out->cell = &form->var_array[form->var];
    return true;
}

namespace {
// Empty until Set_StoppableRunner is called; while it is empty, work runs inline and cannot be
// stopped.
StoppableRunner stoppable_runner;
}  // namespace

void Set_StoppableRunner(StoppableRunner runner) { stoppable_runner = std::move(runner); }

// Returns false when the runner reports the work was stopped; callers store the negation as
// outcome.stopped.
bool Run_Stoppable(const char* label, const std::function<void()>& work) {
    if (stoppable_runner) return stoppable_runner(label, work);
    work();
    return true;
}

// Lists every other formula that CurveCopy can take, whatever its kind; form itself is skipped.
// Each candidate is fully copied just to test it.
std::vector<MathForm*> Crossing_Partners(const MathForm* form) {
    std::vector<MathForm*> partners;
    for (int i = 0; i < g_mathlist.PutElementNum(); ++i) {
        MathForm* other = g_mathlist[i];
        CurveCopy g;
        std::string why;
        if (other != form && g.Take(other, &why)) partners.push_back(other);
    }
    return partners;
}

// Copies the element array and builds a fresh symbol table, so the search evaluates its own data
// and never the formula's.
bool FormulaCopy::Take(MathForm* form, std::string* why) {
    FormulaOfX original;
    if (!Formula_OfX(form, &original, why)) return false;
    const int count = form->elem_num;
    if (count < 1 || form->the_form == nullptr || form->the_formtop == nullptr) {
        *why = "the current formula has no tree to evaluate";
        return false;
    }
    elements_ = std::make_unique<CompForm[]>(static_cast<size_t>(count));
    Copy_CompFormArray(form->the_form, elements_.get(), count);
    variables_.FlushList();
    Create_SymbolTable<double>(elements_.get(), count, variables_);
    int labels = 0;
    form->var_array.CountElem(&labels);
    // The table's own names, counted just before: a cell per name.
    const auto names = std::make_unique<char[][256]>(static_cast<size_t>(std::max(labels, 1)));
    int listed = 0;
    if (labels > 0) form->var_array.CopyLabelAll(names.get(), &listed);
    for (int i = 0; i < listed; ++i) {
        const double* value = form->var_array.Find(names[i]);
        // A value is copied only where the new table, built from the copied tree, has that name;
        // other names are skipped.
        if (value != nullptr && variables_(names[i])) variables_[names[i]] = *value;
    }
    // The root keeps its offset: if the_formtop is the_form + 5, root is elements_ + 5.
    of_.root = elements_.get() + (form->the_formtop - form->the_form);
    of_.variables = &variables_;
    of_.cell = &variables_[form->var];
    return true;
}

namespace {

// The table's values copied into a new table bound to copied elements.
void Copy_Values(const AscArray<double>& from, AscArray<double>* to) {
    int labels = 0;
    from.CountElem(&labels);
    const auto names = std::make_unique<char[][256]>(static_cast<size_t>(std::max(labels, 1)));
    int listed = 0;
    if (labels > 0) from.CopyLabelAll(names.get(), &listed);
    for (int i = 0; i < listed; ++i) {
        const double* value = from.Find(names[i]);
        if (value != nullptr && (*to)(names[i])) (*to)[names[i]] = *value;
    }
}

// Refuses reversed, equal or NaN ends, and widths that overflow to infinity.
bool Usable(double lo, double hi) { return lo < hi && std::isfinite(hi - lo); }

}  // namespace

// Accepts any kind except none. An implicit formula with a dependent variable also needs that
// variable's range usable, and a parametric one needs its y tree.
bool CurveCopy::Take(MathForm* form, std::string* why) {
    if (form == nullptr || form->expr_kind == EXPR_NONE) {
        *why = "no current formula";
        return false;
    }
    if (form->var[0] == '\0') {
        *why = "the current formula has no variable to analyse over";
        return false;
    }
    if (!Usable(form->var_min, form->var_max) || form->stepnumber_g < 1) {
        *why = "the current formula's range is not usable (min < max)";
        return false;
    }
    const bool implicit_y = form->expr_kind == EXPR_IMPLICIT && form->vardpnd[0] != '\0';
    if (implicit_y && !Usable(form->vardpnd_min, form->vardpnd_max)) {
        *why = "the current formula's range is not usable (min < max)";
        return false;
    }
    const bool parametric = form->expr_kind == EXPR_PARAMETRIC;
    if (form->elem_num < 1 || form->the_form == nullptr || form->the_formtop == nullptr ||
        (parametric && (form->elem_num_y < 1 || form->the_form_ytop == nullptr))) {
        *why = "the current formula has no tree to evaluate";
        return false;
    }
    elements_ = std::make_unique<CompForm[]>(static_cast<size_t>(form->elem_num));
    Copy_CompFormArray(form->the_form, elements_.get(), form->elem_num);
    variables_.FlushList();
    Create_SymbolTable<double>(elements_.get(), form->elem_num, variables_);
    if (parametric) {
        elements_y_ = std::make_unique<CompForm[]>(static_cast<size_t>(form->elem_num_y));
        Copy_CompFormArray(form->the_form_y, elements_y_.get(), form->elem_num_y);
        // Both trees register their names in the one table, so x(t) and y(t) share the parameter
        // and any constants.
        Create_SymbolTable<double>(elements_y_.get(), form->elem_num_y, variables_);
    }
    // Values are copied after both trees have registered, so names used only in the y tree get
    // their values too.
    Copy_Values(form->var_array, &variables_);
    // Reset so that second, y_cell and other fields from an earlier Take do not survive into this
    // one.
    of_ = Curve();
    switch (form->expr_kind) {
        case EXPR_EXPLICIT: of_.form = CurveForm::Explicit; break;
        case EXPR_PARAMETRIC: of_.form = CurveForm::Parametric; break;
        case EXPR_POLAR: of_.form = CurveForm::Polar; break;
        // Implicit formulas, and any other kind that is not none, land here.
        default: of_.form = CurveForm::Implicit; break;
    }
    of_.first = elements_.get() + (form->the_formtop - form->the_form);
    if (parametric) of_.second = elements_y_.get() + (form->the_form_ytop - form->the_form_y);
    of_.variables = &variables_;
    // A polar angle need not occur in r: its cell is made then.
    of_.cell = &variables_[form->var];
    of_.lo = form->var_min;
    of_.hi = form->var_max;
    // Without an implicit dependent variable, y is searched without bounds.
    of_.y_lo = -HUGE_VAL;
    of_.y_hi = HUGE_VAL;
    if (implicit_y) {
        of_.y_cell = &variables_[form->vardpnd];
        of_.y_lo = form->vardpnd_min;
        of_.y_hi = form->vardpnd_max;
    }
    return true;
}

// Takes one of two paths. Explicit formulas (with an explicit partner, for crossings) are copied
// as FormulaCopy and searched over x with the Find_* functions; anything else goes through
// CurveCopy and the Find_Curve* functions. A failed copy returns the default outcome with nothing
// found.
SearchOutcome Run_Search(SearchKind kind, MathForm* form, MathForm* other, double level,
                         const char* label) {
    SearchOutcome outcome;
    const bool explicit_only =
        form != nullptr && form->expr_kind == EXPR_EXPLICIT &&
        (kind != SearchKind::Crossings || (other != nullptr && other->expr_kind == EXPR_EXPLICIT));
    if (!explicit_only) {
        CurveCopy a, b;
        std::string why;
        if (!a.Take(form, &why) || (kind == SearchKind::Crossings && !b.Take(other, &why))) {
            return outcome;
        }
        outcome.stopped = !Run_Stoppable(label, [&] {
            switch (kind) {
                case SearchKind::Roots:
                    outcome.found = Find_CurveLevel(a.Of(), 0.0, FindingKind::Root);
                    break;
                case SearchKind::Solutions:
                    outcome.found = Find_CurveLevel(a.Of(), level, FindingKind::Solution);
                    break;
                case SearchKind::Extrema: outcome.found = Find_CurveExtrema(a.Of()); break;
                case SearchKind::Crossings:
                    // Only the curve crossing search writes supported, so only this path can
                    // report a pair as unsupported.
                    outcome.found = Find_CurveCrossings(a.Of(), b.Of(), &outcome.supported);
                    break;
            }
        });
        return outcome;
    }
    double lo = form->var_min, hi = form->var_max;
    // Crossings are searched only where both x ranges overlap: [0, 5] and [3, 8] give [3, 5],
    // while [0, 1] and [2, 3] give no overlap and nothing is searched.
    if (kind == SearchKind::Crossings) {
        lo = std::max(form->var_min, other->var_min);
        hi = std::min(form->var_max, other->var_max);
        outcome.ranges_meet = lo <= hi;
        if (!outcome.ranges_meet) return outcome;
    }
    FormulaCopy f, g;
    std::string why;
    if (!f.Take(form, &why) || (kind == SearchKind::Crossings && !g.Take(other, &why))) {
        return outcome;
    }
    outcome.stopped = !Run_Stoppable(label, [&] {
        switch (kind) {
            case SearchKind::Roots: outcome.found = Find_Roots(f.Of(), lo, hi); break;
            case SearchKind::Extrema: outcome.found = Find_Extrema(f.Of(), lo, hi); break;
            case SearchKind::Solutions:
                outcome.found = Find_Solutions(f.Of(), level, lo, hi);
                break;
            case SearchKind::Crossings:
                outcome.found = Find_Crossings(f.Of(), g.Of(), lo, hi);
                break;
        }
    });
    return outcome;
}

// The no-overlap and unsupported messages each stand alone; otherwise a stopped search reports the
// stop rather than also saying it was cut short.
std::vector<const char*> Search_Messages(const SearchOutcome& outcome) {
    std::vector<const char*> messages;
    if (!outcome.ranges_meet) return {NO_OVERLAP_MESSAGE};
    if (!outcome.supported) return {PAIR_UNSUPPORTED_MESSAGE};
    if (outcome.found.more) messages.push_back(MORE_FINDINGS_MESSAGE);
    if (outcome.stopped) {
        messages.push_back(ANALYSIS_STOPPED_MESSAGE);
    } else if (outcome.found.cut_short) {
        messages.push_back(SEARCH_CUT_MESSAGE);
    }
    if (outcome.found.sampled) messages.push_back(SAMPLED_FINDINGS_MESSAGE);
    return messages;
}

// Each line is a keyword, numbers at %.17g, then a status: a certified root at 2 gives "root 2
// certified". Intervals and overlaps are always approximate.
std::string Finding_Line(const Finding& f) {
    switch (f.kind) {
        case FindingKind::Root: return "root " + Number(f.x) + " " + Status(f);
        case FindingKind::Solution: return "solution " + Number(f.x) + " " + Status(f);
        case FindingKind::Maximum:
            return "max " + Number(f.x) + " " + Number(f.y) + " " + Status(f);
        case FindingKind::Minimum:
            return "min " + Number(f.x) + " " + Number(f.y) + " " + Status(f);
        case FindingKind::Crossing:
            return "cross " + Number(f.x) + " " + Number(f.y) + " " + Status(f);
        case FindingKind::Interval:
            return "interval " + Number(f.x) + " " + Number(f.x_end) + " approximate";
        case FindingKind::Unknown:
            if (f.plane) {
                // A box of the plane: x from x to x_end, y from y to y_end.
                return "unknown " + Number(f.x) + " " + Number(f.x_end) + " " + Number(f.y) + " " +
                       Number(f.y_end);
            }
            return "unknown " + Number(f.x) + " " + Number(f.x_end);
        case FindingKind::Right:
            return "right " + Number(f.x) + " " + Number(f.y) + " " + Status(f);
        case FindingKind::Left: return "left " + Number(f.x) + " " + Number(f.y) + " " + Status(f);
        case FindingKind::Overlap:
            return "overlap " + Number(f.x) + " " + Number(f.y) + " " + Number(f.x_end) + " " +
                   Number(f.y_end) + " approximate";
    }
    // Reached only for a kind value outside the listed enumerators.
    return std::string();
}

// Any trouble other than Undefined or WorkLimit reads as unbounded.
const char* Integral_Message(IntegralTrouble trouble) {
    switch (trouble) {
        case IntegralTrouble::Undefined: return INTEGRAL_UNDEFINED_MESSAGE;
        case IntegralTrouble::WorkLimit: return INTEGRAL_WORK_LIMIT_MESSAGE;
        default: return INTEGRAL_UNBOUNDED_MESSAGE;
    }
}

std::string Integral_Line(const IntegralResult& r) {
    // Value 2 with error 0.5 gives "integral 2 0.5"; an unbounded result gives "integral 2 inf".
    return "integral " + Number(r.value) + " " + (r.bounded ? Number(r.error) : "inf");
}

// A formula that cannot be copied reports Undefined without running anything. Otherwise the
// integral and, if asked for, the area outline are computed in one stoppable run.
IntegralOutcome Run_Integral(MathForm* form, double a, double b, const char* label,
                             std::vector<AreaPoint>* area) {
    IntegralOutcome outcome;
    FormulaCopy copy;
    std::string why;
    if (!copy.Take(form, &why)) {
        outcome.result.trouble = IntegralTrouble::Undefined;
        return outcome;
    }
    outcome.stopped = !Run_Stoppable(label, [&] {
        outcome.result = Integrate(copy.Of(), a, b);
        if (area != nullptr) *area = Integral_Area(form, copy.Of(), a, b);
    });
    return outcome;
}

std::vector<const char*> Integral_Messages(const IntegralOutcome& outcome) {
    std::vector<const char*> messages;
    if (outcome.stopped) messages.push_back(INTEGRAL_STOPPED_MESSAGE);
    // The two checks are independent, so a stopped, unbounded integral yields both messages.
    if (!outcome.result.bounded) messages.push_back(Integral_Message(outcome.result.trouble));
    return messages;
}

VariationOutcome Run_Variation(MathForm* form, const char* label) {
    VariationOutcome outcome;
    FormulaCopy copy;
    std::string why;
    if (!copy.Take(form, &why)) return outcome;
    outcome.stopped = !Run_Stoppable(
        label, [&] { outcome.table = Variation_Table(copy.Of(), form->var_min, form->var_max); });
    return outcome;
}

std::string Variation_Line(const VariationColumn& column) {
    // d1 and d2 are single characters joined by a space, such as "+ -".
    const std::string signs = std::string(1, column.d1) + " " + std::string(1, column.d2);
    const char* status = column.certified ? "certified" : "approximate";
    if (!column.point) {
        return "interval " + Number(column.x) + " " + Number(column.x_end) + " " + signs + " " +
               status;
    }
    return "point " + Number(column.x) + " " + Number(column.y) + " " + signs + " " +
           Variation_KindWord(column.kind) + " " + status;
}

std::string Tangent_Line(const TangentLine& line) {
    return "tangent " + Number(line.slope) + " " + Number(line.intercept);
}

// The outline is taken at the formula's own drawing points, while f, which may be a copy, is what
// gets evaluated.
std::vector<AreaPoint> Integral_Area(MathForm* form, const FormulaOfX& f, double a, double b) {
    return Area_Outline(f, Sample_Points(form), a, b);
}

// Only explicit formulas qualify; the derivative is evaluated at the drawing points and named with
// the formula's text wrapped as "(text)'".
int Draw_Derivative(MathForm* form, const GraphReceiver& to) {
    FormulaOfX f;
    std::string why;
    if (!Formula_OfX(form, &f, &why)) return 0;
    const std::vector<double> xs = Sample_Points(form);
    const std::vector<double> ys = Derivative_At(f, xs);
    return Draw(xs, ys, "(" + form->text_x + ")'", "導関数のグラフ", to);
}

int Draw_Tangent(MathForm* form, const TangentLine& line, double x, const GraphReceiver& to) {
    if (!line.exists) return 0;
    const std::vector<double> xs = Sample_Points(form);
    std::vector<double> ys(xs.size());
    // The tangent line spans the formula's whole sample range, not just the part near x.
    for (size_t i = 0; i < xs.size(); ++i) ys[i] = line.slope * xs[i] + line.intercept;
    char at[64];
    // %g keeps the name short: x = 0.5 gives "接線 x=0.5 (...)".
    std::snprintf(at, sizeof at, "%g", x);
    return Draw(xs, ys, "接線 x=" + std::string(at) + " (" + form->text_x + ")", "接線", to);
}

// Uses CurveCopy, so any kind of formula that CurveCopy can take can have its area measured.
IntegralOutcome Run_Area(MathForm* form, const char* label) {
    IntegralOutcome outcome;
    CurveCopy copy;
    std::string why;
    if (!copy.Take(form, &why)) {
        outcome.result.trouble = IntegralTrouble::Undefined;
        return outcome;
    }
    outcome.stopped = !Run_Stoppable(label, [&] { outcome.result = Curve_Area(copy.Of()); });
    return outcome;
}

std::string Area_Line(const IntegralResult& r) {
    return "area " + Number(r.value) + " " + (r.bounded ? Number(r.error) : "inf");
}

CurveTangent Curve_Tangent(MathForm* form, double t) {
    CurveCopy copy;
    std::string why;
    if (!copy.Take(form, &why)) return CurveTangent();
    return Curve_TangentAt(copy.Of(), t);
}

std::string Curve_TangentLine(const CurveTangent& line) {
    // A vertical tangent has no slope, so only its x0 is given.
    if (line.vertical) return "vertical " + Number(line.x0);
    return "tangent " + Number(line.slope) + " " + Number(line.intercept);
}

// The segment runs from the lowest to the highest coordinate the curve reaches at its sample
// points, along x, or along y for a vertical tangent.
int Draw_CurveTangent(MathForm* form, const CurveTangent& line, double t, const GraphReceiver& to) {
    if (!line.exists) return 0;
    CurveCopy copy;
    std::string why;
    if (!copy.Take(form, &why)) return 0;
    // The extent of the curve's own points, as drawing samples them.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double s : Sample_Points(form)) {
        double x = 0.0, y = 0.0;
        // Parameters where the curve has no point are skipped, not counted.
        if (!Curve_PointAt(copy.Of(), s, &x, &y)) continue;
        const double along = line.vertical ? y : x;
        lo = std::min(lo, along);
        hi = std::max(hi, along);
    }
    // No usable points, or a single coordinate, leaves no segment to draw.
    if (!(lo < hi)) return 0;
    const long n = form->stepnumber_g;
    std::vector<double> xs(static_cast<size_t>(n) + 1), ys(xs.size());
    for (long i = 0; i <= n; ++i) {
        // Example: lo 0, hi 2 and n 4 give 0, 0.5, 1, 1.5, 2, with the last set to exactly hi.
        const double along = i == n ? hi : lo + (hi - lo) * static_cast<double>(i) / n;
        xs[static_cast<size_t>(i)] = line.vertical ? line.x0 : along;
        ys[static_cast<size_t>(i)] = line.vertical ? along : line.slope * along + line.intercept;
    }
    char at[64];
    std::snprintf(at, sizeof at, "%g", t);
    // text_y is appended after a comma only when the formula has one, such as a parametric curve.
    return Draw(xs, ys,
                "接線 " + std::string(form->var) + "=" + at + " (" + form->text_x +
                    (form->text_y.empty() ? "" : ", " + form->text_y) + ")",
                "接線", to);
}
