// The block a document file holds after the records every reader knows: what the user made
// that those records do not hold (grid lines, marker intervals, the legend, logarithmic axes,
// the user's functions and unit of angles, the shapes of regions). A reader that
// knows only the records stops before it; one that knows the block checks its magic,
// version, length and checksum before it trusts a byte of it.
//
// Layout, all little-endian: magic "PlotariX" (8 bytes), version (uint32, 1), payload length
// (uint64), CRC-32 of the payload (uint32, zlib's), then the payload: sections, each a tag
// (uint32), a length (uint32) and that many bytes. Later versions of the program may add
// sections: a reader carries those it does not know and writes them back unchanged after its
// own, and a block of a later version is carried whole as one section (kKeptBlockSection), so
// that a save by this version loses nothing a later one wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Section tags.
constexpr uint32_t kViewSection = 1;         // GraphOnWin::ViewState
constexpr uint32_t kFormulaSection = 2;      // the formula list (FormulaListHooks)
constexpr uint32_t kKeptBlockSection = 3;    // a whole block of a later version, carried
constexpr uint32_t kSliderSection = 4;       // the parameter sliders' ranges and steps
constexpr uint32_t kAxisScaleSection = 5;    // GraphOnWin::AxisScaleState
constexpr uint32_t kSeriesErrorSection = 6;  // the measured errors of data series
constexpr uint32_t kUserMathSection = 7;     // the user's functions and unit of angles
constexpr uint32_t kRegionSection = 8;       // the shapes of regions and 共通部分のみ

struct ExtensionContent {
    std::string view;        // empty: not there
    std::string formulas;    // empty: not there
    std::string sliders;     // empty: not there
    std::string axis_scale;  // empty: not there (every axis linear)
    std::string errors;      // empty: not there
    std::string math;        // empty: not there (radians, no functions of the user's)
    std::string regions;     // empty: not there (no region, every one shaded whole)
    // The sections this version does not read, each whole (tag, length, bytes), in the order
    // they came.
    std::string carried;
};

// The whole block for content.
std::string Extension_Bytes(const ExtensionContent& content);

enum class ExtensionRead {
    Absent,   // nothing after the records
    Read,     // a whole block of ours: content filled
    NotOurs,  // bytes that are not a block of ours
    Newer,    // a block of a version this program does not know
    Damaged,  // our block, cut short or changed
};

// Reads the bytes that follow the records. A block of a later version (Newer) that is whole
// as far as its header tells is put in content->carried as one kKeptBlockSection.
ExtensionRead Read_Extension(const std::string& bytes, ExtensionContent* content);

// The largest block read: anything larger is not one this program wrote.
constexpr size_t kMaxExtensionBytes = size_t(64) << 20;
