// The user's own functions and the unit of angles, and how an analysed formula is made ready
// for every evaluator: each call of a user function is replaced by that function's own
// elements, its parameters by the call's arguments, and in degrees every sin, cos and tan
// takes its argument times π/180 and every asin, acos and atan gives its result times 180/π.
// Replacing the call by the definition's elements before the tree is built lets the tree walk,
// the flat program, the block lanes, the interval form and the fit's slopes evaluate it as
// they evaluate any formula, with nothing of their own to learn.
#pragma once

#include <string>
#include <vector>

#include "formula/comp_form.h"

enum class AngleUnit { Radian, Degree };

// Process-wide with g_ufunc_list: the unit of the open document, set by its session; formulas
// analysed from then on follow it.
AngleUnit Angle_Unit();
void Set_AngleUnit(AngleUnit unit);

constexpr int kMaxUserParameters = 10;

// A definition as the user writes it: NAME(P1,P2,…)=FORMULA.
struct UserFunction {
    std::string name;
    std::vector<std::string> parameters;
    std::string formula;
    bool operator==(const UserFunction& other) const {
        return name == other.name && parameters == other.parameters && formula == other.formula;
    }
};

// Reads NAME(P1,…)=FORMULA (blanks ignored); false with why (a sentence for a message box)
// when it is not of that shape, names a built-in function, repeats a parameter or has more
// than kMaxUserParameters of them. The formula itself is read by Install_UserFunctions.
bool Read_UserFunction(const std::string& text, UserFunction* function, std::string* why);
std::string UserFunction_Text(const UserFunction& function);

// The definitions g_ufunc_list holds, in the order they were given.
const std::vector<UserFunction>& User_Functions();
// Replaces every definition by these, or when one of them cannot be (a formula that does not
// read, a name that is neither a parameter nor a function, a call of itself directly or
// through others, a name given twice) changes nothing and says why.
bool Install_UserFunctions(const std::vector<UserFunction>& functions, std::string* why);

// The elements of an analysed formula made ready for its tree (see the top of this file), as a
// new array the caller owns, its length in *prepared_count; null with why when the formula
// would grow beyond what a formula may hold. Element texts are kept as analysed, so tree
// building, binding and every evaluator treat the result as one analysed formula.
CompForm* Prepare_Elements(const CompForm* elements, int count, int* prepared_count,
                           std::string* why);

// The exact constants a literal may stand for (CompForm::exact): the double of its text is
// the nearest one, the interval form encloses the constant itself.
enum : int8_t {
    EXACT_NONE = 0,
    EXACT_RADIANS_PER_DEGREE = 1,  // π/180
    EXACT_DEGREES_PER_RADIAN = 2,  // 180/π
};

// The elements of a formula text analysed and prepared, silently: null when it does not read
// (the caller decides what to say). The caller owns the array.
CompForm* Prepared_Formula(const std::string& text, int* count);
