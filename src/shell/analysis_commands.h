// The 解析 commands on a registered formula: the analyses of analysis/ run over the formula's
// range, their findings written as text lines, and the derivative and the tangent drawn as new
// series through the same hand-over as a sampled formula (one undoable step, the document's
// limits, a legend name).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/curve_analysis.h"
#include "analysis/formula_analysis.h"
#include "analysis/variation_table.h"
#include "kinds/graph_handover.h"
#include "kinds/math_form.h"

// Shown when a range holds more findings than are listed.
inline constexpr char MORE_FINDINGS_MESSAGE[] =
    "解が10000個を超えたため、最初の10000個だけを示します";
// Shown when the search stopped at its work limit before the end of the range.
inline constexpr char SEARCH_CUT_MESSAGE[] = "計算量の上限に達したため、範囲の途中までの結果です";
// Shown when an integral diverges or its error cannot be bounded.
inline constexpr char INTEGRAL_UNBOUNDED_MESSAGE[] = "積分が発散するか、誤差の上限を求められません";
// Shown when the findings come from samples of the double evaluator alone.
inline constexpr char SAMPLED_FINDINGS_MESSAGE[] =
    "この式は区間演算で扱えないため、標本点の値から求めた概算です。標本点の間にある解は見落とすこと"
    "があります";
// Why an integral has no value or no bound.
inline constexpr char INTEGRAL_UNDEFINED_MESSAGE[] =
    "積分区間の一部で関数の値がないため、積分を求められません";
inline constexpr char INTEGRAL_WORK_LIMIT_MESSAGE[] =
    "計算量の上限に達したため、積分の誤差の上限を求められません";
// The message for an integral without a bound (INTEGRAL_UNBOUNDED_MESSAGE for a pole, a
// jump or a singularity at an end).
const char* Integral_Message(IntegralTrouble trouble);
// Shown when the tangent's point has no derivative.
inline constexpr char NO_TANGENT_MESSAGE[] = "その点では微分できないため接線を引けません";
inline constexpr char ANALYSIS_CAPTION[] = "解析";

// The formula as analysis/ takes it: explicit, with a free variable and a range (min < max).
// False with the reason otherwise.
bool Formula_OfX(MathForm* form, FormulaOfX* out, std::string* why);

// A formula of x copied with its variables' values, trees and cells of its own: what a
// worker thread evaluates while the window keeps the original (whose evaluation caches fill
// as it is evaluated).
class FormulaCopy {
public:
    // False with the reason (as Formula_OfX gives it) when form is not one of x.
    bool Take(MathForm* form, std::string* why);
    const FormulaOfX& Of() const { return of_; }

private:
    std::unique_ptr<CompForm[]> elements_;
    AscArray<double> variables_;
    FormulaOfX of_;
};

// A formula of any form copied as FormulaCopy copies one of x: the curve analysis/ takes,
// with its ranges.
class CurveCopy {
public:
    // False with the reason when the formula has no variable or no usable range.
    bool Take(MathForm* form, std::string* why);
    const Curve& Of() const { return of_; }

private:
    std::unique_ptr<CompForm[]> elements_;
    std::unique_ptr<CompForm[]> elements_y_;
    AscArray<double> variables_;
    Curve of_;
};

// Long work (an analysis, a fit): run as the program installed it, the window's on a worker
// thread with a progress dialog and 中止, plotari-cli's on its own thread with Ctrl+C
// stopping it. True when the work ran to its end, false when it was told to stop. Without a
// runner the work runs here, to its end.
using StoppableRunner = std::function<bool(const char* label, const std::function<void()>& work)>;
// Process-wide, as the progress hook of drawing is: installed by the one program that runs.
void Set_StoppableRunner(StoppableRunner runner);
bool Run_Stoppable(const char* label, const std::function<void()>& work);

