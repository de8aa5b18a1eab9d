// The names of a table's columns (see the header).
#include "data/table_names.h"

#include <algorithm>

#include "data/table_fields.h"
#include "data/table_numbers.h"
#include "data/table_text.h"

namespace {

// A comment that is the text's first line, directly over its first record: its fields as
// the table's separator splits them, and its line; none when there is no such comment.
std::vector<std::string> Comment_Names(const std::string& text, char separator, size_t* line) {
    *line = 1;
    size_t at = 0;
    while (at < text.size()) {
        size_t k = at;
        while (k < text.size() && Blank(text[k])) ++k;
        if (k < text.size() && text[k] != '\n' && text[k] != '\r') break;
        at = k + 1;
        if (k + 1 < text.size() && text[k] == '\r' && text[k + 1] == '\n') ++at;
        ++*line;
    }
    size_t k = at;
    while (k < text.size() && Blank(text[k])) ++k;
    if (k >= text.size() || text[k] != '#') return {};
    size_t end = k;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string body = text.substr(k + 1, end - k - 1);
    Scanner scan(body, separator);
    std::vector<Cell> cells;
    std::vector<std::string> names;
    if (scan.Next(&cells, 4096) == Scanner::RECORD) {
        for (const Cell& c : cells) names.emplace_back(scan.Begin(c), scan.End(c));
    }
    return names;
}

// Whether the first row is pandas' default names over data: 0, 1, 2, … in turn, and the
// first column starting again at 0 in the row below (a row of data would not go back).
bool Counting_Names(const TableRows& rows) {
    const std::vector<std::string>& first = rows.first;
    if (first.size() < 2 || rows.records < 2 || rows.columns[0].values.size() < 2) return false;
    for (size_t c = 0; c < first.size(); ++c) {
        if (first[c] != std::to_string(c)) return false;
    }
    return rows.columns[0].values[1] == 0.0;
}

// A column name folded for comparison: ASCII letters in lower case, spaces, '_', '.', '-'
// and brackets dropped ("Y err" and "y_err(V)" both give "yerrv").
std::string Folded_Name(const std::string& name) {
    std::string folded;
    for (char ch : name) {
        if (ch == ' ' || ch == '_' || ch == '.' || ch == '-' || ch == '(' || ch == ')') continue;
        folded += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return folded;
}

// Whether a column's name calls it the error of the column named base: "dy", "yerr", "σy",
// "Δy", "err_y", "u(y)"; with bare, also a plain "err", "σ", "sd", "誤差" after its column.
bool Error_Name(const std::string& folded, const std::string& base, bool bare) {
    static const char* const prefixes[] = {"d", "δ", "Δ", "σ", "sigma", "err", "error", "u"};
    static const char* const suffixes[] = {"err", "error", "sigma", "sd", "std", "unc"};
    static const char* const plain[] = {"err",      "error",    "errors",   "sigma",      "σ",
                                        "sd",       "stderr",   "std",      "±",          "誤差",
                                        "標準偏差", "標準誤差", "不確かさ", "uncertainty"};
    if (bare) {
        for (const char* b : plain) {
            if (folded == b) return true;
        }
    }
    if (base.empty()) return false;
    for (const char* p : prefixes) {
        if (folded == p + base) return true;
    }
    for (const char* q : suffixes) {
        if (folded == base + q) return true;
    }
    return false;
}

}  // namespace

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

// Whether the first row names the columns, and their names: a word over a column of numbers;
// a pivot table's corner (an empty or word first field over labels, every other field
// given); pandas' default names; else a comment line over the data with as many fields.
Naming Name_Columns(const std::string& text, char separator, HeaderRow asked, TableRows* rows) {
    std::vector<Column>& columns = rows->columns;
    const std::vector<std::string>& first = rows->first;
    const auto first_is_word = [&](size_t c) {
        return c < first.size() && rows->first_field[c] == Field::WORD;
    };
    Naming n;
    if (asked == HeaderRow::GUESS) {
        const bool labels = columns[0].numbers == 0 && columns[0].words > 0;
        for (size_t c = 0; c < first.size() && !n.header; ++c) {
            n.header = first_is_word(c) && columns[c].numbers > 0;
        }
        if (!n.header && rows->records > 1 && first.size() >= 2 && (first[0].empty() || labels)) {
            n.header = true;
            for (size_t c = 1; c < first.size(); ++c) n.header = n.header && !first[c].empty();
        }
        if (!n.header && Counting_Names(*rows)) {
            n.header = true;
            n.note = "1 行目の 0, 1, 2, … は列の名前としました";
        }
    } else {
        n.header = asked == HeaderRow::NAMES;
    }
    if (n.header) {
        n.names = first;
        for (Column& column : columns) {
            if (!column.values.empty()) column.values.erase(column.values.begin());
        }
        // R's write.table: one name fewer than fields, the first column the row names
        // (quoted, or every row one field wider than the names).
        const bool wider = rows->records > 1 && rows->data_width_least == columns.size() &&
                           rows->data_width_most == columns.size();
        if (n.names.size() + 1 == columns.size() &&
            ((columns[0].all_quoted && columns[0].cells > 0) || wider)) {
            n.names.insert(n.names.begin(), std::string());
        }
        return n;
    }
    // The first row is data: its words count with the rest.
    for (size_t c = 0; c < first.size(); ++c) {
        if (!first_is_word(c)) continue;
        if (columns[c].words++ == 0 || rows->header_line < columns[c].first_word_line) {
            columns[c].first_word_line = rows->header_line;
            columns[c].first_word = Shown(first[c].data(), first[c].data() + first[c].size());
        }
    }
    if (asked == HeaderRow::NONE) return n;
    size_t comment_line = 0;
    std::vector<std::string> said = Comment_Names(text, separator, &comment_line);
    if (comment_line + 1 != rows->header_line) return n;
    // "# t y" names the columns; so may "#,samples" or "# samples" with the '#' a name.
    if (said.size() + 1 == columns.size()) said.insert(said.begin(), "#");
    bool word = false;
    for (const std::string& name : said) {
        double v = 0.0;
        uint8_t ways = 0;
        bool dotted = false;
        word = word || Read_Guessing(name.data(), name.data() + name.size(), &v, &ways, &dotted) ==
                           Field::WORD;
    }
    if (said.size() == columns.size() && word) {
        n.names = std::move(said);
        n.note = std::to_string(comment_line) + " 行目のコメントを列の名前としました";
    }
    return n;
}

// Roles read from a header's names, for a table whose columns are not told their roles: a
// column named as the error of the y column before it is its dy, one named as the error of
// the x column its dx. Empty when no name says so (every column as the plain layout reads
// it).
std::vector<ColumnRole> Roles_FromNames(const std::vector<std::string>& names, size_t columns) {
    if (columns < 2 || names.size() < columns) return {};
    std::vector<ColumnRole> roles(columns, ColumnRole::Y);
    roles[0] = ColumnRole::X;
    const std::string x = Folded_Name(names[0]);
    bool any = false;
    bool dx_free = true;
    for (size_t c = 1; c < columns; ++c) {
        const std::string name = Folded_Name(names[c]);
        if (dx_free && Error_Name(name, x, false)) {
            roles[c] = ColumnRole::DX;
            dx_free = false;
            any = true;
        } else if (c >= 2 && roles[c - 1] == ColumnRole::Y &&
                   Error_Name(name, Folded_Name(names[c - 1]), true)) {
            roles[c] = ColumnRole::DY;
            any = true;
        }
    }
    if (!any) return {};
    return roles;
}
