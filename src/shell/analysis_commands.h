// The 解析 commands on a registered formula: the analyses of analysis/ run over the formula's
// range, their findings written as text lines, and the derivative and the tangent drawn as new
// series through the same hand-over as a sampled formula (one undoable step, the document's
// limits, a legend name).
#pragma once

#include <string>
#include <vector>

#include "analysis/formula_analysis.h"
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
inline constexpr char ANALYSIS_CAPTION[] = "analysis";

// The formula as analysis/ takes it: explicit, with a free variable and a range (min < max).
// False with the reason otherwise.
bool Formula_OfX(MathForm* form, FormulaOfX* out, std::string* why);

// One line per finding, as plotari-cli prints them ("root X certified", "max X Y
// approximate", "interval A B approximate"); numbers in %.17g.
std::string Finding_Line(const Finding& finding);
std::string Integral_Line(const IntegralResult& result);
std::string Tangent_Line(const TangentLine& line);

// The derivative sampled at the formula's own points, drawn as a new series named after the
// formula. 1 when it was handed to the document.
int Draw_Derivative(MathForm* form);
// The tangent at x, drawn over the formula's range. 1 when drawn.
int Draw_Tangent(MathForm* form, const TangentLine& line, double x);
