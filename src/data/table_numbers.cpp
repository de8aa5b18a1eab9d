// How one field of a table reads as a number (see the header).
#include "data/table_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

const NumberWay kWays[kWayCount] = {{'.', 0}, {'.', ','}, {'.', ' '}, {'.', '\''},
                                    {',', 0}, {',', '.'}, {',', ' '}, {',', '\''}};

size_t Way_Index(char point, char group) {
    for (size_t i = 0; i < kWayCount; ++i) {
        if (kWays[i].point == point && kWays[i].group == group) return i;
    }
    return kPointPlain;
}

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

enum class Read : uint8_t { NO, YES, RANGE };

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The length of a space at p that may group digits or stand before '%': a blank, a
// no-break space (U+00A0) or a narrow one (U+202F); 0 for none.
size_t Space_At(const char* p, const char* end) {
    if (p == end) return 0;
    if (*p == ' ') return 1;
    if (end - p >= 2 && p[0] == '\xC2' && p[1] == '\xA0') return 2;
    if (end - p >= 3 && p[0] == '\xE2' && p[1] == '\x80' && p[2] == '\xAF') return 3;
    return 0;
}

// The same, ending at end.
size_t Space_Before(const char* begin, const char* end) {
    if (end == begin) return 0;
    if (end[-1] == ' ') return 1;
    if (end - begin >= 2 && end[-2] == '\xC2' && end[-1] == '\xA0') return 2;
    if (end - begin >= 3 && end[-3] == '\xE2' && end[-2] == '\x80' && end[-1] == '\xAF') return 3;
    return 0;
}

// The length of the grouping mark `group` at p, 0 for none.
size_t Group_At(const char* p, const char* end, char group) {
    if (group == 0 || p == end) return 0;
    if (group == ' ') return Space_At(p, end);
    return *p == group ? 1 : 0;
}

// Where a trailing '%' and the spaces before it start (end when there is none).
const char* Percent_Start(const char* b, const char* e) {
    if (e == b || e[-1] != '%') return e;
    const char* end = e - 1;
    while (size_t n = Space_Before(b, end)) end -= n;
    return end;
}

Read Read_Number(const char* b, const char* e, double* value) {
    bool range = false;
    if (!Read_Plain(b, e, value, &range)) return Read::NO;
    return range ? Read::RANGE : Read::YES;
}

// A number written with a decimal mark `point` and an optional thousands mark `group` (0
// for none): digits in groups of three after the first (which is no lone 0), the fraction,
// an exponent in e, E, d or D, and a trailing % for a hundredth.
Read Read_Written(const char* b, const char* e, char point, char group, double* value) {
    char buffer[80];
    size_t n = 0;
    const char* p = b;
    if (p != e && (*p == '+' || *p == '-')) {
        if (*p == '-') buffer[n++] = '-';
        ++p;
    }
    const char* end = Percent_Start(p, e);
    const double scale = end != e ? 0.01 : 1.0;
    // Integer part, with its groups.
    size_t digits = 0;
    size_t run = 0;
    bool grouped = false;
    const char* const lead = p;
    while (p != end) {
        if (const size_t mark = Group_At(p, end, group)) {
            if (run == 0 || (grouped ? run != 3 : run > 3) || *lead == '0') return Read::NO;
            grouped = true;
            run = 0;
            p += mark;
            continue;
        }
        if (!Digit(*p)) break;
        if (n + 1 >= sizeof buffer - 8) return Read::NO;
        buffer[n++] = *p++;
        ++digits;
        ++run;
    }
    if (grouped && run != 3) return Read::NO;
    if (p != end && *p == point) {
        buffer[n++] = '.';
        ++p;
        for (; p != end && Digit(*p); ++p) {
            if (n + 1 >= sizeof buffer - 8) return Read::NO;
            buffer[n++] = *p;
            ++digits;
        }
    }
    if (digits == 0) return Read::NO;
    if (p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        buffer[n++] = 'e';
        ++p;
        if (p != end && (*p == '+' || *p == '-')) buffer[n++] = *p++;
        size_t exponent = 0;
        for (; p != end && Digit(*p); ++p) {
            if (n + 1 >= sizeof buffer) return Read::NO;
            buffer[n++] = *p;
            ++exponent;
        }
        if (exponent == 0) return Read::NO;
    }
    if (p != end) return Read::NO;
    double read = 0.0;
    const Read r = Read_Number(buffer, buffer + n, &read);
    if (r == Read::YES) *value = read * scale;
    return r;
}

