// Where a value lies along a linear or a logarithmic axis, and the ticks of a logarithmic
// axis. Every mapping of a value to paper (series, ticks, labels, readout, pictures and
// print) goes through Axis_Coordinate, so that they all agree.
#pragma once

#include <vector>

// The coordinate of a value along an axis: the value itself on a linear axis, its common
// logarithm on a logarithmic one. A value of 0 or below has no place on a logarithmic axis
// (NaN, which every pixel conversion turns into the gap value).
double Axis_Coordinate(double value, bool logarithmic);
// The value at a coordinate (the inverse of Axis_Coordinate).
double Axis_ValueAt(double coordinate, bool logarithmic);

// The ticks of a logarithmic axis from low to high (0 < low < high), both ascending. The
// major ticks begin at low and end at high, which are labelled like the powers of ten
// between them. Over a few decades the minor ticks are at 2 and 5 times each power of ten;
// over many decades only the powers of ten have ticks, every k-th one a major one. Within
// less than one decade's worth of powers of ten the majors are evenly spaced round numbers
// (1, 2 or 5 times a power of ten apart) and the minors lie halfway between them.
struct LogTicks {
    std::vector<double> major;
    std::vector<double> minor;
};
LogTicks Log_AxisTicks(double low, double high);

// The exponent n when value is 10^n (to the last bits), for the labels 10^n.
bool Decade_Exponent(double value, int* exponent);
