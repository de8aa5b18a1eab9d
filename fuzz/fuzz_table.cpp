// The table reader on arbitrary bytes, and on tables built from them whose every field strtod
// reads whole: such a field must read as strtod's own number, bit for bit, or as a gap where
// that number is past what a double holds.
#include <clocale>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_table.h"

namespace {

// What every table read holds: series of equal x and y lengths, rows of them at most.
void Check_Shape(const DataTable& table) {
    for (const DataSeries& s : table.series) {
        if (s.x.size() != s.y.size() || s.x.size() > table.rows) __builtin_trap();
    }
}

// strtod in the C locale, when it reads the whole field; NaN for a number whose magnitude
// rounds to infinity or to zero.
bool Strtod_Whole(const std::string& field, double* value) {
    static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    if (field.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = strtod_l(field.c_str(), &end, c_numbers);
    if (errno == ERANGE && (std::isinf(*value) || *value == 0.0)) *value = std::nan("");
    return end == field.c_str() + field.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DataTable table;
    std::string why;
    if (Read_DataTable(bytes, &table, &why, 40)) {
        Check_Shape(table);
    } else if (why.empty()) {
        __builtin_trap();  // a refusal always says why
    }

    // The bytes as fields, one per line under a header, row i being "i,field", each a field
    // that strtod reads whole (none that quotes, separates, comments or ends a line): it is
    // that number (a column of such fields is written in strtod's way), and the header stays
    // a header over the numbered x.
    std::vector<std::string> fields;
    std::string text = "x,y\n";
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') continue;
        std::string field = bytes.substr(start, i - start);
        start = i + 1;
        double unused = 0.0;
        if (field.find_first_of(",;\t\r\"#\v\f") != std::string::npos ||
            field.find('\0') != std::string::npos || field.empty() || field[0] == ' ' ||
            !Strtod_Whole(field, &unused)) {
            continue;
        }
        text += std::to_string(fields.size()) + "," + field + "\n";
        fields.push_back(field);
    }
    if (fields.empty()) return 0;
    if (!Read_DataTable(text, &table, &why)) return 0;  // nothing but words: no table
    Check_Shape(table);
    if (table.series.empty() || table.series[0].name != "y" || table.rows != fields.size()) {
        __builtin_trap();
    }
    const DataSeries& y = table.series[0];
    for (size_t i = 0; i < fields.size(); ++i) {
        if (y.x[i] != static_cast<double>(i)) __builtin_trap();
        double expected = 0.0;
        Strtod_Whole(fields[i], &expected);
        if (std::isnan(expected) ? !std::isnan(y.y[i])
                                 : std::memcmp(&expected, &y.y[i], sizeof expected) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
