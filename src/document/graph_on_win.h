// The graph document: the one object on the paper that owns every element of a graph and
// builds them from sampled data. The first data set composes a whole graph (plot area,
// axes with tick and number frames, titles, legend); later ones are added to it, an axis
// only growing to cover new data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <utility>
#include <ostream>
#include <string>

#include "document/extension_block.h"
#include "document/document_view.h"
#include "axes/axis_frame.h"
#include "axes/axis_tick.h"
#include "data/array_cls.h"
#include "data/grp_date2d.h"
#include "elements/glist_frame.h"
#include "elements/graph_view.h"
#include "elements/title_on_win.h"
#include "frames/font_set.h"
#include "frames/move_frame.h"

// Plot area used when the caller gives none, in hundredths of a millimetre on the paper.
constexpr LONG DEF_VIEW_LEFT = 7000;
constexpr LONG DEF_VIEW_TOP = 5000;
constexpr LONG DEF_VIEW_RIGHT = 22500;
constexpr LONG DEF_VIEW_BOTTOM = 18000;

// The property arrays made for a new data set that brings none; they live while its
// series are added.
struct DefaultProps {
    std::unique_ptr<ArrayCls<int>> mrk_kind, mrk_size, data_style, data_size;
    std::unique_ptr<ArrayCls<COLORREF>> mrk_color, data_color;
};
// Each null marker array (kind, colour, radius) is replaced by n defaults: kind 0, colour
// Defalt_Color(current + i), radius 3. The arrays given are only read.
void SetDefaultMark(int n, int current, ArrayCls<int>** mrk_kind, ArrayCls<COLORREF>** mrk_color,
                    ArrayCls<int>** mrk_size, DefaultProps* made);
// Likewise the line arrays: pen style 0 (solid), colour Defalt_Color(current + i), width 1.
void SetDefaultLnProp(int n, int current, ArrayCls<COLORREF>** data_color,
                      ArrayCls<int>** data_style, ArrayCls<int>** data_size, DefaultProps* made);
// The current label values of an axis's number frame.
void CopyToArrayCls(AxisFrame* frame, ArrayCls<double>* values);

// Opening and saving a document tell the installed hook how far they are: 0 as they start,
// 1 as they end (whatever the outcome), fractions between for a large document; writing
// says whether it is a save. A hook that answers false abandons the opening (the graph stays
// as it was) or the save (the file stays as it was); no message is shown for it.
using FileProgressHook = std::function<bool(double done, bool writing)>;
void Set_FileProgressHook(FileProgressHook hook);

// The formula list a document keeps in its extension block, as the session that shows the
// document installs it (without it no list is kept): write gives the document's formulas as
// bytes (empty: none); read replaces the list by such bytes (empty: a document without
// formulas) and returns what it could not restore, as lines for the opening's one message;
// saved says the list now is the one on disk, changed whether it differs from that one; start
// says a new document starts, to which the formulas listed before it do not belong.
// Which formulas of the list a document owns, as its session counts them: those registered
// from the serial first_own on (MathForm::serial), besides those its curves were drawn with; file_had_list: the file it was
// opened from held a formula list (a save keeps one, if only an empty one).
struct FormulaOwnership {
    uint64_t first_own = 0;
    bool file_had_list = false;
    bool operator==(const FormulaOwnership& other) const {
        return first_own == other.first_own && file_had_list == other.file_had_list;
    }
};

struct FormulaListHooks {
    std::function<std::string()> write;
    std::function<std::string(const std::string&)> read;
    std::function<void()> saved;
    std::function<bool()> changed;
    std::function<void()> start;
    // The parameter sliders of those formulas, written and read as the list is (read after it,
    // returning what it could not restore).
    std::function<std::string()> write_sliders;
    std::function<std::string(const std::string&)> read_sliders;
    // Which of the listed formulas are the document's now, and that put back (an undo gives a
    // document back its formulas with its graph).
    std::function<FormulaOwnership()> ownership;
    std::function<void(const FormulaOwnership&)> own;
};

