// The samplers of the four formula kinds and their one-off evaluation (see the header).
#include "kinds/samplers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formula/block_formula.h"
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/number_text.h"
#include "kinds/parallel_sampling.h"
#include "platform/large_array.h"
#include "platform/message_box.h"

namespace {

const char kRangeMessage[] = "最小値、最大値が変です";
const char kEvaluationMessage[] = "関数計算中にエラーが発生しました.終了します";
const char kGridMessage[] = "格子点の数が多すぎます（一億点まで）。\n分割数を減らしてください";
const char kSumBoundMessage[] = "sigmaの範囲は-2147483648から2147483647までの数で指定してください";
const char kSumTermsMessage[] =
    "sigmaの項の数が多すぎます（一回の計算で一億項まで）。\n範囲を狭めてください";

HWND Owner(DialogControls* hdwnd) { return hdwnd ? hdwnd->Handle() : g_mhDlg; }

void Show(DialogControls* hdwnd, const char* text, const char* caption) {
    MessageBoxA(Owner(hdwnd), text, caption, MB_OK);
}

// The message of a failed evaluation: a summation out of bounds says what is wrong with it;
// one stopped because the drawing was abandoned says nothing.
void Report_Failure(DialogControls* hdwnd, SumFault fault) {
    switch (fault) {
        case SUM_FAULT_STOPPED: return;
        case SUM_FAULT_BOUND: Show(hdwnd, kSumBoundMessage, "invalid value"); return;
        case SUM_FAULT_TERMS: Show(hdwnd, kSumTermsMessage, "invalid value"); return;
        default: Show(hdwnd, kEvaluationMessage, "invalid value"); return;
    }
}

// A failed evaluation abandons the drawing after its message; the document keeps what it
// had and the program goes on (ending it would lose the user's unsaved graph).
bool Evaluate(DialogControls* hdwnd, MathForm* form, CompForm* root, UsrFuncArray& ufunc_list,
              double* value) {
    int flag = 1;
    *value = BinTreeFunc(root, &flag, form->var_array, ufunc_list, EmptyArray);
    if (flag == 0) {
        Report_Failure(hdwnd, Last_SumFault());
        return false;
    }
    return true;
}

// Both components of a parametric curve, evaluated before either failure is reported (the
// first failure's message).
bool Evaluate_Both(DialogControls* hdwnd, MathForm* form, UsrFuncArray& ufunc_list, double* x,
                   double* y) {
    int x_flag = 1;
    int y_flag = 1;
    *x = BinTreeFunc(form->the_formtop, &x_flag, form->var_array, ufunc_list, EmptyArray);
    const SumFault x_fault = Last_SumFault();
    *y = BinTreeFunc(form->the_form_ytop, &y_flag, form->var_array, ufunc_list, EmptyArray);
    if (x_flag == 0 || y_flag == 0) {
        Report_Failure(hdwnd, x_flag == 0 ? x_fault : Last_SumFault());
        return false;
    }
    return true;
}

// A sampling range: min below max, both finite, a finite step, at least one division.
bool Range_Ok(double min_value, double max_value, long divisions) {
    if (!(min_value < max_value) || divisions < 1) return false;
    if (!std::isfinite(min_value) || !std::isfinite(max_value)) return false;
    return std::isfinite((max_value - min_value) / static_cast<double>(divisions));
}

// The value cell of a variable of the formula; a name the formula does not have gets a
// scratch cell, so sampling never adds a row to the formula's variables.
double* Cell(MathForm* form, const char* name) {
    static double scratch = 0.0;
    if (name == nullptr || !form->var_array(name)) return &scratch;
    return &form->var_array[name];
}

int Hand_Over(GrpDate2D& grp, const char* graph_title, ArrayCls<int>* mrk_kind) {
    GraphRequest request;
    request.data = &grp;
    std::strncpy(request.date_title, graph_title, sizeof request.date_title - 1);
    request.mrk_kind = mrk_kind;
    return Hand_ToReceiver(request);
}

// The selected list entry's whole text, or false when none is selected.
bool Selected_Text(DialogControls* hdwnd, std::string* text) {
    if (hdwnd == nullptr) return false;
    int selected = hdwnd->ListBox_GetCurSel(IDC_FORMULA_LIST);
    if (selected < 0) return false;
    *text = hdwnd->ListBox_GetText(IDC_FORMULA_LIST, selected);
    return true;
}

// The step between Sweep's values: in the variable, or in its log10 when spread evenly in
// log x (a range above 0).
double Sweep_Step(double min_value, double max_value, long divisions, bool log_x) {
    if (log_x) return (std::log10(max_value) - std::log10(min_value)) / double(divisions);
    return (max_value - min_value) / static_cast<double>(divisions);
}

// Sweep's n + 1 values of the variable, each computed as Sweep computes it.
double Sweep_Value(long i, long divisions, double min_value, double max_value, double step,
                   bool log_x = false) {
    if (i == divisions) return max_value;
    if (log_x) return std::pow(10.0, static_cast<double>(i) * step + std::log10(min_value));
    return static_cast<double>(i) * step + min_value;
}

// Samples a one-variable formula at n + 1 points, the last exactly at the stored maximum.
// Returns false after a message when the range is refused or an evaluation fails.
// With log_x (and a range above 0) the points are spread evenly in log10 of the variable.
template <class Sample>
bool Sweep(DialogControls* hdwnd, double min_value, double max_value, long divisions, Sample sample,
           bool log_x = false) {
    if (!Range_Ok(min_value, max_value, divisions)) {
        Show(hdwnd, kRangeMessage, "invalid value");
        return false;
    }
    const double step = Sweep_Step(min_value, max_value, divisions, log_x);
    SamplingProgress progress;
    for (long i = 0; i < divisions; ++i) {
        if (!progress.Continue(static_cast<double>(i), static_cast<double>(divisions)))
            return false;
        if (!sample(i, Sweep_Value(i, divisions, min_value, max_value, step, log_x))) return false;
    }
    return sample(divisions, max_value);
}

bool point_by_point = false;

// Whether the formula is sampled in blocks (on the sampling threads).
bool In_Blocks(const BlockFormula& formula) { return !point_by_point && formula.Ready(); }

// Points per chunk of the threaded samplers: big enough that a chunk's bookkeeping is nothing
// beside its evaluation, small enough that every core gets many.
constexpr long kChunkPoints = 8192;

// Formulas whose summations may make one chunk long: while the calling thread waits for
// another's chunk it keeps asking whether the drawing is still wanted.
std::function<bool()> Waiting(SamplingProgress& progress, const BlockFormula* a,
                              const BlockFormula* b = nullptr) {
    const bool sums =
        (a != nullptr && a->SumTerms() > 0.0) || (b != nullptr && b->SumTerms() > 0.0);
    if (!sums) return nullptr;
    return [&progress] { return progress.GoOn(); };
}

// Sweep for formulas that run as blocks: fill(progress, begin, end, values) computes the
// points [begin, end) from their variable values, on any sampling thread (the progress is the
// watch of its summations). The range message, the progress and 中止 are Sweep's, and `cell`
// (when given) is left with the value Sweep leaves in it: the last point's, or after 中止 the
// last point sampled before it. `started` is a progress the caller began before it (null:
// the sweep begins its own); `formula` and `formula2` are what fill runs, if anything (see
// Waiting).
template <class Fill>
bool Sweep_Blocks(DialogControls* hdwnd, double min_value, double max_value, long divisions,
                  double* cell, Fill fill, const BlockFormula* formula,
                  const BlockFormula* formula2 = nullptr, SamplingProgress* started = nullptr,
                  bool log_x = false) {
    if (!Range_Ok(min_value, max_value, divisions)) {
        Show(hdwnd, kRangeMessage, "invalid value");
        return false;
    }
    const double step = Sweep_Step(min_value, max_value, divisions, log_x);
    std::optional<SamplingProgress> own;
    SamplingProgress& progress = started != nullptr ? *started : own.emplace();
    const long points = divisions + 1;
    const auto chunks = static_cast<size_t>((points + kChunkPoints - 1) / kChunkPoints);
    auto first = [](size_t c) { return static_cast<long>(c) * kChunkPoints; };
    long refused_at = -1;
    const bool done = Run_Chunks(
        chunks, Sampling_Threads(),
        [&](size_t c) {
            const long begin = first(c);
            const long end = std::min(points, begin + kChunkPoints);
            std::vector<double> values(static_cast<size_t>(end - begin));
            for (long i = begin; i < end; ++i) {
                values[static_cast<size_t>(i - begin)] =
                    Sweep_Value(i, divisions, min_value, max_value, step, log_x);
            }
            fill(progress, begin, end, values.data());
        },
        [&](size_t c) {
            // Sweep asks before every point but the last.
            const long begin = first(c);
            const long end = std::min(divisions, begin + kChunkPoints);
            long refused = 0;
            if (begin >= end) return !progress.Abandoned();  // the last point: a sum may stop
            if (progress.ContinueRun(
                    end - begin, static_cast<double>(divisions),
                    [begin](long m) { return static_cast<double>(begin + m); }, &refused)) {
                return true;
            }
            refused_at = begin + refused;
            return false;
        },
        Waiting(progress, formula, formula2));
    if (cell != nullptr) {
        const long last = done ? divisions : refused_at - 1;
        if (last >= 0) *cell = Sweep_Value(last, divisions, min_value, max_value, step, log_x);
    }
    return done;
}

// The n + 1 sample slots of a one-variable curve, after the range was checked (a refused
// range shows its message and gives false).
bool Prepare_Samples(DialogControls* hdwnd, const MathForm* form, LargeVector<double>* x,
                     LargeVector<double>* y) {
    const long n = form->stepnumber_g;
    if (!Range_Ok(form->var_min, form->var_max, n)) {
        Show(hdwnd, kRangeMessage, "invalid value");
        return false;
    }
    x->assign(static_cast<size_t>(n) + 1, 0.0);
    y->assign(static_cast<size_t>(n) + 1, 0.0);
    return true;
}

// Packs the samples as the one series of a data set and hands it to the graph. A curve is
// drawn as lines between neighbouring points whose values are finite; one without a single
// such pair (every value undefined or past the largest number, but for lone points) would be
// composed as an empty graph that looks like success: it is refused with a message instead.
int Draw_Samples(DialogControls* hdwnd, const LargeVector<double>& x, const LargeVector<double>& y,
                 const char* grp_name, const char* graph_title) {
    bool drawable = false;
    for (size_t i = 1; i < x.size() && !drawable; ++i) {
        drawable = std::isfinite(x[i - 1]) && std::isfinite(y[i - 1]) && std::isfinite(x[i]) &&
                   std::isfinite(y[i]);
    }
    if (!drawable) {
        Show(
            hdwnd,
            "グラフに描ける部分がありません。\n値が求まらないか、大きすぎて表せない点ばかりです。\n"
            "式と変数の範囲を見直してください",
            "nothing to draw");
        return 0;
    }
    GrpDate2D grp(GrpDate2D::DefElmNumber, nullptr);
    MakeOneGrpDateObj(&grp, x.data(), y.data(), static_cast<int>(x.size()), grp_name);
    return Hand_Over(grp, graph_title, nullptr);
}

// Neighbouring samples between which the formula is proved to have a pole, a jump or no
// value get a gap point between them, so that no line joins them (the samples themselves stay).
// Only where the double values hint at one (a change of sign, or a step far larger than
// those beside it) is the proof tried, so a continuous formula costs nothing and its samples
// are handed over unchanged.
int Draw_ExplicitSamples(DialogControls* hdwnd, const MathForm* form, const double* variable,
                         LargeVector<double>& x, LargeVector<double>& y, const char* grp_name) {
    const IntervalFormula interval(form->the_formtop, variable);
    if (!interval.Ready() || !interval.CanBreak())
        return Draw_Samples(hdwnd, x, y, grp_name, "関数グラフ");
    const size_t n = x.size();
    auto step = [&](size_t i) {
        const double d = std::fabs(y[i + 1] - y[i]);
        return std::isfinite(d) ? d : 0.0;
    };
    std::vector<size_t> breaks;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!std::isfinite(y[i]) || !std::isfinite(y[i + 1])) continue;  // already a gap
        const bool sign_change = (y[i] < 0.0) != (y[i + 1] < 0.0);
        const double beside = std::max(i > 0 ? step(i - 1) : 0.0, i + 2 < n ? step(i + 1) : 0.0);
        if (!sign_change && !(step(i) > 8.0 * beside)) continue;
        if (interval.Between(x[i], x[i + 1]) != Singularity::None) breaks.push_back(i);
    }
    if (breaks.empty()) return Draw_Samples(hdwnd, x, y, grp_name, "関数グラフ");
    LargeVector<double> bx;
    LargeVector<double> by;
    bx.assign(n + breaks.size(), 0.0);
    by.assign(n + breaks.size(), 0.0);
    size_t out = 0, next = 0;
    for (size_t i = 0; i < n; ++i) {
        bx[out] = x[i];
        by[out++] = y[i];
        if (next < breaks.size() && breaks[next] == i) {
            bx[out] = x[i] + (x[i + 1] - x[i]) / 2;
            by[out++] = std::nan("");
            ++next;
        }
    }
    return Draw_Samples(hdwnd, bx, by, grp_name, "関数グラフ");
}

}  // namespace

