// One data series of the plot area (or one grid line): its points, their pixel positions
// on the plot area's bitmap, line and marker properties, colours and name; and the list
// of series that owns them.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/point_array.h"
#include "data/point_date.h"
#include "data/region_grid.h"
#include "elements/line_prop.h"
#include "frames/color_set.h"
#include "platform/doc_stream.h"

// Draws a polyline through points, leaving the pen up across gap points (a coordinate
// equal to the gap value): the next point that is not a gap starts a new polyline.
void Draw_GapPolyline(HDC hdc, const tagPOINT* points, int count);
bool Is_GapPoint(const tagPOINT& point);

class GraphLine {
public:
    // A data series: the points are copied and placed with TransDate.
    GraphLine(HWND h_Vwin, const PointArray* the_date, PointDbl strat_point, PointDbl trfc_point,
              const char* new_lett, int x_axisnum, int y_axisnum);
    // The same with the series' points moved in (a million points are not copied).
    GraphLine(HWND h_Vwin, PointArray&& the_date, PointDbl strat_point, PointDbl trfc_point,
              const char* new_lett, int x_axisnum, int y_axisnum);
    // A line given in pixels (grid lines).
    GraphLine(HWND h_Vwin, const PointDate* the_date, const char* new_lett, int x_axisnum,
              int y_axisnum);
    GraphLine(const GraphLine&) = delete;
    GraphLine& operator=(const GraphLine&) = delete;

    // strat_point: x at the left edge and y at the top edge of the plot area;
    // trfc_point: pixels per data unit in x and y. On a logarithmic axis both are in
    // decades (Axis_Coordinate), and a point at 0 or below is a gap.
    int TransDate(PointDbl strat_point, PointDbl trfc_point);
    // Whether the series' horizontal and vertical axes are logarithmic; TransDate follows.
    void SetLogAxes(bool x, bool y) {
        log_x = x;
        log_y = y;
    }
    bool LogX() const { return log_x; }
    bool LogY() const { return log_y; }
    // The points that have no place on the series' logarithmic axes (x or y at 0 or below).
    int UnplaceablePoints() const;
    // A region's series draws its shading and boundary (clip: the plot area on the bitmap)
    // in place of its points; common: the other regions, when only their common part is
    // shaded.
    int DrawLine(HWND hwnd, HDC hdc, const tagRECT* clip = nullptr,
                 const std::vector<const RegionGrid*>& common = {});
    int DrawLineO(HWND hwnd, HDC hdc);
    int DrawCircle(HWND hwnd, HDC hdc);

    int ChangeColor() { return color_set.ShowColorDlg(); }
    int ChangePntColor() { return color_set.ShowPntColorDlg(); }
    int ChangeLineProp() { return line_prop.ShowLinePropDlg(&mrk_dev); }

    // A copy of the name (none for null); 0 when the name does not fit the series.
    int SetDateTitle(const char* new_lett);
    const char* PutDateTitle() const { return date_on_graph.PutTheName(); }
    void SetRGBdata(COLORREF color) { color_set.SetRGBdata(color); }
    int& HoriAxis() { return horiaxis_num; }
    int& VerAxis() { return veraxis_num; }
    int PutDateNum() const { return date_on_virwin.GetArraySize(); }
    int PutUsbFlag() const { return useabl_flag; }
    LineProp* LineInfo() { return &line_prop; }
    ColorSet* ColorInfo() { return &color_set; }
    PointDate* PutPointDate() { return &date_on_virwin; }
    PointArray* PutPointArray() { return &date_on_graph; }
    LONG& MarkerDev() { return mrk_dev; }
    // The formula that drew the series (MathForm::id), 0 when none is known.
    int& FormulaId() { return formula_id; }

    // The series record of the document file: name (CP932; "0" for none), points, marker
    // kind, line colour, style and width, marker colour and radius. 0 when the name cannot
    // be written in CP932.
    int PrintDateToFile(DocWriter* h_File);

    static void SetDefMrkdev(LONG defnum);
    static LONG PutDefMrkdev();

