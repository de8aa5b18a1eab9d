// Reading a table of numbers from text (see the header).
#include "data/data_table.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/cp932.h"
#include "platform/memory_room.h"

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
const char kEncodingWhy[] = "文字コードが UTF-8 でも CP932 でもないため読めません";
const char kNoRowsWhy[] = "数の並んだ行がありません";

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Whether text is UTF-8 throughout (overlong forms and surrogates included: only CP932 is
// the other choice, and it never looks like UTF-8 for long).
bool Looks_Utf8(const char* text, size_t size) {
    size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, the common case.
        if (i + 8 <= size) {
            uint64_t word = 0;
            std::memcpy(&word, text + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        size_t follow = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        } else {
            return false;
        }
        if (i + follow >= size) return false;
        for (size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

// UTF-16 (code "UTF-16LE" or "UTF-16BE") into UTF-8; false on an unpaired surrogate or an
// odd byte at the end.
bool From_Utf16(const char* data, size_t size, const char* code, std::string* out) {
    if (size % 2 != 0) return false;
    iconv_t cd = iconv_open("UTF-8", code);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out->clear();
    out->reserve(size / 2 * 3 / 2 + 16);
    char* src = const_cast<char*>(data);
    size_t left = size;
    char buffer[4096];
    bool ok = true;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out->append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

// UTF-16 without a byte-order mark: text whose every other byte is zero where the other is
// ASCII. 1 little-endian, 2 big-endian, 0 neither.
int Plain_Utf16(const std::string& raw) {
    if (raw.size() < 4 || raw.size() % 2 != 0) return 0;
    size_t zero_odd = 0, zero_even = 0;
    const size_t look = std::min<size_t>(raw.size(), 4096);
    for (size_t i = 0; i + 1 < look; i += 2) {
        zero_even += raw[i] == '\0' ? 1 : 0;
        zero_odd += raw[i + 1] == '\0' ? 1 : 0;
    }
    const size_t units = look / 2;
    if (zero_odd * 2 > units && zero_even == 0) return 1;
    if (zero_even * 2 > units && zero_odd == 0) return 2;
    return 0;
}

// The text as UTF-8: *read points at raw itself when it is UTF-8 already (no copy of what may
// be a gigabyte), else at *text, the converted text.
bool Decode(const std::string& raw, std::string* text, const std::string** read, std::string* why) {
    *read = text;
    if (raw.size() >= 2 &&
        (raw.compare(0, 2, "\xFF\xFE") == 0 || raw.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool little = raw[0] == '\xFF';
        if (!From_Utf16(raw.data() + 2, raw.size() - 2, little ? "UTF-16LE" : "UTF-16BE", text)) {
            *why = "UTF-16 として正しくない文字があるため読めません";
            return false;
        }
    } else if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        if (!Looks_Utf8(raw.data() + 3, raw.size() - 3)) {
            *why = kEncodingWhy;
            return false;
        }
        text->assign(raw, 3, std::string::npos);
    } else if (const int utf16 = Plain_Utf16(raw); utf16 != 0) {
        if (!From_Utf16(raw.data(), raw.size(), utf16 == 1 ? "UTF-16LE" : "UTF-16BE", text)) {
            *why = "UTF-16 として正しくない文字があるため読めません";
            return false;
        }
    } else if (Looks_Utf8(raw.data(), raw.size())) {
        *read = &raw;
    } else if (!Cp932_ToUtf8(raw, text)) {
        *why = kEncodingWhy;
        return false;
    }
    if ((*read)->find('\0') != std::string::npos) {
        *why = "文字でないものが含まれているため読めません";
        return false;
    }
    return true;
}

// One field of a record: a range of the text, or of the scanner's scratch when quotes had
// to be undoubled.
struct Cell {
    size_t begin = 0;
    size_t end = 0;
    bool scratch = false;
    bool quoted = false;
};

// Records of the text, RFC 4180 quoting: a field that starts with '"' runs to the next lone
// '"', and holds separators, line breaks and doubled quotes. Lines end in LF, CRLF or CR.
class Scanner {
public:
    enum Result { RECORD, END, UNCLOSED, TOO_WIDE };

    // From the start of the text, or from offset, which begins line `line`.
    Scanner(const std::string& text, char separator, size_t offset = 0, size_t line = 1)
        : base_(text.data()),
          end_(text.data() + text.size()),
          separator_(separator),
          at_(text.data() + offset),
          line_(line) {
        for (const char c : {'\n', '\r', '#', separator})
            stops_[static_cast<unsigned char>(c)] = true;
    }

    // The next record that has a field: empty lines and comments are passed over.
    Result Next(std::vector<Cell>* cells, size_t max_cells) {
        cells->clear();
        scratch_.clear();
        while (at_ < end_) {
            record_line_ = line_;
            for (;;) {
                while (at_ < end_ && Skipped(*at_)) ++at_;
                if (at_ == end_ || *at_ == '\n' || *at_ == '\r') {
                    // A separator at the end of the line ends the last field (the program's
                    // own export ends every line so): no field after it.
                    Line_Break();
                    break;
                }
                if (*at_ == '#' && (cells->empty() || Blank_Before())) {
                    while (at_ < end_ && *at_ != '\n' && *at_ != '\r') ++at_;
                    Line_Break();
                    break;
                }
                if (cells->size() >= max_cells) return TOO_WIDE;
                Cell cell;
                if (*at_ == '"') {
                    if (!Quoted(&cell)) return UNCLOSED;
                } else {
                    Unquoted(&cell);
                }
                cells->push_back(cell);
                if (at_ < end_ && separator_ != 0 && *at_ == separator_) ++at_;
            }
            // A row of empty fields (,,,) is an empty line.
            for (const Cell& c : *cells) {
                if (c.begin != c.end) return RECORD;
            }
            cells->clear();
            scratch_.clear();
        }
        return END;
    }

    size_t Line() const { return record_line_; }
    const char* Begin(const Cell& c) const {
        return (c.scratch ? scratch_.data() : base_) + c.begin;
    }
    const char* End(const Cell& c) const { return (c.scratch ? scratch_.data() : base_) + c.end; }

private:
    bool Skipped(char c) const {
        return (c == ' ' || c == '\t' || c == '\f' || c == '\v') && c != separator_;
    }
    bool Blank_Before() const {
        if (at_ == base_) return true;
        const char c = at_[-1];
        return c == ' ' || (c == '\t' && separator_ != '\t');
    }
    void Line_Break() {
        if (at_ < end_) {
            if (*at_ == '\r' && at_ + 1 < end_ && at_[1] == '\n') ++at_;
            ++at_;
            ++line_;
        }
    }
    bool Stops(char c) const {
        if (c == '\n' || c == '\r') return true;
        return separator_ == 0 ? (c == ' ' || c == '\t') : c == separator_;
    }
    void Unquoted(Cell* cell) {
        const char* const start = at_;
        const char* k = at_;
        if (separator_ != 0) {
            // The common case first: a field of characters that are none of these.
            for (; k < end_; ++k) {
                if (!stops_[static_cast<unsigned char>(*k)]) continue;
                // A '#' after a blank starts a comment (0 1.0 # start); one elsewhere is text.
                if (*k != '#' || (k > start && (k[-1] == ' ' || k[-1] == '\t'))) break;
            }
        } else {
            for (; k < end_ && !Stops(*k); ++k) {
                if (*k == '#' && k > start && (k[-1] == ' ' || k[-1] == '\t')) break;
            }
        }
        const char* e = k;
        while (e > start && Blank(e[-1])) --e;
        *cell =
            Cell{static_cast<size_t>(start - base_), static_cast<size_t>(e - base_), false, false};
        at_ = k;
    }
    void Count_Lines(const char* from, const char* to) {
        for (const char* i = from; i < to; ++i) {
            if (*i == '\n' || (*i == '\r' && (i + 1 == end_ || i[1] != '\n'))) ++line_;
        }
    }
    bool Quoted(Cell* cell) {
        const char* k = at_ + 1;
        const char* const start = k;
        bool doubled = false;
        std::string undoubled;
        for (;;) {
            const auto* quote =
                static_cast<const char*>(std::memchr(k, '"', static_cast<size_t>(end_ - k)));
            if (quote == nullptr) return false;
            Count_Lines(k, quote);
            if (quote + 1 < end_ && quote[1] == '"') {
                if (!doubled)
                    undoubled.assign(start, quote);
                else
                    undoubled.append(k, quote);
                undoubled += '"';
                doubled = true;
                k = quote + 2;
                continue;
            }
            if (doubled) {
                undoubled.append(k, quote);
                *cell = Cell{scratch_.size(), scratch_.size() + undoubled.size(), true, true};
                scratch_ += undoubled;
            } else {
                *cell = Cell{static_cast<size_t>(start - base_), static_cast<size_t>(quote - base_),
                             false, true};
            }
            at_ = quote + 1;
            break;
        }
        // Anything between the closing quote and the separator belongs to the field.
        const char* const tail = at_;
        while (at_ < end_ && !Stops(*at_)) ++at_;
        const char* e = at_;
        while (e > tail && Blank(e[-1])) --e;
        if (e > tail) {
            const std::string whole = std::string(Begin(*cell), End(*cell)) + std::string(tail, e);
            *cell = Cell{scratch_.size(), scratch_.size() + whole.size(), true, true};
            scratch_ += whole;
        }
        return true;
    }

    const char* base_;
    const char* end_;
    const char separator_;
    std::string scratch_;
    const char* at_;
    std::array<bool, 256> stops_{};  // the separator, line ends and '#'
    size_t line_;
    size_t record_line_ = 1;
};

// How often c stands in the text, eight bytes a step.
size_t Count_Of(const std::string& text, char c) {
    constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
    const uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    size_t count = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        const uint64_t x = word ^ pattern;  // a zero byte where c stands
        const uint64_t nonzero = (((x & kLow) + kLow) | x) & kHigh;
        count += static_cast<size_t>(__builtin_popcountll(~nonzero & kHigh));
    }
    for (; i < text.size(); ++i) count += text[i] == c ? 1 : 0;
    return count;
}

// How often c stands outside quotes in the record starting at `at`; *end where it ends.
size_t Count_Outside(const std::string& text, size_t at, char c, size_t* end) {
    bool quoted = false;
    size_t count = 0;
    size_t k = at;
    for (; k < text.size(); ++k) {
        const char ch = text[k];
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        if (ch == '\n' || ch == '\r') break;
        if (ch == c) ++count;
    }
    *end = k;
    return count;
}

// The first record with a field, from `at`: its start, or the text's size.
size_t Content_Line(const std::string& text, size_t at) {
    while (at < text.size()) {
        size_t k = at;
        while (k < text.size() &&
               (text[k] == ' ' || text[k] == '\t' || text[k] == '\f' || text[k] == '\v'))
            ++k;
        if (k < text.size() && text[k] != '\n' && text[k] != '\r' && text[k] != '#') return at;
        while (k < text.size() && text[k] != '\n' && text[k] != '\r') ++k;
        while (k < text.size() && (text[k] == '\n' || text[k] == '\r')) ++k;
        at = k;
    }
    return text.size();
}

// The first line that is not blank, when it ends in ", ," as the program's own export's
// header does (a name may start with '#' or '"' there): its start, and *end where it ends;
// the text's size otherwise.
size_t Own_Header(const std::string& text, size_t* end) {
    size_t at = 0;
    while (at < text.size()) {
        size_t k = at;
        while (k < text.size() && text[k] != '\n' && text[k] != '\r') ++k;
        bool blank = true;
        for (size_t i = at; i < k && blank; ++i) blank = Blank(text[i]);
        if (!blank) {
            *end = k;
            return k - at >= 3 && text.compare(k - 3, 3, ", ,") == 0 ? at : text.size();
        }
        at = k + 1;
    }
    return text.size();
}

// One separator for the whole table, from its first two records: a tab, else a semicolon,
// else a comma, that stands outside quotes in both; 0 for runs of blanks. A first line that
// ends in ", ," is the program's own export, whose names may hold any of them.
char Separator_Of(const std::string& text, bool* own_export) {
    *own_export = false;
    size_t header_end = 0;
    if (Own_Header(text, &header_end) != text.size()) {
        *own_export = true;
        return ',';
    }
    const size_t first = Content_Line(text, 0);
    if (first == text.size()) return ',';
    size_t end1 = 0;
    size_t end2 = 0;
    Count_Outside(text, first, ',', &end1);
    const size_t second = Content_Line(text, end1);
    // One in both first (a single column of data under a header holds none), else in the
    // first record alone.
    for (const bool both : {true, false}) {
        for (const char candidate : {'\t', ';', ','}) {
            if (Count_Outside(text, first, candidate, &end1) == 0) continue;
            if (both && second < text.size() &&
                Count_Outside(text, second, candidate, &end2) == 0) {
                continue;
            }
            return candidate;
        }
    }
    return 0;
}

// What a field holds.
enum class Kind : uint8_t { NUMBER, GAP, COMMA, WORD };

bool Is_Gap(const char* b, const char* e) {
    const auto is = [&](const char* word) {
        const size_t n = std::strlen(word);
        return static_cast<size_t>(e - b) == n && std::equal(b, e, word);
    };
    return b == e || is("NA") || is("N/A") || is("#N/A") || is("NaN") || is("nan") || is("?") ||
           is("-") || is("na") || is("<NA>");
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A number written with a decimal mark `point` and an optional thousands mark `group` (0 for
// none): digits in groups of three after the first, the fraction, an exponent in e, E, d or
// D, and a trailing % for a hundredth. False when the text is not so written.
bool Read_Written(const char* b, const char* e, char point, char group, double* value) {
    char buffer[80];
    size_t n = 0;
    const char* p = b;
    if (p != e && (*p == '+' || *p == '-')) {
        if (*p == '-') buffer[n++] = '-';
        ++p;
    }
    double scale = 1.0;
    const char* end = e;
    if (end != p && *(end - 1) == '%') {
        scale = 0.01;
        --end;
        while (end != p && *(end - 1) == ' ') --end;
    }
    // Integer part, with its groups.
    size_t digits = 0;
    size_t run = 0;
    bool grouped = false;
    for (; p != end && (Digit(*p) || (group != 0 && *p == group)); ++p) {
        if (*p == group) {
            if (run == 0 || (grouped ? run != 3 : run > 3)) return false;
            grouped = true;
            run = 0;
            continue;
        }
        if (n + 1 >= sizeof buffer - 8) return false;
        buffer[n++] = *p;
        ++digits;
        ++run;
    }
    if (grouped && run != 3) return false;
    if (p != end && *p == point) {
        buffer[n++] = '.';
        ++p;
        for (; p != end && Digit(*p); ++p) {
            if (n + 1 >= sizeof buffer - 8) return false;
            buffer[n++] = *p;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        buffer[n++] = 'e';
        ++p;
        if (p != end && (*p == '+' || *p == '-')) buffer[n++] = *p++;
        size_t exponent = 0;
        for (; p != end && Digit(*p); ++p) {
            if (n + 1 >= sizeof buffer) return false;
            buffer[n++] = *p;
            ++exponent;
        }
        if (exponent == 0) return false;
    }
    if (p != end) return false;
    double read = 0.0;
    if (!Table_Number(buffer, buffer + n, &read)) return false;
    *value = read * scale;
    return true;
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
                if (!Table_Number(start, p, &part)) return false;
            }
        }
        if (p != e || hour > 24 || minute > 59 || second > 60) return false;
        fraction = (static_cast<double>(hour * 3600 + minute * 60 + second) + part) / 86400.0;
    }
    *value = static_cast<double>(Serial_Day(year, month, day)) + fraction;
    return true;
}

// A field's kind and value. NUMBER: *value. COMMA (a comma that may group thousands or mark
// the decimals): *value read as grouped thousands and *decimal read as a decimal comma, each
// NaN when the field is not so written; the decimal reading only where comma_decimals.
Kind Classify(const char* b, const char* e, bool comma_decimals, double* value, double* decimal) {
    if (Table_Number(b, e, value)) return Kind::NUMBER;
    if (Is_Gap(b, e)) return Kind::GAP;
    if (static_cast<size_t>(e - b) > 64) return Kind::WORD;
    if (std::find(b, e, ',') != e) {
        const bool grouped = Read_Written(b, e, '.', ',', value);
        const bool comma = comma_decimals && (Read_Written(b, e, ',', '.', decimal) ||
                                              Read_Written(b, e, ',', 0, decimal));
        if (!grouped) *value = kGap;
        if (!comma) *decimal = kGap;
        return grouped || comma ? Kind::COMMA : Kind::WORD;
    }
    if (Read_Written(b, e, '.', 0, value) || Read_Date(b, e, value)) return Kind::NUMBER;
    return Kind::WORD;
}

// A field that held a comma, kept until its column's way of writing numbers is known.
struct CommaCell {
    size_t row;
    size_t line;
    double decimal;
    size_t offset;  // in the text, for the message; the field is never undoubled
    uint32_t length;
};

struct Column {
    std::vector<double> values;  // one per row; rows past the column's last field are gaps
    std::vector<CommaCell> commas;
    size_t numbers = 0;  // in the rows after the first
    size_t words = 0;
    size_t grouped_only = 0;
    size_t decimal_only = 0;
    size_t either = 0;
    size_t cells = 0;
    bool all_quoted = true;
    // The first field of the rows after the first that could not be read.
    size_t first_word_line = 0;
    std::string first_word;
    // Cells left as gaps, counted when the table is finished.
    size_t unread = 0;
};

// The first kLongest bytes of a field, in whole characters, for a message.
std::string Shown(const char* b, const char* e) {
    constexpr size_t kLongest = 40;
    if (static_cast<size_t>(e - b) <= kLongest) return std::string(b, e);
    size_t n = kLongest;
    while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;
    return std::string(b, b + n) + "…";
}

void Put(Column* column, size_t row, double value) {
    if (column->values.size() < row) column->values.resize(row, kGap);
    column->values.push_back(value);
}

std::string Column_Label(const std::vector<std::string>& names, size_t c) {
    if (c < names.size() && !names[c].empty()) return "「" + names[c] + "」";
    return std::to_string(c + 1) + " 列目";
}

// A message with each %s in turn replaced by the next of parts (one text to translate, and
// any length of names in it).
std::string Fill(const char* format, std::initializer_list<std::string> parts) {
    std::string text;
    auto part = parts.begin();
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && part != parts.end()) {
            text += *part++;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

// The one message about cells left as gaps: how many, in which columns, the first one.
std::string Unread_Message(const std::vector<std::string>& labels,
                           const std::vector<size_t>& counts, size_t first_line,
                           const std::string& first_text) {
    size_t total = 0;
    std::string where;
    size_t listed = 0;
    size_t more = 0;
    for (size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] == 0) continue;
        total += counts[c];
        if (listed < 8) {
            where += (listed ? "、" : "") + labels[c];
            ++listed;
        } else {
            ++more;
        }
    }
    if (total == 0) return "";
    if (more > 0) where += "ほか " + std::to_string(more) + " 列";
    return Fill("%sの %s 個のセルが数として読めないため空けました（%s 行目 \"%s\"）",
                {where, std::to_string(total), std::to_string(first_line), first_text});
}

std::string Too_Wide(size_t line, size_t max_series) {
    return std::to_string(line) +
           " 行目の列が多すぎるため読めません（1 つのグラフに描ける列は、x の列のほか " +
           std::to_string(max_series) + " 列までです）";
}

// The program's own export: names each followed by ", ," exactly, and quoting nothing, so a
// name may hold anything; `series` of them, from the first data row.
bool Own_Names(const std::string& header, size_t series, std::vector<std::string>* names) {
    names->clear();
    if (series == 0 || header.size() < 3 * series) return false;
    size_t at = 0;
    for (size_t s = 0; s + 1 < series; ++s) {
        const size_t next = header.find(", ,", at + 1);
        if (next == std::string::npos || next + 3 > header.size()) return false;
        names->push_back(header.substr(at, next - at));
        at = next + 3;
    }
    if (header.size() < at + 4) return false;
    names->push_back(header.substr(at, header.size() - 3 - at));
    return true;
}

// Lines with something to read: not blank, and not a comment from their start.
size_t Content_Lines(const std::string& text) {
    size_t count = 0;
    bool seen = false;  // this line has shown a character that is no blank
    bool counted = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            seen = counted = false;
            continue;
        }
        if (counted || Blank(c)) continue;
        if (!seen && c != '#') {
            ++count;
            counted = true;
        }
        seen = true;
    }
    return count + 1;
}

// Whether the reader was told to give up, asked every 4096 rows (a millisecond of reading).
bool Stop_Asked(const std::function<bool()>& stop_asked, size_t row, std::string* why) {
    if (!stop_asked || (row & 4095) != 0 || !stop_asked()) return false;
    why->clear();
    return true;
}

// The program's own layout: each series its x and y columns, a series ending where both are
// blank.
bool Read_Paired(const std::function<bool()>& stop_asked, Scanner* scan,
                 const std::vector<std::string>& names, bool header_taken, DataTable* table,
                 std::string* why, size_t max_series) {
    std::vector<Cell> cells;
    std::vector<size_t> unread;
    size_t first_line = 0;
    std::string first_text;
    std::vector<DataSeries>& series = table->series;
    for (const std::string& name : names) series.push_back(DataSeries{name, {}, {}});
    unread.assign(series.size(), 0);
    for (size_t rows = 1;; ++rows) {
        if (Stop_Asked(stop_asked, rows, why)) return false;
        const Scanner::Result r = scan->Next(&cells, 2 * max_series + 2);
        if (r == Scanner::END) break;
        if (r == Scanner::TOO_WIDE) {
            *why = Too_Wide(scan->Line(), max_series);
            return false;
        }
        if (r == Scanner::UNCLOSED) {
            *why = std::to_string(scan->Line()) + " 行目の引用符 \" が閉じていません";
            return false;
        }
        if (!header_taken) {
            header_taken = true;
            continue;
        }
        ++table->rows;
        for (size_t c = 0; c < cells.size(); c += 2) {
            const size_t s = c / 2;
            const Cell* x = &cells[c];
            const Cell* y = c + 1 < cells.size() ? &cells[c + 1] : nullptr;
            if (x->begin == x->end && (y == nullptr || y->begin == y->end)) continue;
            if (s >= series.size()) {
                if (s >= max_series) {
                    *why = Too_Wide(scan->Line(), max_series);
                    return false;
                }
                series.resize(s + 1);
                unread.resize(s + 1, 0);
            }
            double v[2] = {kGap, kGap};
            const Cell* pair[2] = {x, y};
            for (int k = 0; k < 2; ++k) {
                if (pair[k] == nullptr) continue;
                double decimal = kGap;
                const char* b = scan->Begin(*pair[k]);
                const char* e = scan->End(*pair[k]);
                const Kind kind = Classify(b, e, false, &v[k], &decimal);
                if (kind == Kind::WORD || (kind == Kind::COMMA && std::isnan(v[k]))) {
                    v[k] = kGap;
                    if (unread[s]++ == 0 && first_line == 0) {
                        first_line = scan->Line();
                        first_text = Shown(b, e);
                    }
                } else if (kind == Kind::GAP) {
                    v[k] = kGap;
                }
            }
            series[s].x.push_back(v[0]);
            series[s].y.push_back(v[1]);
        }
    }
    std::vector<std::string> labels;
    for (size_t s = 0; s < series.size(); ++s) {
        labels.push_back(series[s].name.empty() ? std::to_string(2 * s + 1) + " 列目"
                                                : "「" + series[s].name + "」");
    }
    table->warning = Unread_Message(labels, unread, first_line, first_text);
    std::vector<DataSeries> kept;
    for (DataSeries& s : series) {
        if (!s.x.empty()) kept.push_back(std::move(s));
    }
    series = std::move(kept);
    if (series.empty()) {
        *why = kNoRowsWhy;
        return false;
    }
    return true;
}

}  // namespace