void Set_PointByPointSampling(bool on) { point_by_point = on; }

void MakeOneGrpDateObj(GrpDate2D* target_obj, const double* x_date, const double* y_date,
                       int element, const char* date_name) {
    PointArray series(PointArray::DefElmNumber, nullptr, nullptr, nullptr);
    series.SetDateArray(element, x_date, y_date);
    if (date_name != nullptr) series.SetTheName(date_name);
    // The series is this function's own: hand its points over rather than copy them.
    target_obj->MoveDateArray(1, &series);
}

int ShowResult_Graph_Expl(DialogControls* hdwnd, MathForm* the_target, const char* grp_name,
                          UsrFuncArray& ufunc_list) {
    LargeVector<double> x;
    LargeVector<double> y;
    if (!Prepare_Samples(hdwnd, the_target, &x, &y)) return 0;
    double* variable = Cell(the_target, the_target->var);
    BlockFormula formula(the_target->the_formtop, {variable});
    // On a logarithmic x axis the points are as dense in each decade; a range reaching 0 or
    // below has no such spread and keeps the even one.
    const bool log_x = Samples_LogX() && the_target->var_min > 0.0;
    if (In_Blocks(formula)) {
        const bool ok = Sweep_Blocks(
            hdwnd, the_target->var_min, the_target->var_max, the_target->stepnumber_g, variable,
            [&](SamplingProgress& progress, long begin, long end, const double* values) {
                const auto at = static_cast<size_t>(begin);
                std::copy(values, values + (end - begin), x.begin() + static_cast<ptrdiff_t>(at));
                const BlockFormula::Input input{values, true};
                formula.Run(&input, y.data() + at, static_cast<size_t>(end - begin), &progress);
            },
            &formula, nullptr, nullptr, log_x);
        return ok ? Draw_ExplicitSamples(hdwnd, the_target, variable, x, y, grp_name) : 0;
    }
    bool ok = Sweep(
        hdwnd, the_target->var_min, the_target->var_max, the_target->stepnumber_g,
        [&](long i, double value) {
            x[static_cast<size_t>(i)] = value;
            *variable = value;
            return Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list,
                            &y[static_cast<size_t>(i)]);
        },
        log_x);
    return ok ? Draw_ExplicitSamples(hdwnd, the_target, variable, x, y, grp_name) : 0;
}