class GraphOnWin final : public MoveFrame {
public:
    GraphOnWin(HWND h_pWnd, LONG left_pos, LONG top_pos, LONG win_width, LONG win_height,
               tagRECT* view_rect, LONG h_shift, LONG v_shift, int zoom_val,
               const int* axisflag_array, const char* const* ax_title, const char* date_title,
               GrpDate2D* grp_date, ArrayCls<int>* mrk_kind, const char* dsource_file);
    ~GraphOnWin();

    // The formula side's entry: composes a new graph, or adds to the one there is.
    int AddNewGraphDate(GrpDate2D* grp_date, const int* axisflag_array, tagRECT* view_rect,
                        LONG h_shift, LONG v_shift, ArrayCls<int>* mrk_kind,
                        ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                        ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                        ArrayCls<int>* mrk_size, int x_divnum, int y_divnum,
                        const char* const* ax_title, const char* date_title, FontSet* font_set,
                        const char* dsource_file);
    int CreateNewGraph(GrpDate2D* grp_date, tagRECT* view_rect, LONG h_shift, LONG v_shift,
                       const int* axisflag_array, const char* const* ax_title,
                       const char* date_title, ArrayCls<int>* mrk_kind,
                       ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                       ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                       ArrayCls<int>* mrk_size, int x_divnum, int y_divnum,
                       const char* dsource_file);
    int DateSetToGraph(GrpDate2D* grp_date, const int* axisflag_array, tagRECT* view_rect,
                       LONG h_shift, LONG v_shift, int zoom_val, const char* const* ax_title,
                       const char* date_title, ArrayCls<int>* mrk_kind,
                       ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                       ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                       ArrayCls<int>* mrk_size, int x_divnum, int y_divnum);
    // 1 added; -1 the horizontal, -2 the vertical axis could not be created; 0 nothing.
    int AddGraphLine(GrpDate2D* grp_date, ArrayCls<int>* mrk_kind, ArrayCls<COLORREF>* data_color,
                     ArrayCls<int>* data_style, ArrayCls<int>* data_size,
                     ArrayCls<COLORREF>* mrk_color, ArrayCls<int>* mrk_size,
                     const int* axisflag_array, const char* const* ax_title, int x_divnum,
                     int y_divnum, LONG h_shift, LONG v_shift, FontSet* font_set);

    // The steps of composition and addition.
    int DateAnalysis(GrpDate2D* grp_date, int x_divnum, int y_divnum, ArrayCls<double>* x_array,
                     ArrayCls<double>* y_array);
    int AddDateAnalysis(GrpDate2D* grp_date, int ux, int uy, int x_divnum, int y_divnum,
                        ArrayCls<double>* x_array, ArrayCls<double>* y_array);
    static void CalcDateMaxMin(GrpDate2D* grp_date, double* x_min, double* x_max, double* y_min,
                               double* y_max);
    int CreateAxisData(int axis, double* min_value, double* max_value, int divnum,
                       ArrayCls<double>* values);
    static void CreateAxisArray(double min_value, double div_value, int div_num,
                                ArrayCls<double>* values);
    int CreateAxisObject(tagRECT* view_rect, ArrayCls<double>* values[4], LONG h_shift,
                         LONG v_shift, int zoom_val);
    int AddAxisObject(int axis, tagRECT* view_rect, ArrayCls<double>* values, LONG h_shift,
                      LONG v_shift, int zoom_val);
    int AddGraphForNewAxis(int axis, ArrayCls<double>* values, LONG h_shift, LONG v_shift,
                           const char* title, FontSet* font_set);
    int AddAxisTitle(int axis, const char* title, LONG h_shift, LONG v_shift, FontSet* font_set);
    int ChangeGraphObjForNum(int axis, ArrayCls<double>* values, LONG h_shift, LONG v_shift);
    int ChngObjPosForAFchng(int obj_num, tagRECT* view_rect, LONG h_shift, LONG v_shift);
    int ChngViewFrame(tagRECT* rect, LONG h_shift, LONG v_shift);
    void SetAxisTitle(const char* const* ax_title, LONG h_shift, LONG v_shift, int zoom_val,
                      FontSet* font_set);
    int CreateAxisTitle(int add_index, const char* set_title, LONG h_shift, LONG v_shift,
                        int zoom_val, FontSet* font_set);
    int CreateGraphTitle(const char* title_lett, LONG h_shift, LONG v_shift, int zoom_val,
                         FontSet* font_set);
    tagRECT CalForTltFrame(tagRECT graph_rect) const;
    void CalcViewTickRect(tagRECT* result, int flag) const;
    void SetAxisFlag(const int* axisflag_array);
    static const char* SetDefAxTitle(int axis);
    // Appends a line for each series of the data set. The set is made for the call: its points
    // move into the lines and it is left without them.
    void AddNewGrpDate(GrpDate2D* target_date, PointDbl start_point, PointDbl trfc_point,
                       ArrayCls<int>* mrk_kind, ArrayCls<COLORREF>* data_color,
                       ArrayCls<int>* data_style, ArrayCls<int>* data_size,
                       ArrayCls<COLORREF>* mrk_color, ArrayCls<int>* mrk_size, int x_axisnum,
                       int y_axisnum);
    // The line and marker properties of an appended series, with its name (null: none).
    void AddInfGrpLine(GraphLine* line, COLORREF color, int pen_style, int pen_width,
                       const char* name);
    void AddInfGrpMark(GraphLine* line, COLORREF color, int marker_kind, int radius,
                       const char* name);
    // The gap above the plot for the graph title: 10 pixels, plus the top title's height.
    LONG GraphTitleGap() const;

