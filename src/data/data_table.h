// A table of measured numbers read from text (a file or the clipboard) into data series: the
// first column is x and each further column a series over it, or, in the layout the program's
// own CSV export writes (each series its own x and y columns, headed "name, ,"), those series.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The most columns a table may have (the document holds 32 767 series).
constexpr size_t kMaxTableColumns = 32768;

struct DataSeries {
    std::string name;  // UTF-8; empty when the table names no column
    std::vector<double> x;
    std::vector<double> y;  // NaN where a field was missing or unreadable: a gap
};

struct DataTable {
    std::vector<DataSeries> series;
    std::string x_name;  // the first column's name, in a table of one x column
    size_t rows = 0;     // data rows read
    // Empty, or the one message that says what was not read as written: how many cells were
    // left as gaps, in which columns, the first of them with its line; x taken as row numbers.
    std::string warning;
};

// Reads text in UTF-8 (with or without a byte-order mark), CP932, or UTF-16 (with a
// byte-order mark, or plainly so). Fields are separated by tabs, semicolons or commas, or
// else by runs of blanks, and may be quoted as RFC 4180 says; a line, or the rest of a line
// after a blank, starting with '#' is a comment; the first row names the columns when one of
// its fields is a word over a column of numbers. Besides numbers as strtod reads them a field
// may hold grouped thousands (1,000), a decimal comma (where the separator is ';' or a tab
// and the column writes its numbers so), a percentage (5% is 0.05), a Fortran exponent
// (1.5D+00) or a date (2024-01-31, as days since 1899-12-30, the spreadsheets' serial
// number); NA, NaN, ?, - and empty fields are gaps. At most max_columns columns. False with
// why (in Japanese, naming the line, the column and the cause) when the text is not such a
// table. stop_asked, when given, is asked every few thousand rows whether to give up (false
// with an empty why then).
bool Read_DataTable(const std::string& text, DataTable* table, std::string* why,
                    size_t max_columns = kMaxTableColumns,
                    const std::function<bool()>& stop_asked = nullptr);

// A field's number as strtod reads it, whatever the locale, and only when the whole field
// (blanks around it aside) is that number.
bool Table_Number(const char* begin, const char* end, double* value);
