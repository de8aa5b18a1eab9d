// The names of a table's columns: the header row a reader guesses (a word over a column of
// numbers, a pivot table's corner, pandas' default names, a comment line over the data), the
// program's own export's names, and the roles of columns named as errors.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/table_columns.h"
#include "data/table_format.h"

// The program's own export: names each followed by ", ," exactly, and quoting nothing, so a
// name may hold anything; `series` of them, from the first data row.
bool Own_Names(const std::string& header, size_t series, std::vector<std::string>* names);

struct Naming {
    bool header = false;
    std::vector<std::string> names;
    std::string note;
};

// Whether the first row names the columns, and their names: a word over a column of numbers;
// a pivot table's corner (an empty or word first field over labels, every other field
// given); pandas' default names; else a comment line over the data with as many fields.
Naming Name_Columns(const std::string& text, char separator, HeaderRow asked, TableRows* rows);

// Roles read from a header's names, for a table whose columns are not told their roles: a
// column named as the error of the y column before it is its dy, one named as the error of
// the x column its dx. Empty when no name says so (every column as the plain layout reads
// it).
std::vector<ColumnRole> Roles_FromNames(const std::vector<std::string>& names, size_t columns);