    void AllTitleShow();
    void DeleteAllObject();
    int GetSelObjectKind() const;
    // Every element's bitmap copied into target_hdc at the zoom, in drawing order.
    int WriteImageOfGraph(HDC target_hdc, LONG zoom_val, unsigned long wr_mode);

    // Changed since opened or saved: the graph, or (with a graph to save) its formulas.
    int RsinfoFlag() const override {
        if (sinfo_flag != 0 || !graph_view) return sinfo_flag;
        return formula_hooks.changed && formula_hooks.changed() ? 1 : 0;
    }
    // The graph's own flag; the formulas answer for themselves.
    void SetModified(int flag) { sinfo_flag = flag; }
    // 新規作成: the graph goes, and with it what the last file held beyond this version.
    void StartAnew();
    tagRECT PutViewRect() const;

    // Selecting and dragging with the mouse (graph_on_win_mouse.cpp). Positions are packed
    // as window messages carry them (x in the low 16 bits, y in the high 16 bits).
    int CatchOnObject(LPARAM lParam, MoveFrame** the_target);
    int CatchOnObject2(LPARAM lParam, MoveFrame** the_target);
    int Handle_To_LMouseDown(LPARAM lParam, int* cur_state);
    int Handle_To_RMouseDown(LPARAM lParam);
    // The tick frame of an axis becomes the selected element, as a click on it selects it
    // (the axis dialog's element); 0 during a drag or without that axis.
    int SelectAxisTicks(int axis);
    // The element (a frame of the graph, the legend, or one of its rows' parts) becomes the
    // selected one, as a click on it would make it, whether or not another covers it; 0
    // during a drag.
    int SelectElement(MoveFrame* element);
    // While set, a press or hover reaches this frame (a title, an axis or its ticks) wherever
    // it lies, even under the legend or another frame: the keyboard presses its element.
    MoveFrame* keys_target = nullptr;
    int Handle_To_MouseMove(HWND hWnd, LPARAM lParam, int* mspart_win, int* cur_state);
    int MouseMove_NoBdown(LPARAM lParam, int* cur_state);
    int Handle_To_LButtonUp(HWND hWnd, LPARAM lParam, int* mspart_win, int* cur_state);
    // A drag that lost the mouse (focus gone, another button, a message box) ends like a
    // release outside the window. 1 when a drag was cancelled.
    int CancelDrag(HWND hWnd, int* mspart_win, int* cur_state);
    bool Dragging() const { return drag_active; }
    // The rubber bands of the drag in progress, drawn (XOR) on a window context.
    void DrawDragBands(HDC hdc);
    int AdjPosForWinSizeChng(LONG shift_h, LONG shift_v);
    int StSctrnsChgATick(tagRECT* new_rect, tagRECT* graph_rect, LONG h_shift, LONG v_shift,
                         int the_number);

