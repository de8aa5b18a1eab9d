// The user's functions, the unit of angles and the preparation of analysed formulas (see the
// header).
#include "formula/user_functions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "formula/analysis.h"
#include "formula/builtins.h"
#include "formula/calc_bin_tree.h"
#include "formula/characters.h"
#include "formula/create_bin_tree.h"
#include "formula/number_text.h"
#include "formula/usr_func.h"

namespace {

// In Degree, Put wraps the arguments of sin, cos and tan and the results of asin, acos and atan in
// a conversion factor; Radian leaves them as typed.
AngleUnit g_unit = AngleUnit::Radian;

// The definitions installed, in the order given, and each one's analysed elements in text
// order with its parameters renamed a0, a1, … (the table's call sequence names them so).
std::vector<UserFunction> g_functions;
// Keyed by function name; Call looks up a call's element text here, and Prepare_Elements gathers
// every name these bodies use.
std::map<std::string, std::vector<CompForm>> g_bodies;

// What one prepared formula may hold: far beyond any typed one, short of a definition that
// doubles itself through ten others.
constexpr size_t kMaxPrepared = 200000;

// A letter, then letters or digits, at most 255 characters: x2 passes, 2x and the empty string do
// not.
bool Is_Name(const std::string& text) {
    if (text.empty() || text.size() > 255 || !Is_Letter(text[0])) return false;
    for (char c : text) {
        if (!Is_Letter(c) && !Is_Digit(c)) return false;
    }
    return true;
}

// True for sigma and for every builtin name from OP_SIN to kLastBuiltin, so that no definition can
// take one of them.
bool Is_BuiltinName(const std::string& name) {
    if (name == "sigma") return true;
    for (int code = OP_SIN; code <= kLastBuiltin; ++code) {
        if (name == Builtin_Of(code)->name) return true;
    }
    return false;
}

// Parameter k is stored as a<k>: index 2 gives a2, the name Install_UserFunctions writes into
// bodies and Put matches.
std::string Parameter_Name(size_t index) { return "a" + std::to_string(index); }

// A copy of an analysed element without the links a tree gave it: the prepared array gets its
// own tree.
CompForm Clean_Copy(const CompForm& source) {
    CompForm copy;
    std::memcpy(copy.CompArray, source.CompArray, sizeof copy.CompArray);
    copy.kind = source.kind;
    copy.argm_num = source.argm_num;
    copy.operator_kind = source.operator_kind;
    copy.exact = source.exact;
    // Function elements get a CFList built from the source's element count alone, so the copy
    // holds nothing of the source's tree.
    if (source.kind == KIND_FUNCTION || source.kind == KIND_USER_FUNCTION) {
        copy.list_fnarg = CFList(source.list_fnarg.element_num);
    }
    return copy;
}

// The text is copied with truncation to CompArray's size; an operator also gets its operator_kind
// set from that text.
CompForm Token(const char* text, int32_t kind) {
    CompForm token;
    std::snprintf(token.CompArray, sizeof token.CompArray, "%s", text);
    token.kind = kind;
    if (kind == KIND_OPERATOR) token.SetOperatorKind();
    return token;
}

CompForm Scale(int8_t exact) {
    CompForm literal =
        Token(exact == EXACT_RADIANS_PER_DEGREE ? "0.017453292519943295" : "57.29577951308232",
              KIND_NUMBER);
    // exact records which of the two factors the literal is, next to its decimal text.
    literal.exact = exact;
    return literal;
}

// The index of the element that closes the group opened at `open` ("(" or "["), or -1.
int Closing(const CompForm* e, int count, int open) {
    // Both kinds of bracket count toward one depth: for ( x [ y ] ) opened at 0, the depth goes 1,
    // 2, 1, 0 and index 5 is returned.
    int depth = 0;
    for (int i = open; i < count; ++i) {
        if (e[i].kind == KIND_OPEN_PAR || e[i].kind == KIND_OPEN_BRK) ++depth;
        if (e[i].kind == KIND_CLOSE_PAR || e[i].kind == KIND_CLOSE_BRK) {
            if (--depth == 0) return i;
        }
    }
    return -1;
}

// A run of count elements from begin: the arguments of a call, between its parentheses.
struct Span {
    const CompForm* begin;
    int count;
};

// Expands user function calls inline and applies the angle unit, giving one flat element array;
// used_ holds every name already taken, so the summation variables it renames never clash.
class Preparer {
public:
    explicit Preparer(std::set<std::string> used) : used_(std::move(used)) {}

