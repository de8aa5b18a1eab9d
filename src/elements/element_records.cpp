// The records the plot elements write into the document file and the CSV table of the
// series; the document file's layout is fixed to the byte.
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "elements/graph_line.h"
#include "elements/title_on_win.h"
#include "platform/cp932.h"

namespace {}  // namespace

// Writes a 32-bit byte count and then the title's CP932 bytes. A title without content writes a
// count of 0 and no bytes. rcd_byte gets the 4 count bytes plus the text, so "abc" counts 7. When
// Stored_Text fails, this returns 0 before anything of the record is written.
int TitleOnWin::SaveContent(DocWriter* h_File, unsigned long* rcd_byte) const {
    std::string cp932;
    if (title_cont && !Stored_Text(h_File, title_cont.get(), &cp932)) return 0;
    h_File->Put32(static_cast<int32_t>(cp932.size()));
    h_File->PutBytes(cp932.data(), cp932.size());
    *rcd_byte = 4 + static_cast<unsigned long>(cp932.size());
    return 1;
}

int TitleOnWin::ReadContent(DocReader* h_File, unsigned long* rcd_byte) {
    int32_t length = 0;
    // The length is checked with CountFits before a string of that many bytes is allocated. A
    // negative or oversized count from the file stops the read here.
    if (!h_File->Get32(&length) || !h_File->CountFits(length, 1)) return 0;
    std::string cp932(static_cast<size_t>(length), '\0');
    if (!h_File->GetBytes(cp932.data(), cp932.size())) return 0;
    *rcd_byte = 4 + static_cast<unsigned long>(length);
    if (length == 0) {
        title_cont.reset();
        return 1;
    }
    std::string utf8;
    // Text with an embedded zero byte is refused, because CoreTitleContSet takes a C string and
    // would cut the title at the first zero. The reader is marked failed as well as the call
    // returning 0.
    if (cp932.find('\0') != std::string::npos || !Text_OfStored(h_File, cp932, &utf8)) {
        h_File->Fail();
        return 0;
    }
    CoreTitleContSet(utf8.c_str());
    return 1;
}

// The record is the position info, the content, the font, then three 32-bit colours: the font
// colour, the line colour and the paint colour. In rcd_byte the 12 counts those three colours.
// ReadFromFile reads the same fields in this order and sums the size the same way.
int TitleOnWin::SaveFromFile(DocWriter* h_File, unsigned long* rcd_byte) const {
    unsigned long part = 0;
    SavePosInfo(h_File, &part);
    unsigned long text = 0;
    if (!SaveContent(h_File, &text)) return 0;
    if (!Put_LogFont(h_File, font_info.PutLogFont())) return 0;
    h_File->PutU32(font_info.PutColorInfo());
    h_File->PutU32(color_info.PutRGBdata());
    h_File->PutU32(color_info.PutRGBPntdata());
    *rcd_byte = part + text + 60 + 12;
    return 1;
}

int TitleOnWin::ReadFromFile(DocReader* h_File, unsigned long* rcd_byte, LONG h_shift,
                             LONG v_shift) {
    unsigned long part = 0;
    unsigned long text = 0;
    if (!ReadPosInfo(h_File, &part, h_shift, v_shift) || !ReadContent(h_File, &text)) return 0;
    // The font starts as the current one before Get_LogFont fills it. Font and colours are applied
    // only after every read succeeds. Position and content, read earlier, are already applied when
    // a later read fails.
    tagLOGFONTA font = *font_info.PutLogFont();
    uint32_t font_color = 0, line_color = 0, paint_color = 0;
    if (!Get_LogFont(h_File, &font) || !h_File->GetU32(&font_color) ||
        !h_File->GetU32(&line_color) || !h_File->GetU32(&paint_color)) {
        return 0;
    }
    font_info.SetLogFont(&font);
    font_info.SetFontColor(font_color);
    color_info.SetRGBdata(line_color);
    color_info.SetRGBPntdata(paint_color);
    // After the bitmap is fitted, a title with content is drawn. An empty one is hidden with a
    // display flag of 0.
    FitBitmap();
    if (title_cont) {
        ForceDraw();
    } else {
        display_flag = 0;
    }
    *rcd_byte = part + text + 60 + 12;
    return 1;
}

int GraphLine::PrintDateToFile(DocWriter* h_File) {
    const char* name = date_on_graph.PutTheName();
    // A series without a name, or with an empty one, is stored as the one-character name "0". The
    // table writes such a name the same way.
    std::string cp932 = "0";
    if (name != nullptr && name[0] != '\0' && !Stored_Text(h_File, name, &cp932)) return 0;
    h_File->Put32(static_cast<int32_t>(cp932.size()));
    h_File->PutBytes(cp932.data(), cp932.size());
    const int count = date_on_graph.ArrayNum();
    h_File->Put32(count);
    // x and y of each point in turn, as the points lie in memory.
    static_assert(sizeof(PointDbl) == 2 * sizeof(double), "a point is its two values");
    // The points are written as 2 * count contiguous doubles, x then y for each point. A series
    // with no points writes only its count.
    if (count > 0) {
        h_File->PutDoubles(date_on_graph.Points(), 2 * static_cast<size_t>(count));
    }
    h_File->Put32(line_prop.PutMarker());
    h_File->PutU32(color_set.PutRGBdata());
    h_File->Put32(static_cast<int32_t>(line_prop.PutLineStyle()));
    h_File->Put32(line_prop.PutLineSize());
    h_File->PutU32(color_set.PutRGBPntdata());
    h_File->Put32(line_prop.PutRadius());
    return 1;
}

