// What can be asked of a curve of any form (y = f(x), a parametric or polar curve, an implicit
// g(x, y) = 0), each within its own ranges: where it meets y = level, its highest, lowest,
// rightmost and leftmost points, its crossings with another curve of any form, the area a
// closed parametric or polar curve encloses and its tangent at a parameter value. A finding is
// certified when exactly one point of the answer is proved to lie within
// 1e-13 * max(1, |x|, |y|) of (x, y) in each coordinate. Nothing here shows a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/formula_analysis.h"
#include "formula/asc_array.h"
#include "formula/comp_form.h"

enum class CurveForm { Explicit, Parametric, Polar, Implicit };

// One curve as the analyses take it. The trees read their variables from the cells; the
// analyses write into the cells while they work and put back what they held.
struct Curve {
    CurveForm form = CurveForm::Explicit;
    // f of y = f(x), x(t) of a parametric curve, r(t) of a polar one, g of g(x, y) = 0.
    const CompForm* first = nullptr;
    const CompForm* second = nullptr;  // y(t) of a parametric curve
    AscArray<double>* variables = nullptr;
    double* cell = nullptr;     // x, or the parameter, or the angle
    double* y_cell = nullptr;   // y of an implicit curve (null when g does not read y)
    double lo = 0.0, hi = 0.0;  // the range of cell
    // The range of an implicit curve's y (the whole line when g does not read y).
    double y_lo = 0.0, y_hi = 0.0;
};

// Where the curve meets y = level.
Findings Find_CurveLevel(const Curve& c, double level, FindingKind kind);
// Its horizontal tangents (Maximum, Minimum of y) and vertical ones (Right, Left of x),
// strictly inside the range.
Findings Find_CurveExtrema(const Curve& c);
// Where the two curves meet, each within its ranges. *supported is false (and nothing found)
// for a pair this search cannot take.
Findings Find_CurveCrossings(const Curve& a, const Curve& b, bool* supported);

// The point of a parametric or polar curve (or of y = f(x)) at t; false where it has none.
bool Curve_PointAt(const Curve& c, double t, double* x, double* y);

// The tangent of a parametric or polar curve at the parameter value t.
struct CurveTangent {
    bool exists = false;
    bool vertical = false;  // x = x0
    double slope = 0.0;
    double intercept = 0.0;  // y = slope * x + intercept
    double x0 = 0.0;
    double x = 0.0, y = 0.0;  // the point of contact
};
CurveTangent Curve_TangentAt(const Curve& c, double t);

// The area a parametric (the integral of x dy) or polar (half that of r^2 dθ) curve encloses
// over its range, counterclockwise positive.
IntegralResult Curve_Area(const Curve& c);