    // What a definition's elements are read with: the prepared arguments its parameters a0,
    // a1, … stand for, and the names given to its summation variables, so that an argument's
    // summation variable is not taken for one of the definition's. Both null in the formula.
    struct Scope {
        const std::vector<std::vector<CompForm>>* arguments = nullptr;
        std::map<std::string, std::string>* renamed = nullptr;
    };

    // Appends the prepared elements of e[0, count).
    bool Put(const CompForm* e, int count, const Scope& scope, std::vector<CompForm>* out) {
        for (int i = 0; i < count; ++i) {
            // Checked before every element, so a definition that doubles through others stops once
            // the output passes kMaxPrepared, with too_large set.
            if (out->size() > kMaxPrepared) return Fail();
            const CompForm& element = e[i];
            if (element.kind == KIND_USER_FUNCTION) {
                // For f ( x , y ) at i = 0, close is 5 and the span starts at i + 2 with 5 - 0 - 2
                // = 3 elements, x , y; the loop resumes after close.
                const int close = Closing(e, count, i + 1);
                if (close < 0 || !Call(element, Span{e + i + 2, close - i - 2}, scope, out)) {
                    return false;
                }
                i = close;
                continue;
            }
            const int code = element.operator_kind;
            if (element.kind == KIND_FUNCTION && g_unit == AngleUnit::Degree &&
                (code == OP_SIN || code == OP_COS || code == OP_TAN || code == OP_ASIN ||
                 code == OP_ACOS || code == OP_ATAN)) {
                // sin(u) becomes sin((u)*π/180), asin(u) becomes (asin(u)*180/π).
                const int close = Closing(e, count, i + 1);
                if (close < 0) return false;
                // sin(u) becomes sin ( ( u ) * k ), the extra parenthesis keeping the factor
                // inside the argument; asin(u) becomes ( asin ( u ) * k ), so the factor scales
                // the result.
                const bool inverse = code == OP_ASIN || code == OP_ACOS || code == OP_ATAN;
                if (inverse) out->push_back(Token("(", KIND_OPEN_PAR));
                out->push_back(Clean_Copy(element));
                out->push_back(Token("(", KIND_OPEN_PAR));
                if (!inverse) out->push_back(Token("(", KIND_OPEN_PAR));
                // The argument is prepared recursively, so calls and trigonometric functions
                // inside it are expanded too.
                if (!Put(e + i + 2, close - i - 2, scope, out)) return false;
                out->push_back(Token(")", KIND_CLOSE_PAR));
                out->push_back(Token("*", KIND_OPERATOR));
                out->push_back(
                    Scale(inverse ? EXACT_DEGREES_PER_RADIAN : EXACT_RADIANS_PER_DEGREE));
                out->push_back(Token(")", KIND_CLOSE_PAR));
                i = close;
                continue;
            }
            // In a body, a variable whose argm_num is not -1 is a parameter; with f(a0)=a0*2
            // called as f(1+2), the output is ( ( 1 + 2 ) * 2 ).
            if (scope.arguments != nullptr && element.kind == KIND_VARIABLE &&
                element.argm_num != -1) {
                // A parameter: the argument in its place, as one operand.
                for (size_t k = 0; k < scope.arguments->size(); ++k) {
                    if (Parameter_Name(k) != element.CompArray) continue;
                    out->push_back(Token("(", KIND_OPEN_PAR));
                    const std::vector<CompForm>& argument = (*scope.arguments)[k];
                    out->insert(out->end(), argument.begin(), argument.end());
                    out->push_back(Token(")", KIND_CLOSE_PAR));
                    break;
                }
                continue;
            }
            CompForm copy = Clean_Copy(element);
            // A range in a body takes a fresh name such as ku1, recorded in renamed so that its
            // later uses follow; an argument's summation keeps its own name, because arguments are
            // pasted already prepared.
            if (scope.renamed != nullptr && element.kind == KIND_RANGE) {
                const std::string text = element.CompArray;
                const size_t open = text.find('(');
                if (open == std::string::npos) return false;
                const std::string name = text.substr(0, open);
                const std::string fresh = Fresh(name);
                (*scope.renamed)[name] = fresh;
                const std::string written = fresh + text.substr(open);
                // A renamed range too long for CompArray is reported as too large rather than
                // unreadable.
                if (written.size() >= sizeof copy.CompArray) return Fail();
                std::memcpy(copy.CompArray, written.c_str(), written.size() + 1);
            }
            // Other variables in a body take the fresh name when a range earlier in the same body
            // renamed theirs.
            if (scope.renamed != nullptr && element.kind == KIND_VARIABLE &&
                element.argm_num == -1) {
                const auto found = scope.renamed->find(element.CompArray);
                if (found != scope.renamed->end()) {
                    std::snprintf(copy.CompArray, sizeof copy.CompArray, "%s",
                                  found->second.c_str());
                }
            }
            out->push_back(std::move(copy));
        }
        return true;
    }

