// The formula side of a fit: analysis of the model, its value and gradient at a point, and
// the text of the fitted curve.
#include "analysis/fit_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "formula/analysis.h"
#include "formula/builtins.h"
#include "formula/calc_bin_tree.h"
#include "formula/create_bin_tree.h"
#include "formula/formula_input.h"
#include "formula/number_text.h"
#include "formula/user_functions.h"
#include "formula/usr_func.h"

namespace {

// One value and its partial derivatives with respect to each parameter slot; slots past the
// model's parameter count stay zero because the array is value-initialised.
struct Dual {
    double value = 0.0;
    std::array<double, FIT_MAX_PARAMETERS> d{};
};

// Forward differentiation of the tree; false for what it does not know (a summation, an
// unreadable literal). A user function's call is already its definition's elements.
class Differentiator {
public:
    // Keeps a reference to the cell list, so the list must outlive the Differentiator; p_ is the
    // parameter count, and only that many derivative slots are ever written.
    explicit Differentiator(const std::vector<double*>& cells) : cells_(cells), p_(cells.size()) {}

    // The result is reset before the switch, so a failed walk leaves zeros. A literal has a zero
    // derivative, and its conversion counts as success only when C_To_Double returns 1.
    bool Walk(const CompForm* node, Dual* out) const {
        if (node == nullptr) return false;
        *out = Dual();
        switch (node->kind) {
            case KIND_NUMBER: return C_To_Double(node->CompArray, &out->value) == 1;
            case KIND_VARIABLE: return Variable(node, out);
            case KIND_OPERATOR: return Operator(node, out);
            case KIND_FUNCTION: return Function(node, out);
            default: return false;
        }
    }

private:
    // A parameter is recognised by the address of the cell it reads, not by its name. The cell of
    // x matches no parameter, so x's derivatives stay zero and it contributes only its value.
    bool Variable(const CompForm* node, Dual* out) const {
        if (node->argm_num == -1 || node->number_source == nullptr) return false;
        const auto* cell = static_cast<const double*>(node->number_source);
        out->value = *cell;
        for (std::size_t k = 0; k < p_; ++k) {
            if (cells_[k] == cell) out->d[k] = 1.0;
        }
        return true;
    }

    // Both operands are walked before the code is checked, and either failure fails the whole
    // walk. The builtin's chain rule gets both operand values, the result and the two operand
    // derivatives, once for each parameter.
    bool Operator(const CompForm* node, Dual* out) const {
        Dual u;
        Dual v;
        if (!Walk(node->left, &u) || !Walk(node->right, &v)) return false;
        if (node->operator_kind < OP_PLUS || node->operator_kind > OP_POWER) return false;
        const Builtin* row = Builtin_Of(node->operator_kind);
        out->value = row->value(u.value, v.value);
        for (std::size_t k = 0; k < p_; ++k) {
            out->d[k] = row->chain(u.value, v.value, out->value, u.d[k], v.d[k]);
        }
        return true;
    }

    // Only builtin functions are differentiated. For a one-argument function, b stays a zero Dual,
    // so its chain rule sees 0 for the second value and for each of its derivatives.
    bool Function(const CompForm* node, Dual* out) const {
        const int code = node->operator_kind;
        if (!Is_BuiltinFunction(code)) return false;
        const Builtin* row = Builtin_Of(code);
        // The argument list is read through a const_cast because the node is reached through a
        // const pointer.
        CFList& slots = const_cast<CFList&>(node->list_fnarg);
        if (slots.PutElementNum() < row->arguments) return false;
        Dual a;
        Dual b;
        if (!Walk(slots[0], &a)) return false;
        if (row->arguments == 2 && !Walk(slots[1], &b)) return false;
        out->value = row->value(a.value, b.value);
        for (std::size_t k = 0; k < p_; ++k) {
            out->d[k] = row->chain(a.value, b.value, out->value, a.d[k], b.d[k]);
        }
        return true;
    }

