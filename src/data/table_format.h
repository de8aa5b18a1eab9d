// The settings a table of numbers is read with: its separator, way of writing numbers,
// encoding, header row and the role of each column; GUESS leaves one to the text.
#pragma once

#include <cstdint>
#include <vector>

enum class TableSeparator : uint8_t { GUESS, COMMA, SEMICOLON, TAB, SPACE };
enum class DecimalMark : uint8_t { GUESS, POINT, COMMA };
enum class DigitGrouping : uint8_t { GUESS, NONE, COMMA, POINT, SPACE, APOSTROPHE };
enum class TableEncoding : uint8_t { GUESS, UTF8, CP932, UTF16 };
enum class HeaderRow : uint8_t { GUESS, NONE, NAMES };
// What a column is: x, a series' y, the error of the y column before it (dy), the error of
// the x column in force (dx), or nothing to read.
enum class ColumnRole : uint8_t { X, Y, DY, DX, SKIP };

struct TableFormat {
    TableSeparator separator = TableSeparator::GUESS;
    DecimalMark decimal = DecimalMark::GUESS;
    DigitGrouping grouping = DigitGrouping::GUESS;
    TableEncoding encoding = TableEncoding::GUESS;
    HeaderRow header = HeaderRow::GUESS;
    // One per column, in order (columns past them are skipped); empty: the first column x
    // and every other a series' y.
    std::vector<ColumnRole> roles;
};