// Days from 1899-12-30 (the spreadsheets' day 0) to a date of the proleptic Gregorian
// calendar.
int64_t Serial_Day(int64_t year, int64_t month, int64_t day) {
    // Days from 1970-01-01, after H. Hinnant's days_from_civil.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

// A date yyyy-mm-dd or yyyy/m/d, perhaps with a time hh:mm[:ss[.fff]] after a blank or a
// T: its serial day, the time a fraction of it.
bool Read_Date(const char* b, const char* e, double* value) {
    const auto number = [&](const char*& p, size_t least, size_t most, int64_t* out) {
        size_t n = 0;
        int64_t v = 0;
        while (p != e && Digit(*p) && n < most) {
            v = v * 10 + (*p++ - '0');
            ++n;
        }
        *out = v;
        return n >= least;
    };
    const char* p = b;
    int64_t year = 0, month = 0, day = 0;
    if (!number(p, 4, 4, &year) || p == e || (*p != '-' && *p != '/')) return false;
    const char mark = *p++;
    if (!number(p, 1, 2, &month) || p == e || *p != mark) return false;
    ++p;
    if (!number(p, 1, 2, &day)) return false;
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[static_cast<size_t>(month - 1)])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    double fraction = 0.0;
    if (p != e) {
        if (*p != ' ' && *p != 'T') return false;
        ++p;
        int64_t hour = 0, minute = 0, second = 0;
        if (!number(p, 1, 2, &hour) || p == e || *p != ':') return false;
        ++p;
        if (!number(p, 2, 2, &minute)) return false;
        double part = 0.0;
        if (p != e && *p == ':') {
            ++p;
            if (!number(p, 2, 2, &second)) return false;
            if (p != e && *p == '.') {
                const char* start = p;
                ++p;
                while (p != e && Digit(*p)) ++p;
                bool range = false;
                if (!Read_Plain(start, p, &part, &range)) return false;
            }
        }
        if (p != e || hour > 24 || minute > 59 || second > 60) return false;
        // 24:00 is the day's end; no time runs past it.
        if (hour == 24 && (minute != 0 || second != 0 || part != 0.0)) return false;
        fraction = (static_cast<double>(hour * 3600 + minute * 60 + second) + part) / 86400.0;
    }
    *value = static_cast<double>(Serial_Day(year, month, day)) + fraction;
    return true;
}

Field Field_Of(Read r) { return r == Read::YES ? Field::NUMBER : Field::RANGE; }

// Which of the grouping and decimal marks the field holds, the % at its end aside: bit 0
// '.', bit 1 ',', bit 2 a space, bit 3 '\''.
unsigned Marks_Of(const char* b, const char* e) {
    const char* end = Percent_Start(b, e);
    unsigned marks = 0;
    for (const char* p = b; p != end; ++p) {
        if (*p == '.') marks |= 1U;
        if (*p == ',') marks |= 2U;
        if (*p == '\'') marks |= 8U;
        if (Space_At(p, end) != 0) marks |= 4U;
    }
    return marks;
}

unsigned Marks_Of(NumberWay way) {
    unsigned marks = way.point == '.' ? 1U : 2U;
    if (way.group == '.') marks |= 1U;
    if (way.group == ',') marks |= 2U;
    if (way.group == ' ') marks |= 4U;
    if (way.group == '\'') marks |= 8U;
    return marks;
}

}  // namespace