    // Set only by Fail, so the caller can tell an expansion that grew too large from a call that
    // did not read.
    bool too_large = false;

private:
    bool Fail() {
        too_large = true;
        return false;
    }

    // A summation name that no formula or definition involved uses.
    std::string Fresh(const std::string& name) {
        // Tries nameu1, nameu2, … and keeps the first not in used_, inserting it, so no later
        // rename in this preparation can get it: for k with ku1 taken, the result is ku2.
        for (int n = 1;; ++n) {
            std::string candidate = name + "u" + std::to_string(n);
            if (used_.insert(candidate).second) return candidate;
        }
    }

    // The call: its arguments prepared one by one, then the definition with them in place.
    bool Call(const CompForm& call, Span inside, const Scope& outer, std::vector<CompForm>* out) {
        // A call whose name has no installed body fails the preparation.
        const auto body = g_bodies.find(call.CompArray);
        if (body == g_bodies.end()) return false;
        std::vector<std::vector<CompForm>> arguments;
        int start = 0;
        int depth = 0;
        // Splits only at depth 0, so f(g(1,2),3) gives the two arguments g(1,2) and 3; i runs up
        // to count inclusive, which closes the last argument.
        for (int i = 0; i <= inside.count; ++i) {
            const bool end = i == inside.count;
            if (!end) {
                const int32_t kind = inside.begin[i].kind;
                if (kind == KIND_OPEN_PAR || kind == KIND_OPEN_BRK) ++depth;
                if (kind == KIND_CLOSE_PAR || kind == KIND_CLOSE_BRK) --depth;
            }
            if (end || (depth == 0 && inside.begin[i].kind == KIND_SEPARATOR)) {
                arguments.emplace_back();
                // Arguments are prepared in the caller's scope, so their parameters and renamed
                // names refer to the enclosing definition.
                if (!Put(inside.begin + start, i - start, outer, &arguments.back())) return false;
                start = i + 1;
            }
        }
        if (static_cast<int>(arguments.size()) != call.argm_num) return false;
        // Each call gets its own rename map, so two calls to one function get distinct summation
        // names from Fresh.
        std::map<std::string, std::string> renamed;
        const Scope inner{&arguments, &renamed};
        // The expanded body is parenthesized so that it acts as one operand: 2*f(x) with
        // f(a0)=a0+1 becomes 2*( ( x ) + 1 ).
        out->push_back(Token("(", KIND_OPEN_PAR));
        if (!Put(body->second.data(), static_cast<int>(body->second.size()), inner, out)) {
            return false;
        }
        out->push_back(Token(")", KIND_CLOSE_PAR));
        return true;
    }