int ShowResult_Calc_Expl(DialogControls* hdwnd, MathForm* the_target, UsrFuncArray& ufunc_list) {
    double value = 0.0;
    if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &value)) return 0;
    std::string list_text;
    if (!Selected_Text(hdwnd, &list_text)) return 0;
    hdwnd->SetDlgItemText(IDC_FORMULA_EDIT, Format_CText("%s =%f", list_text.c_str(), value));
    return 2;
}

int ShowResult_Graph_Param(DialogControls* hdwnd, MathForm* the_target, const char* grp_name,
                           UsrFuncArray& ufunc_list) {
    LargeVector<double> x;
    LargeVector<double> y;
    if (!Prepare_Samples(hdwnd, the_target, &x, &y)) return 0;
    const long n = the_target->stepnumber_g;
    double* parameter = Cell(the_target, the_target->var);
    BlockFormula x_formula(the_target->the_formtop, {parameter});
    BlockFormula y_formula(the_target->the_form_ytop, {parameter});
    if (In_Blocks(x_formula) && In_Blocks(y_formula)) {
        const bool ok = Sweep_Blocks(
            hdwnd, the_target->var_min, the_target->var_max, n, parameter,
            [&](SamplingProgress& progress, long begin, long end, const double* values) {
                const auto at = static_cast<size_t>(begin);
                const auto count = static_cast<size_t>(end - begin);
                const BlockFormula::Input input{values, true};
                if (x_formula.Run(&input, x.data() + at, count, &progress)) {
                    y_formula.Run(&input, y.data() + at, count, &progress);
                }
            },
            &x_formula, &y_formula);
        return ok ? Draw_Samples(hdwnd, x, y, grp_name, "関数グラフ") : 0;
    }
    bool ok = Sweep(hdwnd, the_target->var_min, the_target->var_max, n, [&](long i, double t) {
        *parameter = t;
        return Evaluate_Both(hdwnd, the_target, ufunc_list, &x[static_cast<size_t>(i)],
                             &y[static_cast<size_t>(i)]);
    });
    return ok ? Draw_Samples(hdwnd, x, y, grp_name, "関数グラフ") : 0;
}

