// The arguments of plotari-cli's actions (see the header).
#include "cli/cli_arguments.h"

#include "analysis/curve_fit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>

#include "axes/axis_tick_dialog.h"
#include "cli/paper_mouse.h"
#include "data/data_table.h"
#include "input/formula_dialog.h"
#include "shell/picture_export.h"

// These are the names --form and --plot take, each mapped to the formula dialog's radio button
// that Session clicks. Check_Form and Check_Plot refuse any other name, which is why Session can
// look names up with at() and never miss.
const std::map<std::string, int> kForms = {
    {"explicit", IDC_FORM_EXPLICIT},
    {"param", IDC_FORM_PARAM},
    {"implicit", IDC_FORM_IMPLICIT},
    {"polar", IDC_FORM_POLAR},
};

// These are the keys --ticks takes, each with the axis dialog control it drives and how it drives
// it. A Text key types its value. A Check key sets its box on unless the value is "0". A Direction
// key clicks the outward button, or the button ten ids above it for "in". Session::Ticks walks
// this same table, so a key added here is both accepted and applied.
const TickKey kTickKeys[13] = {
    {"min", IDC_AXMIN, TickKey::Text},           {"max", IDC_AXMAX, TickKey::Text},
    {"step", IDC_AXDIV, TickKey::Text},          {"auto", IDC_AXAUTO, TickKey::Check},
    {"main", IDC_MAINCHK, TickKey::Check},       {"main-dir", IDC_MAINOUT, TickKey::Direction},
    {"main-length", IDC_MAINLNG, TickKey::Text}, {"main-width", IDC_MAINWID, TickKey::Text},
    {"sub", IDC_SUBCHK, TickKey::Check},         {"sub-dir", IDC_SUBOUT, TickKey::Direction},
    {"sub-length", IDC_SUBLNG, TickKey::Text},   {"sub-width", IDC_SUBWID, TickKey::Text},
    {"log", IDC_AXLOG, TickKey::Check},
};
// These are the keys --line takes. Check_Line tests keys only against this list, but Session::Line
// names each key again in its own code, so a new key must be added in both places.
const char* const kLineKeys[5] = {"style", "width", "radius", "interval", "marker"};

// True only when the whole text is one base-10 long. "42" and "-7" pass. "42x" and "42 " fail,
// because end stops short of the terminator. Leading spaces are skipped by strtol, so " 42"
// passes. value is written only on success.
bool Parse_Int(const std::string& text, long* value) {
    // Empty text is refused here because strtol would consume nothing, leave end on the terminator
    // and return 0, as if "0" had been given.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno only on overflow and never clears it, so errno is reset first. Without the
    // reset, a stale error would refuse good text. With it, a value beyond the range of long is
    // refused.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *value = parsed;
    return true;
}

