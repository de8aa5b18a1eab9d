// Reading a table of numbers from text (see the header): the settings, the columns' names,
// and the series made of them.
#include "data/data_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "data/table_columns.h"
#include "data/table_fields.h"
#include "data/table_names.h"
#include "data/table_numbers.h"
#include "data/table_text.h"
#include "platform/memory_room.h"

namespace {

// The reason given whenever no usable series results: no record at all, every paired series empty,
// or no number in any y column.
const char kNoRowsWhy[] = "数の並んだ行がありません";

// A named column appears in brackets; otherwise its 1-based number is used, so index 2 without a
// name gives "3 列目".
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
        // p[1] is read only when p[0] is '%', so at worst it is the terminating NUL.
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
    // Lists at most eight column labels and counts the rest as "ほか N 列", while the total covers
    // every column. For example, counts {0, 3, 2} give two labels and a total of 5. The result is
    // empty when no cell was unread.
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

// The program's own layout: each series its x and y columns, a series ending where both are
// blank.
bool Read_Paired(const std::function<bool()>& stop_asked, Scanner* scan,
                 const std::vector<std::string>& names, bool header_taken, DataTable* table,
                 std::string* why, size_t max_series) {
    // Cells 2s and 2s+1 of each record are series s's x and y. The given names seed the series,
    // and wider rows add unnamed series up to max_series.
    std::vector<Cell> cells;
    std::vector<size_t> unread;
    size_t first_line = 0;
    std::string first_text;
    std::vector<DataSeries>& series = table->series;
    for (const std::string& name : names) {
        series.emplace_back();
        series.back().name = name;
    }
    unread.assign(series.size(), 0);
    for (size_t rows = 1;; ++rows) {
        // stop_asked is polled once every 4096 rows. A stop returns false with why left empty,
        // which callers can tell apart from a failure.
        if (stop_asked && (rows & 4095) == 0 && stop_asked()) {
            why->clear();
            return false;
        }
        // The limit leaves room for one pair beyond max_series, so an over-wide row is caught
        // either by the scanner or by the check below.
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
        // When no header was consumed beforehand, the first record is skipped as the header.
        if (!header_taken) {
            header_taken = true;
            continue;
        }
        // Every record after the header is counted, even one whose pairs are all blank.
        ++table->rows;
        for (size_t c = 0; c < cells.size(); c += 2) {
            const size_t s = c / 2;
            const Cell* x = &cells[c];
            const Cell* y = c + 1 < cells.size() ? &cells[c + 1] : nullptr;
            // A pair blank in both cells adds no point, so series can end up with different
            // lengths. A trailing x with no y cell gets a y gap.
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
                const char* b = scan->Begin(*pair[k]);
                const char* e = scan->End(*pair[k]);
                // The program writes a decimal point; thousands grouped with commas are read
                // as a spreadsheet writes them.
                const Field field = Read_Field(b, e, kWays[Way_Index('.', ',')], &v[k]);
                if (field != Field::NUMBER) v[k] = kGap;
                // Only WORD and RANGE count as unread. Any other result that is not a number
                // becomes a gap without being counted.
                if (field == Field::WORD || field == Field::RANGE) {
                    // Remembers the line and text of the first unread cell in the whole table,
                    // whichever series it belongs to.
                    if (unread[s]++ == 0 && first_line == 0) {
                        first_line = scan->Line();
                        first_text = Shown(b, e);
                    }
                }
            }
            series[s].x.push_back(v[0]);
            series[s].y.push_back(v[1]);
        }
    }
    std::vector<std::string> labels;
    // Series s starts at column 2s+1 (1-based), so the unnamed series s = 1 is labelled "3 列目".
    for (size_t s = 0; s < series.size(); ++s) {
        labels.push_back(series[s].name.empty() ? std::to_string(2 * s + 1) + " 列目"
                                                : "「" + series[s].name + "」");
    }
    table->warning = Unread_Message(labels, unread, first_line, first_text);
    // Series with no points are dropped only after the warning is built, so labels and unread
    // still line up by index.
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

// A number for a note: as few digits as say it.
std::string Shown_Number(double v) {
    // %.15g gives the shortest form up to 15 digits, so 1.5 gives "1.5" and 1e20 gives "1e+20".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

// The note on a column whose fields read alike well with a decimal point and a decimal
// comma: how its first such field was read, and how else it could have been.
std::string Way_Note(const std::vector<Column>& columns, const std::vector<std::string>& names) {
    // Only the first column that has a tied way, a kept sample and a decided way gets a note. Its
    // sample is read in the column's way and then in the first way with the other decimal mark,
    // and the note is made only when both readings succeed.
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        if (!column.way_tied || column.two_ways.empty() || column.way < 0) continue;
        const std::string& text = column.two_ways;
        const NumberWay way = kWays[static_cast<size_t>(column.way)];
        double taken = 0.0;
        if (Read_Field(text.data(), text.data() + text.size(), way, &taken) != Field::NUMBER) {
            continue;
        }
        for (const NumberWay& other : kWays) {
            double v = 0.0;
            if (other.point == way.point ||
                Read_Field(text.data(), text.data() + text.size(), other, &v) != Field::NUMBER) {
                continue;
            }
            return Fill("%sの \"%s\" は %s と読みました（%s とも読めます）",
                        {Column_Label(names, c), text, Shown_Number(taken), Shown_Number(v)});
        }
    }
    return "";
}

// Each setting's value as read.
TableSeparator Separator_Setting(char separator) {
    // Anything but a comma, semicolon or tab is recorded as SPACE, including 0, meaning no
    // separator was found.
    switch (separator) {
        case ',': return TableSeparator::COMMA;
        case ';': return TableSeparator::SEMICOLON;
        case '\t': return TableSeparator::TAB;
        default: return TableSeparator::SPACE;
    }
}

// GUESS and SPACE give 0, which Read_Table then replaces with a guessed separator or a single
// space.
char Separator_Char(TableSeparator s) {
    switch (s) {
        case TableSeparator::COMMA: return ',';
        case TableSeparator::SEMICOLON: return ';';
        case TableSeparator::TAB: return '\t';
        default: return 0;
    }
}

char Group_Char(DigitGrouping g) {
    switch (g) {
        case DigitGrouping::COMMA: return ',';
        case DigitGrouping::POINT: return '.';
        case DigitGrouping::SPACE: return ' ';
        case DigitGrouping::APOSTROPHE: return '\'';
        default: return 0;
    }
}

DigitGrouping Grouping_Setting(char group) {
    switch (group) {
        case ',': return DigitGrouping::COMMA;
        case '.': return DigitGrouping::POINT;
        case ' ': return DigitGrouping::SPACE;
        case '\'': return DigitGrouping::APOSTROPHE;
        default: return DigitGrouping::NONE;
    }
}

// The ways the settings leave.
uint8_t Allowed_Ways(const TableFormat& format) {
    // Bit i is set when kWays[i] fits both settings, and a GUESS setting leaves its side open.
    // With decimal COMMA and grouping GUESS, every way whose point is ',' is allowed.
    uint8_t allowed = 0;
    for (size_t i = 0; i < kWayCount; ++i) {
        const NumberWay w = kWays[i];
        if (format.decimal != DecimalMark::GUESS &&
            w.point != (format.decimal == DecimalMark::COMMA ? ',' : '.')) {
            continue;
        }
        if (format.grouping != DigitGrouping::GUESS && w.group != Group_Char(format.grouping)) {
            continue;
        }
        allowed = static_cast<uint8_t>(allowed | 1U << i);
    }
    return allowed;
}

// The way the table as a whole is written: that of the column telling it by the most
// fields, the plain one when none tells.
void Table_Way(const std::vector<Column>& columns, TableFormat* format) {
    // A column's weight is the larger of point_only + point_or_dots and its highest vote. Columns
    // without a decided way are skipped, and a tie keeps the earlier column. Only settings still
    // at GUESS are filled in.
    size_t most = 0;
    NumberWay way = kWays[kPointPlain];
    for (const Column& c : columns) {
        size_t told = c.point_only + c.point_or_dots;
        for (const size_t v : c.votes) told = std::max(told, v);
        if (told > most && c.way >= 0) {
            most = told;
            way = kWays[static_cast<size_t>(c.way)];
        }
    }
    if (format->decimal == DecimalMark::GUESS)
        format->decimal = way.point == ',' ? DecimalMark::COMMA : DecimalMark::POINT;
    if (format->grouping == DigitGrouping::GUESS) format->grouping = Grouping_Setting(way.group);
}

// The series as roles say, or the first column x and every other that holds anything y.
bool Make_Series(std::vector<Column>& columns, const std::vector<std::string>& names,
                 const std::vector<ColumnRole>& roles, size_t rows, DataTable* table,
                 std::vector<std::string>* notes, std::string* why) {
    // column() moves the values out of columns[c] and pads or cuts them to rows with gaps, so each
    // column is to be taken only once.
    const auto name_of = [&](size_t c) { return c < names.size() ? names[c] : std::string(); };
    const auto numbered = [&] {
        std::vector<double> x(rows);
        for (size_t i = 0; i < rows; ++i) x[i] = static_cast<double>(i + 1);
        return x;
    };
    const auto column = [&](size_t c) {
        std::vector<double> v = std::move(columns[c].values);
        v.resize(rows, kGap);
        return v;
    };
    if (roles.empty()) {
        // x: the first column, or the row numbers where it holds words only (labels) or
        // where the table has one column.
        std::vector<double> x;
        size_t first_series = 1;
        // x becomes the row numbers 1..rows when the table has one column (which then is the y) or
        // when the first column has no numbers.
        if (columns.size() == 1 || columns[0].numbers == 0) {
            x = numbered();
            if (columns.size() == 1) {
                first_series = 0;
            } else if (columns[0].words > 0) {
                notes->push_back(Column_Label(names, 0) +
                                 "は数でないため、x を行の番号（1, 2, 3, …）にしました");
                // The label column was not meant as numbers, so its words are not counted in the
                // unread warning.
                columns[0].words = 0;
            }
        } else {
            x = column(0);
            table->x_name = name_of(0);
        }
        for (size_t c = first_series; c < columns.size(); ++c) {
            Column& col = columns[c];
            // A column with neither numbers nor words is skipped unless some value in it is not
            // NaN. The lone column of a one-column table with rows is kept regardless.
            if (col.numbers == 0 && col.words == 0 && !(c == 0 && rows > 0)) {
                bool any = false;
                for (double v : col.values) any = any || !std::isnan(v);
                if (!any) continue;
            }
            DataSeries s;
            s.name = name_of(c);
            s.y = column(c);
            s.x = x;
            table->series.push_back(std::move(s));
        }
        return true;
    }
    // Fewer roles than columns is allowed, and the extra columns are skipped.
    if (roles.size() > columns.size()) {
        *why = "表には " + std::to_string(columns.size()) + " 列しかないため、" +
               std::to_string(roles.size()) + " 列目の役割を決められません";
        return false;
    }
    // Each x column starts a group of series, and its dx column belongs to all of them.
    std::vector<double> x = numbered();
    size_t group = 0;
    std::vector<std::vector<double>> dx_of(1);
    std::vector<size_t> group_of;
    bool named_x = false;
    for (size_t c = 0; c < columns.size(); ++c) {
        const ColumnRole role = c < roles.size() ? roles[c] : ColumnRole::SKIP;
        if (role == ColumnRole::SKIP) {
            columns[c].words = 0;  // not read, so nothing left unread
        } else if (role == ColumnRole::X) {
            x = column(c);
            if (!named_x) table->x_name = name_of(c);
            named_x = true;
            dx_of.emplace_back();
            group = dx_of.size() - 1;
        } else if (role == ColumnRole::DX) {
            dx_of[group] = column(c);
        } else if (role == ColumnRole::Y) {
            DataSeries s;
            s.name = name_of(c);
            s.x = x;
            s.y = column(c);
            table->series.push_back(std::move(s));
            group_of.push_back(group);
        } else if (!table->series.empty()) {
            table->series.back().dy = column(c);
        }
    }
    // dx is attached at the end, so a group's dx column placed after its y columns still reaches
    // all of them.
    for (size_t i = 0; i < table->series.size(); ++i) table->series[i].dx = dx_of[group_of[i]];
    return true;
}

// Steps in order: check roles, decode, settle the separator, try the program's own export, read
// the first record, try a paired header, check width and memory, read rows (possibly twice), name
// columns, derive roles from names, build series, then gather messages.
bool Read_Table(const std::string& raw, const TableFormat& given, DataTable* table,
                std::string* why, size_t max_series, const std::function<bool()>& stop_asked) {
    *table = DataTable();
    TableFormat& format = table->format;
    format = given;
    if (!Check_ColumnRoles(given.roles, why)) return false;
    std::vector<std::string> notes;
    std::string decoded;
    const std::string* read = nullptr;
    std::string encoding_note;
    if (!Decode_Table(raw, &format.encoding, &decoded, &read, &encoding_note, why)) return false;
    if (!encoding_note.empty()) notes.push_back(encoding_note);
    const std::string& text = *read;
    bool own_export = false;
    char separator = Separator_Char(given.separator);
    if (given.separator == TableSeparator::GUESS) separator = Separator_Of(text, &own_export);
    // Recognising the program's own export is given up when the caller set roles or a header
    // choice.
    if (!given.roles.empty() || given.header != HeaderRow::GUESS) own_export = false;
    if (separator == 0 && Single_Spaced(text)) {
        separator = ' ';
        notes.emplace_back("空白 2 つの間を空のセルとして読みました");
    }
    format.separator = Separator_Setting(separator);
    Scanner scan(text, separator);
    std::vector<Cell> cells;

    if (own_export) {
        format.header = HeaderRow::NAMES;
        format.decimal = DecimalMark::POINT;
        format.grouping = DigitGrouping::NONE;
        // The header as written, names and all; the rows after it as fields.
        size_t header_end = 0;
        // Counts line ends before the header (a lone CR, or an LF, so CRLF counts once) to number
        // the header's line for the scanner and for messages.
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
        // When the peek or Own_Names fails, reading falls through to the general path, starting
        // over with scan.
        if (ahead.Next(&row, 2 * max_series + 2) == Scanner::RECORD &&
            Own_Names(text.substr(header, header_end - header), (row.size() + 1) / 2, &names)) {
            if (names.size() > max_series) {
                *why = Too_Wide(line, max_series);
                return false;
            }
            return Read_Paired(stop_asked, &data, names, true, table, why, max_series);
        }
    }

    Scanner::Result r = scan.Next(&cells, std::max(max_series + 2, 2 * max_series + 2));
    if (r == Scanner::END) {
        *why = kNoRowsWhy;
        return false;
    }
    if (r == Scanner::TOO_WIDE) {
        *why = Too_Wide(scan.Line(), max_series);
        return false;
    }
    if (r == Scanner::UNCLOSED) {
        *why = std::to_string(scan.Line()) + " 行目の " + std::to_string(cells.size() + 1) +
               " 列目の引用符 \" が閉じていません";
        return false;
    }

    // Any header of names each followed by an empty field: the program's own layout, read
    // as fields.
    if (given.roles.empty() && given.header == HeaderRow::GUESS) {
        // Paired means an even count of at least two, each even cell filled and the next one
        // empty. For example, "a,,b," gives the names a and b.
        bool paired = cells.size() >= 2 && cells.size() % 2 == 0;
        for (size_t i = 0; paired && i < cells.size(); i += 2) {
            paired = cells[i].begin != cells[i].end && cells[i + 1].begin == cells[i + 1].end;
        }
        if (paired) {
            format.header = HeaderRow::NAMES;
            format.decimal = DecimalMark::POINT;
            format.grouping = DigitGrouping::NONE;
            std::vector<std::string> names;
            for (size_t i = 0; i < cells.size(); i += 2)
                names.emplace_back(scan.Begin(cells[i]), scan.End(cells[i]));
            if (names.size() > max_series) {
                *why = Too_Wide(scan.Line(), max_series);
                return false;
            }
            return Read_Paired(stop_asked, &scan, names, true, table, why, max_series);
        }
    }
    // The general layout allows max_series y columns plus one x column.
    if (cells.size() > max_series + 1) {
        *why = Too_Wide(scan.Line(), max_series);
        return false;
    }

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

    const uint8_t allowed = Allowed_Ways(given);
    std::vector<int> ways;
    // When exactly one way is allowed, every column is read in it and no guessing pass follows.
    if ((allowed & (allowed - 1)) == 0) {
        // One way given: every column is read in it.
        for (size_t i = 0; i < kWayCount; ++i) {
            if ((allowed >> i & 1U) != 0) ways.assign(max_series + 2, static_cast<int>(i));
        }
    }
    // The first record's position and cells are kept so that a second reading can start from the
    // same record.
    const Scanner start = scan;
    const std::vector<Cell> first_cells = cells;
    TableRows rows;
    const auto read_rows = [&] {
        rows = TableRows();
        rows.columns.resize(cells.size());
        for (Column& c : rows.columns) c.values.reserve(lines);
        const RowsResult result =
            Read_Rows(&scan, &cells, ways, max_series, stop_asked, &rows, why);
        if (result == RowsResult::STOPPED) why->clear();
        return result == RowsResult::READ;
    };
    if (!read_rows()) return false;
    if (ways.empty()) {
        // When Decide_Ways asks for another reading, the columns are read again with their decided
        // ways. The tie details from the first reading are copied onto the new columns.
        const bool again = Decide_Ways(&rows, separator, allowed);
        Table_Way(rows.columns, &format);
        if (again) {
            // A column read with a decimal point is read again in its way.
            ways.clear();
            for (const Column& c : rows.columns) ways.push_back(c.way);
            const std::vector<Column> decided = std::move(rows.columns);
            scan = start;
            cells = first_cells;
            if (!read_rows()) return false;
            for (size_t c = 0; c < rows.columns.size() && c < decided.size(); ++c) {
                rows.columns[c].way = decided[c].way;
                rows.columns[c].way_tied = decided[c].way_tied;
                rows.columns[c].two_ways = decided[c].two_ways;
            }
        } else {
            Read_Later(text, &rows);
        }
    } else {
        // The single given way is recorded on every column.
        for (Column& c : rows.columns) c.way = ways[0];
    }

    Naming naming = Name_Columns(text, separator, given.header, &rows);
    format.header = naming.header ? HeaderRow::NAMES : HeaderRow::NONE;
    if (!naming.note.empty()) notes.push_back(naming.note);
    const std::string way_note = Way_Note(rows.columns, naming.names);
    if (!way_note.empty()) notes.push_back(way_note);
    // The header is one of the records but not a data row.
    const size_t data_rows = naming.header ? rows.records - 1 : rows.records;
    table->rows = data_rows;

    // Error columns named so in the header are read as errors; the dialog shows the roles.
    std::vector<ColumnRole> roles = given.roles;
    // Roles come from the names only when none were given and a header exists. They are recorded
    // in the format so the dialog shows them.
    if (roles.empty() && naming.header) {
        roles = Roles_FromNames(naming.names, rows.columns.size());
        if (!roles.empty()) {
            format.roles = roles;
            notes.emplace_back("名前が誤差を示す列を誤差 (dy, dx) として読みました");
        }
    }
    std::vector<std::string> said;
    if (!Make_Series(rows.columns, naming.names, roles, data_rows, table, &said, why)) {
        return false;
    }
    // Cells left as gaps.
    std::vector<Column>& columns = rows.columns;
    std::vector<std::string> label_of(columns.size());
    std::vector<size_t> counts(columns.size(), 0);
    size_t first_line = 0;
    std::string first_text;
    // The cell quoted is the one on the lowest line among the columns' first unread cells.
    for (size_t c = 0; c < columns.size(); ++c) {
        label_of[c] = Column_Label(naming.names, c);
        counts[c] = columns[c].words;
        if (counts[c] > 0 && (first_line == 0 || columns[c].first_word_line < first_line)) {
            first_line = columns[c].first_word_line;
            first_text = columns[c].first_word;
        }
    }
    const std::string unread = Unread_Message(label_of, counts, first_line, first_text);
    // The unread-cells message goes before Make_Series's notes in the warning.
    if (!unread.empty()) said.insert(said.begin(), unread);
    for (size_t i = 0; i < said.size(); ++i) table->warning += (i ? "\n" : "") + said[i];
    for (size_t i = 0; i < notes.size(); ++i) table->note += (i ? "\n" : "") + notes[i];

    // At least one y value must be a number. Otherwise the series are cleared, so a failed read
    // never hands back series.
    bool any_number = false;
    for (const DataSeries& s : table->series) {
        for (double v : s.y) any_number = any_number || !std::isnan(v);
    }
    if (table->series.empty() || data_rows == 0 || !any_number) {
        *why = kNoRowsWhy;
        table->series.clear();
        return false;
    }
    return true;
}

}  // namespace