int ShowResult_Calc_Param(DialogControls* hdwnd, MathForm* the_target, UsrFuncArray& ufunc_list) {
    double xv = 0.0;
    double yv = 0.0;
    if (!Evaluate_Both(hdwnd, the_target, ufunc_list, &xv, &yv)) return 0;
    std::string list_text;
    if (!Selected_Text(hdwnd, &list_text)) return 0;
    char formula_x[256];
    char formula_y[256];
    char name[256];
    double min_value = 0.0;
    double max_value = 0.0;
    int steps = 100;
    if (!Get_FormulaInfo_Para(list_text.c_str(), formula_x, formula_y, name, &min_value, &max_value,
                              &steps)) {
        return 0;
    }
    hdwnd->SetDlgItemText(IDC_FORMULA_EDIT,
                          Format_CText("%s =%f %s =%f", formula_x, xv, formula_y, yv));
    return 2;
}

int PolarCalc_argInfrm(DialogControls* hdwnd, double* x_value, double* y_value,
                       MathForm* the_target, int step_numb, UsrFuncArray& ufunc_list) {
    double* angle = Cell(the_target, the_target->var);
    BlockFormula formula(the_target->the_formtop, {angle});
    if (In_Blocks(formula)) {
        return Sweep_Blocks(
                   hdwnd, the_target->var_min, the_target->var_max, step_numb, angle,
                   [&](SamplingProgress& progress, long begin, long end, const double* thetas) {
                       const auto count = static_cast<size_t>(end - begin);
                       std::vector<double> r(count);
                       const BlockFormula::Input input{thetas, true};
                       formula.Run(&input, r.data(), count, &progress);
                       for (size_t k = 0; k < count; ++k) {
                           x_value[static_cast<size_t>(begin) + k] = std::cos(thetas[k]) * r[k];
                           y_value[static_cast<size_t>(begin) + k] = std::sin(thetas[k]) * r[k];
                       }
                   },
                   &formula)
                   ? 1
                   : 0;
    }
    return Sweep(hdwnd, the_target->var_min, the_target->var_max, step_numb,
                 [&](long i, double theta) {
                     *angle = theta;
                     double r = 0.0;
                     if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &r)) {
                         return false;
                     }
                     x_value[i] = std::cos(theta) * r;
                     y_value[i] = std::sin(theta) * r;
                     return true;
                 })
               ? 1
               : 0;
}