// True only when the whole text is one finite number. "2.5" and "-1e3" pass. "2.5cm" fails on its
// trailing text. "1e999", "inf" and "nan" fail the finiteness test, so callers never receive an
// infinity or a NaN.
bool Parse_Double(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

// Exactly six hexadecimal digits, in either case. There is no '#' prefix and no short form such as
// "fff".
bool Is_Colour(const std::string& text) {
    return text.size() == 6 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Reads the six digits as one number, then moves red to the lowest byte and blue to the highest.
// "ff8000" reads as 0xff8000 and becomes 0x0080ff. Callers pass only text that Is_Colour accepted.
COLORREF Colour_Of(const std::string& text) {
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    return static_cast<COLORREF>(((rgb >> 16) & 0xff) | (rgb & 0xff00) | ((rgb & 0xff) << 16));
}

// Always gives at least one part. Empty text gives one empty part, and adjacent or trailing
// separators give empty parts, so "a,,b," splits into "a", "", "b", "". The checks below count
// parts by this rule, for example three parts for --var.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The checks of the actions' arguments: false with the reason a wrong one is refused.
bool Check_Form(const std::string& a, std::string* reason) {
    // A name must match exactly, including case.
    if (kForms.count(a)) return true;
    *reason = "--form takes explicit, param, implicit or polar";
    return false;
}

bool Check_Angle(const std::string& a, std::string* reason) {
    if (a == "degree" || a == "radian") return true;
    *reason = "--angle takes degree or radian";
    return false;
}

// The form is whatever stands before the first colon. The formula text after it may be empty or
// hold more colons, and Session::Plot splits at the same first colon.
bool Check_Plot(const std::string& a, std::string* reason) {
    const size_t colon = a.find(':');
    if (colon != std::string::npos && kForms.count(a.substr(0, colon))) return true;
    *reason = "--plot takes FORM:TEXT with FORM explicit, param, implicit or polar";
    return false;
}

// Any whole number passes here, negative ones too. Whether it names a real entry is known only
// when the action runs, where SelectEntry and Intersect compare it with the list.
bool Check_Entry(const std::string& a, std::string* reason) {
    long number = 0;
    if (Parse_Int(a, &number)) return true;
    *reason = "--select takes an entry number";
    return false;
}

// The '=' must be present and must not come first, so the name is never empty. The value may be
// empty. a[0] is read only after find succeeded, so a cannot be empty at that point.
bool Check_Assignment(const std::string& a, std::string* reason) {
    if (a.find('=') != std::string::npos && a[0] != '=') return true;
    *reason = "--set takes NAME=VALUE";
    return false;
}

// NAME is the text before the first '=' and must not be empty. The rest must split into exactly
// three fields. "a=0,1,11" gives from 0, to 1 and 11 frames. "a=0,1" and "a=0,1,0" are refused,
// and so is text without '=', because its field list stays empty.
bool Check_Sweep(const std::string& a, std::string* reason) {
    const size_t equals = a.find('=');
    const std::vector<std::string> fields =
        equals == std::string::npos ? std::vector<std::string>() : Split(a.substr(equals + 1), ',');
    double from = 0.0, to = 0.0;
    long frames = 0;
    if (equals != 0 && fields.size() == 3 && Parse_Double(fields[0], &from) &&
        Parse_Double(fields[1], &to) && std::isfinite(from) && std::isfinite(to) &&
        Parse_Int(fields[2], &frames) && frames >= 1 && frames <= kMaxSweepFrames) {
        return true;
    }
    *reason = "--sweep takes NAME=A,B,N (A and B numbers, N frames from 1 to " +
              std::to_string(kMaxSweepFrames) + ")";
    return false;
}

// Copies pattern and replaces each conversion. "%%" gives one '%'. Otherwise a '%' may be followed
// by '0' and up to two width digits, and must end in 'd'. With frame 7, "frame%03d.png" gives
// "frame007.png" and "f%3d" gives "f  7". A number wider than the width is kept whole. Returns
// true only when exactly one conversion was replaced.
bool Frame_FileName(const std::string& pattern, long frame, std::string* name) {
    name->clear();
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name->push_back(pattern[i]);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            name->push_back('%');
            ++i;
            continue;
        }
        size_t at = i + 1;
        const bool zeros = at < pattern.size() && pattern[at] == '0';
        if (zeros) ++at;
        size_t width = 0;
        // A width of one or two digits.
        for (int digits = 0;
             at < pattern.size() && digits < 2 && pattern[at] >= '0' && pattern[at] <= '9';
             ++digits, ++at) {
            width = width * 10 + static_cast<size_t>(pattern[at] - '0');
        }
        // A third width digit, any other letter, or a '%' at the very end of pattern stops here.
        // For example, "%100d" reads width 10, then finds '0' where the 'd' must be, so the whole
        // pattern is refused.
        if (at >= pattern.size() || pattern[at] != 'd') return false;
        std::string digits = std::to_string(frame);
        if (digits.size() < width) digits.insert(0, width - digits.size(), zeros ? '0' : ' ');
        name->append(digits);
        ++conversions;
        // The loop's own ++i then steps past the 'd'.
        i = at;
    }
    return conversions == 1;
}

// Only the number of fields is checked. Their text goes as given into the dialog's name, minimum
// and maximum boxes, and the dialog judges it there.
bool Check_Range(const std::string& a, std::string* reason) {
    if (Split(a, ',').size() == 3) return true;
    *reason = "takes NAME,MIN,MAX";
    return false;
}

bool Check_Whole(const std::string& a, std::string* reason) {
    long number = 0;
    if (Parse_Int(a, &number)) return true;
    *reason = "takes a whole number";
    return false;
}

bool Check_Number(const std::string& a, std::string* reason) {
    double number = 0.0;
    if (Parse_Double(a, &number)) return true;
    *reason = "takes a number";
    return false;
}

