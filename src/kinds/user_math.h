// What a document adds to the formula language: its own functions and its unit of angles,
// applied to every listed formula and kept as bytes in the document; and the hint for a
// formula that uses pi or e while they are still 0.
#pragma once

#include <string>
#include <vector>

#include "formula/user_functions.h"

class MathForm;

struct UserMath {
    std::vector<UserFunction> functions;
    AngleUnit unit = AngleUnit::Radian;
    bool operator==(const UserMath& other) const {
        return functions == other.functions && unit == other.unit;
    }
};

// The functions and the unit in force now.
UserMath Current_UserMath();

// Puts math in force and analyses every listed formula again under it. When a definition does
// not read, or (unless forced) a listed formula would no longer read, nothing changes and why
// says so. Forced (opening, undo): a formula that no longer reads keeps what it was, and why
// lists those formulas.
bool Apply_UserMath(const UserMath& math, bool forced, std::string* why);

// The bytes a document keeps: empty for the radian unit without functions.
std::string UserMath_Bytes(const UserMath& math);
// false when the bytes are not such a text.
bool Read_UserMathBytes(const std::string& bytes, UserMath* math);

// The status bar's hint for a formula that uses pi or e while its value is 0: which, and how
// to give it a value; empty when there is nothing to say.
std::string Constant_Hint(const MathForm& form);