    std::set<std::string> used_;
};

void Names_Of(const CompForm* e, int count, std::set<std::string>* names) {
    // Every variable name, plus each range's text before its "("; a range text with no "(" is
    // added whole, because substr up to npos keeps all of it.
    for (int i = 0; i < count; ++i) {
        if (e[i].kind == KIND_VARIABLE) names->insert(e[i].CompArray);
        if (e[i].kind == KIND_RANGE) {
            const std::string text = e[i].CompArray;
            names->insert(text.substr(0, text.find('(')));
        }
    }
}

// The identifier just before position in text, when the character there is "(": a call.
std::string Called_Before(const std::string& text, int position) {
    // Empty unless a "(" stands at position with something before it; for foo in x+foo(2) at
    // position 5 it walks back over foo and returns it, while a run like 2x fails Is_Name.
    if (position < 1 || position >= static_cast<int>(text.size()) || text[position] != '(') {
        return std::string();
    }
    int start = position;
    while (start > 0 && (Is_Letter(text[start - 1]) || Is_Digit(text[start - 1]))) --start;
    const std::string name = text.substr(start, position - start);
    return Is_Name(name) ? name : std::string();
}

// An element array large enough for the analysis of text: one element per character, and one
// more for each unary sign the analyser may insert.
CompForm* Elements_For(const std::string& text, int* count) {
    *count = static_cast<int>(2 * text.size() + 1);
    // The caller owns the array and frees it with delete[]; for the text ab, *count is 5.
    return new CompForm[static_cast<size_t>(*count)];
}

// The text up to and including the character at position, for a message (a character whose
// bytes go on is kept whole).
std::string Text_Upto(const std::string& text, int position) {
    // A negative position keeps nothing and a position past the end is clamped; UTF-8 continuation
    // bytes (10xxxxxx) after the end are kept, so a multibyte character is not cut.
    size_t end = position < 0 ? 0 : std::min(text.size(), static_cast<size_t>(position) + 1);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

// g_ufunc_list's nodes, in ascending order of names, made from functions and their elements.
UsrFuncProp* Table_Of(const std::vector<UserFunction>& functions,
                      const std::map<std::string, std::vector<CompForm>>& bodies) {
    // The std::map gives the ascending order by name; each node gets its own copy of the body,
    // with a tree and symbol table built over that copy.
    std::map<std::string, const UserFunction*> sorted;
    for (const UserFunction& f : functions) sorted[f.name] = &f;
    UsrFuncProp* first = nullptr;
    UsrFuncProp* last = nullptr;
    for (const auto& [name, function] : sorted) {
        auto* node = new UsrFuncProp(name.c_str());
        node->argNum = static_cast<uint16_t>(function->parameters.size());
        // at throws when a name has no body; Placeholders_Of and Install_UserFunctions both
        // provide one for every name they pass in.
        const std::vector<CompForm>& body = bodies.at(name);
        node->funcAryNum = static_cast<int32_t>(body.size());
        node->funcDef = new CompForm[body.size()];
        for (size_t i = 0; i < body.size(); ++i) node->funcDef[i] = Clean_Copy(body[i]);
        int index = 0;
        node->funcRoot =
            Create_BinTree(&index, 0, nullptr, nullptr, node->funcDef, node->funcAryNum);
        Create_SymbolTable<double>(node->funcDef, node->funcAryNum, ufunc_argArray);
        if (last == nullptr) {
            first = node;
        } else {
            last->the_next = node;
        }
        last = node;
    }
    return first;
}

// Placeholders for the names being defined, so that their formulas may call one another
// while they are read; each says only how many arguments it takes.
UsrFuncProp* Placeholders_Of(const std::vector<UserFunction>& functions) {
    std::map<std::string, std::vector<CompForm>> bodies;
    // A body of the single number 0 is enough for a call to be read with its argument count
    // checked.
    for (const UserFunction& f : functions) bodies[f.name] = {Token("0", KIND_NUMBER)};
    return Table_Of(functions, bodies);
}

void Delete_Table(UsrFuncProp* node) {
    while (node != nullptr) {
        // The successor is read before the node is deleted.
        UsrFuncProp* next = node->NextPnt();
        delete node;
        node = next;
    }
}

// Which defined functions each one calls, directly.
using Calls = std::map<std::string, std::set<std::string>>;

// A chain of calls from `from` that comes back to it, as "f → g → f"; empty when none.
std::string Cycle_From(const Calls& calls, const std::string& from, const std::string& at,
                       std::set<std::string>* seen, const std::string& path) {
    // Depth first; seen lets each function be entered once per search, so the walk ends even on a
    // loop that misses from: with f→g, g→h, h→g it returns empty for f, and g → h → g for g.
    const auto found = calls.find(at);
    if (found == calls.end()) return std::string();
    for (const std::string& next : found->second) {
        std::string longer = path;
        longer.append(" → ").append(next);
        if (next == from) return longer;
        if (!seen->insert(next).second) continue;
        std::string cycle = Cycle_From(calls, from, next, seen, longer);
        if (!cycle.empty()) return cycle;
    }
    return std::string();
}

}  // namespace

AngleUnit Angle_Unit() { return g_unit; }
void Set_AngleUnit(AngleUnit unit) { g_unit = unit; }

bool Read_UserFunction(const std::string& typed, UserFunction* function, std::string* why) {
    // Blanks are dropped first, so f (x, y) = x*y reads as f(x,y)=x*y.
    std::string text;
    for (char c : typed) {
        if (!Is_Blank(c)) text += c;
    }
    const char* const shape = "定義は 名前(引数1,引数2,…)=式 の形で書いてください。";
    // The first "(" and the first ")" bound the parameters, and "=" must follow the ")" at once:
    // for f(x)=2*x, open is 1, close is 3 and the formula is 2*x.
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        close + 1 >= text.size() || text[close + 1] != '=') {
        *why = shape;
        return false;
    }
    UserFunction read;
    read.name = text.substr(0, open);
    read.formula = text.substr(close + 2);
    if (!Is_Name(read.name)) {
        *why = read.name.empty()
                   ? shape
                   : Format_CText("関数の名前 %s は、英字で始まる英数字の名前にしてください。",
                                  read.name.c_str());
        return false;
    }
    if (Is_BuiltinName(read.name)) {
        *why = Format_CText("%s は組み込みの関数の名前なので、定義には使えません。",
                            read.name.c_str());
        return false;
    }
    const std::string list = text.substr(open + 1, close - open - 1);
    size_t from = 0;
    // Running while from <= size turns an empty list or a trailing comma into an empty parameter,
    // rejected with the shape message; for x,y it reads x, then y, then ends at from 4.
    while (from <= list.size()) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string parameter = list.substr(from, comma - from);
        if (!Is_Name(parameter)) {
            *why = parameter.empty()
                       ? std::string(shape)
                       : Format_CText("引数 %s は、英字で始まる英数字の名前にしてください。",
                                      parameter.c_str());
            return false;
        }
        for (const std::string& earlier : read.parameters) {
            if (earlier == parameter) {
                *why = Format_CText("引数 %s が二度書かれています。", parameter.c_str());
                return false;
            }
        }
        read.parameters.push_back(parameter);
        from = comma + 1;
    }
    // Checked after the whole list is read, so the message can give the count.
    if (read.parameters.size() > static_cast<size_t>(kMaxUserParameters)) {
        *why = Format_CText("引数は %d 個までです（%zu 個あります）。", kMaxUserParameters,
                            read.parameters.size());
        return false;
    }
    if (read.formula.empty()) {
        *why = shape;
        return false;
    }
    *function = std::move(read);
    return true;
}