// Writes a 16-bit count followed by one record per line. The first line that fails stops the loop
// with 0, after the earlier records have already been written.
int GrpLnLink::PrintGData(DocWriter* h_File, short num_element, GraphLine** target_obj) const {
    h_File->Put16(num_element);
    for (short i = 0; i < num_element; ++i) {
        if (!target_obj[i]->PrintDateToFile(h_File)) return 0;
    }
    return 1;
}

int GrpLnLink::PrintDateDivide(DocWriter* h_File) const {
    // Groups by axis pair: (bottom, left), (bottom, right), (top, left), (top, right).
    std::vector<GraphLine*> groups[4];
    for (const auto& line : lines) {
        // Only HoriAxis 1 counts as bottom and only VerAxis 0 as left; any other value falls to
        // top or right. For example, HoriAxis 1 with VerAxis 2 goes to group 1, and HoriAxis 0
        // with VerAxis 0 goes to group 2. Within a group, lines keep their order in lines.
        const bool bottom = line->HoriAxis() == 1;
        const bool left = line->VerAxis() == 0;
        groups[bottom ? (left ? 0 : 1) : (left ? 2 : 3)].push_back(line.get());
    }
    // The total count comes first, then each of the four groups with its own 16-bit count. Empty
    // groups still write a count of 0.
    h_File->Put16(PutElementNum());
    for (auto& group : groups) {
        if (!PrintGData(h_File, static_cast<short>(group.size()), group.data())) return 0;
    }
    return 1;
}

namespace {
// A series' name in the CSV header: its own, or 0 for a series without one.
std::string Table_Name(const GraphLine& line) {
    // A series name that is null or empty gives "0", so it matches the name PrintDateToFile
    // stores.
    const char* name = line.PutDateTitle();
    return name != nullptr && name[0] != '\0' ? name : "0";
}

// The shortest text that reads back as the same double (nan and inf as the stream has them).
void Put_Shortest(std::ostream& output, double value) {
    // to_chars with no format gives the shortest text that reads back as the same double,
    // independent of the stream's locale and precision. 32 characters hold any such form.
    std::array<char, 32> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value);
    output.write(text.data(), written.ptr - text.data());
}
}  // namespace

// Each name is checked in the form the table would write it. The first one that cannot become
// CP932 is returned in its UTF-8 form through refused. The converted text itself is discarded.
bool GrpLnLink::NamesWritable(std::string* refused) const {
    std::string cp932;
    for (const auto& line : lines) {
        const std::string name = Table_Name(*line);
        if (!Utf8_ToCp932(name, &cp932)) {
            if (refused != nullptr) *refused = name;
            return false;
        }
    }
    return true;
}

int GrpLnLink::PrnGraphTableData(std::ostream& output, bool exact) const {
    // Every name is converted before anything is written: a table is in one encoding or is
    // not written at all.
    std::vector<std::string> names;
    names.reserve(lines.size());
    int rows = 0;
    for (const auto& line : lines) {
        std::string cp932;
        if (!Utf8_ToCp932(Table_Name(*line), &cp932)) return 0;
        names.push_back(std::move(cp932));
        // The table has as many rows as the longest series. For example, with three points in A
        // and one in B there are three rows.
        if (line->PutPointArray()->ArrayNum() > rows) rows = line->PutPointArray()->ArrayNum();
    }
    // Each series takes two columns, an x and a y. Its name fills the first and a space fills the
    // second, and every cell ends with a comma, the last one included.
    for (const std::string& name : names) {
        output << name << ","
               << " "
               << ",";
    }
    output << "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (const auto& line : lines) {
            const PointArray* points = line->PutPointArray();
            if (points->ArrayNum() > r) {
                // exact gives shortest round-trip text. Otherwise the stream's own formatting is
                // used, which at default precision keeps six significant digits. A series shorter
                // than the current row writes two blank cells, so the columns stay aligned.
                if (exact) {
                    Put_Shortest(output, points->Points()[r].x);
                    output << ",";
                    Put_Shortest(output, points->Points()[r].y);
                    output << ",";
                } else {
                    output << points->Points()[r].x << "," << points->Points()[r].y << ",";
                }
            } else {
                output << " "
                       << ","
                       << " "
                       << ",";
            }
        }
        output << "\r\n";
    }
    // 0 is returned only when a name conversion fails, and then nothing has been written to
    // output.
    return 1;
}
