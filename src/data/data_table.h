// A table of measured numbers read from text (a file or the clipboard) into data series: the
// first column is x and each further column a series over it, or, in the layout the program's
// own CSV export writes (each series its own x and y columns, headed "name, ,"), those series;
// or as the settings of the import say, every setting they leave guessed from the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/table_format.h"

// The most columns a table may have (the document holds 32 767 series).
constexpr size_t kMaxTableColumns = 32768;

struct DataSeries {
    std::string name;  // UTF-8; empty when the table names no column
    std::vector<double> x;
    std::vector<double> y;   // NaN where a field was missing or unreadable: a gap
    std::vector<double> dy;  // y's errors, one per point; empty when the table gives none
    std::vector<double> dx;  // x's errors, likewise
};

struct DataTable {
    std::vector<DataSeries> series;
    std::string x_name;  // the first column's name, in a table of one x column
    size_t rows = 0;     // data rows read
    // Empty, or the one message that says what was not read as written: how many cells were
    // left as gaps, in which columns, the first of them with its line; x taken as row numbers.
    std::string warning;
    // The settings it was read with, every guess decided (the roles as given), and, when a
    // guess could have gone two ways, which way it went (in Japanese, a line each).
    TableFormat format;
    std::string note;
};

// Reads text in UTF-8 (with or without a byte-order mark), CP932, or UTF-16 (with a
// byte-order mark, or plainly so). Fields are separated by tabs, semicolons or commas, or
// else by runs of blanks (or by one space each, where that keeps the rows of one width),
// and may be quoted as RFC 4180 says; a line, or the rest of a line after a blank, starting
// with '#' is a comment (a spreadsheet's #N/A is no comment, and a comment line over the
// data with as many fields as it names its columns); the first row names the columns when
// one of its fields is a word over a column of numbers. Besides numbers as strtod reads them
// a field may hold grouped thousands (1,000 or 1.000 or 1 000), a decimal comma, a
// percentage (5% is 0.05), a Fortran exponent (1.5D+00) or a date (2024-01-31, as days since
// 1899-12-30, the spreadsheets' serial number); each column is written one way, decided
// from all its fields. NA, NaN, ?, - and empty fields are gaps; so, said in the warning, are
// numbers past what a double holds. At most max_columns columns. False with why (in
// Japanese, naming the line, the column and the cause) when the text is not such a table.
// stop_asked, when given, is asked every few thousand rows whether to give up (false with an
// empty why then).
bool Read_DataTable(const std::string& text, DataTable* table, std::string* why,
                    size_t max_columns = kMaxTableColumns,
                    const std::function<bool()>& stop_asked = nullptr);
// The same with settings, those not left to guessing taken as given.
bool Read_DataTable(const std::string& text, const TableFormat& format, DataTable* table,
                    std::string* why, size_t max_columns = kMaxTableColumns,
                    const std::function<bool()>& stop_asked = nullptr);

// What reading the text with `given` would take each guessed setting to be (the whole text
// read), and the note on guesses that could have gone two ways. A long text is read as long:
// stop_asked ends it (false, why empty).
bool Guess_TableFormat(const std::string& text, const TableFormat& given, TableFormat* decided,
                       std::string* note, std::string* why,
                       const std::function<bool()>& stop_asked = nullptr);

// Whether roles can be read: some y, each dy after a y (one each), each dx after an x (one
// each). False with why in Japanese.
bool Check_ColumnRoles(const std::vector<ColumnRole>& roles, std::string* why);

// A field's number as strtod reads it, whatever the locale, and only when the whole field
// (blanks around it aside) is that number.
bool Table_Number(const char* begin, const char* end, double* value);
