// The 解析 menu's commands, dialogs and results (see the header).
#include "shell/analysis_menu.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "elements/graph_line.h"
#include "kinds/graph_handover.h"
#include "kinds/samplers.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "shell/analysis_commands.h"

// Stores the result and shows its marks whenever it has an area outline or any marked row.
// curves_seen_ starts false again, so Follow must find every curve of the new result drawn before
// a missing curve can clear it.
void AnalysisResults::Show(AnalysisResult result) {
    result_ = std::move(result);
    marks_shown_ =
        !result_.area.empty() || std::any_of(result_.rows.begin(), result_.rows.end(),
                                             [](const AnalysisRow& row) { return row.marked; });
    curves_seen_ = false;
    if (changed) changed();
}

// Drops the result, its marks and the record of its curves having been seen, then tells the
// listener through changed, as Show does.
void AnalysisResults::Clear() {
    result_ = AnalysisResult();
    marks_shown_ = false;
    curves_seen_ = false;
    if (changed) changed();
}

// Also forgets which formula was drawn last and the selection at that time. After this,
// Analysed_Formula falls back to the list's current formula unless a series is selected.
void AnalysisResults::Forget() {
    last_drawn_ = 0;
    selected_at_drawing_ = -1;
    chosen_after_drawing_ = false;
    Clear();
}

namespace {

// True when any line of the graph's line list carries formula_id. A null graph or one without a
// view has no curves, so it gives false.
bool Has_CurveOf(const GraphOnWin* graph, int formula_id) {
    if (graph == nullptr || !graph->graph_view) return false;
    GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line != nullptr && line->FormulaId() == formula_id) return true;
    }
    return false;
}

}  // namespace

// A result is cleared only after all of its curves were seen at least once. A result published
// before its curves are drawn therefore survives until they appear, and is cleared only when one
// of them later goes away. A result tied to no formula is never cleared here.
void AnalysisResults::Follow(const GraphOnWin* graph) {
    if (result_.formula_ids.empty()) return;
    const bool all_there = std::all_of(result_.formula_ids.begin(), result_.formula_ids.end(),
                                       [graph](int id) { return Has_CurveOf(graph, id); });
    if (all_there) {
        curves_seen_ = true;
    } else if (curves_seen_) {
        Clear();
    }
}

// Remembers the drawn formula and the series selected at that moment, so a selection made later
// can be told apart. Drawing a formula the shown result depends on makes that result stale, so it
// is cleared.
void AnalysisResults::Drawn(int formula_id, int selected) {
    last_drawn_ = formula_id;
    selected_at_drawing_ = selected;
    chosen_after_drawing_ = false;
    if (std::find(result_.formula_ids.begin(), result_.formula_ids.end(), formula_id) !=
        result_.formula_ids.end()) {
        Clear();
    }
}

// Same staleness rule as Drawn, but without changing which formula counts as last drawn.
void AnalysisResults::Redrawn(int formula_id) {
    if (std::find(result_.formula_ids.begin(), result_.formula_ids.end(), formula_id) !=
        result_.formula_ids.end()) {
        Clear();
    }
}

// Hides the marks and the area outline but keeps the rows listed.
void AnalysisResults::ClearMarks() {
    marks_shown_ = false;
    if (changed) changed();
}

// The pointers point into result_.rows and stay valid only until Show, Clear or Forget replaces
// result_.
std::vector<const AnalysisRow*> AnalysisResults::Marks() const {
    std::vector<const AnalysisRow*> marks;
    if (!marks_shown_) return marks;
    for (const AnalysisRow& row : result_.rows) {
        if (row.marked) marks.push_back(&row);
    }
    return marks;
}

// The static empty vector lets a reference be returned while the marks are hidden.
const std::vector<AreaPoint>& AnalysisResults::Area() const {
    static const std::vector<AreaPoint> none;
    return marks_shown_ ? result_.area : none;
}

// The comparison is also true for -0.0, so negative zero prints as "0". At 15 significant digits,
// 0.1 + 0.2 prints as "0.3".
std::string Shown_Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value == 0.0 ? 0.0 : value);  // no "-0"
    return text;
}

