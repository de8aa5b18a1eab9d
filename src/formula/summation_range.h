// The parts of a summation sigma[name(first,last),body] that its evaluators and checks all
// read: the range element and whether the body uses the summation's variable.
#pragma once

#include "formula/comp_form.h"

// 1 when the element is a summation range whose text reads as name(min,max).
int Get_VariableRange(const CompForm* the_right, char* var_name, int var_size, double* min_value,
                      double* max_value);
// Whether the body of the sigma element the_target uses var_name (scans the elements
// after it in the same array).
int SerchRight_Var(const CompForm* the_target, const char* var_name, char open_lett,
                   char close_lett);