    // Slots.
    int& BoderFlag() override;
    int BoderFlag() const override;
    int ObjectHScroll(LONG h_scroll) override;
    int ObjectVScroll(LONG v_scroll) override;
    int ChangeMag(LONG zoom_val, LONG h_scroll, LONG v_scroll) override;
    int MoveObjectWithOutMouse(tagRECT* new_rect, LONG h_shift, LONG v_shift) override;
    int MoveObjectToPoint(tagRECT* new_rect) override;
    int MoveObjectToPoint2(tagRECT* new_rect, tagRECT* twip_rect) override;
    int ReDraw(HDC win_dc, unsigned long wr_mode, int the_timer) override;
    // Editing the selected element (the graph menu and the pop-up menus). Each checks that
    // the right kind of element is selected and sets the modified flag when it changed one.
    int ChangeTitleFont(LONG h_shift, LONG v_shift);
    int ChangeTitleCont(HINSTANCE p_Inst, LONG h_shift, LONG v_shift);
    int ChangeAxisTick(HINSTANCE p_Inst, LONG h_shift, LONG v_shift);
    int ChangeNumATick(AxisTick* tick, LONG h_shift, LONG v_shift);
    int ChangeOutATick(AxisTick* tick, LONG h_shift, LONG v_shift);
    // The axis's ticks and numbers take low ... high by step (the numbers made anew, the
    // series mapped again): 1; 0 when the number frame refuses them, the old range kept.
    int TakeAxisRange(AxisTick* tick, double low, double high, double step, LONG h_shift,
                      LONG v_shift);
    // ChangeNumATick for values already in the tick frame, or the old values put back.
    int NumbersOrOldRange(AxisTick* tick, double old_low, double old_high, double old_step,
                          LONG h_shift, LONG v_shift);
    int NewAxisValue(int index, ArrayCls<double>* XArray) const;
    int SetGridFlag();
    int ChngAxFrameFont(LONG h_shift, LONG v_shift);
    int ChngAxFrameNumStyle(LONG h_shift, LONG v_shift);
    int GlfSwitchDsp();
    int DateChangeColor();
    int DateChangeMarkColor();
    int DateChangeProp();
    int LineDelete(LONG h_shift, LONG v_shift);
    int DateChangeFont(LONG h_shift, LONG v_shift);
    int DateChangeCont(HINSTANCE p_Inst, LONG h_shift, LONG v_shift);

    // The whole graph on a printer page: plot area with series and grid lines first (the
    // page is whitened around it), then the graph title, each axis's ticks, labels and
    // title, and the legend.
    int PrintObject(HDC hdc_to_printer, int) override;
    // Printer scales (dots per data unit) and origins by axis for the series.
    void CalcForGraphPrint(HDC hdc_to_printer, double* scales, double* origins) const;

