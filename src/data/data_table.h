// A table of measured numbers read from text (a file or the clipboard) into data series: the
// first column is x and each further column a series over it, or, in the layout the program's
// own CSV export writes (each series its own x and y columns, headed "name, ,"), those series.
#pragma once

#include <cstddef>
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
};

// Reads text in UTF-8 (with or without a byte-order mark) or CP932. Fields are separated by
// commas, tabs or semicolons, or else by runs of spaces; a line starting with '#' is a
// comment; a first row whose fields are not all numbers names the columns. False with why
// (in Japanese, naming the line and the column where reading stopped) when the text is not
// such a table.
bool Read_DataTable(const std::string& text, DataTable* table, std::string* why);

// A field's number as strtod reads it, whatever the locale, and only when the whole field
// (blanks around it aside) is that number.
bool Table_Number(const char* begin, const char* end, double* value);
