// A region drawn from its grid: the cells where its inequality holds shaded translucently,
// and its boundary through the cells where the answer changes, dashed when the inequality is
// strict. One routine for the window's bitmap, pictures and the printer: each gives its own
// placing of values.
#pragma once

#include <vector>

#include "data/region_grid.h"
#include "platform/gdi.h"

// The device point of the values (x, y); false where it has none.
using RegionPlacer = bool (*)(const void* how, double x, double y, tagPOINT* at);

// How strongly a region is shaded (of 255): overlapping regions stay told apart.
constexpr int kRegionOpacity = 64;

// others: when not empty, only the parts of the region where each of them holds too are
// shaded (the common part of all regions); the boundary is drawn whole either way.
void Paint_Region(HDC hdc, const RegionGrid& region, RegionPlacer place, const void* how,
                  COLORREF color, LONG pen_width, const tagRECT& clip,
                  const std::vector<const RegionGrid*>& others);