bool Table_Number(const char* begin, const char* end, double* value) {
    while (begin != end && Blank(*begin)) ++begin;
    while (end != begin && Blank(*(end - 1))) --end;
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
    // Out of range: strtod gives infinity or zero with the sign, and so does this.
    if (result.ec == std::errc::result_out_of_range) {
        // Whether it is past the largest or below the smallest: strtod in the C locale
        // decides, as it reads every way of writing either.
        static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        const std::string text(p, end);
        read = std::fabs(strtod_l(text.c_str(), nullptr, c_numbers));
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (result.ptr != end) return false;
    *value = negative ? -read : read;
    return true;
}

bool Read_DataTable(const std::string& raw, DataTable* table, std::string* why, size_t max_series,
                    const std::function<bool()>& stop_asked) {
    *table = DataTable();
    std::string decoded;
    const std::string* read = nullptr;
    if (!Decode(raw, &decoded, &read, why)) return false;
    const std::string& text = *read;
    bool own_export = false;
    const char separator = Separator_Of(text, &own_export);
    const bool comma_decimals = separator == ';' || separator == '\t';
    Scanner scan(text, separator);
    std::vector<Cell> cells;
    const auto refused = [&](Scanner::Result r) {
        if (r == Scanner::TOO_WIDE) {
            *why = Too_Wide(scan.Line(), max_series);
        } else {
            *why = std::to_string(scan.Line()) + " 行目の " + std::to_string(cells.size() + 1) +
                   " 列目の引用符 \" が閉じていません";
        }
        return false;
    };

    if (own_export) {
        // The header as written, names and all; the rows after it as fields.
        size_t header_end = 0;
        const size_t header = Own_Header(text, &header_end);
        size_t after = header_end;
        if (after < text.size() && text[after] == '\r') ++after;
        if (after < text.size() && text[after] == '\n') ++after;
        size_t line = 1;
        for (size_t i = 0; i < header; ++i) {
            const bool ends = text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
            line += ends ? 1 : 0;
        }
        Scanner data(text, ',', after, line + 1);
        // The first data row says how many series the names are of.
        Scanner ahead = data;
        std::vector<Cell> row;
        std::vector<std::string> names;
        if (ahead.Next(&row, 2 * max_series + 2) == Scanner::RECORD &&
            Own_Names(text.substr(header, header_end - header), (row.size() + 1) / 2, &names)) {
            if (names.size() > max_series) {
                *why = Too_Wide(line, max_series);
                return false;
            }
            return Read_Paired(stop_asked, &data, names, true, table, why, max_series);
        }
    }

    const size_t max_cells = max_series + 2;
    Scanner::Result r = scan.Next(&cells, std::max(max_cells, 2 * max_series + 2));
    if (r == Scanner::END) {
        *why = kNoRowsWhy;
        return false;
    }
    if (r != Scanner::RECORD) return refused(r);
    const size_t header_line = scan.Line();

    // Any header of names each followed by an empty field: the program's own layout, read
    // as fields.
    {
        bool paired = cells.size() >= 2 && cells.size() % 2 == 0;
        for (size_t i = 0; paired && i < cells.size(); i += 2) {
            paired = cells[i].begin != cells[i].end && cells[i + 1].begin == cells[i + 1].end;
        }
        if (paired) {
            std::vector<std::string> names;
            for (size_t i = 0; i < cells.size(); i += 2)
                names.emplace_back(scan.Begin(cells[i]), scan.End(cells[i]));
            if (names.size() > max_series) {
                *why = Too_Wide(header_line, max_series);
                return false;
            }
            return Read_Paired(stop_asked, &scan, names, true, table, why, max_series);
        }
    }
    if (cells.size() > max_series + 1) return refused(Scanner::TOO_WIDE);

    // Room for every line at once: a line is a row at most. A few bytes of text can ask for
    // many columns of many rows: what they need is known before any is made.
    // Lines end in LF, or, where there is none, in CR.
    size_t breaks = Count_Of(text, '\n');
    if (breaks == 0) breaks = Count_Of(text, '\r');
    size_t lines = breaks + 1;
    const auto too_many = [&] {
        return static_cast<double>(lines) * static_cast<double>(cells.size()) * 24.0 >
               static_cast<double>(Memory_Room()) / 2;
    };
    // Blank and comment lines hold no row: where the lines alone seem too many, only those
    // with something to read count.
    if (too_many()) lines = Content_Lines(text);
    if (too_many()) {
        *why = "メモリが足りないため、このデータは読めません。";
        return false;
    }

    // The first row, kept as text until it is known to be names or numbers.
    std::vector<std::string> first;
    std::vector<Kind> first_kind;
    std::vector<Column> columns(cells.size());
    for (Column& c : columns) c.values.reserve(lines);
    size_t row = 0;
    for (;; ++row) {
        if (Stop_Asked(stop_asked, row, why)) return false;
        if (cells.size() > columns.size()) {
            if (cells.size() > max_series + 1) return refused(Scanner::TOO_WIDE);
            columns.resize(cells.size());
        }
        const size_t line = scan.Line();
        for (size_t c = 0; c < cells.size(); ++c) {
            Column& column = columns[c];
            const char* b = scan.Begin(cells[c]);
            const char* e = scan.End(cells[c]);
            double value = kGap;
            double decimal = kGap;
            const Kind kind = Classify(b, e, comma_decimals, &value, &decimal);
            if (row == 0) {
                first.emplace_back(b, e);
                first_kind.push_back(kind);
            } else if (b != e) {
                ++column.cells;
                column.all_quoted = column.all_quoted && cells[c].quoted;
            }
            bool word = kind == Kind::WORD;
            if (kind == Kind::NUMBER) {
                column.numbers += row > 0 ? 1 : 0;
            } else if (kind == Kind::GAP) {
                value = kGap;
            } else if (kind == Kind::COMMA) {
                const bool grouped = !std::isnan(value);
                const bool comma = !std::isnan(decimal);
                column.either += grouped && comma ? 1 : 0;
                column.grouped_only += grouped && !comma ? 1 : 0;
                column.decimal_only += comma && !grouped ? 1 : 0;
                if (comma_decimals && !cells[c].scratch) {
                    // Settled when the column's way of writing is known.
                    column.commas.push_back(CommaCell{row, line, decimal, cells[c].begin,
                                                      static_cast<uint32_t>(e - b)});
                } else if (grouped) {
                    column.numbers += row > 0 ? 1 : 0;
                } else {
                    word = true;
                }
            }
            if (word) {
                value = kGap;
                if (row > 0 && column.words++ == 0) {
                    column.first_word_line = line;
                    column.first_word = Shown(b, e);
                }
            }
            Put(&column, row, value);
        }
        r = scan.Next(&cells, max_cells);
        if (r == Scanner::END) break;
        if (r != Scanner::RECORD) return refused(r);
    }
    const size_t records = row + 1;

    // Each column's way of writing its commas: a decimal comma where the separator allows
    // one and the column's numbers need it (or, with ';', do not need grouping instead).
    std::vector<bool> decimal_column(columns.size(), false);
    for (size_t c = 0; c < columns.size(); ++c) {
        Column& column = columns[c];
        if (column.commas.empty()) continue;
        const bool decimal = separator == ';' ? column.grouped_only == 0
                                              : column.decimal_only > 0 && column.grouped_only == 0;
        decimal_column[c] = decimal;
        for (const CommaCell& cell : column.commas) {
            double& value = column.values[cell.row];
            if (decimal) value = cell.decimal;
            if (cell.row == 0) continue;
            if (std::isnan(value)) {
                if (column.words++ == 0 || cell.line < column.first_word_line) {
                    column.first_word_line = cell.line;
                    column.first_word =
                        Shown(text.data() + cell.offset, text.data() + cell.offset + cell.length);
                }
            } else {
                ++column.numbers;
            }
        }
        std::vector<CommaCell>().swap(column.commas);
    }

    // The first row names the columns where one of its fields is a word over a column of
    // numbers; or, a pivot table's corner, an empty or word first field over labels with
    // every other field given.
    const auto first_is_word = [&](size_t c) {
        if (c >= first.size()) return false;
        if (first_kind[c] == Kind::WORD) return true;
        if (first_kind[c] == Kind::COMMA) {
            const double v = columns[c].values.empty() ? kGap : columns[c].values[0];
            return std::isnan(v);
        }
        return false;
    };
    const bool labels = columns[0].numbers == 0 && columns[0].words > 0;
    bool header = false;
    for (size_t c = 0; c < first.size() && !header; ++c) {
        header = first_is_word(c) && columns[c].numbers > 0;
    }
    if (!header && records > 1 && first.size() >= 2 && (first[0].empty() || labels)) {
        header = true;
        for (size_t c = 1; c < first.size(); ++c) header = header && !first[c].empty();
    }
    std::vector<std::string> names;
    if (header) {
        names = first;
        for (Column& column : columns) {
            if (!column.values.empty()) column.values.erase(column.values.begin());
        }
        // R's write.table: one name fewer than fields, the first column quoted row names.
        if (names.size() + 1 == columns.size() && columns[0].all_quoted && columns[0].cells > 0) {
            names.insert(names.begin(), std::string());
        }
    } else {
        // The first row is data: its words count with the rest.
        for (size_t c = 0; c < first.size(); ++c) {
            if (!first_is_word(c)) continue;
            if (columns[c].words++ == 0 || header_line < columns[c].first_word_line) {
                columns[c].first_word_line = header_line;
                columns[c].first_word = Shown(first[c].data(), first[c].data() + first[c].size());
            }
        }
    }
    const size_t rows = header ? records - 1 : records;
    table->rows = rows;

    // x: the first column, or the row numbers where it holds words only (labels) or where
    // the table has one column.
    std::vector<std::string> notes;
    std::vector<double> x;
    const bool numbered = columns.size() == 1 || columns[0].numbers == 0;
    size_t first_series = 1;
    if (numbered) {
        x.resize(rows);
        for (size_t i = 0; i < rows; ++i) x[i] = static_cast<double>(i + 1);
        if (columns.size() == 1) {
            first_series = 0;
        } else if (columns[0].words > 0) {
            notes.push_back(Column_Label(names, 0) +
                            "は数でないため、x を行の番号（1, 2, 3, …）にしました");
            columns[0].words = 0;
        }
    } else {
        x = std::move(columns[0].values);
        x.resize(rows, kGap);
        if (!names.empty()) table->x_name = names[0];
    }

    // Cells left as gaps.
    std::vector<std::string> label_of(columns.size());
    std::vector<size_t> counts(columns.size(), 0);
    size_t first_line = 0;
    std::string first_text;
    for (size_t c = 0; c < columns.size(); ++c) {
        label_of[c] = Column_Label(names, c);
        counts[c] = columns[c].words;
        if (counts[c] > 0 && (first_line == 0 || columns[c].first_word_line < first_line)) {
            first_line = columns[c].first_word_line;
            first_text = columns[c].first_word;
        }
    }
    const std::string unread = Unread_Message(label_of, counts, first_line, first_text);
    if (!unread.empty()) notes.insert(notes.begin(), unread);
    for (size_t i = 0; i < notes.size(); ++i) table->warning += (i ? "\n" : "") + notes[i];

    // The series: every further column that holds anything, its rows past its end gaps.
    for (size_t c = first_series; c < columns.size(); ++c) {
        Column& column = columns[c];
        if (column.numbers == 0 && column.words == 0 && !(c == 0 && rows > 0)) {
            bool any = false;
            for (double v : column.values) any = any || !std::isnan(v);
            if (!any) continue;
        }
        DataSeries s;
        s.name = c < names.size() ? names[c] : std::string();
        s.y = std::move(column.values);
        s.y.resize(rows, kGap);
        s.x = x;
        table->series.push_back(std::move(s));
    }
    bool any_number = false;
    for (const DataSeries& s : table->series) {
        for (double v : s.y) any_number = any_number || !std::isnan(v);
    }
    if (table->series.empty() || rows == 0 || !any_number) {
        *why = kNoRowsWhy;
        table->series.clear();
        return false;
    }
    return true;
}
