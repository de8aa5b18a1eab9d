// The shape of a region (an inequality in two variables) as the implicit grid found it:
// whether the inequality holds at each grid point, over the grid's ranges. It travels with
// the series of the region's boundary, and is all that shading the region needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The relation of an implicit formula's head; the numbers are those of the document file's
// extension block.
enum RegionRelation : int {
    REGION_NONE = 0,  // 0=: a curve
    REGION_LESS = 1,
    REGION_GREATER = 2,
    REGION_LESS_EQUAL = 3,
    REGION_GREATER_EQUAL = 4,
};

// Whether value satisfies 0 <relation> value (a value that is not a number satisfies none).
bool Region_Holds(int relation, double value);

struct RegionGrid {
    int relation = REGION_NONE;
    // The grid points are i * ((x_max - x_min) / nx) + x_min for i = 0 ... nx, and likewise in
    // y, as the implicit scan computes them.
    double x_min = 0.0;
    double x_max = 0.0;
    int32_t nx = 0;
    double y_min = 0.0;
    double y_max = 0.0;
    int32_t ny = 0;
    // (nx + 1) * (ny + 1) answers, row after row of constant y.
    std::vector<bool> holds;
    // Where the boundary crosses each grid edge whose ends answer differently, as a fraction
    // of the edge from its lower end (0 ... 255 for 0 ... 1): the edges along x row after row,
    // then those along y. Empty: each at its middle.
    std::vector<uint8_t> crossings;

    bool IsRegion() const { return relation != REGION_NONE; }
    // A strict inequality: its boundary is not part of it.
    bool Strict() const { return relation == REGION_LESS || relation == REGION_GREATER; }
    // The sizes agree and the ranges are finite, so every index below is in the grid.
    bool Consistent() const;
    double X(int32_t i) const;
    double Y(int32_t j) const;
    bool Holds(int32_t i, int32_t j) const {
        return holds[static_cast<size_t>(j) * (static_cast<size_t>(nx) + 1) +
                     static_cast<size_t>(i)];
    }
    // How many edges' ends answer differently: the length crossings has when it is given.
    size_t BoundaryEdges() const;
};