int PolarCalc_argNofrm(DialogControls* hdwnd, double* x_value, double* y_value,
                       MathForm* the_target, int step_numb, UsrFuncArray& ufunc_list) {
    if (!Range_Ok(the_target->var_min, the_target->var_max, step_numb)) {
        Show(hdwnd, kRangeMessage, "invalid value");
        return 0;
    }
    // The one value of r is part of the drawing: a long summation in it hears 中止.
    SamplingProgress progress;
    double r = 0.0;
    if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &r)) return 0;
    return Sweep_Blocks(
               hdwnd, the_target->var_min, the_target->var_max, step_numb, nullptr,
               [&](SamplingProgress&, long begin, long end, const double* thetas) {
                   for (long i = begin; i < end; ++i) {
                       const double theta = thetas[i - begin];
                       x_value[i] = std::cos(theta) * r;
                       y_value[i] = std::sin(theta) * r;
                   }
               },
               nullptr, nullptr, &progress)
               ? 1
               : 0;
}

int ShowResult_Graph_Polar(DialogControls* hdwnd, MathForm* the_target, const char* grp_name,
                           UsrFuncArray& ufunc_list) {
    LargeVector<double> x;
    LargeVector<double> y;
    if (!Prepare_Samples(hdwnd, the_target, &x, &y)) return 0;
    const int n = static_cast<int>(the_target->stepnumber_g);
    int sampled = the_target->DoVariExist(the_target->var)
                      ? PolarCalc_argInfrm(hdwnd, x.data(), y.data(), the_target, n, ufunc_list)
                      : PolarCalc_argNofrm(hdwnd, x.data(), y.data(), the_target, n, ufunc_list);
    return sampled ? Draw_Samples(hdwnd, x, y, grp_name, "極座標表示グラフ") : 0;
}

int ShowResult_Calc_Polar(DialogControls* hdwnd, MathForm* the_target, UsrFuncArray& ufunc_list) {
    double r = 0.0;
    if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &r)) return 0;
    const double theta = the_target->var_min;
    const double x = std::cos(theta) * r;
    const double y = std::sin(theta) * r;
    std::string list_text;
    if (!Selected_Text(hdwnd, &list_text)) return 0;
    char formula[256];
    char name[256];
    double min_value = 0.0;
    double max_value = 0.0;
    int steps = 100;
    if (!Get_FormulaInfo_Polar(list_text.c_str(), formula, name, &min_value, &max_value, &steps)) {
        return 0;
    }
    hdwnd->SetDlgItemText(IDC_FORMULA_EDIT, Format_CText("r =%f :x=%f :y=%f", r, x, y));
    return 2;
}