// Only the verdict and the reason are kept. Session::Fit later reads the kind again from the
// argument text itself.
bool Check_FitKind(const std::string& a, std::string* reason) {
    FitKind kind;
    std::string why;
    if (Parse_FitKind(a, &kind, &why)) return true;
    // The reason names what is wrong with this one ("式に x がありません").
    *reason =
        "takes poly:N (N 1 to 10), exp, power, log, exp:log, power:log or model:FORMULA: " + why;
    return false;
}

// Every comma-separated field needs a non-empty name, an '=' and a finite number after it. Empty
// text is refused, because its one empty field has no '='. A name given twice passes, and
// Session::Start keeps its last value.
bool Check_Starts(const std::string& a, std::string* reason) {
    for (const std::string& pair : Split(a, ',')) {
        const size_t equals = pair.find('=');
        double value = 0.0;
        if (equals == 0 || equals == std::string::npos ||
            !Parse_Double(pair.substr(equals + 1), &value)) {
            *reason = "takes NAME=VALUE,...";
            return false;
        }
    }
    return true;
}

// The order of the two numbers is not checked, and the same scratch variable takes both.
bool Check_Bounds(const std::string& a, std::string* reason) {
    const std::vector<std::string> ends = Split(a, ',');
    double number = 0.0;
    if (ends.size() == 2 && Parse_Double(ends[0], &number) && Parse_Double(ends[1], &number)) {
        return true;
    }
    *reason = "takes two numbers A,B";
    return false;
}

// Only an empty name is refused. Whether the file can be read or written shows up only when the
// command runs.
bool Check_File(const std::string& a, std::string* reason) {
    if (!a.empty()) return true;
    *reason = "takes a file name";
    return false;
}

// The number must be one of kPictureResolutions. Session::Dpi relies on this when it turns the
// number into its index in that list.
bool Check_Dpi(const std::string& a, std::string* reason) {
    long number = 0;
    if (Parse_Int(a, &number) &&
        std::find(std::begin(kPictureResolutions), std::end(kPictureResolutions), number) !=
            std::end(kPictureResolutions)) {
        return true;
    }
    *reason = "--dpi takes 96, 150, 300 or 600";
    return false;
}

// Four whole numbers are required. Once one fails, ok stays false and the remaining edges are not
// parsed.
bool Check_Size(const std::string& a, std::string* reason) {
    const std::vector<std::string> edges = Split(a, ',');
    bool ok = edges.size() == 4;
    long number = 0;
    for (const std::string& edge : edges) ok = ok && Parse_Int(edge, &number);
    if (ok) return true;
    *reason = "--size takes L,T,R,B in millimetres";
    return false;
}

bool Check_Element(const std::string& a, std::string* reason) {
    if (PaperMouse::IsElementName(a)) return true;
    *reason =
        "--select-element takes title, axis-title:N, numbers:N, ticks:N, plot, "
        "legend, legend-line:N, legend-name:N or none";
    return false;
}

// Splits at the last '@'. The part before it must be an element name PaperMouse knows, and the
// part after it must be two finite numbers, as in "title@5,-3".
bool Check_Drag(const std::string& a, std::string* reason) {
    const size_t at = a.rfind('@');
    double dx = 0.0, dy = 0.0;
    const std::vector<std::string> d =
        Split(at == std::string::npos ? std::string() : a.substr(at + 1), ',');
    if (at != std::string::npos && PaperMouse::IsElementName(a.substr(0, at)) && d.size() == 2 &&
        Parse_Double(d[0], &dx) && Parse_Double(d[1], &dy)) {
        return true;
    }
    *reason = "--drag takes WHAT@DX,DY (millimetres)";
    return false;
}

// FACE cannot hold a comma, since the fields are split on commas, and POINTS must be 1 to 512.
// Each later field is bold, italic or a colour. Repeats pass, and Session::Font lets a later
// colour replace an earlier one.
bool Check_Font(const std::string& a, std::string* reason) {
    const std::vector<std::string> f = Split(a, ',');
    long points = 0;
    bool ok =
        f.size() >= 2 && !f[0].empty() && Parse_Int(f[1], &points) && points > 0 && points <= 512;
    for (size_t i = 2; ok && i < f.size(); ++i) {
        ok = f[i] == "bold" || f[i] == "italic" || Is_Colour(f[i]);
    }
    if (ok) return true;
    *reason = "--font takes FACE,POINTS[,bold][,italic][,RRGGBB] (1 to 512 points)";
    return false;
}

