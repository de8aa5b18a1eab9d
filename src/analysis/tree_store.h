// Trees made of other trees (a curve's formulas composed, substituted and differentiated at
// node level), so that the double evaluator and the balls read the same function.
#pragma once

#include <deque>

#include "formula/comp_form.h"

// Trees made of other trees: nodes owned here, leaves shared with the trees they came from.
class TreeStore {
public:
    CompForm* Variable(double* cell);
    CompForm* Number(double value);
    CompForm* Binary(int code, CompForm* a, CompForm* b);
    CompForm* Function(int code, CompForm* a);
    // A copy of root with every variable reading cell_a (cell_b) replaced by by_a (by_b).
    CompForm* Substitute(const CompForm* root, const double* cell_a, CompForm* by_a,
                         const double* cell_b, CompForm* by_b);
    // The derivative of root in the variable of cell, as a tree of the same built-ins (null
    // when root holds a summation or a user function that reads the variable).
    CompForm* Derivative(const CompForm* root, const double* cell);
    // a * b, or the other factor when one is the literal 1, or 0 when one is 0.
    CompForm* Times(CompForm* a, CompForm* b);

private:
    CompForm* New();
    bool Reads(const CompForm* root, const double* cell) const;
    std::deque<CompForm> nodes_;
    std::deque<double> cells_;
};
