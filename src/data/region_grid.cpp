// The shape of a region as its grid holds it (see the header).
#include "data/region_grid.h"

#include <cmath>

bool Region_Holds(int relation, double value) {
    switch (relation) {
        case REGION_LESS: return 0.0 < value;
        case REGION_GREATER: return 0.0 > value;
        case REGION_LESS_EQUAL: return 0.0 <= value;
        case REGION_GREATER_EQUAL: return 0.0 >= value;
        // REGION_NONE, and any relation outside the list, holds only on the curve itself, where
        // value is exactly 0; a NaN fails this test and each comparison above.
        default: return value == 0.0;
    }
}

bool RegionGrid::Consistent() const {
    if (relation < REGION_LESS || relation > REGION_GREATER_EQUAL || nx < 1 || ny < 1) return false;
    if (!std::isfinite(x_min) || !std::isfinite(x_max) || !std::isfinite(y_min) ||
        !std::isfinite(y_max)) {
        return false;
    }
    // The sizes are cast before adding so nx + 1 cannot overflow int32_t; nx = 2, ny = 3 needs 3 *
    // 4 = 12 answers.
    return holds.size() == (static_cast<size_t>(nx) + 1) * (static_cast<size_t>(ny) + 1);
}

double RegionGrid::X(int32_t i) const {
    // With x_min = -1, x_max = 1 and nx = 4, i = 3 gives 3 * 0.5 - 1 = 0.5.
    return static_cast<double>(i) * ((x_max - x_min) / static_cast<double>(nx)) + x_min;
}

double RegionGrid::Y(int32_t j) const {
    return static_cast<double>(j) * ((y_max - y_min) / static_cast<double>(ny)) + y_min;
}

size_t RegionGrid::BoundaryEdges() const {
    if (!Consistent()) return 0;
    size_t count = 0;
    // Edges along x are counted first, then edges along y, the order crossings keeps.
    for (int32_t j = 0; j <= ny; ++j) {
        for (int32_t i = 0; i < nx; ++i) count += Holds(i, j) != Holds(i + 1, j) ? 1 : 0;
    }
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t i = 0; i <= nx; ++i) count += Holds(i, j) != Holds(i, j + 1) ? 1 : 0;
    }
    return count;
}