    // The document file. Save: 1 saved; 0 nothing to save; -1 nothing changed; -2 the file
    // cannot be written (or a text or count cannot be stored); -3 cancelled.
    int SaveGraphToFile();
    int SaveGraphToNewFile();
    // Open: 1 read or cancelled; 0 not a readable graph file; -1 the file cannot be opened;
    // -3 the save the user asked for first did not happen (nothing opened).
    int OpenFileToGraph(LONG h_shift, LONG v_shift);
    // A document dropped on the window: the save question of 開く, then the file; -3 when a
    // save the user asked for failed (nothing is opened then).
    int OpenDroppedFile(const std::string& path, LONG h_shift, LONG v_shift);
    // Reads the file at path into the document (the graph stays unless all of it reads).
    int OpenGraphFile(const std::string& path, LONG h_shift, LONG v_shift);
    // The document as its file would hold it (empty for a paper without a graph); false when
    // it cannot be written (after the save's message).
    // keeps_utf8: the undo history's copy, whose texts need not fit CP932.
    bool DocumentBytes(std::string* bytes, bool keeps_utf8 = false);
    // What the user sees that the file's records do not hold, kept in its extension block:
    // grid lines, marker intervals, the legend's place, rows, fonts and whether it is shown
    // (empty without a graph; false when it cannot be kept); and that state put back over the
    // same document.
    bool ViewState(std::string* state) const;
    // True when every frame's place and size and every axis scale are within what the
    // document file is read with (with_legend: the legend too, which undo keeps).
    bool FitsItsFile(bool with_legend);
    // A legend that lay across the plot area's width before it grew for a longer name is
    // moved left by what it grew past the plot's right edge (as far as the plot's left edge
    // allows), so the plot's frame never runs through a name. before: its twips then.
    void KeepLegendInPlot(const tagRECT& before, LONG h_shift, LONG v_shift);
    // A frame let go after a drag is moved back until a part of it is on the paper.
    void KeepNearPaper(MoveFrame* frame);
    // The view this document is shown in (its window's scroll offsets); none: not scrolled.
    void ShowIn(const DocumentView* view) { view_ = view; }
    bool RestoreViewState(const std::string& state, LONG h_shift, LONG v_shift);
    // The measured errors of the series that have them (empty when none has), and those
    // errors put back over the same series: false, nothing changed, when they do not fit.
    std::string SeriesErrors() const;
    bool RestoreSeriesErrors(const std::string& errors);
    // The shapes of the series that are regions and whether only their common part is shaded
    // (empty when there is no region and the switch is off), and those put back over the same
    // series: false, nothing changed, when they do not fit.
    std::string SeriesRegions() const;
    bool RestoreSeriesRegions(const std::string& regions);
    // 共通部分のみ: whether only the part common to every region is shaded (false, and not
    // changeable, without a plot area).
    bool RegionCommonOnly() const;
    bool SetRegionCommonOnly(bool on);
    // Which axes are logarithmic, kept in the extension block (kAxisScaleSection) since the
    // records keep every axis linear: empty when none is; and that put back over the same
    // document (false, nothing changed, when it does not fit it).
    std::string AxisScaleState() const;
    bool RestoreAxisScale(const std::string& state, LONG h_shift, LONG v_shift);
    // Whether the axis exists and is logarithmic.
    bool LogAxis(int axis) const {
        return Exists(axis) && axis_tick[axis] && axis_tick[axis]->PutLogScale();
    }
    // The one message, when series from first_series on have points their logarithmic axes
    // cannot show (at 0 or below).
    void ReportUnplaceable(int first_series) const;
    // What the extension block read after a document's records restores, and the one message
    // that says what could not be.
    void RestoreExtension(const ExtensionContent& extension, ExtensionRead status, LONG h_shift,
                          LONG v_shift);
    // The graph replaced by a document's bytes (empty: no graph), as opening replaces it; 1
    // when read, 0 (the graph untouched) when the bytes are not a whole document, -3 (the
    // graph untouched) when the progress answered false. The file name and the modified
    // flag are the caller's.
    int ReplaceFromBytes(const unsigned char* data, size_t size, const std::string& name,
                         LONG h_shift, LONG v_shift, WorkProgress progress = nullptr,
                         bool keeps_utf8 = false);
    // extension, when given, receives what follows the records (the document file's
    // extension block) and its status; without it nothing may follow them.
    int ReplaceFromReader(DocReader* reader, const std::string& name, LONG h_shift, LONG v_shift,
                          ExtensionContent* extension = nullptr, ExtensionRead* status = nullptr);
    // Saves under path (the chosen name of Save As), even when nothing changed, keeping the
    // old name on failure.
    int SaveGraphAs(const std::string& path);
    // Writes the document to path: 1, or -2 / -3 after the writer's message or a cancel.
    int WriteToFile(const std::string& path);
    // Reads a whole file's bytes into this (empty) document.
    int GraphSetFromFile(DocReader* h_File, const char* dsource_file, LONG h_shift, LONG v_shift);
    int ReadDataDivide(DocReader* h_File, const int* axisflag_array, LONG h_shift, LONG v_shift);
    int SetGraphFromFile(GrpDate2D* date, const int* axisflag_array, ArrayCls<int>* mrk_kind,
                         ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                         ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                         ArrayCls<int>* mrk_size);
    // The whole document as the file stores it; 0 after a message when something cannot
    // be stored (a text CP932 cannot hold, too many series).
    int WriteDocument(DocWriter* h_File);
    // The series as a CSV table: 1, or 0 when nothing was written (no plot area, or a series
    // name CP932 cannot hold).
    int PrnGraphTableData(std::ostream& output);

