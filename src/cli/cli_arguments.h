// The arguments of plotari-cli's actions: the forms, the keys of --ticks and --line, the
// readers of numbers, colours and lists, and each action's check (false with the reason a
// wrong argument is refused).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_format.h"
#include "platform/win_types.h"

extern const std::map<std::string, int> kForms;

// The keys of --ticks: the axis dialog's boxes.
struct TickKey {
    const char* key;
    int id;
    enum Kind { Text, Check, Direction } kind;
};
extern const TickKey kTickKeys[13];
extern const char* const kLineKeys[5];

bool Parse_Int(const std::string& text, long* value);
bool Parse_Double(const std::string& text, double* value);
bool Is_Colour(const std::string& text);
// RRGGBB as the platform's colour value (red in the lowest byte).
COLORREF Colour_Of(const std::string& text);
std::vector<std::string> Split(const std::string& text, char separator);

bool Check_Form(const std::string& a, std::string* reason);
bool Check_Angle(const std::string& a, std::string* reason);
bool Check_Plot(const std::string& a, std::string* reason);
bool Check_Entry(const std::string& a, std::string* reason);
bool Check_Assignment(const std::string& a, std::string* reason);
bool Check_Range(const std::string& a, std::string* reason);
bool Check_Whole(const std::string& a, std::string* reason);
bool Check_Number(const std::string& a, std::string* reason);
// Two numbers A,B.
bool Check_Bounds(const std::string& a, std::string* reason);
// A kind of fit (poly:N, exp, power, log, model:FORMULA); starting values NAME=V,...
bool Check_FitKind(const std::string& a, std::string* reason);
bool Check_Starts(const std::string& a, std::string* reason);
bool Check_File(const std::string& a, std::string* reason);
bool Check_Dpi(const std::string& a, std::string* reason);
bool Check_Size(const std::string& a, std::string* reason);
bool Check_Element(const std::string& a, std::string* reason);
bool Check_Drag(const std::string& a, std::string* reason);
bool Check_Font(const std::string& a, std::string* reason);
bool Check_Colour(const std::string& a, std::string* reason);
bool Check_Ticks(const std::string& a, std::string* reason);
bool Check_Line(const std::string& a, std::string* reason);
bool Check_NumberStyle(const std::string& a, std::string* reason);
bool Check_Divisions(const std::string& a, std::string* reason);
// The import's settings KEY=VALUE,... (sep, decimal, group, encoding, header), a value
// running to the next ",KEY=" so that it may be a comma itself; and the columns' roles
// ROLE,... (x, y, dy, dx, skip). False with the reason.
bool Parse_ImportFormat(const std::string& text, TableFormat* format, std::string* reason);
bool Parse_Columns(const std::string& text, std::vector<ColumnRole>* roles, std::string* reason);
bool Check_ImportFormat(const std::string& a, std::string* reason);
bool Check_Columns(const std::string& a, std::string* reason);
// NAME=A,B,N: two finite numbers and 1 … kMaxSweepFrames frames.
bool Check_Sweep(const std::string& a, std::string* reason);
constexpr long kMaxSweepFrames = 10000;

// A frame's file name: pattern with its one conversion (%d, or with a width and zero flag such
// as %03d; %% is a per cent sign) replaced by frame. False when pattern holds no conversion,
// more than one, or another one.
bool Frame_FileName(const std::string& pattern, long frame, std::string* name);