std::string UserFunction_Text(const UserFunction& function) {
    std::string text = function.name + "(";
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        text += (i > 0 ? "," : "") + function.parameters[i];
    }
    return text + ")=" + function.formula;
}

const std::vector<UserFunction>& User_Functions() { return g_functions; }

bool Install_UserFunctions(const std::vector<UserFunction>& functions, std::string* why) {
    std::set<std::string> names;
    for (const UserFunction& f : functions) {
        std::string unused;
        UserFunction checked;
        // Each definition is read again from its text, so one built in code is held to the same
        // rules as one typed.
        if (!Read_UserFunction(UserFunction_Text(f), &checked, why)) return false;
        if (!names.insert(f.name).second) {
            *why = Format_CText("関数 %s が二度定義されています。", f.name.c_str());
            return false;
        }
    }
    // Each formula is read against the new names (placeholders), the old table set aside.
    UsrFuncProp* const old_root = g_ufunc_list.the_root;
    g_ufunc_list.the_root = Placeholders_Of(functions);
    std::map<std::string, std::vector<CompForm>> bodies;
    Calls calls;
    std::string failure;
    for (const UserFunction& f : functions) {
        int length = 0;
        CompForm* temp = Elements_For(f.formula, &length);
        ErrorInfo error;
        // A result of 0 means the read failed at error.formula_position; the name called just
        // before that point picks the message: undefined, or wrong argument count.
        const int read = Analysis_Formula(temp, length, f.formula.c_str(), &error, EmptyArray);
        if (read == 0) {
            const std::string called = Called_Before(f.formula, error.formula_position);
            if (!called.empty() && !Is_BuiltinName(called) && names.count(called) == 0) {
                failure = Format_CText("%s の式にある関数 %s は定義されていません。",
                                       f.name.c_str(), called.c_str());
            } else if (!called.empty() && names.count(called) != 0) {
                failure = Format_CText("%s の式で、関数 %s の引数の数が合いません。",
                                       f.name.c_str(), called.c_str());
            } else {
                failure = Format_CText("%s の式が読めません。おかしいところ: %s", f.name.c_str(),
                                       Text_Upto(f.formula, error.formula_position).c_str());
            }
            delete[] temp;
            break;
        }
        std::vector<CompForm> body;
        // current_number is the index of the last element read, so elements 0 through
        // current_number inclusive are copied.
        for (int i = 0; i <= current_number; ++i) {
            CompForm element = Clean_Copy(temp[i]);
            if (element.kind == KIND_USER_FUNCTION) calls[f.name].insert(element.CompArray);
            // Parameters are stored by position: f(x,y)=y-x keeps a1-a0; any other such name
            // fails, and the outer loop stops on the failure after freeing temp.
            if (element.kind == KIND_VARIABLE && element.argm_num != -1) {
                size_t k = 0;
                while (k < f.parameters.size() && f.parameters[k] != element.CompArray) ++k;
                if (k == f.parameters.size()) {
                    failure = Format_CText(
                        "%s の式にある %s は引数にない名前です（使える名前は引数だけです）。",
                        f.name.c_str(), element.CompArray);
                    break;
                }
                std::snprintf(element.CompArray, sizeof element.CompArray, "%s",
                              Parameter_Name(k).c_str());
            }
            body.push_back(std::move(element));
        }
        delete[] temp;
        if (!failure.empty()) break;
        bodies[f.name] = std::move(body);
    }
    if (failure.empty()) {
        for (const UserFunction& f : functions) {
            // A direct self-call gets its own message before Cycle_From looks for longer loops.
            if (calls[f.name].count(f.name) != 0) {
                failure = Format_CText("%s は自分自身を呼んでいます。再帰する定義は使えません。",
                                       f.name.c_str());
                break;
            }
            std::set<std::string> seen;
            const std::string cycle = Cycle_From(calls, f.name, f.name, &seen, f.name);
            if (!cycle.empty()) {
                failure = Format_CText(
                    "関数が互いに呼び合っています (%s)。再帰する定義は使えません。", cycle.c_str());
                break;
            }
        }
    }
    // The placeholder table goes on either outcome; then the old table comes back, or is freed and
    // the new one is built from the bodies just read.
    Delete_Table(g_ufunc_list.the_root);
    if (!failure.empty()) {
        g_ufunc_list.the_root = old_root;
        *why = failure;
        return false;
    }
    Delete_Table(old_root);
    g_ufunc_list.the_root = Table_Of(functions, bodies);
    g_functions = functions;
    g_bodies = std::move(bodies);
    return true;
}