    const std::vector<double*>& cells_;
    std::size_t p_;
};

// Any multi-operator or user-function element makes the model inexact, and that sends Gradient to
// central differences and Values and Gradients to their per-point paths.
bool Holds_Summation(const CompForm* elements, int count) {
    for (int i = 0; i < count; ++i) {
        if (elements[i].kind == KIND_MULTI_OPERATOR || elements[i].kind == KIND_USER_FUNCTION) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Prints with %g and then removes leading zeros from the exponent, keeping at least one digit. For
// example "1.5e+05" becomes "1.5e+5", and "1e+00" becomes "1e+0" because the loop stops before the
// last character. Since -0.0 == 0.0, both zeros give "0".
std::string Fit_NumberText(double value, int significant) {
    if (value == 0.0) return "0";  // also for -0
    std::string text = Format_CText("%.*g", significant, value);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::size_t digits = e + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
    std::size_t first = digits;
    while (first + 1 < text.size() && text[first] == '0') ++first;
    return text.erase(digits, first - digits);
}

// Each failure writes a message to why and returns false. The steps run in order: analysis,
// preparation, tree, symbol table, then parameter collection, because each step works on the array
// the step before it produced.
bool FitModel::Load(const std::string& text, std::string* why) {
    if (text.empty()) {
        *why = "式が空です";
        return false;
    }
    int length = 0;
    elements_.reset(Create_TempCompForm(text.c_str(), &length));
    ErrorInfo error;
    if (Analysis_Formula(elements_.get(), length, text.c_str(), &error, EmptyArray) == 0) {
        // The analyser's error position is passed one past itself to select the failing part of
        // the text.
        const std::string part = Failing_Part(text.c_str(), error.formula_position + 1);
        *why = "式として読めません: " + part;
        return false;
    }
    // A model may call the user's functions and follows the unit of angles, as a formula does.
    int prepared = 0;
    std::string unprepared;
    CompForm* ready = Prepare_Elements(elements_.get(), current_number + 1, &prepared, &unprepared);
    if (ready == nullptr) {
        *why = unprepared;
        return false;
    }
    // From here on, the tree, the symbol table and every cell address belong to the prepared
    // array, not to the one first analysed.
    elements_.reset(ready);
    count_ = prepared;
    int index = 0;
    root_ = Create_BinTree(&index, 0, nullptr, nullptr, elements_.get(), count_);
    if (root_ == nullptr) {
        *why = "式として読めません";
        return false;
    }
    // The table is emptied and then rebuilt over the prepared elements before the loop below reads
    // each variable's cell from number_source.
    table_.FlushList();
    Create_SymbolTable<double>(elements_.get(), count_, table_);
    names_.clear();
    cells_.clear();
    x_cell_ = nullptr;
    // Every variable other than x becomes a parameter, in the order of its first appearance, and
    // repeats are detected by cell address. For example, "a*exp(b*x)+a" gives the names a and b
    // and two cells.
    for (int i = 0; i < count_; ++i) {
        const CompForm& element = elements_[i];
        if (element.kind != KIND_VARIABLE || element.argm_num == -1) continue;
        auto* cell = static_cast<double*>(element.number_source);
        if (std::strcmp(element.CompArray, "x") == 0) {
            x_cell_ = cell;
            continue;
        }
        bool known = false;
        for (const double* seen : cells_) known = known || seen == cell;
        if (known) continue;
        names_.emplace_back(element.CompArray);
        cells_.push_back(cell);
    }
    // Dual arrays and the per-node bit sets are sized by FIT_MAX_PARAMETERS, so a model with more
    // parameters than that is refused.
    if (names_.size() > static_cast<std::size_t>(FIT_MAX_PARAMETERS)) {
        *why = Format_CText("パラメータが %zu 個あります（%d 個まで）", names_.size(),
                            FIT_MAX_PARAMETERS);
        return false;
    }
    exact_ = !Holds_Summation(elements_.get(), count_);
    // The closed forms are chosen only when the text matches exactly, with no spaces. In both
    // texts a appears before b, so parameters[0] is a and parameters[1] is b, matching names_.
    closed_ = text == "a*exp(b*x)" ? Closed::EXP : text == "a*x^b" ? Closed::POWER : Closed::NONE;
    return true;
}

// Writes x and each parameter into the cells the tree reads; parameters must hold one value per
// collected parameter.
void FitModel::Set_Cells(double x, const double* parameters) {
    if (x_cell_ != nullptr) *x_cell_ = x;
    for (std::size_t k = 0; k < cells_.size(); ++k) *cells_[k] = parameters[k];
}

// The closed forms skip the tree. Otherwise the cells are set and the tree is evaluated, and a
// flag other than 1 from the evaluator gives NaN.
double FitModel::Value(double x, const double* parameters) {
    if (closed_ == Closed::EXP) return parameters[0] * std::exp(parameters[1] * x);
    if (closed_ == Closed::POWER) return parameters[0] * std::pow(x, parameters[1]);
    Set_Cells(x, parameters);
    int flag = 1;
    const double value = BinTreeFunc(root_, &flag, table_, g_ufunc_list, EmptyArray);
    return flag == 1 ? value : std::numeric_limits<double>::quiet_NaN();
}

// The value is computed first, and a non-finite value returns false before any gradient is
// written. gradient must have room for one entry per parameter.
bool FitModel::Gradient(double x, const double* parameters, double* value, double* gradient) {
    const std::size_t p = cells_.size();
    *value = Value(x, parameters);
    if (!std::isfinite(*value)) return false;
    if (closed_ != Closed::NONE) {
        // d/da = value / a is wrong at a = 0: the factor itself instead.
        const double factor =
            closed_ == Closed::EXP ? std::exp(parameters[1] * x) : std::pow(x, parameters[1]);
        gradient[0] = factor;
        // The derivative in b is a·x·e^(bx) = value·x for the exponential, and a·x^b·ln x =
        // value·ln x for the power. For x ≤ 0 the logarithm is not finite, so the function returns
        // false.
        gradient[1] = closed_ == Closed::EXP ? *value * x : *value * std::log(x);
        return std::isfinite(gradient[0]) && std::isfinite(gradient[1]);
    }
    Dual dual;
    // Forward differentiation is used only when the model is exact and every node is one the
    // Differentiator knows; otherwise each partial is a central difference.
    if (exact_ && Differentiator(cells_).Walk(root_, &dual)) {
        for (std::size_t k = 0; k < p; ++k) gradient[k] = dual.d[k];
    } else {
        std::array<double, FIT_MAX_PARAMETERS> moved{};
        for (std::size_t k = 0; k < p; ++k) moved[k] = parameters[k];
        for (std::size_t k = 0; k < p; ++k) {
            // The step that balances truncation against rounding for a central difference.
            const double h =
                6.0554544523933395e-06 * (parameters[k] != 0.0 ? std::fabs(parameters[k]) : 1.0);
            moved[k] = parameters[k] + h;
            const double up = Value(x, moved.data());
            moved[k] = parameters[k] - h;
            const double down = Value(x, moved.data());
            // The parameter is restored before the next one is moved, so each difference varies
            // one parameter alone.
            moved[k] = parameters[k];
            gradient[k] = (up - down) / (2.0 * h);
        }
        // Each Value call left the cells holding a moved parameter, so they are reset to the
        // unmoved parameters.
        Set_Cells(x, parameters);
    }
    for (std::size_t k = 0; k < p; ++k) {
        if (!std::isfinite(gradient[k])) return false;
    }
    return true;
}

namespace {

// Points per block: the lanes of a small tree stay in the first-level cache.
constexpr std::size_t LANE = 256;

}  // namespace

// Each element owns a slot of (parameters + 1) · LANE doubles at its own index: the value lane
// first, then one derivative lane per parameter. A node outside the array gives nullptr.
double* FitModel::Lanes_Of(const CompForm* node) {
    const std::ptrdiff_t index = node - elements_.get();
    if (index < 0 || index >= count_) return nullptr;
    return lanes_.data() + static_cast<std::size_t>(index) * (cells_.size() + 1) * LANE;
}

// The same rules as Differentiator, each over a lane of points; the node's slot holds its
// values, then one lane of derivatives per parameter. Only the lanes of parameters the node
// depends on are written (its bits in live_); the others are zero, as Differentiator's are.
bool FitModel::Walk_Lanes(const CompForm* node, const double* x, std::size_t n, bool derivatives) {
    if (node == nullptr) return false;
    double* out = Lanes_Of(node);
    if (out == nullptr) return false;
    std::uint32_t& live = live_[static_cast<std::size_t>(node - elements_.get())];
    // The bits are cleared first. With derivatives off, p is 0, so no derivative lane is written
    // and every bit stays 0.
    live = 0;
    const std::size_t p = derivatives ? cells_.size() : 0;
    static const std::array<double, LANE> zeros{};
    const auto d = [&](double* lanes, std::size_t k) { return lanes + (k + 1) * LANE; };
    // A child's derivative lane, or zeros where it does not depend on parameter k.
    const auto d_of = [&](const CompForm* child, std::size_t k) -> const double* {
        const std::uint32_t bits = live_[static_cast<std::size_t>(child - elements_.get())];
        return (bits >> k & 1U) != 0 ? d(Lanes_Of(child), k) : zeros.data();
    };
    const auto live_of = [&](const CompForm* child) {
        return live_[static_cast<std::size_t>(child - elements_.get())];
    };
    switch (node->kind) {
        case KIND_NUMBER: {
            double value = 0.0;
            if (C_To_Double(node->CompArray, &value) != 1) return false;
            // A literal fills only its value lane; its bits stay 0, so readers use zeros for its
            // derivatives.
            std::fill(out, out + n, value);
            return true;
        }
        case KIND_VARIABLE: {
            if (node->argm_num == -1 || node->number_source == nullptr) return false;
            const auto* cell = static_cast<const double*>(node->number_source);
            // x takes this block's points. Every other variable takes the cell's current value, so
            // callers must write the parameters into the cells before walking.
            if (cell == x_cell_) {
                std::copy(x, x + n, out);
            } else {
                std::fill(out, out + n, *cell);
            }
            for (std::size_t k = 0; k < p; ++k) {
                if (cells_[k] != cell) continue;
                std::fill(d(out, k), d(out, k) + n, 1.0);
                live |= 1U << k;
            }
            return true;
        }
        case KIND_OPERATOR: {
            const int code = node->operator_kind;
            if (code < OP_PLUS || code > OP_POWER) return false;
            // Children are walked first. Each child writes into its own slot, so the parent can
            // read both operands afterwards.
            if (!Walk_Lanes(node->left, x, n, derivatives) ||
                !Walk_Lanes(node->right, x, n, derivatives)) {
                return false;
            }
            const double* u = Lanes_Of(node->left);
            const double* v = Lanes_Of(node->right);
            // The builtin's block combines in place: out starts as the left operand, and the right
            // operand is folded into it.
            std::copy(u, u + n, out);
            Builtin_Of(code)->block(out, v, n);
            // A node depends on the union of its children's parameters. Derivative lanes outside
            // the union may hold values from an earlier block, which is why readers check the bits
            // and read zeros instead.
            if (p > 0) live = live_of(node->left) | live_of(node->right);
            for (std::size_t k = 0; k < p; ++k) {
                if ((live >> k & 1U) == 0) continue;
                Builtin_Of(code)->chain_block(u, v, out, d_of(node->left, k), d_of(node->right, k),
                                              d(out, k), n);
            }
            return true;
        }
        case KIND_FUNCTION: {
            const int code = node->operator_kind;
            if (!Is_BuiltinFunction(code)) return false;
            const Builtin* row = Builtin_Of(code);
            const int arguments = row->arguments;
            CFList& slots = const_cast<CFList&>(node->list_fnarg);
            if (slots.PutElementNum() < arguments) return false;
            if (!Walk_Lanes(slots[0], x, n, derivatives)) return false;
            if (arguments == 2 && !Walk_Lanes(slots[1], x, n, derivatives)) return false;
            double* a = Lanes_Of(slots[0]);
            // A one-argument function passes nullptr for the second operand and zeros for that
            // operand's derivatives.
            double* b = arguments == 2 ? Lanes_Of(slots[1]) : nullptr;
            std::copy(a, a + n, out);
            row->block(out, b, n);
            if (p > 0) live = live_of(slots[0]) | (arguments == 2 ? live_of(slots[1]) : 0U);
            for (std::size_t k = 0; k < p; ++k) {
                if ((live >> k & 1U) == 0) continue;
                const double* db = arguments == 2 ? d_of(slots[1], k) : zeros.data();
                row->chain_block(a, b, out, d_of(slots[0], k), db, d(out, k), n);
            }
            return true;
        }
        default: return false;
    }
}

void FitModel::Values(const double* x, std::size_t count, const double* parameters,
                      double* values) {
    // The closed forms and inexact models are evaluated point by point through Value.
    if (closed_ == Closed::EXP || closed_ == Closed::POWER || !exact_) {
        for (std::size_t i = 0; i < count; ++i) values[i] = Value(x[i], parameters);
        return;
    }
    // Derivative lanes are allocated even though they are not filled here, because Lanes_Of
    // strides by parameters + 1.
    lanes_.resize(static_cast<std::size_t>(count_) * (cells_.size() + 1) * LANE);
    live_.resize(static_cast<std::size_t>(count_));
    for (std::size_t k = 0; k < cells_.size(); ++k) *cells_[k] = parameters[k];
    // Points go in blocks of LANE; 600 points give blocks of 256, 256 and 88. A block whose walk
    // fails falls back to Value for each of its points.
    for (std::size_t start = 0; start < count; start += LANE) {
        const std::size_t n = std::min(LANE, count - start);
        if (Walk_Lanes(root_, x + start, n, false)) {
            const double* lane = Lanes_Of(root_);
            std::copy(lane, lane + n, values + start);
        } else {
            for (std::size_t i = 0; i < n; ++i) values[start + i] = Value(x[start + i], parameters);
        }
    }
}

// jacobian is column-major: the column for parameter k starts at k · count. Any non-finite value
// or derivative makes the result false.
bool FitModel::Gradients(const double* x, std::size_t count, const double* parameters,
                         double* values, double* jacobian) {
    const std::size_t p = cells_.size();
    if (closed_ != Closed::NONE) {
        // One exp or pow per point: the value is the factor times a.
        bool finite = true;
        // Every point is filled even after one is non-finite; only the returned flag records the
        // failure.
        for (std::size_t i = 0; i < count; ++i) {
            const double factor = closed_ == Closed::EXP ? std::exp(parameters[1] * x[i])
                                                         : std::pow(x[i], parameters[1]);
            const double value = parameters[0] * factor;
            values[i] = value;
            jacobian[i] = factor;
            jacobian[count + i] = closed_ == Closed::EXP ? value * x[i] : value * std::log(x[i]);
            finite = finite && std::isfinite(value) && std::isfinite(factor) &&
                     std::isfinite(jacobian[count + i]);
        }
        return finite;
    }
    if (!exact_) {
        std::array<double, FIT_MAX_PARAMETERS> gradient{};
        for (std::size_t i = 0; i < count; ++i) {
            // The first point whose gradient fails stops the loop, leaving the later points
            // unwritten.
            if (!Gradient(x[i], parameters, &values[i], gradient.data())) return false;
            for (std::size_t k = 0; k < p; ++k) jacobian[k * count + i] = gradient[k];
        }
        return true;
    }
    lanes_.resize(static_cast<std::size_t>(count_) * (p + 1) * LANE);
    live_.resize(static_cast<std::size_t>(count_));
    for (std::size_t k = 0; k < p; ++k) *cells_[k] = parameters[k];
    for (std::size_t start = 0; start < count; start += LANE) {
        const std::size_t n = std::min(LANE, count - start);
        // A block whose walk fails falls back to Gradient for each of its points, and that path
        // may still differentiate exactly or by differences.
        if (!Walk_Lanes(root_, x + start, n, true)) {
            std::array<double, FIT_MAX_PARAMETERS> gradient{};
            for (std::size_t i = start; i < start + n; ++i) {
                if (!Gradient(x[i], parameters, &values[i], gradient.data())) return false;
                for (std::size_t k = 0; k < p; ++k) jacobian[k * count + i] = gradient[k];
            }
            continue;
        }
        const double* lane = Lanes_Of(root_);
        bool finite = true;
        for (std::size_t i = 0; i < n; ++i) {
            values[start + i] = lane[i];
            finite = finite && std::isfinite(lane[i]);
        }
        const std::uint32_t live = live_[static_cast<std::size_t>(root_ - elements_.get())];
        for (std::size_t k = 0; k < p; ++k) {
            double* column = jacobian + k * count + start;
            // A parameter outside the root's bits gets zeros rather than a derivative lane this
            // block did not write.
            if ((live >> k & 1U) == 0) {
                std::fill(column, column + n, 0.0);
                continue;
            }
            const double* dk = lane + (k + 1) * LANE;
            for (std::size_t i = 0; i < n; ++i) {
                column[i] = dk[i];
                finite = finite && std::isfinite(dk[i]);
            }
        }
        // Finiteness is checked after the whole block is stored, so a failing block's values and
        // columns are still written.
        if (!finite) return false;
    }
    return true;
}

// Rebuilds the model's text from its elements, writing each parameter's value with the given
// number of significant digits.
std::string FitModel::Fitted_Text(const double* parameters, int digits) const {
    std::string text;
    for (int i = 0; i < count_; ++i) {
        const CompForm& element = elements_[i];
        // The "0" the analyser puts before a leading sign: dropping it gives back the sign
        // as typed, and the language reads both the same way.
        const bool opens = i == 0 || elements_[i - 1].kind == KIND_OPEN_PAR ||
                           elements_[i - 1].kind == KIND_SEPARATOR ||
                           elements_[i - 1].kind == KIND_OPEN_BRK;
        if (element.kind == KIND_NUMBER && opens && std::strcmp(element.CompArray, "0") == 0 &&
            i + 1 < count_ && elements_[i + 1].kind == KIND_OPERATOR &&
            (elements_[i + 1].CompArray[0] == '-' || elements_[i + 1].CompArray[0] == '+')) {
            continue;
        }
        if (element.kind == KIND_VARIABLE && element.argm_num != -1) {
            bool replaced = false;
            for (std::size_t k = 0; k < cells_.size() && !replaced; ++k) {
                if (cells_[k] != element.number_source) continue;
                const std::string number = Fit_NumberText(parameters[k], digits);
                // A negative value is parenthesised, so "a*x^b" with a = 1.5 and b = -2 reads
                // "1.5*x^(-2)" rather than "1.5*x^-2".
                text += number[0] == '-' ? "(" + number + ")" : number;
                replaced = true;
            }
            if (replaced) continue;
        }
        // x, operators, literals and every other element are written back as their own text.
        text += element.CompArray;
    }
    return text;
}
