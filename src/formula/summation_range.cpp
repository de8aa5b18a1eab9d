/*
 * Reads the two parts of a summation that its evaluators and checks share: the variable's name and
 * bounds, parsed by Analysis_Variable from a range element's text, and whether the body names that
 * variable, found by scanning the elements after the sigma.
 */
#include "formula/summation_range.h"

#include <cstring>

#include "formula/range_reader.h"

int Get_VariableRange(const CompForm* the_right, char* var_name, int var_size, double* min_value,
                      double* max_value) {
    if (the_right == nullptr || the_right->kind != KIND_RANGE) return 0;
    int steps = 0;
    return Analysis_Variable(the_right->CompArray, var_name, var_size, min_value, max_value,
                             &steps) > 0
               ? 1
               : 0;
}

int SerchRight_Var(const CompForm* the_target, const char* var_name, char open_lett,
                   char close_lett) {
    // Depth starts at 1 for the "[" already open at the_target + 1, so the scan ends at the "]"
    // that closes the body.
    int depth = 1;
    // The body starts after "[", the range element and ",".
    for (const CompForm* element = the_target + 4;; ++element) {
        if (element->kind == KIND_VARIABLE && std::strcmp(element->CompArray, var_name) == 0) {
            return 1;
        }
        if (element->CompArray[0] == open_lett) ++depth;
        if (element->CompArray[0] == close_lett) --depth;
        if (depth == 0) return 0;
    }
}
