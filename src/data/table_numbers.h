// How one field of a table reads as a number: the ways of writing the decimal mark and
// grouped thousands, gaps, dates, percentages, and numbers past what a double holds.
#pragma once

#include <cstddef>
#include <cstdint>

// A way of writing numbers: the decimal mark ('.' or ',') and the mark grouping thousands
// (0 for none; ' ' stands for any space a spreadsheet writes there).
struct NumberWay {
    char point;
    char group;
};

// Every way a column may be written in, in a fixed order: a set of them is a mask of bits
// (bit i for kWays[i]).
constexpr size_t kWayCount = 8;
extern const NumberWay kWays[kWayCount];
constexpr uint8_t kAllWays = 0xFF;
constexpr uint8_t kPointWays = 0x0F;  // the ways with a decimal point
constexpr size_t kPointPlain = 0;     // '.' and no grouping: strtod's own way
constexpr size_t kCommaPlain = 4;     // ',' and no grouping
constexpr size_t kCommaDots = 5;      // ',' and thousands grouped with '.'
size_t Way_Index(char point, char group);

// What a field holds.
enum class Field : uint8_t {
    NUMBER,  // *value
    GAP,     // empty, or a spreadsheet's mark of a missing value
    WORD,    // no number in any way considered
    RANGE,   // a number past the largest or below the smallest double: no value of it
    LATER,   // read differently in different ways: *ways says which read it at all
};

// The field in a known way.
Field Read_Field(const char* b, const char* e, NumberWay way, double* value);

// The field while its column's way is not yet known. NUMBER when every way that reads it
// reads the same *value, or when the plain way reads it and *dotted says its value holds
// only if the column takes a decimal point; *ways the ways that read it (kAllWays for a
// field that does not tell them apart). LATER: *value is what every way with a decimal
// comma reads, where they agree, else NaN.
Field Read_Guessing(const char* b, const char* e, double* value, uint8_t* ways, bool* dotted);

// strtod's reading, false for a field it does not read whole; *out_of_range when that is a
// number whose magnitude rounds to infinity or to zero.
bool Read_Plain(const char* b, const char* e, double* value, bool* out_of_range);

bool Is_Gap(const char* b, const char* e);