bool Check_Colour(const std::string& a, std::string* reason) {
    if (Is_Colour(a)) return true;
    *reason = "takes RRGGBB";
    return false;
}

namespace {
// KEY=VALUE pairs whose keys known() accepts.
bool Check_Pairs(const std::string& a, std::string* reason,
                 const std::function<bool(const std::string&)>& known) {
    // The key is the text before the first '=' and must satisfy known. The value is not checked
    // here, so "min=abc" passes and the dialog judges it later. Empty text is refused, because its
    // one empty field has no '='.
    for (const std::string& pair : Split(a, ',')) {
        const size_t eq = pair.find('=');
        if (eq == std::string::npos || !known(pair.substr(0, eq))) {
            *reason = "takes KEY=VALUE,...; unknown: " + pair;
            return false;
        }
    }
    return true;
}

}  // namespace

bool Check_Ticks(const std::string& a, std::string* reason) {
    return Check_Pairs(a, reason, [](const std::string& key) {
        return std::any_of(std::begin(kTickKeys), std::end(kTickKeys),
                           [&](const TickKey& k) { return key == k.key; });
    });
}

bool Check_Line(const std::string& a, std::string* reason) {
    return Check_Pairs(a, reason, [](const std::string& key) {
        return std::any_of(std::begin(kLineKeys), std::end(kLineKeys),
                           [&](const char* k) { return key == k; });
    });
}

// DIGITS only has to be a whole number here. The number-style dialog itself refuses, on OK, any
// digits outside 0 ... NUMSTY_MAX_DIGITS.
bool Check_NumberStyle(const std::string& a, std::string* reason) {
    const std::vector<std::string> n = Split(a, ',');
    long digits = 0;
    if (n.size() == 2 && (n[0] == "normal" || n[0] == "exp" || n[0] == "real") &&
        Parse_Int(n[1], &digits)) {
        return true;
    }
    *reason = "--number-style takes normal|exp|real,DIGITS";
    return false;
}

// One or two whole numbers are required: the first goes to the free variable's box and the second,
// when given, to the dependent one's. Their sizes are left to the divisions dialog to judge.
bool Check_Divisions(const std::string& a, std::string* reason) {
    const std::vector<std::string> counts = Split(a, ',');
    bool ok = counts.size() == 1 || counts.size() == 2;
    long number = 0;
    for (const std::string& count : counts) ok = ok && Parse_Int(count, &number);
    if (ok) return true;
    *reason = "--divisions takes N or N,M";
    return false;
}

