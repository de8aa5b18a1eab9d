// The columns of a table as its rows give them: each field's value, and each column's way of
// writing numbers (decimal mark and grouping), decided from all of its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/table_fields.h"
#include "data/table_numbers.h"

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// A field read only once its column's way is known.
struct LaterCell {
    double comma;  // its value in every way with a decimal comma, when known: NaN else
    size_t row;
    size_t line;
    size_t offset;  // in the text, or in the reader's kept text
    uint32_t length;
    bool kept;
};

struct Column {
    std::vector<double> values;  // one per row; rows past the column's last field are gaps
    std::vector<LaterCell> later;
    // How many fields that tell the ways apart each way reads; the two commonest sets of
    // ways counted apart, as most fields of a column fall in one of them.
    std::array<size_t, kWayCount> votes{};
    size_t point_only = 0;     // "0.5": the ways with a decimal point
    size_t point_or_dots = 0;  // "1.234": those, and ',' with '.' grouping
    size_t dotted = 0;         // fields kept in the plain way that hold only with a point
    size_t numbers = 0;        // in the rows after the first
    size_t words = 0;          // fields left as gaps in them
    size_t cells = 0;
    bool all_quoted = true;
    size_t first_word_line = 0;
    std::string first_word;
    // The first field that reads as a number both with a decimal point and a decimal comma.
    size_t two_ways_line = 0;
    std::string two_ways;
    int way = -1;           // kWays' index, once decided
    bool way_tied = false;  // ways of both decimal marks read its fields alike well
};

struct TableRows {
    std::vector<Column> columns;
    std::vector<std::string> first;  // the first record's fields as written
    std::vector<Field> first_field;  // and what they hold
    size_t records = 0;
    size_t header_line = 0;       // the first record's line
    size_t data_width_least = 0;  // the fewest and most fields of the records after it
    size_t data_width_most = 0;
    std::string kept;  // fields that had to be undoubled, read later
};

enum class RowsResult { READ, REFUSED, STOPPED };

// Reads every record from scan's first one (already in *cells) into rows. ways: each
// column's way when known (an empty list: guessing; the column then keeps its fields as the
// plain way reads them and counts what each way would read). Refused with why when a record
// is too wide or a quote is left open.
RowsResult Read_Rows(Scanner* scan, std::vector<Cell>* cells, const std::vector<int>& ways,
                     size_t max_series, const std::function<bool()>& stop_asked, TableRows* rows,
                     std::string* why);

// Each column's way from all its fields: the one that reads the most of them, ties going to
// the way of the table's other columns, then to the separator's custom. allowed: the ways
// the settings leave. True when some column must be read again in its way (its fields kept
// as the plain way read them do not hold in it).
bool Decide_Ways(TableRows* rows, char separator, uint8_t allowed);

// The fields kept for later, read in their column's way.
void Read_Later(const std::string& text, TableRows* rows);

// A field shown in a message: its first 40 bytes, in whole characters.
std::string Shown(const char* b, const char* e);

std::string Too_Wide(size_t line, size_t max_series);