    std::unique_ptr<TitleOnWin> title_on_win[5];
    std::unique_ptr<AxisFrame> axis_frame[4];
    std::unique_ptr<AxisTick> axis_tick[4];
    std::unique_ptr<GraphView> graph_view;
    // Declared after the plot area: the legend lists the plot area's series.
    std::unique_ptr<GListFrame> glist_frame;
    int axis_flag[4] = {0, 0, 0, 0};
    void* event_obj = nullptr;
    MoveFrame* selectobject = nullptr;
    int move_flag = 0;
    std::string reference_file;  // the document's file, empty when never saved or opened
    FormulaListHooks formula_hooks;
    // The extension sections of the file last opened that this version does not read: written
    // back after its own on every save.
    std::string carried_extension;

private:
    // The element becomes the one selected, the one selected before losing its border.
    void SelectOnly(MoveFrame* target);
    // The part of keys_target at (x, y), when it is a frame of the graph's own there.
    int KeysTargetPart(LONG x, LONG y) const;
    // 1 when there is a graph with changes to save; else 0 or -1 after the message.
    int Savable();
    void Reference_File(const char* dsource_file);
    // The label frame of axis u (in twips) fails to compute: message, composition abandoned.
    void Geometry_Failed();
    // CreateAxisData for a logarithmic axis: it widens to whole decades round new positive
    // data; 0 when the data lies within it.
    int CreateLogAxisData(int axis, double min_value, double max_value, ArrayCls<double>* values);
    bool Exists(int axis) const { return axis >= 0 && axis < 4 && axis_flag[axis] != 0; }

    int wrt_flag = 0;
    bool geometry_failed_ = false;
    bool drag_active = false;  // a left-button press started a drag not yet ended
    bool band_shown = false;   // the drag has drawn its rubber band
    const DocumentView* view_ = nullptr;
};

// 1 when the graph has anything to print or save as a picture: a graph title, an axis, a
// plot area or a legend.
int CanPrint(const GraphOnWin* graph);
// One sampled request's series added to the given document, shown scrolled as view says.
int Hand_ToDocument(GraphOnWin* graph, struct GraphRequest& request, const DocumentView& view);

// While this lives the selection is left out of what the document draws: pictures, prints
// and copies show the document, not what the user has selected on the screen.
class SelectionHidden {
public:
    explicit SelectionHidden(GraphOnWin* graph);
    ~SelectionHidden();
    SelectionHidden(const SelectionHidden&) = delete;
    SelectionHidden& operator=(const SelectionHidden&) = delete;

private:
    std::vector<std::pair<MoveFrame*, int>> hidden_;
};

// About the size of a document's file (for its buffer): the series' points and room for
// everything else, so that collecting it seldom needs a second buffer.
size_t Expected_FileSize(GraphView* view);

// The CSV table of the graph's series into path: 1 written, 0 the file cannot be made, -1
// writing failed (the old file stays); failure_note receives the cause.
// exact: every number as the shortest text that reads back as the same double.
int Write_GraphTable(GraphOnWin* graph, const std::string& path,
                     std::string* failure_note = nullptr, bool exact = false);
// グラフデータ出力: asks for the file and writes the table; 1 written, 0 not (after a message).
// The dialog's second file type writes every digit.
int WriteGraphdata_ToFile(HWND hWnd, GraphOnWin* graph);