bool Read_Plain(const char* begin, const char* end, double* value, bool* out_of_range) {
    *out_of_range = false;
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r')) ++begin;
    while (end != begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    if (begin == end) return false;
    bool negative = false;
    const char* p = begin;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own but '-', and reads hexadecimal only when told.
    if (p == end || *p == '+' || *p == '-') return false;
    double read = 0.0;
    std::from_chars_result result{};
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (p[2] == '+' || p[2] == '-') return false;  // no sign after 0x
        result = std::from_chars(p + 2, end, read, std::chars_format::hex);
    } else {
        result = std::from_chars(p, end, read, std::chars_format::general);
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Whether it is past the largest or below the smallest: strtod in the C locale
        // decides, as it reads every way of writing either.
        static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        const std::string text(p, end);
        read = std::fabs(strtod_l(text.c_str(), nullptr, c_numbers));
        *out_of_range = std::isinf(read) || read == 0.0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (result.ptr != end) return false;
    *value = negative ? -read : read;
    return true;
}

bool Is_Gap(const char* b, const char* e) {
    if (e - b > 4 || (b != e && Digit(*b))) return false;  // no number is one
    const auto is = [&](const char* word) {
        const size_t n = std::strlen(word);
        return static_cast<size_t>(e - b) == n && std::equal(b, e, word);
    };
    return b == e || is("NA") || is("N/A") || is("#N/A") || is("NaN") || is("nan") || is("?") ||
           is("-") || is("na") || is("<NA>");
}

Field Read_Field(const char* b, const char* e, NumberWay way, double* value) {
    const bool no_dot = std::memchr(b, '.', static_cast<size_t>(e - b)) == nullptr;
    if (way.point == '.' || no_dot) {
        const Read r = Read_Number(b, e, value);
        if (r != Read::NO) return Field_Of(r);
    }
    if (Is_Gap(b, e)) return Field::GAP;
    if (static_cast<size_t>(e - b) > 64) return Field::WORD;
    if (Read_Date(b, e, value)) return Field::NUMBER;
    const Read r = Read_Written(b, e, way.point, way.group, value);
    return r == Read::NO ? Field::WORD : Field_Of(r);
}

Field Read_Guessing(const char* b, const char* e, double* value, uint8_t* ways, bool* dotted) {
    *ways = kAllWays;
    *dotted = false;
    const Read plain = Read_Number(b, e, value);
    if (plain != Read::NO) {
        // The common case: strtod reads it. A dot in it is a decimal point, or in "1.234"
        // (one to three digits, no lone 0, then three) perhaps a thousands dot.
        const char* p = b != e && (*b == '+' || *b == '-') ? b + 1 : b;
        const char* q = p;
        while (q != e && Digit(*q)) ++q;
        if (q != e && *q == '.') {
            *dotted = true;
            const bool groups = q - p >= 1 && q - p <= 3 && *p != '0' && e - q == 4 &&
                                Digit(q[1]) && Digit(q[2]) && Digit(q[3]);
            *ways = kPointWays | (groups ? 1U << kCommaDots : 0U);
        } else if (q != e && *q != 'e' && *q != 'E' &&
                   std::memchr(q, '.', static_cast<size_t>(e - q)) != nullptr) {
            *dotted = true;
            *ways = kPointWays;
        }
        return Field_Of(plain);
    }
    if (Is_Gap(b, e)) return Field::GAP;
    if (static_cast<size_t>(e - b) > 64) return Field::WORD;
    if (Read_Date(b, e, value)) return Field::NUMBER;
    const unsigned marks = Marks_Of(b, e);
    if (marks == 0) {
        const Read r = Read_Written(b, e, '.', 0, value);
        return r == Read::NO ? Field::WORD : Field_Of(r);
    }
    // A way whose grouping mark the field does not hold reads it as the way of the same
    // decimal mark without grouping does: that one is tried for all of them.
    uint8_t read = 0;
    double v = 0.0;
    double comma = kNoValue;
    for (const char point : {'.', ','}) {
        if ((marks & ~Marks_Of(NumberWay{point, 0})) != 0 ||
            Read_Written(b, e, point, 0, point == ',' ? &comma : &v) != Read::YES) {
            continue;
        }
        for (size_t i = 0; i < kWayCount; ++i) {
            if (kWays[i].point == point) read = static_cast<uint8_t>(read | 1U << i);
        }
    }
    for (size_t i = 0; i < kWayCount; ++i) {
        const NumberWay way = kWays[i];
        const unsigned group = Marks_Of(way) & ~Marks_Of(NumberWay{way.point, 0});
        if (group == 0 || (marks & group) == 0 || (marks & ~Marks_Of(way)) != 0) continue;
        if (Read_Written(b, e, way.point, way.group, &v) != Read::NO) {
            read = static_cast<uint8_t>(read | 1U << i);
        }
    }
    *ways = read;
    if (read == 0) return Field::WORD;
    // The reading of every way with a decimal comma, when they agree.
    *value = (read & 1U << kCommaPlain) != 0 && (marks & ~2U) == 0 ? comma : kNoValue;
    if ((read & 1U) != 0) {
        // The plain way reads it ("12.5%"): so may the column.
        *dotted = (marks & 1U) != 0;
        const Read r = Read_Written(b, e, '.', 0, value);
        return Field_Of(r);
    }
    return Field::LATER;
}
