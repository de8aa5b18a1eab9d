// The columns of a table as its rows give them (see the header).
#include "data/table_columns.h"

#include <algorithm>
#include <cmath>

namespace {

// Pads with gaps up to row so the value lands at index row: a column first reached at row 5 gets
// gaps at 0 ... 4.
void Put(Column* column, size_t row, double value) {
    if (column->values.size() < row) column->values.resize(row, kGap);
    column->values.push_back(value);
}

void Count_Word(Column* column, size_t line, const char* b, const char* e) {
    // Keeps the earliest word by line, not the first one counted, because Read_Later counts fields
    // whose lines come before words already seen.
    if (column->words++ == 0 || line < column->first_word_line) {
        column->first_word_line = line;
        column->first_word = Shown(b, e);
    }
}

// What a field read while guessing tells of its column's way.
void Vote(Column* column, uint8_t ways, size_t line, const char* b, const char* e) {
    // A field that every way reads alike tells nothing of the way.
    if (ways == kAllWays) return;
    if (ways == kPointWays) {
        ++column->point_only;
        return;
    }
    if (ways == (kPointWays | 1U << kCommaDots)) {
        ++column->point_or_dots;
    } else {
        for (size_t i = 0; i < kWayCount; ++i) column->votes[i] += (ways >> i) & 1U;
    }
    // Keeps the first field that some point way and some other way both read, for a message.
    if (column->two_ways_line == 0 && (ways & kPointWays) != 0 && (ways & ~kPointWays) != 0) {
        column->two_ways_line = line;
        column->two_ways = Shown(b, e);
    }
}

// Whether the reader was told to give up, asked every 4096 rows (a millisecond of reading).
bool Stop_Asked(const std::function<bool()>& stop_asked, size_t row) {
    // row & 4095 is zero at rows 0, 4096, 8192 …, so the first record is asked too.
    return stop_asked && (row & 4095) == 0 && stop_asked();
}

}  // namespace

std::string Shown(const char* b, const char* e) {
    constexpr size_t kLongest = 40;
    if (static_cast<size_t>(e - b) <= kLongest) return std::string(b, e);
    // b[n] is the first byte cut off; while it is a UTF-8 continuation byte the cut moves back, so
    // a three-byte character at bytes 39 ... 41 leaves 39 bytes.
    size_t n = kLongest;
    while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;
    return std::string(b, b + n) + "…";
}

std::string Too_Wide(size_t line, size_t max_series) {
    return std::to_string(line) +
           " 行目の列が多すぎるため読めません（1 つのグラフに描ける列は、x の列のほか " +
           std::to_string(max_series) + " 列までです）";
}

RowsResult Read_Rows(Scanner* scan, std::vector<Cell>* cells_in, const std::vector<int>& ways,
                     size_t max_series, const std::function<bool()>& stop_asked, TableRows* rows,
                     std::string* why) {
    std::vector<Cell>& cells = *cells_in;
    // With max_series 10 the scanner takes up to 12 fields: a record of 12 is refused by the width
    // check below, and wider ones are refused by the scanner as TOO_WIDE.
    const size_t max_cells = max_series + 2;
    const bool guessing = ways.empty();
    const auto refused = [&](Scanner::Result r) {
        if (r == Scanner::TOO_WIDE) {
            *why = Too_Wide(scan->Line(), max_series);
        } else {
            *why = std::to_string(scan->Line()) + " 行目の " + std::to_string(cells.size() + 1) +
                   " 列目の引用符 \" が閉じていません";
        }
        return RowsResult::REFUSED;
    };
    std::vector<Column>& columns = rows->columns;
    // The first record is already in cells, so its line is the scanner's current one.
    rows->header_line = scan->Line();
    size_t row = 0;
    for (;; ++row) {
        if (Stop_Asked(stop_asked, row)) return RowsResult::STOPPED;
        if (cells.size() > columns.size()) {
            if (cells.size() > max_series + 1) return refused(Scanner::TOO_WIDE);
            // New columns reserve as much as column 0 already holds, so they grow without repeated
            // reallocation in long tables.
            const size_t reserved = columns.empty() ? 0 : columns[0].values.capacity();
            columns.resize(cells.size());
            for (Column& c : columns) {
                if (c.values.capacity() < reserved) c.values.reserve(reserved);
            }
        }
        // The first record may be a header, so the data width counts only later records, and row 1
        // sets the first least.
        if (row > 0) {
            rows->data_width_least =
                row == 1 ? cells.size() : std::min(rows->data_width_least, cells.size());
            rows->data_width_most = std::max(rows->data_width_most, cells.size());
        }
        const size_t line = scan->Line();
        for (size_t c = 0; c < cells.size(); ++c) {
            Column& column = columns[c];
            const char* b = scan->Begin(cells[c]);
            const char* e = scan->End(cells[c]);
            double value = kGap;
            uint8_t read_by = kAllWays;
            bool dotted = false;
            Field field = Field::WORD;
            if (guessing) {
                field = Read_Guessing(b, e, &value, &read_by, &dotted);
                Vote(&column, read_by, line, b, e);
                column.dotted += dotted ? 1 : 0;
            } else {
                const size_t way = c < ways.size() ? static_cast<size_t>(ways[c]) : kPointPlain;
                field = Read_Field(b, e, kWays[way], &value);
            }
            // The first record's fields are kept as text for deciding on a header; cells and
            // all_quoted count only later, non-empty fields.
            if (row == 0) {
                rows->first.emplace_back(b, e);
                rows->first_field.push_back(field);
            } else if (b != e) {
                ++column.cells;
                column.all_quoted = column.all_quoted && cells[c].quoted;
            }
            if (field == Field::NUMBER) {
                column.numbers += row > 0 ? 1 : 0;
            } else if (field == Field::LATER) {
                // The value waits for the column's way: comma keeps what the reader found, and
                // offset and length point back at the field.
                LaterCell later{value, row, line, cells[c].begin, static_cast<uint32_t>(e - b),
                                false};
                // Undoubled fields live in the scanner's scratch, which Next clears, so they are
                // copied into kept and the offset points there.
                if (cells[c].scratch) {
                    later.offset = rows->kept.size();
                    later.kept = true;
                    rows->kept.append(b, e);
                }
                column.later.push_back(later);
                value = kGap;
            } else {
                value = kGap;
                if (row > 0 && (field == Field::WORD || field == Field::RANGE)) {
                    Count_Word(&column, line, b, e);
                }
            }
            // Every field puts exactly one value, so each column this record reaches gets its
            // values[row].
            Put(&column, row, value);
        }
        const Scanner::Result r = scan->Next(&cells, max_cells);
        if (r == Scanner::END) break;
        if (r != Scanner::RECORD) return refused(r);
    }
    rows->records = row + 1;
    return RowsResult::READ;
}

