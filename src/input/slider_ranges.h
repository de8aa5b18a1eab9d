// The parameter panel's sliders as a formula keeps them: which variables get one, the range
// and step a value starts with, and every formula's ranges as a document's extension block
// holds them.
#pragma once

#include <string>
#include <vector>

#include "input/formula_list_state.h"
#include "kinds/math_form.h"

// The variables of the formula a slider moves: every variable of its table but the ones its
// sampling runs over (x of y = f(x), the parameter or angle of a curve, y of an implicit
// one), in the table's order.
std::vector<std::string> Slider_Parameters(const MathForm& form);
// −10 … 10 by 0.1 around 0; else ±10 times the value's power of ten, by a hundredth of the
// range's half: the value always lies inside, and a drag never moves the ends.
SliderRange Default_SliderRange(double value);
// Finite ends, low below high, a step above 0 that divides the range into at most 10^6 parts.
bool SliderRange_Valid(const SliderRange& range);
// The variable's slider: the one the formula keeps, else the default for its value (which the
// formula keeps only once the slider has changed something: a panel merely shown is no change).
SliderRange Slider_RangeOf(const MathForm& form, const std::string& name);
// Where a slider at position `notch` (0 … Slider_Notches) stands, and the notch nearest value.
int Slider_Notches(const SliderRange& range);
double Slider_Value(const SliderRange& range, int notch);
int Slider_Notch(const SliderRange& range, double value);

// The sliders of the formulas that belong, as bytes (empty: none has a slider).
std::string SliderRanges_Bytes(const FormulaBelongs& belongs);
// The sliders in bytes given back to the listed formulas with the same ids. A range that is
// not valid, or a formula no longer listed, costs only itself; the result names what was not
// restored, each cause on a line that starts with "\n" (empty: everything was).
std::string Restore_SliderRanges(const std::string& bytes);
