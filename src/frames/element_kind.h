// The kinds of the graph's elements: a frame's object kind (obj_type), as the document file
// records it, and the answers of the document's selection query.
#pragma once

enum class ElementKind : int {
    None = -1,  // nothing selected
    Graph = 0,
    Title = 1,
    Numbers = 2,  // an axis' number frame
    Ticks = 3,    // an axis' tick frame
    Plot = 4,
    Legend = 5,
    LegendLine = 6,  // a line sample in the legend
    SeriesName = 7,  // a series name in the legend (the selection query only)
};

constexpr int Kind_Number(ElementKind kind) { return static_cast<int>(kind); }
constexpr bool Is_Kind(int number, ElementKind kind) { return number == Kind_Number(kind); }