namespace {

// f is accepted at a grid point when it is exactly zero or has the opposite sign of the
// previous value of its row. Signs, not the product: 1e-200 * -1e-200 underflows to -0.
bool Accepted(double value, double previous) {
    return value == 0.0 || (value > 0.0 && previous < 0.0) || (value < 0.0 && previous > 0.0);
}

bool Grid_Ok(DialogControls* hdwnd, double min_value, double max_value, long divisions) {
    if (divisions < 1 || !std::isfinite(min_value) || !std::isfinite(max_value) ||
        !std::isfinite((max_value - min_value) / static_cast<double>(divisions))) {
        Show(hdwnd, kRangeMessage, "invalid value");
        return false;
    }
    return true;
}

// A region's grid as the scan's rows come: the answer at each point and, where neighbouring
// answers differ, where the formula's values, taken as linear between them, cross 0.
class RegionRows {
public:
    explicit RegionRows(RegionGrid* region) : region_(region) {
        if (region_ != nullptr) region_->holds.clear();
    }
    void Row(const double* values, size_t count) {
        if (region_ == nullptr) return;
        const int relation = region_->relation;
        holds_.resize(count);
        for (size_t i = 0; i < count; ++i) holds_[i] = Region_Holds(relation, values[i]) ? 1 : 0;
        region_->holds.insert(region_->holds.end(), holds_.begin(), holds_.end());
        for (size_t i = 1; i < count; ++i) {
            if (holds_[i] != holds_[i - 1]) along_x_.push_back(Fraction(values[i - 1], values[i]));
        }
        if (previous_.size() == count) {
            for (size_t i = 0; i < count; ++i) {
                if (holds_[i] != previous_holds_[i]) {
                    along_y_.push_back(Fraction(previous_[i], values[i]));
                }
            }
        }
        previous_.assign(values, values + count);
        previous_holds_.swap(holds_);
    }
    void Finish() {
        if (region_ == nullptr) return;
        region_->crossings = std::move(along_x_);
        region_->crossings.insert(region_->crossings.end(), along_y_.begin(), along_y_.end());
    }

private:
    // Where between the values a and b the line through them is 0, as 0 ... 255; the middle
    // when either is not a number.
    static uint8_t Fraction(double a, double b) {
        double t = 0.5;
        if (std::isfinite(a) && std::isfinite(b) && a != b) t = a / (a - b);
        if (!(t >= 0.0)) t = 0.0;
        if (t > 1.0) t = 1.0;
        return static_cast<uint8_t>(std::lround(t * 255.0));
    }
    RegionGrid* region_;
    std::vector<double> previous_;
    std::vector<char> holds_, previous_holds_;  // the answers of this row and the last
    std::vector<uint8_t> along_x_, along_y_;
};

// A region that holds somewhere is drawn even without a point of its boundary (it may hold
// everywhere).
int Finish_Scan(DialogControls* hdwnd, int found, const RegionGrid* region = nullptr) {
    const bool shaded = region != nullptr && std::find(region->holds.begin(), region->holds.end(),
                                                       true) != region->holds.end();
    if (found == 0 && !shaded) {
        Show(hdwnd, "式を満たす点が一つもありません。", "No Graph");
        return 0;
    }
    return 1;
}

// The grid of InplCalc_BothInfrm for a formula that runs as blocks: rows in chunks on the
// sampling threads, each row one block with its y fixed; the points found are stored, and
// progress asked, row after row in order on this thread.
int Grid_Blocks(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
                const BlockFormula& formula, SamplingProgress& progress, long nx, long ny,
                double x_min, double dx, double y_min, double dy, double* x_cell, double* y_cell,
                RegionGrid* region, RegionRows* region_rows) {
    const double total = (static_cast<double>(nx) + 1.0) * (static_cast<double>(ny) + 1.0);
    const auto row_points = static_cast<size_t>(nx) + 1;
    std::vector<double> xs(row_points);
    for (long i = 0; i <= nx; ++i) xs[static_cast<size_t>(i)] = static_cast<double>(i) * dx + x_min;
    const long rows_per_chunk = std::max(1L, kChunkPoints / (nx + 1));
    const auto chunks = static_cast<size_t>((ny + rows_per_chunk) / rows_per_chunk);
    // Per chunk: the found points' x and y, and where each of its rows' points end.
    struct Found {
        std::vector<double> points;
        std::vector<size_t> row_ends;
        std::vector<double> values;  // a region's values, row after row
    };
    std::vector<Found> found(chunks);
    auto rows = [&](size_t c) {
        const long first = static_cast<long>(c) * rows_per_chunk;
        return std::make_pair(first, std::min(ny + 1, first + rows_per_chunk));
    };
    const bool ok = Run_Chunks(
        chunks, Sampling_Threads(),
        [&](size_t c) {
            std::vector<double> values(row_points);
            Found& out = found[c];
            const auto [first, end] = rows(c);
            for (long j = first; j < end; ++j) {
                const double y = static_cast<double>(j) * dy + y_min;
                const BlockFormula::Input inputs[] = {{xs.data(), true}, {&y, false}};
                // Stopped: the report refuses this chunk.
                if (!formula.Run(inputs, values.data(), row_points, &progress)) break;
                double previous = 0.0;
                if (region != nullptr) {
                    out.values.insert(out.values.end(), values.begin(), values.end());
                }
                for (size_t i = 0; i < row_points; ++i) {
                    if (Accepted(values[i], previous)) {
                        out.points.push_back(xs[i]);
                        out.points.push_back(y);
                    }
                    previous = values[i];
                }
                out.row_ends.push_back(out.points.size());
            }
        },
        [&](size_t c) {
            Found& out = found[c];
            const auto [first, end] = rows(c);
            size_t at = 0;
            for (long j = first; j < end; ++j) {
                const double row_start = static_cast<double>(j) * (static_cast<double>(nx) + 1.0);
                long refused = 0;
                if (!progress.ContinueRun(
                        nx + 1, total, [row_start](long i) { return row_start + i; }, &refused)) {
                    // The cells as the point-by-point scan leaves them: the row's y, the x of the
                    // last point evaluated.
                    *y_cell = static_cast<double>(j) * dy + y_min;
                    if (refused > 0) {
                        *x_cell = xs[static_cast<size_t>(refused - 1)];
                    } else if (j > 0) {
                        *x_cell = xs.back();
                    }
                    return false;
                }
                const size_t row_end = out.row_ends[static_cast<size_t>(j - first)];
                for (; at < row_end; at += 2) {
                    calc_values.Append(ElmDblArray(out.points[at], out.points[at + 1]));
                    ++*calcpnt_number;
                }
            }
            for (size_t at_row = 0; at_row < out.values.size(); at_row += row_points) {
                region_rows->Row(out.values.data() + at_row, row_points);
            }
            std::vector<double>().swap(out.points);  // stored now: free the chunk's copy
            std::vector<double>().swap(out.values);
            return true;
        },
        Waiting(progress, &formula));
    if (!ok) return 0;
    *x_cell = xs.back();
    *y_cell = static_cast<double>(ny) * dy + y_min;
    region_rows->Finish();
    return Finish_Scan(hdwnd, *calcpnt_number, region);
}

// A root along one variable becomes a line of points across the plot: the n + 1 grid
// values of the same variable's range, as the other coordinate. The roots are found first,
// so a scan whose lines would exceed the point limit is refused before anything is stored.
int Line_Scan(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
              MathForm* the_target, UsrFuncArray& ufunc_list, const char* name, double min_value,
              double max_value, long n, bool vertical, RegionGrid* region) {
    *calcpnt_number = 0;
    if (!Grid_Ok(hdwnd, min_value, max_value, n)) return 0;
    const double step = (max_value - min_value) / static_cast<double>(n);
    double* cell = Cell(the_target, name);
    double previous = 0.0;
    std::vector<double> roots;
    std::vector<double> line_values;  // a region's values along the variable
    SamplingProgress progress;
    BlockFormula formula(the_target->the_formtop, {cell});
    if (In_Blocks(formula)) {
        // The values in chunks on the sampling threads; the roots in order as they are reported.
        const long points = n + 1;
        const auto chunks = static_cast<size_t>((points + kChunkPoints - 1) / kChunkPoints);
        std::vector<double> ats(static_cast<size_t>(points));
        std::vector<double> values(static_cast<size_t>(points));
        const bool ok = Run_Chunks(
            chunks, Sampling_Threads(),
            [&](size_t c) {
                const long begin = static_cast<long>(c) * kChunkPoints;
                const long end = std::min(points, begin + kChunkPoints);
                for (long i = begin; i < end; ++i) {
                    ats[static_cast<size_t>(i)] = static_cast<double>(i) * step + min_value;
                }
                const BlockFormula::Input input{ats.data() + begin, true};
                formula.Run(&input, values.data() + begin, static_cast<size_t>(end - begin),
                            &progress);
            },
            [&](size_t c) {
                const long begin = static_cast<long>(c) * kChunkPoints;
                const long end = std::min(points, begin + kChunkPoints);
                long refused = 0;
                if (!progress.ContinueRun(
                        end - begin, static_cast<double>(n),
                        [begin](long m) { return static_cast<double>(begin + m); }, &refused)) {
                    // The cell as the point-by-point scan leaves it: the last value evaluated.
                    if (begin + refused > 0) *cell = ats[static_cast<size_t>(begin + refused - 1)];
                    return false;
                }
                for (long i = begin; i < end; ++i) {
                    const double value = values[static_cast<size_t>(i)];
                    if (region != nullptr) line_values.push_back(value);
                    if (Accepted(value, previous)) roots.push_back(ats[static_cast<size_t>(i)]);
                    previous = value;
                }
                return true;
            },
            Waiting(progress, &formula));
        if (!ok) return 0;
        *cell = ats.back();
    } else {
        for (long i = 0; i <= n; ++i) {
            if (!progress.Continue(static_cast<double>(i), static_cast<double>(n))) return 0;
            const double at = static_cast<double>(i) * step + min_value;
            *cell = at;
            double value = 0.0;
            if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &value)) {
                return 0;
            }
            if (region != nullptr) line_values.push_back(value);
            if (Accepted(value, previous)) roots.push_back(at);
            previous = value;
        }
    }
    const int64_t line_points = static_cast<int64_t>(n) + 1;
    if (static_cast<double>(static_cast<int64_t>(roots.size()) * line_points) >
        MAX_IMPLICIT_POINTS) {
        Show(hdwnd, kGridMessage, "invalid value");
        return 0;
    }
    for (double at : roots) {
        for (long k = 0; k <= n; ++k) {
            const double across = static_cast<double>(k) * step + min_value;
            calc_values.Append(vertical ? ElmDblArray(at, across) : ElmDblArray(across, at));
            ++*calcpnt_number;
        }
    }
    if (region != nullptr) {
        // The answers along the variable repeated across the plot, over the same grid values
        // as the boundary's line: the variable's own range both ways.
        region->x_min = region->y_min = min_value;
        region->x_max = region->y_max = max_value;
        region->nx = region->ny = static_cast<int32_t>(n);
        RegionRows rows(region);
        std::vector<double> row(static_cast<size_t>(n) + 1);
        for (long j = 0; j <= n; ++j) {
            for (long i = 0; i <= n; ++i) {
                row[static_cast<size_t>(i)] = line_values[static_cast<size_t>(vertical ? i : j)];
            }
            rows.Row(row.data(), row.size());
        }
        rows.Finish();
    }
    return Finish_Scan(hdwnd, *calcpnt_number, region);
}