    // Printing: each point in printer dots inside gview_onprt with the start values and
    // factors indexed by axis number; gaps stay gaps. 0 when poson_prnt is too small.
    int TransDataOnPnt(PointDate* poson_prnt, const tagRECT* gview_onprt, const double* strat_point,
                       const double* trfc_point);
    int PrintLine(HDC hdc_to_printer, const tagRECT* gview_onprt, const double* strat_point,
                  const double* trfc_point, const std::vector<const RegionGrid*>& common = {});
    // Draws the pixel-form line moved by the printer rectangle's corner and scaled.
    int PrintPixelLine(HDC hdc_to_printer, const tagRECT* gview_onprt);
    int PrintLineO(HDC hdc_to_printer, PointDate* points);
    int PrintCircle(HDC hdc_to_printer, PointDate* points);

private:
    int DrawPolyline(HDC hdc, PointDate* points, LONG width);
    int DrawMarkers(HDC hdc, PointDate* points, LONG radius);
    // The measured errors as bars with caps, in the line's colour: place gives the device
    // point of the values (x, y), false where it has none.
    using Placer = bool (*)(const void* how, double x, double y, tagPOINT* at);
    void DrawErrorBars(HDC hdc, Placer place, const void* how, LONG width, LONG cap) const;

    int useabl_flag = 0;
    PointDate date_on_virwin;
    PointArray date_on_graph;
    int horiaxis_num;
    int veraxis_num;
    LineProp line_prop;
    ColorSet color_set;
    LONG mrk_dev;
    int formula_id = 0;
    // Where TransDate last placed the points from: the error bars are placed the same way.
    PointDbl placed_start_;
    PointDbl placed_scale_;
    bool log_x = false;
    bool log_y = false;
};

class GrpLnLink {
public:
    explicit GrpLnLink(HWND h_Wnd = nullptr) : h_grpWin(h_Wnd) {}
    void SetWinHandle(HWND h_Wnd) { h_grpWin = h_Wnd; }
    // Appends at the end; the list owns the series.
    void Append(std::unique_ptr<GraphLine> line);
    // The series, or after the out-of-range message the first one (null when empty).
    GraphLine* Array(short number) const;
    // Unlinks and deletes; an index outside the list does nothing (0).
    int Remove(short number);
    void Clear() { lines.clear(); }
    // Draws series start ... end; nothing after the out-of-range message.
    int Draw(short start, short end, HDC hdc_Vir);
    // clip: the plot area on the bitmap, which a region's shading stays inside.
    int DrawAll(HDC hdc_Vir, const tagRECT* clip = nullptr);
    int ChangeColor(short number);
    int ChangePntColor(short number);
    int ChangeLineProp(short number);
    short PutElementNum() const { return static_cast<short>(lines.size()); }
    // The count without the 16-bit field's limit.
    size_t Count() const { return lines.size(); }
    int PrintAllObj(const tagRECT* gview_onprt, const double* strat_point, const double* trfc_point,
                    HDC hdc_to_printer);
    // Whether only the part common to every region is shaded (共通部分のみ).
    bool CommonOnly() const { return common_only_; }
    void SetCommonOnly(bool on) { common_only_ = on; }
    // Whether a series is a region.
    bool HasRegion() const;

    // The series of the document file: the total count, then the four groups (bottom,
    // left), (bottom, right), (top, left), (top, right), each its count and its series.
    // 0 when a series cannot be written.
    int PrintDateDivide(DocWriter* h_File) const;
    int PrintGData(DocWriter* h_File, short num_element, GraphLine** target_obj) const;
    // The series as a CSV table (name and a blank per series, then x, y per point), the names
    // in CP932 as every file of the program. 1 written; 0 nothing written, because a name
    // holds a character CP932 cannot (NamesWritable tells which). Numbers as the stream
    // writes them (6 significant digits), or, exact, the shortest text that reads back as
    // the same double.
    int PrnGraphTableData(std::ostream& output, bool exact = false) const;
    // Whether every series name can be written in CP932; if not, *refused (when given) is the
    // first name that cannot and Cp932_Unwritable() its characters.
    bool NamesWritable(std::string* refused = nullptr) const;

private:
    // For the series number: the other regions when only the common part is shaded, else none.
    std::vector<const RegionGrid*> CommonWith(size_t number) const;
    bool InRange(int number) const {
        return number >= 0 && number < static_cast<int>(lines.size());
    }
    void OutOfRange() const;

    HWND h_grpWin;
    std::vector<std::unique_ptr<GraphLine>> lines;
    bool common_only_ = false;
};