// Reads with a default-constructed TableFormat.
bool Read_DataTable(const std::string& text, DataTable* table, std::string* why, size_t max_series,
                    const std::function<bool()>& stop_asked) {
    return Read_Table(text, TableFormat(), table, why, max_series, stop_asked);
}

bool Read_DataTable(const std::string& text, const TableFormat& format, DataTable* table,
                    std::string* why, size_t max_series, const std::function<bool()>& stop_asked) {
    return Read_Table(text, format, table, why, max_series, stop_asked);
}

// Reads the whole table at the kMaxTableColumns width only to report the settings it settled on
// and its notes. The table itself is dropped.
bool Guess_TableFormat(const std::string& text, const TableFormat& given, TableFormat* decided,
                       std::string* note, std::string* why,
                       const std::function<bool()>& stop_asked) {
    DataTable table;
    if (!Read_Table(text, given, &table, why, kMaxTableColumns, stop_asked)) return false;
    *decided = table.format;
    *note = table.note;
    return true;
}

// Whether the number was out of range is not passed on; only Read_Plain's result is returned.
bool Table_Number(const char* begin, const char* end, double* value) {
    bool out_of_range = false;
    return Read_Plain(begin, end, value, &out_of_range);
}

// Each DY must follow a Y with no DY in between, and each DX must follow an X with no DX in
// between. For example, X Y DY Y DY DX passes, while Y DY DY fails at column 3. Roles with no Y
// fail, and empty roles pass.
bool Check_ColumnRoles(const std::vector<ColumnRole>& roles, std::string* why) {
    bool y = false;
    bool dy_free = false, dx_free = false;  // a y or an x without its error yet
    for (size_t i = 0; i < roles.size(); ++i) {
        const std::string at = std::to_string(i + 1) + " 列目の";
        switch (roles[i]) {
            case ColumnRole::X: dx_free = true; break;
            case ColumnRole::Y: y = dy_free = true; break;
            case ColumnRole::DY:
                if (!dy_free) {
                    *why = at + " dy の前に、その誤差の y の列がありません";
                    return false;
                }
                dy_free = false;
                break;
            case ColumnRole::DX:
                if (!dx_free) {
                    *why = at + " dx の前に、その誤差の x の列がありません";
                    return false;
                }
                dx_free = false;
                break;
            case ColumnRole::SKIP: break;
        }
    }
    if (!roles.empty() && !y) {
        *why = "y の列がありません";
        return false;
    }
    return true;
}
