// The 解析 menu of the window: which formula it works on (the selected series' or the input
// dialog's current one), the small dialogs that ask for c, the bounds, the x of a tangent or
// the second formula, the result list's rows and the marks they leave on the paper, and the
// handlers of the command table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/formula_analysis.h"
#include "kinds/graph_handover.h"
#include "kinds/math_form.h"
#include "platform/dialog.h"
#include "shell/paper_host.h"

class GraphOnWin;

// Shown when neither a selected series nor the input dialog has a formula.
inline constexpr char NO_FORMULA_MESSAGE[] =
    "解析する数式がありません。数式入力で数式を登録するか、数式で描いた線を選んでください";
// Shown when the formula is not y = f(x).
inline constexpr char NOT_EXPLICIT_MESSAGE[] = "解析できるのは陽関数 y = f(x) の数式だけです";
// Shown by 面積 when the formula is not a parametric or polar curve.
inline constexpr char NOT_CLOSED_CURVE_MESSAGE[] =
    "面積を求められるのは媒介変数表示か極座標表示の曲線だけです (陽関数は定積分で)";
// Shown by 接線 of an implicit formula.
inline constexpr char NO_CURVE_TANGENT_MESSAGE[] =
    "陰関数の接線は求められません。陽関数か媒介変数表示か極座標表示の数式を選んでください";
// Shown when the formula's range cannot be searched.
inline constexpr char BAD_RANGE_MESSAGE[] = "数式の変数の範囲が正しくありません (最小値 < 最大値)";
// Shown by 交点 when no other formula is registered.
inline constexpr char NO_OTHER_FORMULA_MESSAGE[] =
    "交点を求める相手の数式が登録されていません。数式入力でもう一つ登録してください";
// Shown when a value typed into an analysis dialog is not a number.
inline constexpr char NOT_A_NUMBER_MESSAGE[] = "数値を入力してください";

// One row of the result list, as shown, and the point it marks on the paper.
struct AnalysisRow {
    std::string kind;    // 零点, 極大, 極小, 交点, 解, 区間, 定積分, 接線
    std::string x;       // "4", "-1 … 1" for an interval or an integral's bounds
    std::string y;       // the value there, or the integral
    std::string status;  // 証明済み or 概算
    std::string note;    // the error bound of an integral, a tangent's line
    bool marked = false;
    double mark_x = 0.0;
    double mark_y = 0.0;
};

struct AnalysisResult {
    std::string title;  // "零点 (x^2-2)": the list's heading and the marks' series name
    std::vector<AnalysisRow> rows;
    std::vector<int> formula_ids;  // of the formulas analysed (two for 交点)
    // 定積分: the region measured, shaded with the marks (as Area_Outline gives it).
    std::vector<AreaPoint> area;
};

// The result of the last analysis and whether its marks are on the paper, and which formula
// the next analysis is of. The window shows the result; each new analysis replaces it. Both
// belong to the document on the paper.
class AnalysisResults {
public:
    void Show(AnalysisResult result);
    void ClearMarks();
    // Forgets the result, its marks and the last drawing: they belong to a document put away
    // (新規作成, 開く).
    void Forget();
    const AnalysisResult& Result() const { return result_; }
    bool MarksShown() const { return marks_shown_; }
    // The rows that carry a mark, while the marks are shown.
    std::vector<const AnalysisRow*> Marks() const;
    // The integral's region, while the marks are shown; empty otherwise.
    const std::vector<AreaPoint>& Area() const;
    std::function<void()> changed;

    // After every change to graph: a result lasts while the curves of its formulas that were
    // on the paper stay there (a curve deleted, or taken back, takes it away).
    void Follow(const GraphOnWin* graph);
    // A formula drew a curve: a result of it no longer describes what the paper shows.
    // selected: the series selected once it was drawn.
    void Drawn(int formula_id, int selected);
    // A formula's curve was drawn again in place with other values (a parameter moved): the
    // same, the formula drawn last staying as it was.
    void Redrawn(int formula_id);
    // The user chose a series (in the legend) after the last drawing.
    void Chosen() { chosen_after_drawing_ = true; }
    // The formula most recently drawn in this document; 0 for none.
    int LastDrawn() const { return last_drawn_; }
    // Whether the series selected now was chosen after the last drawing.
    bool ChosenAfterDrawing(int selected) const {
        return selected >= 0 && (chosen_after_drawing_ || selected != selected_at_drawing_);
    }

private:
    void Clear();

    AnalysisResult result_;
    bool marks_shown_ = false;
    bool curves_seen_ = false;  // the analysed formulas' curves were on the paper
    int last_drawn_ = 0;
    int selected_at_drawing_ = -1;
    bool chosen_after_drawing_ = false;
};

// The rows of findings: one per finding, in ascending x.
std::vector<AnalysisRow> Finding_Rows(const Findings& found);
// A number as the list shows it (15 significant digits: the certified ones and no noise).
std::string Shown_Number(double value);

// The formula the 解析 commands work on: the selected series' formula when it was drawn from
// one still registered and chosen after the last drawing, else the formula most recently
// drawn, else the input dialog's current formula; null for none. Without results, the
// selected series' formula whenever there is one.
MathForm* Analysed_Formula(GraphOnWin* graph, const AnalysisResults* results);
// The input dialog's current formula of the list; null when there is none.
MathForm* Current_ListFormula();
// "y = x^2-1": the target as the menu names it; empty for none.
std::string Analysed_Name(GraphOnWin* graph, const AnalysisResults* results);
// A formula as the list shows its form: "y = …", "x = … : y = …", "r = …", "0 = …".
std::string Formula_Name(const MathForm* form);

// The values the analysis dialogs ask for: up to two numbers (their labels and the texts
// they start with) or one choice of a list. On OK, value and chosen hold what was given.
struct AnalysisQuestion {
    std::string caption;
    std::vector<std::string> labels;   // one edit box each (at most two)
    std::vector<std::string> texts;    // what the boxes show first
    std::vector<std::string> choices;  // a list box instead, when not empty
    double value[2] = {0.0, 0.0};
    int chosen = -1;
};
enum : int {
    IDC_ANALYSIS_VALUE1 = 7100,
    IDC_ANALYSIS_VALUE2 = 7110,
    IDC_ANALYSIS_LIST = 7120,
};
// "ANALYSISDLG": made for the question asked.
DialogTemplate Analysis_Dialog_Template(const AnalysisQuestion& question);
INT_PTR AnalysisDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam);

// What the 解析 menu's commands do.
enum class AnalysisAction {
    Roots,
    Extrema,
    Intersect,
    Solve,
    Integral,
    Derivative,
    Tangent,
    Area,
    Variation,
    MarksToSeries,
    ClearMarks,
};
// One command of the 解析 menu: its dialog, its message boxes (owned by owner), its results
// shown in the host's list, the series it adds (a tangent, a derivative, the marks) handed to
// the document through hand_over. Returns 1.
int Run_Analysis(AnalysisAction action, PaperHost* host, GraphOnWin* graph, HWND owner,
                 const GraphReceiver& hand_over);
// 解析 is offered when there is a formula to work on.
bool Analysis_Available(GraphOnWin* graph, const AnalysisResults* results);
