// Splitting a table's text into records and fields (see the header).
#include "data/table_fields.h"

#include <cstdint>

namespace {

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

}  // namespace

bool Error_Value_At(const char* p, const char* end, char separator) {
    static const char* const kErrors[] = {"#N/A",   "#DIV/0!", "#VALUE!", "#REF!",
                                          "#NAME?", "#NUM!",   "#NULL!"};
    for (const char* error : kErrors) {
        const size_t n = std::strlen(error);
        if (static_cast<size_t>(end - p) < n || std::memcmp(p, error, n) != 0) continue;
        const char after = p + n == end ? '\n' : p[n];
        if (after == separator || after == '\n' || Blank(after)) return true;
    }
    return false;
}

size_t Count_Of(const std::string& text, char c) {
    // memchr leaps over the bytes between line ends many at a time.
    size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
        if (p == nullptr) break;
        ++count;
        ++p;
    }
    return count;
}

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

bool Single_Spaced(const std::string& text) {
    // The first lines tell: split at each space, every one has as many fields; split at runs
    // of blanks, some have fewer (an empty field lost).
    constexpr size_t kLooked = 1000;
    size_t exact_count = 0;
    bool fewer = false;
    size_t seen = 0;
    size_t at = 0;
    while (at < text.size() && seen < kLooked) {
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        size_t exact = 1, runs = 0;
        bool quoted = false, in_field = false, content = false;
        size_t last = end;  // where the line's fields end: its end, or a comment
        for (size_t k = at; k < end; ++k) {
            const char c = text[k];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\t') return false;
            if (c == '#' && (k == at || text[k - 1] == ' ') &&
                !Error_Value_At(text.data() + k, text.data() + end, ' ')) {
                last = k;
                break;
            }
            if (c == ' ') {
                if (k == at) return false;  // a line led by blanks aligns its columns
                ++exact;
                in_field = false;
            } else {
                content = true;
                if (!in_field) ++runs;
                in_field = true;
            }
        }
        if (content) {
            // A space ending the line ends its last field.
            if (last > at && text[last - 1] == ' ') --exact;
            if (seen == 0) exact_count = exact;
            if (exact != exact_count) return false;
            fewer = fewer || runs < exact;
            ++seen;
        }
        at = end;
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    }
    return seen > 1 && fewer;
}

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