bool Decide_Ways(TableRows* rows, char separator, uint8_t allowed) {
    // Ties between ways go first to the plain way, then to the custom of the separator: a
    // semicolon is written where the comma is the decimal mark.
    static constexpr std::array<size_t, kWayCount> kPointFirst = {0, 1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<size_t, kWayCount> kCommaFirst = {4, 5, 6, 7, 0, 1, 2, 3};
    static constexpr std::array<size_t, kWayCount> kSemicolon = {0, 4, 5, 6, 7, 1, 2, 3};
    // point_only counts for each point way, and point_or_dots for those and kCommaDots: point_only
    // 3 and point_or_dots 2 give each point way 5 more votes and kCommaDots 2.
    const auto counts = [](const Column& c) {
        std::array<size_t, kWayCount> n = c.votes;
        for (size_t i = 0; i < kWayCount; ++i) {
            if ((kPointWays >> i & 1U) != 0) n[i] += c.point_only + c.point_or_dots;
        }
        n[kCommaDots] += c.point_or_dots;
        return n;
    };
    // The decimal mark of the columns that tell it without a tie, when they agree.
    char table_point = 0;
    bool agree = true;
    for (Column& column : rows->columns) {
        const std::array<size_t, kWayCount> n = counts(column);
        size_t best = 0;
        for (size_t i = 0; i < kWayCount; ++i) {
            if ((allowed >> i & 1U) != 0) best = std::max(best, n[i]);
        }
        bool point = false, comma = false;
        // A column is tied when ways of both marks reach the best count; a column with no telling
        // field (best 0) is neither tied nor counted toward the table's mark.
        for (size_t i = 0; i < kWayCount && best > 0; ++i) {
            if ((allowed >> i & 1U) == 0 || n[i] != best) continue;
            point = point || kWays[i].point == '.';
            comma = comma || kWays[i].point == ',';
        }
        column.way_tied = point && comma;
        if (best == 0 || column.way_tied) continue;
        const char mark = point ? '.' : ',';
        if (table_point != 0 && table_point != mark) agree = false;
        table_point = mark;
    }
    // Columns that disagree on the mark leave no table mark, and the tie order then follows the
    // separator.
    if (!agree) table_point = 0;
    const std::array<size_t, kWayCount>& order = table_point == ','   ? kCommaFirst
                                                 : table_point == '.' ? kPointFirst
                                                 : separator == ';'   ? kSemicolon
                                                                      : kPointFirst;
    bool again = false;
    for (Column& column : rows->columns) {
        const std::array<size_t, kWayCount> n = counts(column);
        int chosen = -1;
        // Only a strictly greater count replaces the choice, so a tie goes to the way earliest in
        // order; with no way allowed, the column takes the plain way.
        for (const size_t i : order) {
            if ((allowed >> i & 1U) == 0) continue;
            if (chosen < 0 || n[i] > n[static_cast<size_t>(chosen)]) chosen = static_cast<int>(i);
        }
        column.way = chosen < 0 ? static_cast<int>(kPointPlain) : chosen;
        // A chosen decimal-comma way does not hold for dotted fields kept as the plain way read
        // them, so the caller must read the table again.
        again = again || (kWays[static_cast<size_t>(column.way)].point == ',' && column.dotted > 0);
    }
    return again;
}

void Read_Later(const std::string& text, TableRows* rows) {
    for (size_t c = 0; c < rows->columns.size(); ++c) {
        Column& column = rows->columns[c];
        const NumberWay way = kWays[column.way < 0 ? kPointPlain : static_cast<size_t>(column.way)];
        for (const LaterCell& cell : column.later) {
            const char* b = (cell.kept ? rows->kept.data() : text.data()) + cell.offset;
            const char* e = b + cell.length;
            double value = cell.comma;
            Field field = Field::NUMBER;
            // When the way uses a decimal comma and the reader already found the comma value, the
            // field is not read again.
            if (way.point != ',' || std::isnan(value)) field = Read_Field(b, e, way, &value);
            if (field != Field::NUMBER) value = kGap;
            column.values[cell.row] = value;
            if (cell.row == 0) {
                rows->first_field[c] = field;
            } else if (field == Field::NUMBER) {
                ++column.numbers;
            } else if (field != Field::GAP) {
                Count_Word(&column, cell.line, b, e);
            }
        }
        // Swapping with an empty vector frees the list's storage, which clear would keep.
        std::vector<LaterCell>().swap(column.later);
    }
}