// The scan of InplCalc_BothInfrm; a region (when given) also receives the answer of its
// inequality at every grid point.
int Grid_Scan(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
              MathForm* the_target, UsrFuncArray& ufunc_list, RegionGrid* region) {
    *calcpnt_number = 0;
    const long nx = the_target->stepnumber_g;
    const long ny = the_target->stepnumber_dpnd;
    if (!Grid_Ok(hdwnd, the_target->var_min, the_target->var_max, nx) ||
        !Grid_Ok(hdwnd, the_target->vardpnd_min, the_target->vardpnd_max, ny)) {
        return 0;
    }
    if ((static_cast<double>(nx) + 1.0) * (static_cast<double>(ny) + 1.0) > MAX_IMPLICIT_POINTS) {
        Show(hdwnd, kGridMessage, "invalid value");
        return 0;
    }
    const double dx = (the_target->var_max - the_target->var_min) / static_cast<double>(nx);
    const double dy = (the_target->vardpnd_max - the_target->vardpnd_min) / static_cast<double>(ny);
    if (region != nullptr) {
        region->x_min = the_target->var_min;
        region->x_max = the_target->var_max;
        region->nx = static_cast<int32_t>(nx);
        region->y_min = the_target->vardpnd_min;
        region->y_max = the_target->vardpnd_max;
        region->ny = static_cast<int32_t>(ny);
        region->holds.reserve((static_cast<size_t>(nx) + 1) * (static_cast<size_t>(ny) + 1));
    }
    RegionRows rows(region);
    double* x_cell = Cell(the_target, the_target->var);
    double* y_cell = Cell(the_target, the_target->vardpnd);
    SamplingProgress progress;
    const double total = (static_cast<double>(nx) + 1.0) * (static_cast<double>(ny) + 1.0);
    BlockFormula formula(the_target->the_formtop, {x_cell, y_cell});
    if (In_Blocks(formula)) {
        return Grid_Blocks(hdwnd, calc_values, calcpnt_number, formula, progress, nx, ny,
                           the_target->var_min, dx, the_target->vardpnd_min, dy, x_cell, y_cell,
                           region, &rows);
    }
    std::vector<double> row_values;
    for (long j = 0; j <= ny; ++j) {
        double previous = 0.0;
        row_values.clear();
        const double y = static_cast<double>(j) * dy + the_target->vardpnd_min;
        *y_cell = y;
        for (long i = 0; i <= nx; ++i) {
            const double done = static_cast<double>(j) * (static_cast<double>(nx) + 1.0) + i;
            if (!progress.Continue(done, total)) return 0;
            const double x = static_cast<double>(i) * dx + the_target->var_min;
            *x_cell = x;
            double value = 0.0;
            if (!Evaluate(hdwnd, the_target, the_target->the_formtop, ufunc_list, &value)) {
                return 0;
            }
            if (region != nullptr) row_values.push_back(value);
            if (Accepted(value, previous)) {
                calc_values.Append(ElmDblArray(x, y));
                ++*calcpnt_number;
            }
            previous = value;
        }
        rows.Row(row_values.data(), row_values.size());
    }
    rows.Finish();
    return Finish_Scan(hdwnd, *calcpnt_number, region);
}

}  // namespace

