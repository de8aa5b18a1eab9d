// The document's functions and unit of angles over the listed formulas (see the header).
#include "kinds/user_math.h"

#include <utility>

#include "formula/calc_bin_tree.h"
#include "formula/number_text.h"
#include "kinds/math_form.h"

namespace {

// Holds the compiled forms of one formula until they are handed over; y stays null unless the
// formula is parametric.
struct Prepared {
    CompForm* x = nullptr;
    int x_count = 0;
    CompForm* y = nullptr;
    int y_count = 0;
};

// Compiles text_x, and text_y only for parametric formulas. When y fails, x is already set and the
// caller must free it.
bool Prepare(const MathForm& form, Prepared* out) {
    out->x = Prepared_Formula(form.text_x, &out->x_count);
    if (out->x == nullptr) return false;
    if (form.expr_kind != EXPR_PARAMETRIC) return true;
    out->y = Prepared_Formula(form.text_y, &out->y_count);
    return out->y != nullptr;
}

// The name a message uses: for a parametric formula with text_x "t" and text_y "t*t", the name is
// "x=t:y=t*t".
std::string Formula_Name(const MathForm& form) {
    return form.expr_kind == EXPR_PARAMETRIC ? "x=" + form.text_x + ":y=" + form.text_y
                                             : form.text_x;
}

}  // namespace

UserMath Current_UserMath() { return UserMath{User_Functions(), Angle_Unit()}; }

bool Apply_UserMath(const UserMath& math, bool forced, std::string* why) {
    // The previous setting is kept so that a refused change can be undone.
    const UserMath before = Current_UserMath();
    // An unchanged setting returns true at once and does not recompile any formula.
    if (math == before) return true;
    // A definition that does not read returns before the unit or any formula is touched.
    if (!Install_UserFunctions(math.functions, why)) return false;
    Set_AngleUnit(math.unit);
    // Compiled results wait in ready and are not given to the formulas yet, so a refusal can still
    // leave every formula as it was.
    std::vector<std::pair<MathForm*, Prepared>> ready;
    std::string unread;
    for (MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        Prepared prepared;
        if (Prepare(*form, &prepared)) {
            ready.emplace_back(form, prepared);
            continue;
        }
        // This frees an x that compiled when y did not.
        delete[] prepared.x;
        unread += "\n" + Formula_Name(*form);
    }
    // On refusal every compiled array is freed and the previous functions and unit are installed
    // again; the message from that reinstall is discarded.
    if (!unread.empty() && !forced) {
        for (auto& [form, prepared] : ready) {
            delete[] prepared.x;
            delete[] prepared.y;
        }
        std::string ignored;
        Install_UserFunctions(before.functions, &ignored);
        Set_AngleUnit(before.unit);
        *why = "次の数式が読めなくなるため、変更できません:" + unread;
        return false;
    }
    // Rebuild receives the arrays, and this function does not delete them afterwards.
    for (auto& [form, prepared] : ready) {
        form->Rebuild(prepared.x, prepared.x_count, prepared.y, prepared.y_count);
    }
    // In the forced case the formulas that did not read keep their old form, and the call still
    // returns true.
    if (!unread.empty()) {
        *why = "次の数式は関数の定義に合わないため、前のままです:" + unread;
    }
    return true;
}

std::string UserMath_Bytes(const UserMath& math) {
    std::string bytes;
    // Radian is the default, so only degree gets a line. Every line ends in '\n', which
    // Read_UserMathBytes requires.
    if (math.unit == AngleUnit::Degree) bytes += "angle degree\n";
    for (const UserFunction& function : math.functions) {
        bytes += "define " + UserFunction_Text(function) + "\n";
    }
    return bytes;
}

bool Read_UserMathBytes(const std::string& bytes, UserMath* math) {
    UserMath read;
    size_t at = 0;
    // Empty bytes read as radian with no functions. math is assigned only after every line has
    // read, so it stays unchanged when the read fails.
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        // A last line without '\n' makes the whole read fail.
        if (end == std::string::npos) return false;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (line == "angle degree") {
            read.unit = AngleUnit::Degree;
        } else if (line == "angle radian") {
            read.unit = AngleUnit::Radian;
        } else if (line.compare(0, 7, "define ") == 0) {
            UserFunction function;
            std::string why;
            if (!Read_UserFunction(line.substr(7), &function, &why)) return false;
            read.functions.push_back(std::move(function));
        } else {
            return false;
        }
    }
    *math = std::move(read);
    return true;
}

std::string Constant_Hint(const MathForm& form) {
    std::string names;
    std::string how;
    const struct {
        const char* name;
        const char* value;
    } constants[] = {{"pi", "3.141592653589793"}, {"e", "2.718281828459045"}};
    for (const auto& constant : constants) {
        if (!form.DoVariExist(constant.name)) continue;
        const double* value = form.var_array.Find(constant.name);
        // A constant whose value is missing or non-zero is skipped.
        if (value == nullptr || *value != 0.0) continue;
        // When both constants qualify, names becomes "pi と e" and how becomes "pi に
        // 3.141592653589793、e に 2.718281828459045".
        names += (names.empty() ? "" : " と ") + std::string(constant.name);
        how += (how.empty() ? "" : "、") + std::string(constant.name) + " に " + constant.value;
    }
    if (names.empty()) return std::string();
    return Format_CText(
        "注意: %s はただの変数で、値が 0 のままです。数式入力の変数の一覧で値を入れてください "
        "(%s)。",
        names.c_str(), how.c_str());
}
