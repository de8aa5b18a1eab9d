// Reading a table of numbers from text (see the header).
#include "data/data_table.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/cp932.h"
#include "platform/memory_room.h"

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Whether text is UTF-8 throughout (overlong forms and surrogates included: only CP932 is
// the other choice, and it never looks like UTF-8 for long).
bool Looks_Utf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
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
        if (i + follow >= text.size()) return false;
        for (size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

struct Field {
    const char* begin;
    const char* end;
    bool Empty() const { return begin == end; }
};

// The separator of a table, from its first line: a tab, else a semicolon, else a comma; 0
// for runs of blanks. One for the whole table, so a comma inside a tab-separated name
// (log(2,x)) stays in the name.
char Separator_Of(const char* begin, const char* end) {
    for (const char candidate : {'\t', ';', ','}) {
        if (std::find(begin, end, candidate) != end) return candidate;
    }
    return 0;
}

// One line's fields, blanks around each trimmed. A separator at the end of the line ends the
// last field (the program's own export ends every line so).
void Split_Line(const char* begin, const char* end, char separator, std::vector<Field>* out) {
    std::vector<Field>& fields = *out;
    fields.clear();
    const bool separated = separator != 0;
    const auto trimmed = [](const char* b, const char* e) {
        while (b != e && Blank(*b)) ++b;
        while (e != b && Blank(*(e - 1))) --e;
        return Field{b, e};
    };
    if (separated) {
        const char* start = begin;
        for (const char* p = begin;; ++p) {
            if (p == end || *p == separator) {
                fields.push_back(trimmed(start, p));
                if (p == end) break;
                start = p + 1;
            }
        }
        // The line ends with a separator (and perhaps blanks): no field after it.
        if (fields.size() > 1 && fields.back().Empty()) fields.pop_back();
        return;
    }
    const char* p = begin;
    while (p != end) {
        while (p != end && Blank(*p)) ++p;
        const char* start = p;
        while (p != end && !Blank(*p)) ++p;
        if (start != p) fields.push_back(Field{start, p});
    }
}

std::string Where(size_t line, size_t column) {
    return std::to_string(line) + " 行目の " + std::to_string(column) + " 列目が数ではありません";
}

// The program's own export: a header of names each followed by a blank cell.
bool Paired_Header(const std::vector<Field>& header) {
    if (header.size() < 2 || header.size() % 2 != 0) return false;
    for (size_t i = 0; i < header.size(); i += 2) {
        if (header[i].Empty() || !header[i + 1].Empty()) return false;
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

bool Read_DataTable(const std::string& raw, DataTable* table, std::string* why) {
    *table = DataTable();
    std::string text;
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = raw.substr(3);
        if (!Looks_Utf8(text)) {
            *why = "文字コードが UTF-8 でも CP932 でもないため読めません";
            return false;
        }
    } else if (Looks_Utf8(raw)) {
        text = raw;
    } else if (!Cp932_ToUtf8(raw, &text)) {
        *why = "文字コードが UTF-8 でも CP932 でもないため読めません";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        *why = "文字でないものが含まれているため読めません";
        return false;
    }

    bool header_seen = false;
    bool paired = false;
    std::vector<std::string> names;
    size_t line_number = 0;
    size_t columns = 0;
    std::vector<Field> fields;
    std::vector<double> values;
    char separator = 0;
    const char* p = text.data();
    const char* const text_end = p + text.size();
    while (p < text_end) {
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', text_end - p));
        if (line_end == nullptr) line_end = text_end;
        const char* begin = p;
        p = line_end + 1;
        ++line_number;
        const char* end = line_end;
        if (end != begin && *(end - 1) == '\r') --end;
        const char* first = begin;
        while (first != end && Blank(*first)) ++first;
        if (first == end || *first == '#') continue;
        if (!header_seen) separator = Separator_Of(begin, end);
        Split_Line(begin, end, separator, &fields);

        if (!header_seen) {
            header_seen = true;
            // A row of names has a word in it; an empty field is a gap, not a name.
            bool all_numbers = true;
            for (const Field& f : fields) {
                double ignored = 0.0;
                if (!f.Empty() && !Table_Number(f.begin, f.end, &ignored)) all_numbers = false;
            }
            if (!all_numbers) {
                for (const Field& f : fields) names.emplace_back(f.begin, f.end);
                paired = Paired_Header(fields);
                columns = fields.size();
                // The export writes each name followed by ", ," exactly and quotes nothing:
                // split so, a name with a comma in it (log(2,x)) stays one name.
                const std::string line(begin, end);
                if (line.size() > 3 && line.compare(line.size() - 3, 3, ", ,") == 0) {
                    names.clear();
                    for (size_t at = 0; at < line.size();) {
                        const size_t next = line.find(", ,", at);
                        names.push_back(line.substr(at, next - at));
                        at = next + 3;
                    }
                    paired = true;
                    table->series.clear();
                    for (const std::string& name : names) {
                        table->series.push_back(DataSeries{name, {}, {}});
                    }
                    columns = 2 * names.size();
                } else if (paired) {
                    for (size_t i = 0; i < columns; i += 2) {
                        table->series.push_back(DataSeries{names[i], {}, {}});
                    }
                } else if (columns < 2) {
                    *why = "2 列以上の表ではありません (" + std::to_string(line_number) + " 行目)";
                    return false;
                } else {
                    table->x_name = names[0];
                    for (size_t i = 1; i < columns; ++i) {
                        table->series.push_back(DataSeries{names[i], {}, {}});
                    }
                }
                continue;
            }
            columns = fields.size();
            if (columns < 2) {
                *why = "2 列以上の表ではありません (" + std::to_string(line_number) + " 行目)";
                return false;
            }
            table->series.resize(columns - 1);
        }
        if (table->rows == 0) {
            // Room for every line at once: a line is a row at most. A few bytes of text can
            // ask for many columns of many rows: what they need is known before any is made.
            const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
            if (columns > kMaxTableColumns ||
                static_cast<double>(lines) * static_cast<double>(columns) * 16.0 >
                    static_cast<double>(Memory_Room()) / 2) {
                *why = "メモリが足りないため、このデータは読めません。";
                return false;
            }
            for (DataSeries& s : table->series) {
                s.x.reserve(lines);
                s.y.reserve(lines);
            }
        }

        // A data row. A row of words past the header is no table at all.
        values.assign(columns, kGap);
        bool any_number = false;
        size_t first_word = 0;
        for (size_t i = 0; i < fields.size() && i < columns; ++i) {
            if (Table_Number(fields[i].begin, fields[i].end, &values[i])) {
                any_number = true;
            } else if (first_word == 0 && !fields[i].Empty()) {
                first_word = i + 1;
            }
        }
        if (!any_number) {
            *why = Where(line_number, first_word == 0 ? 1 : first_word);
            return false;
        }
        ++table->rows;
        if (paired) {
            for (size_t s = 0; s < table->series.size(); ++s) {
                const Field* xf = 2 * s < fields.size() ? &fields[2 * s] : nullptr;
                const Field* yf = 2 * s + 1 < fields.size() ? &fields[2 * s + 1] : nullptr;
                // Both cells blank: that series has no more points (a ragged table).
                if ((xf == nullptr || xf->Empty()) && (yf == nullptr || yf->Empty())) continue;
                table->series[s].x.push_back(values[2 * s]);
                table->series[s].y.push_back(values[2 * s + 1]);
            }
        } else {
            for (size_t s = 0; s < table->series.size(); ++s) {
                table->series[s].x.push_back(values[0]);
                table->series[s].y.push_back(values[s + 1]);
            }
        }
    }
    // Series without a single point are left out; a table of none is no table.
    std::vector<DataSeries> kept;
    for (DataSeries& s : table->series) {
        if (!s.x.empty()) kept.push_back(std::move(s));
    }
    table->series = std::move(kept);
    if (table->series.empty()) {
        *why = "数の並んだ行がありません";
        return false;
    }
    return true;
}