CompForm* Prepare_Elements(const CompForm* elements, int count, int* prepared_count,
                           std::string* why) {
    // Every name of the formula, of each body and each function is taken, so Fresh never gives one
    // of them out.
    std::set<std::string> used;
    Names_Of(elements, count, &used);
    for (const auto& [name, body] : g_bodies) {
        used.insert(name);
        Names_Of(body.data(), static_cast<int>(body.size()), &used);
    }
    Preparer preparer(std::move(used));
    std::vector<CompForm> out;
    out.reserve(static_cast<size_t>(count));
    // The formula is put with an empty scope: no parameters to replace and no renaming at its top
    // level.
    if (!preparer.Put(elements, count, {}, &out)) {
        *why = preparer.too_large ? "関数を展開すると式が大きくなりすぎます。"
                                  : "式の中の関数の呼び出しが読めません。";
        return nullptr;
    }
    // The caller owns the array and frees it with delete[]; *prepared_count is set only on
    // success.
    auto* prepared = new CompForm[out.size()];
    for (size_t i = 0; i < out.size(); ++i) prepared[i] = out[i];
    *prepared_count = static_cast<int>(out.size());
    return prepared;
}

// Analyses text into a temporary array, then prepares the elements read; null when either step
// fails, with the reason dropped.
CompForm* Prepared_Formula(const std::string& text, int* count) {
    int length = 0;
    CompForm* temp = Elements_For(text, &length);
    ErrorInfo error;
    CompForm* prepared = nullptr;
    if (Analysis_Formula(temp, length, text.c_str(), &error, EmptyArray) != 0) {
        std::string why;
        // current_number + 1 is the number of elements read, current_number being the last index.
        prepared = Prepare_Elements(temp, current_number + 1, count, &why);
    }
    delete[] temp;
    return prepared;
}
