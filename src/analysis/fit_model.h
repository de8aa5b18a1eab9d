// A fit model written as a formula in x: analysed and evaluated by the formula language
// itself, differentiated in its parameters by forward differentiation over the same tree,
// and written back with fitted values in place of the parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/asc_array.h"
#include "formula/comp_form.h"

constexpr int FIT_MAX_PARAMETERS = 10;  // of a model formula

class FitModel {
public:
    FitModel() = default;
    FitModel(const FitModel&) = delete;
    FitModel& operator=(const FitModel&) = delete;

    // text: a formula without blanks. False with the reason for the user when it is not a
    // formula or names more parameters than a fit can take.
    bool Load(const std::string& text, std::string* why);
    // Every variable but x, in the order of first occurrence.
    const std::vector<std::string>& Parameters() const { return names_; }

    // The model's value at x, by the evaluator; NaN where the evaluator fails.
    double Value(double x, const double* parameters);
    // The value and its derivative in each parameter. The derivatives are exact (forward
    // differentiation) unless the formula holds a summation, where central differences
    // stand in. False where either is not finite.
    bool Gradient(double x, const double* parameters, double* value, double* gradient);

    // The same over many points at once, in blocks that walk the tree once per block:
    // values[i] at x[i] (NaN where the model has none), and for Gradients also
    // jacobian[k * count + i], the derivative in parameter k. Gradients is false where a
    // value or a derivative is not finite. Each value and derivative is the one Value and
    // Gradient give at that point.
    void Values(const double* x, std::size_t count, const double* parameters, double* values);
    bool Gradients(const double* x, std::size_t count, const double* parameters, double* values,
                   double* jacobian);

    // The formula with each parameter replaced by its value (17 significant digits, in
    // parentheses when negative); unary signs written as typed.
    // digits: significant digits of each value (17 keeps every one; 6 for a legend).
    std::string Fitted_Text(const double* parameters, int digits = 17) const;

private:
    void Set_Cells(double x, const double* parameters);
    bool Walk_Lanes(const CompForm* node, const double* x, std::size_t count, bool derivatives);
    double* Lanes_Of(const CompForm* node);

    std::vector<double> lanes_;        // per tree node: its value and derivatives over one block
    std::vector<std::uint32_t> live_;  // per tree node: bit k where it depends on parameter k

    std::unique_ptr<CompForm[]> elements_;
    int count_ = 0;
    CompForm* root_ = nullptr;
    AscArray<double> table_;
    double* x_cell_ = nullptr;
    std::vector<std::string> names_;
    std::vector<double*> cells_;  // of the parameters, in the order of names_
    bool exact_ = true;           // no summation: forward differentiation applies
    // The built-in kinds' models, evaluated in closed form: a fit of many points calls them
    // millions of times, and the tree walk would cost most of the fit.
    enum class Closed { NONE, EXP, POWER };
    Closed closed_ = Closed::NONE;
};

// A double as the formula language reads it back to the same value: %.17g with the
// exponent's leading zeros dropped (the language's exponents start with 1 ... 9).
std::string Fit_NumberText(double value, int digits = 17);
