// Splitting a table's text into records and fields: RFC 4180 quoting, comments, the
// separator a table uses, and where its lines are.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// A spreadsheet's error value (#N/A, #DIV/0!, …) at p, ended by the separator, a blank or
// the line's end: a field, and no comment.
bool Error_Value_At(const char* p, const char* end, char separator);

inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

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
                if (*at_ == '#' && (cells->empty() || Blank_Before()) && !Error_Value(at_)) {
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
    bool Error_Value(const char* p) const {
        return Error_Value_At(p, end_, separator_ == 0 ? ' ' : separator_);
    }
    bool Stops(char c) const {
        if (c == '\n' || c == '\r') return true;
        return separator_ == 0 ? (c == ' ' || c == '\t') : c == separator_;
    }
    // Inlined: the fields of a large table pass through here one by one.
    __attribute__((always_inline)) void Unquoted(Cell* cell) {
        const char* const start = at_;
        const char* k = at_;
        const char* const end = end_;
        const char separator = separator_;
        for (;;) {
            // A '#' after a blank starts a comment (0 1.0 # start); one elsewhere is text.
            const auto comment = [start](const char* at) {
                return *at == '#' && at > start && (at[-1] == ' ' || at[-1] == '\t');
            };
            if (separator != 0) {
                // The common case first: a field of characters that are none of these.
                for (; k < end; ++k) {
                    if (stops_[static_cast<unsigned char>(*k)] && (*k != '#' || comment(k))) break;
                }
            } else {
                for (; k < end && *k != '\n' && *k != '\r' && *k != ' ' && *k != '\t'; ++k) {
                    if (comment(k)) break;
                }
            }
            // A spreadsheet's error value after a blank is a field, and the field goes on.
            if (k < end && comment(k) && Error_Value(k)) {
                ++k;
                continue;
            }
            break;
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
    char separator_;
    std::string scratch_;
    const char* at_;
    std::array<bool, 256> stops_{};  // the separator, line ends and '#'
    size_t line_;
    size_t record_line_ = 1;
};

// How often c stands in the text.
size_t Count_Of(const std::string& text, char c);

// The first record with a field, from `at`: its start, or the text's size.
size_t Content_Line(const std::string& text, size_t at);

// The first line that is not blank, when it ends in ", ," as the program's own export's
// header does (a name may start with '#' or '"' there): its start, and *end where it ends;
// the text's size otherwise.
size_t Own_Header(const std::string& text, size_t* end);

// One separator for the whole table, from its first two records: a tab, else a semicolon,
// else a comma, that stands outside quotes in both; 0 for runs of blanks. A first line that
// ends in ", ," is the program's own export, whose names may hold any of them.
char Separator_Of(const std::string& text, bool* own_export);

// Whether a table of blank-separated fields separates them by one space each, an empty
// field being two spaces in a row (as a spreadsheet writes it), rather than by runs of
// blanks that align the columns.
bool Single_Spaced(const std::string& text);

// Lines with something to read: not blank, and not a comment from their start.
size_t Content_Lines(const std::string& text);