int InplCalc_BothInfrm(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
                       MathForm* the_target, UsrFuncArray& ufunc_list) {
    return Grid_Scan(hdwnd, calc_values, calcpnt_number, the_target, ufunc_list, nullptr);
}

int InplCalc_IndpdInfrm(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
                        MathForm* the_target, UsrFuncArray& ufunc_list) {
    return Line_Scan(hdwnd, calc_values, calcpnt_number, the_target, ufunc_list, the_target->var,
                     the_target->var_min, the_target->var_max, the_target->stepnumber_g, true,
                     nullptr);
}

int InplCalc_DpdInfrm(DialogControls* hdwnd, AnyNumArray& calc_values, int* calcpnt_number,
                      MathForm* the_target, UsrFuncArray& ufunc_list) {
    return Line_Scan(hdwnd, calc_values, calcpnt_number, the_target, ufunc_list,
                     the_target->vardpnd, the_target->vardpnd_min, the_target->vardpnd_max,
                     the_target->stepnumber_dpnd, false, nullptr);
}

int ShowResult_Graph_Inpl(DialogControls* hdwnd, MathForm* the_target, const char* grp_name,
                          UsrFuncArray& ufunc_list) {
    AnyNumArray points;
    int count = 0;
    GrpDate2D grp(GrpDate2D::DefElmNumber, nullptr);
    const bool has_x = the_target->var[0] != '\0' && the_target->DoVariExist(the_target->var);
    const bool has_y =
        the_target->vardpnd[0] != '\0' && the_target->DoVariExist(the_target->vardpnd);
    int found = 0;
    // A region's scan is the curve's, answering its inequality at every grid point besides.
    RegionGrid region;
    region.relation = the_target->relation;
    RegionGrid* shape = region.IsRegion() ? &region : nullptr;
    if (has_x && has_y) {
        found = Grid_Scan(hdwnd, points, &count, the_target, ufunc_list, shape);
    } else if (has_x) {
        found = Line_Scan(hdwnd, points, &count, the_target, ufunc_list, the_target->var,
                          the_target->var_min, the_target->var_max, the_target->stepnumber_g, true,
                          shape);
    } else if (has_y) {
        found = Line_Scan(hdwnd, points, &count, the_target, ufunc_list, the_target->vardpnd,
                          the_target->vardpnd_min, the_target->vardpnd_max,
                          the_target->stepnumber_dpnd, false, shape);
    }
    if (found == 0) return 0;
    // A region without a boundary point: one gap point, since a series has at least one.
    const bool no_boundary = count == 0;
    LargeVector<double> x(static_cast<size_t>(no_boundary ? 1 : count), NAN);
    LargeVector<double> y(static_cast<size_t>(no_boundary ? 1 : count), NAN);
    points.PutArrayCont(x.data(), y.data(), count);
    MakeOneGrpDateObj(&grp, x.data(), y.data(), no_boundary ? 1 : count, grp_name);
    if (shape != nullptr) grp[0].SetRegion(std::move(region));
    // Scan order is not curve order: markers only, no connecting line.
    const int markers_only = -1;
    ArrayCls<int> mrk_kind(1, &markers_only);
    return Hand_Over(grp, "陰関数グラフ", &mrk_kind);
}