// The searches of the 解析 menu and of plotari-cli, one path for both: over copies of the
// formula (and of the other one, for crossings: over the overlap of the two ranges), as
// Run_Stoppable runs long work. The window lists what is found, plotari-cli prints it.
enum class SearchKind { Roots, Extrema, Solutions, Crossings };
struct SearchOutcome {
    Findings found;
    bool stopped = false;     // 中止 or Ctrl+C ended it: what it found so far
    bool ranges_meet = true;  // crossings: false when the two ranges do not overlap
    bool supported = true;    // crossings: false for a pair of forms the search cannot take
};
// The formulas 交点 offers as form's partner, in the order of the list: every other formula
// the analyses can take. The window's question and plotari-cli's --intersect both count them.
std::vector<MathForm*> Crossing_Partners(const MathForm* form);

SearchOutcome Run_Search(SearchKind kind, MathForm* form, MathForm* other, double level,
                         const char* label);
// The messages that go with an outcome, in the order they are shown.
std::vector<const char*> Search_Messages(const SearchOutcome& outcome);
// 定積分 of the window and of plotari-cli, one path for both: over a copy of the formula,
// from a to b, as Run_Stoppable runs long work; *area, when asked for, gets the region's
// outline in the same run (the window shades it).
struct IntegralOutcome {
    IntegralResult result;
    bool stopped = false;  // 中止 or Ctrl+C: the bound of the panels so far
};
IntegralOutcome Run_Integral(MathForm* form, double a, double b, const char* label,
                             std::vector<AreaPoint>* area = nullptr);
std::vector<const char*> Integral_Messages(const IntegralOutcome& outcome);
// Shown when the crossings of two curves of these forms cannot be searched for.
inline constexpr char PAIR_UNSUPPORTED_MESSAGE[] =
    "この二つの数式の形の組み合わせでは交点を求められません";
// 面積 of the window and of plotari-cli: the area a parametric or polar curve encloses, over a
// copy of the formula, as Run_Stoppable runs long work.
IntegralOutcome Run_Area(MathForm* form, const char* label);
std::string Area_Line(const IntegralResult& result);
// The tangent of a parametric or polar formula at the parameter value t.
CurveTangent Curve_Tangent(MathForm* form, double t);
std::string Curve_TangentLine(const CurveTangent& line);
// The tangent drawn over the x (or, vertical, the y) extent of the curve's own points. 1 when
// drawn.
int Draw_CurveTangent(MathForm* form, const CurveTangent& line, double t, const GraphReceiver& to);

// Shown when the two ranges of 交点 do not overlap.
inline constexpr char NO_OVERLAP_MESSAGE[] = "二つの数式の変数の範囲が重なっていません";

// Shown when 中止 (or Ctrl+C) stopped an analysis.
inline constexpr char ANALYSIS_STOPPED_MESSAGE[] =
    "中止しました。それまでに求めた結果だけを示します（調べ終えていない範囲は未判定です）";
inline constexpr char INTEGRAL_STOPPED_MESSAGE[] =
    "中止しました。それまでの区分けで求めた値と誤差の上限を示します";

// One line per finding, as plotari-cli prints them ("root X certified", "max X Y
// approximate", "interval A B approximate"); numbers in %.17g.
std::string Finding_Line(const Finding& finding);
std::string Integral_Line(const IntegralResult& result);
std::string Tangent_Line(const TangentLine& line);

// 増減表 of the window and of plotari-cli, one path for both: over a copy of the formula and
// its range, as Run_Stoppable runs long work.
struct VariationOutcome {
    VariationTable table;
    bool stopped = false;
};
VariationOutcome Run_Variation(MathForm* form, const char* label);
// A column as plotari-cli prints it: "point X Y D1 D2 KIND STATUS" or
// "interval A B D1 D2 STATUS".
std::string Variation_Line(const VariationColumn& column);

// The region the integral of form from a to b measures, outlined (as Area_Outline gives it)
// through the formula's own sample points, those its curve is drawn through.
std::vector<AreaPoint> Integral_Area(MathForm* form, const FormulaOfX& f, double a, double b);

// The derivative sampled at the formula's own points, drawn as a new series named after the
// formula. 1 when it was handed to the document.
int Draw_Derivative(MathForm* form, const GraphReceiver& to);
// The tangent at x, drawn over the formula's range. 1 when drawn.
int Draw_Tangent(MathForm* form, const TangentLine& line, double x, const GraphReceiver& to);