namespace {

// Values outside the listed kinds fall through to an empty name.
const char* Kind_Name(FindingKind kind) {
    switch (kind) {
        case FindingKind::Root: return "零点";
        case FindingKind::Maximum: return "極大";
        case FindingKind::Minimum: return "極小";
        case FindingKind::Crossing: return "交点";
        case FindingKind::Solution: return "解";
        case FindingKind::Interval: return "区間";
        case FindingKind::Unknown: return "未判定";
        case FindingKind::Right: return "右端";
        case FindingKind::Left: return "左端";
        case FindingKind::Overlap: return "共有部分";
    }
    return "";
}

const char* Status_Name(bool certified) { return certified ? "証明済み" : "概算"; }

}  // namespace

// One row per finding, in the order found. Interval and Overlap rows show their ends as ranges.
// Every finding except Unknown is marked at its (x, y).
std::vector<AnalysisRow> Finding_Rows(const Findings& found) {
    std::vector<AnalysisRow> rows;
    rows.reserve(found.list.size());
    for (const Finding& f : found.list) {
        AnalysisRow row;
        row.kind = Kind_Name(f.kind);
        row.status = Status_Name(f.certified);
        row.x = Shown_Number(f.x);
        row.y = Shown_Number(f.y);
        if (f.kind == FindingKind::Interval) {
            row.x += " … " + Shown_Number(f.x_end);
            row.note = "この区間全体が解";
        }
        if (f.kind == FindingKind::Overlap) {
            row.x += " … " + Shown_Number(f.x_end);
            row.y += " … " + Shown_Number(f.y_end);
            row.note = "この部分全体が解";
        }
        if (f.kind == FindingKind::Unknown) {
            // No value to stand at: listed, not marked; with the digits that tell its ends
            // apart.
            row.status = "未判定";
            char lo[64], hi[64];
            // Widens from 15 to 17 digits until the two ends print differently. For ends 1 and
            // 1.0000000000000002, 15 and 16 digits both give "1", and 17 gives
            // "1.0000000000000002", so the loop stops there. Ends that still match at 17 digits
            // keep the 17-digit text.
            for (int digits = 15; digits <= 17; ++digits) {
                std::snprintf(lo, sizeof lo, "%.*g", digits, f.x == 0.0 ? 0.0 : f.x);
                std::snprintf(hi, sizeof hi, "%.*g", digits, f.x_end == 0.0 ? 0.0 : f.x_end);
                if (std::strcmp(lo, hi) != 0) break;
            }
            row.x = std::string(lo) + " … " + hi;
            row.y.clear();
            // The y range is shown only when at least one of its ends is nonzero.
            if (f.y != 0.0 || f.y_end != 0.0)
                row.y = Shown_Number(f.y) + " … " + Shown_Number(f.y_end);
            row.note = "解があるか（いくつあるか）決められなかった区間";
            rows.push_back(std::move(row));
            continue;
        }
        row.marked = true;
        row.mark_x = f.x;
        row.mark_y = f.y;
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// An id of zero or less names no formula: the loop never runs and the result is null. Otherwise
// this is a linear search of the registered list by id.
MathForm* Registered(int id) {
    for (int i = 0; id > 0 && i < g_mathlist.PutElementNum(); ++i) {
        if (g_mathlist[i]->id == id) return g_mathlist[i];
    }
    return nullptr;
}

}  // namespace

// The list box's selected index, or null when nothing valid is selected.
MathForm* Current_ListFormula() {
    return g_selLB_item >= 0 && g_selLB_item < g_mathlist.PutElementNum() ? g_mathlist[g_selLB_item]
                                                                          : nullptr;
}

// Priority order: first the selected series, when it was chosen after the last drawing (or there
// is no result list) and belongs to a registered formula. Then the formula drawn last. Then the
// list's current formula. A series whose line is null gives id 0, which Registered rejects.
MathForm* Analysed_Formula(GraphOnWin* graph, const AnalysisResults* results) {
    const int series = Selected_Series(graph);
    if (series >= 0 && (results == nullptr || results->ChosenAfterDrawing(series))) {
        GraphLine* line = graph->graph_view->PutGrpLnLink()->Array(static_cast<short>(series));
        if (MathForm* form = Registered(line != nullptr ? line->FormulaId() : 0)) return form;
    }
    if (results != nullptr) {
        if (MathForm* form = Registered(results->LastDrawn())) return form;
    }
    return Current_ListFormula();
}

// The head names the form. Any kind other than parametric, polar or implicit is shown as y = f(x).
std::string Formula_Name(const MathForm* form) {
    switch (form->expr_kind) {
        case EXPR_PARAMETRIC: return "x = " + form->text_x + " : y = " + form->text_y;
        case EXPR_POLAR: return "r = " + form->text_x;
        case EXPR_IMPLICIT: return "0 = " + form->text_x;
        default: return "y = " + form->text_x;
    }
}

std::string Analysed_Name(GraphOnWin* graph, const AnalysisResults* results) {
    const MathForm* form = Analysed_Formula(graph, results);
    return form != nullptr ? Formula_Name(form) : std::string();
}

// True exactly when some formula can be picked by Analysed_Formula's order.
bool Analysis_Available(GraphOnWin* graph, const AnalysisResults* results) {
    return Analysed_Formula(graph, results) != nullptr;
}

// --- the dialog ---------------------------------------------------------------------------

DialogTemplate Analysis_Dialog_Template(const AnalysisQuestion& question) {
    // The partner list takes 80 units of height when there are choices. Each of at most two
    // labelled edits adds 18. Example: no choices and two labels move y from 10 to 46, put the
    // buttons at 52 and give cy = 74.
    DialogTemplate d;
    d.name = "ANALYSISDLG";
    d.caption = question.caption;
    d.cx = 200;
    int y = 10;
    if (!question.choices.empty()) {
        d.controls.push_back({ControlKind::Static, IDC_STATIC, "相手の数式", 10, y, 180, 10});
        d.controls.push_back({ControlKind::ListBox, IDC_ANALYSIS_LIST, "", 10, y + 12, 180, 60});
        y += 80;
    }
    const int edits[2] = {IDC_ANALYSIS_VALUE1, IDC_ANALYSIS_VALUE2};
    for (size_t i = 0; i < question.labels.size() && i < 2; ++i) {
        d.controls.push_back(
            {ControlKind::Static, IDC_STATIC, question.labels[i], 10, y + 2, 70, 10});
        d.controls.push_back({ControlKind::Edit, edits[i], "", 84, y, 106, 12, 0, 64});
        y += 18;
    }
    d.controls.push_back({ControlKind::DefPushButton, IDOK, "OK", 40, y + 6, 50, 14});
    d.controls.push_back({ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 110, y + 6, 50, 14});
    d.cy = y + 28;
    return d;
}

namespace {

// A finite number with optional surrounding blanks and nothing else.
bool Read_Number(const std::string& text, double* value) {
    // Leading blanks are skipped; text that is empty or only blanks is refused.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '\0') return false;
    // errno is cleared so that an ERANGE seen below comes from this strtod call alone.
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(begin, &end);
    // A number too small for a normal double keeps its subnormal value; one that rounds to 0
    // or past the largest is refused.
    if (end == begin || !std::isfinite(read) || (errno == ERANGE && read == 0.0)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are allowed and anything else is refused, so "3x" is not a number.
    if (*end != '\0') return false;
    *value = read;
    return true;
}

}  // namespace

// Before WM_INITDIALOG the user data is not yet set, so question is fetched again right after
// SetUserData. Values are written into question->value as each edit is read.
INT_PTR AnalysisDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* question = hdlg->UserData<AnalysisQuestion>();
    const int edits[2] = {IDC_ANALYSIS_VALUE1, IDC_ANALYSIS_VALUE2};
    switch (message) {
        case WM_INITDIALOG:
            hdlg->SetUserData(lParam);
            question = hdlg->UserData<AnalysisQuestion>();
            for (const std::string& choice : question->choices) {
                hdlg->ListBox_AddString(IDC_ANALYSIS_LIST, choice);
            }
            // The first partner is preselected, so pressing OK at once picks it.
            if (!question->choices.empty()) hdlg->ListBox_SetCurSel(IDC_ANALYSIS_LIST, 0);
            for (size_t i = 0; i < question->texts.size() && i < 2; ++i) {
                hdlg->SetDlgItemText(edits[i], question->texts[i]);
            }
            hdlg->SetFocusItem(question->choices.empty() ? IDC_ANALYSIS_VALUE1 : IDC_ANALYSIS_LIST);
            return 1;
        case WM_COMMAND:
            // A double click on the partner list accepts the dialog just as OK does, and the edits
            // are checked either way.
            if (LOWORD(wParam) == IDOK ||
                (LOWORD(wParam) == IDC_ANALYSIS_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
                for (size_t i = 0; i < question->labels.size() && i < 2; ++i) {
                    if (!Read_Number(hdlg->GetDlgItemText(edits[i]), &question->value[i])) {
                        // The first edit that does not parse is refused and the dialog stays open.
                        // Edits after it are left unread.
                        Refuse_EditValue(hdlg, edits[i], NOT_A_NUMBER_MESSAGE, ANALYSIS_CAPTION);
                        return 1;
                    }
                }
                question->chosen =
                    question->choices.empty() ? -1 : hdlg->ListBox_GetCurSel(IDC_ANALYSIS_LIST);
                // With partners offered, the dialog closes only once one is selected.
                if (!question->choices.empty() && question->chosen < 0) return 1;
                hdlg->EndDialog(IDOK);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                hdlg->EndDialog(IDCANCEL);
                return 1;
            }
            return 0;
        case WM_CLOSE: hdlg->EndDialog(IDCANCEL); return 1;
        default: return 0;
    }
}

namespace {

// The arguments of one command. The host may be null and every use checks it first. hand_over
// always points at the reference Run_Analysis was given.
struct Call {
    PaperHost* host;
    GraphOnWin* graph;
    HWND owner;
    const GraphReceiver* hand_over;  // the document's entry for the series an analysis adds
};

// The template is rebuilt from the question each time. The answers land in question, and they
// count only when this returns true.
bool Ask(const Call& c, AnalysisQuestion* question) {
    const DialogTemplate dialog = Analysis_Dialog_Template(*question);
    return DialogBoxParamA(win_Inst, dialog, c.owner, AnalysisDlgProc,
                           reinterpret_cast<LPARAM>(question)) == IDOK;
}

// Every message of this menu shares the 解析 caption and a single OK button.
void Tell(const Call& c, const char* text) { MessageBoxA(c.owner, text, ANALYSIS_CAPTION, MB_OK); }

// The formula to work on, or false after saying why not: 定積分 and 導関数 take y = f(x)
// only (f is then set), 面積 a parametric or polar curve, the others any form.
bool Formula_ToAnalyse(const Call& c, AnalysisAction action, MathForm** form, FormulaOfX* f) {
    // Without a result list (plotari-cli) the command works on the current formula of the
    // list, as the command line names it.
    const AnalysisResults* results = c.host != nullptr ? c.host->Results() : nullptr;
    *form = results != nullptr ? Analysed_Formula(c.graph, results) : Current_ListFormula();
    if (*form == nullptr) {
        Tell(c, NO_FORMULA_MESSAGE);
        return false;
    }
    // An explicit formula must first pass Formula_OfX, which also fills f, so a bad range is
    // reported before 面積's refusal.
    const int kind = (*form)->expr_kind;
    std::string why;
    if (kind == EXPR_EXPLICIT) {
        if (!Formula_OfX(*form, f, &why)) {
            Tell(c, BAD_RANGE_MESSAGE);
            return false;
        }
        if (action == AnalysisAction::Area) {
            Tell(c, NOT_CLOSED_CURVE_MESSAGE);
            return false;
        }
        return true;
    }
    // The remaining forms have no f, so the commands that need y = f(x) are refused for them.
    if (action == AnalysisAction::Integral || action == AnalysisAction::Derivative ||
        action == AnalysisAction::Variation) {
        Tell(c, NOT_EXPLICIT_MESSAGE);
        return false;
    }
    if (action == AnalysisAction::Area && kind == EXPR_IMPLICIT) {
        Tell(c, NOT_CLOSED_CURVE_MESSAGE);
        return false;
    }
    if (action == AnalysisAction::Tangent && kind == EXPR_IMPLICIT) {
        Tell(c, NO_CURVE_TANGENT_MESSAGE);
        return false;
    }
    // The copy serves only to check the variable and range, and it is discarded once the check
    // succeeds.
    CurveCopy curve;
    if (!curve.Take(*form, &why)) {
        Tell(c, BAD_RANGE_MESSAGE);
        return false;
    }
    return true;
}

// For example, "零点" on y = sin(x) gives "零点 (sin(x))", and on a polar formula "零点 (r = …)".
std::string Named(const char* what, const MathForm* form) {
    // y = f(x) by its formula alone, as it always was; other forms with their heads.
    return std::string(what) + " (" +
           (form->expr_kind == EXPR_EXPLICIT ? form->text_x : Formula_Name(form)) + ")";
}

// The lines go to the host's output and the result goes to the list. Follow runs right away, so
// when every curve is already drawn, removing one later clears the result. Without a host, nothing
// is shown.
void Publish(const Call& c, AnalysisResult result, const std::vector<std::string>& lines) {
    if (c.host != nullptr) c.host->PrintFindings(lines);
    if (c.host != nullptr && c.host->Results() != nullptr) {
        c.host->Results()->Show(std::move(result));
        c.host->Results()->Follow(c.graph);
    }
    if (c.host != nullptr) c.host->InvalidateAll();
}

// A search of the 解析 menu, its result listed with its messages.
void Publish_Search(const Call& c, std::string title, SearchKind kind, MathForm* form,
                    MathForm* other, double level, const char* label) {
    // When the ranges do not meet or the pair is unsupported, no result is published and only the
    // messages are shown.
    const SearchOutcome outcome = Run_Search(kind, form, other, level, label);
    if (outcome.ranges_meet && outcome.supported) {
        std::vector<int> ids = {form->id};
        // The partner's id is kept too, so redrawing either formula clears the crossings.
        if (other != nullptr) ids.push_back(other->id);
        std::vector<std::string> lines;
        for (const Finding& finding : outcome.found.list) lines.push_back(Finding_Line(finding));
        Publish(c,
                AnalysisResult{std::move(title), Finding_Rows(outcome.found), std::move(ids), {}},
                lines);
    }
    // The messages come after the list, so the findings are already visible behind the boxes.
    for (const char* message : Search_Messages(outcome)) Tell(c, message);
}

// The x range in view on the plot area's bottom axis, within the formula's range; the
// formula's range when that leaves nothing.
void Visible_Range(GraphOnWin* graph, const MathForm* form, double* lo, double* hi) {
    *lo = form->var_min;
    *hi = form->var_max;
    // axis_tick[1] is read as the bottom axis. Without it, or without a view, the formula's own
    // range is used.
    if (graph == nullptr || !graph->graph_view || !graph->axis_tick[1]) return;
    const double a = std::max(form->var_min, graph->axis_tick[1]->PutMinValue());
    const double b = std::min(form->var_max, graph->axis_tick[1]->PutMaxValue());
    // Example: a range of [-10, 10] seen through an axis of [0, 20] gives [0, 10]. An axis of [15,
    // 20] gives a = 15 and b = 10, which fails a < b, so [-10, 10] stays.
    if (a < b) {
        *lo = a;
        *hi = b;
    }
}

int Intersect(const Call& c, MathForm* form) {
    AnalysisQuestion question;
    question.caption = "交点";
    // The choices are built in the partners' order, so the chosen index picks from others
    // directly.
    const std::vector<MathForm*> others = Crossing_Partners(form);
    for (const MathForm* other : others) question.choices.push_back(Formula_Name(other));
    if (others.empty()) {
        Tell(c, NO_OTHER_FORMULA_MESSAGE);
        return 1;
    }
    // The index is checked against others before use; a cancelled dialog ends the command quietly.
    if (!Ask(c, &question) || question.chosen < 0 ||
        question.chosen >= static_cast<int>(others.size())) {
        return 1;
    }
    MathForm* other = others[static_cast<size_t>(question.chosen)];
    // Names each formula as Named does: y = f(x) by its formula alone, other forms with their
    // heads.
    const auto name = [](const MathForm* f) {
        return f->expr_kind == EXPR_EXPLICIT ? f->text_x : Formula_Name(f);
    };
    Publish_Search(c, "交点 (" + name(form) + ", " + name(other) + ")", SearchKind::Crossings, form,
                   other, 0.0, "交点を求めています…");
    return 1;
}

int Integral(const Call& c, MathForm* form) {
    double lo = 0.0, hi = 0.0;
    // The bounds the dialog proposes are those of the visible part of the curve.
    Visible_Range(c.graph, form, &lo, &hi);
    AnalysisQuestion question;
    question.caption = "定積分";
    question.labels = {"下端 A", "上端 B"};
    question.texts = {Shown_Number(lo), Shown_Number(hi)};
    if (!Ask(c, &question)) return 1;
    std::vector<AreaPoint> area;
    const IntegralOutcome outcome =
        Run_Integral(form, question.value[0], question.value[1], "積分しています…", &area);
    const IntegralResult& result = outcome.result;
    AnalysisRow row;
    row.kind = "定積分";
    row.x = Shown_Number(question.value[0]) + " … " + Shown_Number(question.value[1]);
    // An integral without a bound shows "inf" and the 概算 status.
    row.y = result.bounded ? Shown_Number(result.value) : "inf";
    row.status = Status_Name(result.bounded);
    row.note = result.bounded ? "誤差 ≤ " + Shown_Number(result.error) : "誤差の上限なし";
    Publish(c, AnalysisResult{Named("定積分", form), {row}, {form->id}, std::move(area)},
            {Integral_Line(result)});
    for (const char* message : Integral_Messages(outcome)) Tell(c, message);
    return 1;
}

// The 増減表: one row per column of the table, in the order a student writes them.
int Variation(const Call& c, MathForm* form) {
    // Of the table's flags, stopped and cut_short decide the messages shown below, and sampled
    // adds a note.
    const VariationOutcome outcome = Run_Variation(form, "増減表を作っています…");
    // Indexed by the integer value of column.kind, so this order has to follow that enumeration's
    // order.
    static const char* const kKinds[] = {"端",     "極大", "極小",   "変曲点", "停留点",
                                         "とがり", "極",   "値なし", ""};
    std::vector<AnalysisRow> rows;
    std::vector<std::string> lines;
    for (const VariationColumn& column : outcome.table.columns) {
        AnalysisRow row;
        row.kind = column.point ? kKinds[static_cast<int>(column.kind)] : "区間";
        row.x = column.point ? Shown_Number(column.x)
                             : Shown_Number(column.x) + " … " + Shown_Number(column.x_end);
        row.y = column.point ? Shown_Number(column.y) : "";
        row.status = Status_Name(column.certified);
        row.note = std::string("f′ ") + column.d1 + "　f″ " + column.d2;
        // Each point with a value is marked on the curve, as a root or an extremum is.
        if (column.point && std::isfinite(column.y)) {
            row.marked = true;
            row.mark_x = column.x;
            row.mark_y = column.y;
        }
        rows.push_back(row);
        lines.push_back(Variation_Line(column));
    }
    Publish(c, AnalysisResult{Named("増減表", form), rows, {form->id}, {}}, lines);
    // The table window opens only for a run that finished and found columns.
    if (c.host != nullptr && !outcome.stopped && !outcome.table.columns.empty()) {
        c.host->ShowVariationTable(Named("増減表", form), outcome.table);
    }
    if (outcome.stopped) Tell(c, ANALYSIS_STOPPED_MESSAGE);
    // When the run was stopped, the stop message already covers a cut-short search, so only the
    // stop message is shown.
    if (outcome.table.cut_short && !outcome.stopped) Tell(c, SEARCH_CUT_MESSAGE);
    if (outcome.table.sampled) Tell(c, SAMPLED_FINDINGS_MESSAGE);
    return 1;
}

int Tangent(const Call& c, MathForm* form, const FormulaOfX& f) {
    double lo = 0.0, hi = 0.0;
    Visible_Range(c.graph, form, &lo, &hi);
    AnalysisQuestion question;
    question.caption = "接線";
    question.labels = {"接点の x"};
    // The default point of tangency is the middle of the visible x range.
    question.texts = {Shown_Number((lo + hi) / 2)};
    if (!Ask(c, &question)) return 1;
    const double x = question.value[0];
    const TangentLine line = Tangent_At(f, x);
    if (!line.exists) {
        Tell(c, NO_TANGENT_MESSAGE);
        return 1;
    }
    AnalysisRow row;
    row.kind = "接線";
    row.x = Shown_Number(x);
    // y is taken from the line at x, so the mark sits on the drawn tangent. Example: slope 2 and
    // intercept -3 give the note "y = 2·x - 3".
    const double y = line.slope * x + line.intercept;
    row.y = Shown_Number(y);
    row.status = "概算";
    row.note = "y = " + Shown_Number(line.slope) + "·x " + (line.intercept < 0 ? "- " : "+ ") +
               Shown_Number(std::fabs(line.intercept));
    row.marked = true;
    row.mark_x = x;
    row.mark_y = y;
    Publish(c, AnalysisResult{Named("接線", form), {row}, {form->id}, {}}, {Tangent_Line(line)});
    // The result is published before the line is drawn, and the count that Draw_Tangent returns is
    // not used.
    Draw_Tangent(form, line, x, *c.hand_over);
    return 1;
}

// 接線 of a parametric or polar curve at a value of its parameter.
int Tangent_OfCurve(const Call& c, MathForm* form) {
    AnalysisQuestion question;
    question.caption = "接線";
    question.labels = {"接点の " + std::string(form->var)};
    // The parameter is not on the x axis, so the default is the middle of the formula's own range
    // rather than the visible range.
    question.texts = {Shown_Number(form->var_min + (form->var_max - form->var_min) / 2)};
    if (!Ask(c, &question)) return 1;
    const double t = question.value[0];
    const CurveTangent line = Curve_Tangent(form, t);
    if (!line.exists) {
        Tell(c, NO_TANGENT_MESSAGE);
        return 1;
    }
    AnalysisRow row;
    row.kind = "接線";
    row.x = Shown_Number(line.x);
    row.y = Shown_Number(line.y);
    row.status = "概算";
    // A vertical tangent has no slope, so it is written as x = x0.
    row.note = line.vertical ? "x = " + Shown_Number(line.x0)
                             : "y = " + Shown_Number(line.slope) + "·x " +
                                   (line.intercept < 0 ? "- " : "+ ") +
                                   Shown_Number(std::fabs(line.intercept));
    row.marked = true;
    row.mark_x = line.x;
    row.mark_y = line.y;
    Publish(c, AnalysisResult{Named("接線", form), {row}, {form->id}, {}},
            {Curve_TangentLine(line)});
    Draw_CurveTangent(form, line, t, *c.hand_over);
    return 1;
}

// 面積: the area a parametric or polar curve encloses over its range.
int Area(const Call& c, MathForm* form) {
    const IntegralOutcome outcome = Run_Area(form, "面積を求めています…");
    const IntegralResult& result = outcome.result;
    AnalysisRow row;
    row.kind = "面積";
    // The row's range is that of the parameter, not of x. No area outline is handed over.
    row.x = Shown_Number(form->var_min) + " … " + Shown_Number(form->var_max);
    row.y = result.bounded ? Shown_Number(result.value) : "inf";
    row.status = Status_Name(result.bounded);
    row.note = result.bounded ? "誤差 ≤ " + Shown_Number(result.error) : "誤差の上限なし";
    Publish(c, AnalysisResult{Named("面積", form), {row}, {form->id}, {}}, {Area_Line(result)});
    for (const char* message : Integral_Messages(outcome)) Tell(c, message);
    return 1;
}

// マークを系列として追加: the marks become one series of markers through the hand-over, one
// undoable step, named after the analysis; an integral's region becomes the series of its
// outline, drawn as a line (its breaks as gaps).
int Marks_ToSeries(const Call& c) {
    AnalysisResults* results = c.host != nullptr ? c.host->Results() : nullptr;
    if (results == nullptr) return 1;
    const std::vector<const AnalysisRow*> marks = results->Marks();
    const std::vector<AreaPoint>& area = results->Area();
    // With neither marks nor an area there is nothing to add, so no step is taken.
    if (marks.empty() && area.empty()) return 1;
    std::vector<double> xs, ys;
    for (const AnalysisRow* row : marks) {
        xs.push_back(row->mark_x);
        ys.push_back(row->mark_y);
    }
    // Marks take precedence, so the area outline becomes the series only when no row is marked.
    if (marks.empty()) {
        for (const AreaPoint& p : area) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
    }
    GrpDate2D grp(GrpDate2D::DefElmNumber, nullptr);
    // The title is cut to 200 CP932 bytes before it is used as the series name.
    const std::string name = Cut_ToCp932Bytes(results->Result().title, 200);
    MakeOneGrpDateObj(&grp, xs.data(), ys.data(), static_cast<int>(xs.size()), name.c_str());
    const int markers_only = -1;
    ArrayCls<int> mrk_kind(1, &markers_only);
    GraphRequest request;
    request.data = &grp;
    // Markers are set only for marks. An area outline keeps the default and is drawn as a line.
    if (!marks.empty()) {
        request.mrk_kind = &mrk_kind;
        request.marker_interval = 1;
    }
    std::snprintf(request.date_title, sizeof request.date_title, "%s", "関数グラフ");
    request.step_name = "マークを系列として追加";
    request.from_formula = false;  // the marks are no formula's own curve
    // The hand-over is checked before it is called. Marks are cleared only when it reports the
    // series added, so a refused hand-over leaves them to try again.
    if (*c.hand_over && (*c.hand_over)(request) == 1) results->ClearMarks();
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

}  // namespace

int Run_Analysis(AnalysisAction action, PaperHost* host, GraphOnWin* graph, HWND owner,
                 const GraphReceiver& hand_over) {
    const Call c{host, graph, owner, &hand_over};
    // Both marks commands work on the shown result and need no formula, so they are handled before
    // a formula is picked.
    if (action == AnalysisAction::MarksToSeries) return Marks_ToSeries(c);
    if (action == AnalysisAction::ClearMarks) {
        if (c.host != nullptr && c.host->Results() != nullptr) c.host->Results()->ClearMarks();
        if (c.host != nullptr) c.host->InvalidateAll();
        return 1;
    }
    MathForm* form = nullptr;
    FormulaOfX f;
    // A refusal has already been explained to the user, and it still counts as a handled command.
    if (!Formula_ToAnalyse(c, action, &form, &f)) return 1;
    switch (action) {
        case AnalysisAction::Roots:
            Publish_Search(c, Named("零点", form), SearchKind::Roots, form, nullptr, 0.0,
                           "零点を求めています…");
            return 1;
        case AnalysisAction::Extrema:
            Publish_Search(c, Named("極値", form), SearchKind::Extrema, form, nullptr, 0.0,
                           "極値を求めています…");
            return 1;
        case AnalysisAction::Intersect: return Intersect(c, form);
        case AnalysisAction::Solve: {
            AnalysisQuestion question;
            question.caption =
                form->expr_kind == EXPR_EXPLICIT ? "方程式 f(x) = c を解く" : "直線 y = c との交点";
            question.labels = {"c"};
            question.texts = {"0"};
            if (!Ask(c, &question)) return 1;
            const double level = question.value[0];
            Publish_Search(c, "解 " + form->text_x + " = " + Shown_Number(level),
                           SearchKind::Solutions, form, nullptr, level, "方程式を解いています…");
            return 1;
        }
        case AnalysisAction::Integral: return Integral(c, form);
        // The derivative is drawn as a series only; no result row is published for it.
        case AnalysisAction::Derivative: Draw_Derivative(form, *c.hand_over); return 1;
        case AnalysisAction::Tangent:
            return form->expr_kind == EXPR_EXPLICIT ? Tangent(c, form, f)
                                                    : Tangent_OfCurve(c, form);
        case AnalysisAction::Area: return Area(c, form);
        case AnalysisAction::Variation: return Variation(c, form);
        // Both already returned above; they are listed so that every action appears in the switch.
        case AnalysisAction::MarksToSeries:
        case AnalysisAction::ClearMarks: break;
    }
    return 1;
}