// Starts from a default TableFormat, so keys not given keep its values. Each pass reads a KEY up
// to the next '=' and refuses it if unknown or repeated. It then takes the value up to the
// earliest ",KEY=" of any known key. So "sep=,,decimal=." gives sep "," (its value ends where
// ",decimal=" begins) and decimal ".". On refusal, format holds whatever was read so far.
bool Parse_ImportFormat(const std::string& text, TableFormat* format, std::string* reason) {
    static const char* const kKeys[] = {"sep", "decimal", "group", "encoding", "header"};
    *format = TableFormat();
    const auto refuse = [reason](const std::string& why) {
        *reason =
            "--import-format takes KEY=VALUE,... with sep (, ; tab space), decimal (. ,), "
            "group (none , . space '), encoding (utf-8 cp932 utf-16), header (0 1): " +
            why;
        return false;
    };
    bool seen[std::size(kKeys)] = {};
    size_t at = 0;
    // The at == 0 test lets empty text run one pass, where it is refused for having no '='. After
    // the last value, at is one past the end, which ends the loop.
    while (at < text.size() || at == 0) {
        const size_t equals = text.find('=', at);
        if (equals == std::string::npos) return refuse(text.substr(at));
        const std::string key = text.substr(at, equals - at);
        const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&](const char* k) { return key == k; });
        if (known == std::end(kKeys)) return refuse("unknown key " + key);
        const size_t index = static_cast<size_t>(known - std::begin(kKeys));
        if (seen[index]) return refuse(key + " given twice");
        seen[index] = true;
        // The value runs to the next ",KEY=" (it may be a comma itself).
        size_t next = text.size();
        // Every known key is searched for, not just keys not yet seen, so a value never runs past
        // a ",KEY=" of any key.
        for (const char* k : kKeys) {
            const size_t found = text.find("," + std::string(k) + "=", equals + 1);
            if (found != std::string::npos) next = std::min(next, found);
        }
        const std::string value = text.substr(equals + 1, next - equals - 1);
        // After a value that ran to the end, at moves past the end so the loop stops. Otherwise it
        // skips the comma and lands on the next key.
        at = next == text.size() ? text.size() + 1 : next + 1;
        const auto bad = [&] {
            std::string pair = key;
            pair += '=';
            pair += value;
            return refuse(pair);
        };
        if (key == "sep") {
            if (value == ",") {
                format->separator = TableSeparator::COMMA;
            } else if (value == ";") {
                format->separator = TableSeparator::SEMICOLON;
            } else if (value == "tab") {
                format->separator = TableSeparator::TAB;
            } else if (value == "space") {
                format->separator = TableSeparator::SPACE;
            } else {
                return bad();
            }
        } else if (key == "decimal") {
            if (value != "." && value != ",") return bad();
            format->decimal = value == "," ? DecimalMark::COMMA : DecimalMark::POINT;
        } else if (key == "group") {
            if (value == "none") {
                format->grouping = DigitGrouping::NONE;
            } else if (value == ",") {
                format->grouping = DigitGrouping::COMMA;
            } else if (value == ".") {
                format->grouping = DigitGrouping::POINT;
            } else if (value == "space") {
                format->grouping = DigitGrouping::SPACE;
            } else if (value == "'") {
                format->grouping = DigitGrouping::APOSTROPHE;
            } else {
                return bad();
            }
        } else if (key == "encoding") {
            if (value == "utf-8") {
                format->encoding = TableEncoding::UTF8;
            } else if (value == "cp932") {
                format->encoding = TableEncoding::CP932;
            } else if (value == "utf-16") {
                format->encoding = TableEncoding::UTF16;
            } else {
                return bad();
            }
        } else {
            if (value != "0" && value != "1") return bad();
            format->header = value == "1" ? HeaderRow::NAMES : HeaderRow::NONE;
        }
    }
    // This check comes after every key has been read. So the order of the keys does not matter,
    // and a clash between a default and a given value is caught too.
    if ((format->decimal == DecimalMark::COMMA && format->grouping == DigitGrouping::COMMA) ||
        (format->decimal == DecimalMark::POINT && format->grouping == DigitGrouping::POINT)) {
        return refuse("the decimal mark cannot also group");
    }
    return true;
}

// Each comma-separated field must name a role. On refusal, roles keeps the roles read before the
// bad field. The count limit is checked before Check_ColumnRoles, which judges the order of the
// roles.
bool Parse_Columns(const std::string& text, std::vector<ColumnRole>* roles, std::string* reason) {
    roles->clear();
    for (const std::string& name : Split(text, ',')) {
        if (name == "x") {
            roles->push_back(ColumnRole::X);
        } else if (name == "y") {
            roles->push_back(ColumnRole::Y);
        } else if (name == "dy") {
            roles->push_back(ColumnRole::DY);
        } else if (name == "dx") {
            roles->push_back(ColumnRole::DX);
        } else if (name == "skip") {
            roles->push_back(ColumnRole::SKIP);
        } else {
            *reason = "--columns takes ROLE,... with x, y, dy, dx or skip: " + name;
            return false;
        }
    }
    if (roles->size() > kMaxTableColumns) {
        *reason = "--columns takes at most " + std::to_string(kMaxTableColumns) + " roles";
        return false;
    }
    std::string why;
    if (!Check_ColumnRoles(*roles, &why)) {
        *reason = "--columns takes a y, each dy after its y and each dx after its x: " + why;
        return false;
    }
    return true;
}

// Parses into a scratch format and discards it, so this check and Session::ImportFormat read the
// text in exactly the same way.
bool Check_ImportFormat(const std::string& a, std::string* reason) {
    TableFormat format;
    return Parse_ImportFormat(a, &format, reason);
}

// Same approach as Check_ImportFormat: the roles are parsed into a scratch list, so the check
// agrees with Session::Columns.
bool Check_Columns(const std::string& a, std::string* reason) {
    std::vector<ColumnRole> roles;
    return Parse_Columns(a, &roles, reason);
}
