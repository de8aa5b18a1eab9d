// 回帰曲線 (see the header).
#include "shell/fit_command.h"

#include "shell/announcer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "data/data_table.h"
#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "formula/formula_input.h"
#include "formula/number_text.h"
#include "input/formula_dialog.h"
#include "kinds/graph_handover.h"
#include "kinds/samplers.h"
#include "analysis/fit_model.h"
#include "platform/cp932.h"
#include "input/registration.h"
#include "platform/message_box.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_menu.h"

namespace {

// Formats v with a printf format into a 64-byte buffer; as snprintf does, a longer result is cut
// to fit.
std::string Number(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// What the dialog edits: the points, and the last fit it made of them.
struct FitDialogState {
    std::string series;  // the name of the series fitted
    // x, y and dy point at the caller's vectors, so those must outlive the dialog; Fit_Command
    // keeps them as locals across the modal DialogBoxParamA call.
    const std::vector<double>* x = nullptr;
    const std::vector<double>* y = nullptr;
    const std::vector<double>* dy = nullptr;  // the series' measured errors; empty: none
    FitResult result;
    // True only while result comes from a successful Compute; Copy, OK and the residuals button
    // all check it before using result.
    bool computed = false;
};

// "a=2, b=0.5": the starting values typed; false with why when one is no name=number.
bool Read_Starts(const std::string& text, std::map<std::string, double>* start, std::string* why) {
    // Splits at each comma: "a=2, b=0.5" gives the pairs "a=2" and " b=0.5", trimmed to a→2 and
    // b→0.5. Blank pairs, such as the one after a trailing comma, are skipped, and a name given
    // twice keeps its last value.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(at, end - at);
        at = end + 1;
        if (pair.find_first_not_of(" \t") == std::string::npos) continue;
        const size_t equals = pair.find('=');
        // Blanks around the name and the value are the user's spacing ("a = 2").
        const auto trimmed = [](std::string s) {
            // An all-blank string ends up empty: find_first_not_of gives npos, and erase(0, npos)
            // removes everything.
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        const std::string name = trimmed(pair.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? std::string() : trimmed(pair.substr(equals + 1));
        double v = 0.0;
        // A pair without '=', an empty name, or a value Table_Number cannot read or that is not
        // finite fails the whole text; the pairs read before it stay in start.
        if (equals == std::string::npos || name.empty() ||
            !Table_Number(value.data(), value.data() + value.size(), &v) || !std::isfinite(v)) {
            *why = "初期値は 名前=値 をコンマで区切って入力してください";
            return false;
        }
        (*start)[name] = v;
    }
    return true;
}

// The kind chosen in the dialog, as the command line writes it.
std::string Kind_Text(DialogControls* hdlg) {
    // The straight line through ln y, as spreadsheets' trendlines fit these two.
    const std::string space =
        hdlg->IsDlgButtonChecked(IDC_FIT_LOG_SPACE) == BST_CHECKED ? ":log" : "";
    // Buttons are tested in this order and the first checked one wins, with a polynomial when none
    // of these is checked. For example, degree box 3 gives "poly:3", and exp with the log box
    // ticked gives "exp:log"; the log suffix is added only to exp and power.
    if (hdlg->IsDlgButtonChecked(IDC_FIT_EXP) == BST_CHECKED) return "exp" + space;
    if (hdlg->IsDlgButtonChecked(IDC_FIT_POWER) == BST_CHECKED) return "power" + space;
    if (hdlg->IsDlgButtonChecked(IDC_FIT_LOG) == BST_CHECKED) return "log";
    if (hdlg->IsDlgButtonChecked(IDC_FIT_MODEL) == BST_CHECKED) {
        return "model:" + hdlg->GetDlgItemText(IDC_FIT_FORMULA);
    }
    return "poly:" + hdlg->GetDlgItemText(IDC_FIT_DEGREE);
}

// A model is kept as a formula is: its text without blanks within a formula's field.
bool Model_FitsItsField(const FitKind& kind, std::string* why) {
    // Only MODEL kinds have a length limit. The count must stay below FORMULA_FIELD_SIZE, so the
    // message names FORMULA_FIELD_SIZE - 1 as the most allowed.
    if (kind.type != FitKind::MODEL) return true;
    const size_t kept = kind.formula.size();  // without its blanks
    if (kept < static_cast<size_t>(FORMULA_FIELD_SIZE)) return true;
    *why = Format_CText("式が長すぎます（空白を除いて %d 文字までです。いまは %zu 文字です）",
                        FORMULA_FIELD_SIZE - 1, kept);
    return false;
}

// Fits with what the dialog shows; false after a message box that says why.
bool Compute(DialogControls* hdlg, FitDialogState* state) {
    FitKind kind;
    std::string why;
    std::map<std::string, double> start;
    // Cleared first, so that a failure leaves no earlier result for Copy, OK or residuals to use.
    state->computed = false;
    // Checked in order: kind, then starting values, then the model's length. The first check that
    // fails supplies why, and the later ones are not run.
    if (!Parse_FitKind(Kind_Text(hdlg), &kind, &why) ||
        !Read_Starts(hdlg->GetDlgItemText(IDC_FIT_START), &start, &why) ||
        !Model_FitsItsField(kind, &why)) {
        MessageBoxA(hdlg->Handle(), why.c_str(), FIT_CAPTION, MB_OK);
        return false;
    }
    // A nonlinear fit of many points takes a while: on the worker, with 中止.
    Run_Stoppable("曲線を当てはめています…", [&] {
        // Fit_Series gets an empty error vector when the series carries none.
        state->result = Fit_Series(*state->x, *state->y, kind, start,
                                   state->dy != nullptr ? *state->dy : std::vector<double>());
    });
    if (!state->result.ok) {
        // A failed fit clears the result box, so old figures are not taken for this fit's.
        hdlg->SetDlgItemText(IDC_FIT_RESULT, "");
        MessageBoxA(hdlg->Handle(), state->result.why.c_str(), FIT_CAPTION, MB_OK);
        return false;
    }
    state->computed = true;
    std::string shown = Fit_ShownText(state->result, state->series);
    // Spreadsheets' trendlines fit these through ln y: say why their numbers differ.
    if (kind.type == FitKind::EXP || kind.type == FitKind::POWER) {
        shown += "\n（y の値そのものの最小二乗です。表計算ソフトの近似曲線は ln y の直線です）";
    } else if (kind.type == FitKind::EXP_LOG || kind.type == FitKind::POWER_LOG) {
        shown += "\n（ln y の直線です。表計算ソフトの近似曲線と同じ式です）";
    }
    // The fit's own note comes last, after any remark on ln y.
    if (!state->result.note.empty()) shown += "\n" + state->result.note;
    hdlg->SetDlgItemText(IDC_FIT_RESULT, shown);
    // Only a dialog that is a QWidget is announced; the screen reader hears the full shown text
    // after the word for "computed".
    if (const auto* dialog = dynamic_cast<const QWidget*>(hdlg)) {
        Tell_ScreenReader(dialog,
                          QString::fromUtf8("計算しました。") + QString::fromStdString(shown));
    }
    return true;
}

}  // namespace

namespace {
// 残差を系列として追加: y minus the fitted curve at each point, a series of markers over the
// same x (a gap where either has no value), handed over as a table's series is.
bool Hand_Residuals(const std::vector<double>& x, const std::vector<double>& y,
                    const FitResult& result, const std::string& series) {
    FitModel curve;
    std::string why, formula = result.formula;
    // Spaces in the shown formula are removed before FitModel loads it; an empty x or a formula
    // that fails to load hands nothing over.
    formula.erase(std::remove(formula.begin(), formula.end(), ' '), formula.end());
    if (x.empty() || !curve.Load(formula, &why)) return false;
    std::vector<double> residuals(x.size());
    // Values first fills residuals with the curve at each x, then each entry becomes y minus that
    // value: y = 5 with a curve value of 4.5 gives 0.5.
    curve.Values(x.data(), x.size(), nullptr, residuals.data());
    for (size_t i = 0; i < x.size(); ++i) residuals[i] = y[i] - residuals[i];
    GrpDate2D grp(GrpDate2D::DefElmNumber, nullptr);
    // The legend name is cut to at most 200 bytes in CP932.
    const std::string name = Cut_ToCp932Bytes("残差 (" + series + ")", 200);
    MakeOneGrpDateObj(&grp, x.data(), residuals.data(), static_cast<int>(x.size()), name.c_str());
    const int markers_only = -1;
    ArrayCls<int> mrk_kind(1, &markers_only);
    // One series with a single marker kind and a marker at every point (interval 1). from_formula
    // is false, so RunReceive does not tie these points to the current formula.
    GraphRequest request;
    request.data = &grp;
    request.mrk_kind = &mrk_kind;
    request.marker_interval = 1;
    request.ax_title[0] = "データの値";
    std::snprintf(request.date_title, sizeof request.date_title, "%s", "関数グラフ");
    request.step_name = "残差を系列として追加";
    request.from_formula = false;
    const GraphReceiver receiver = Graph_Receiver();
    // False when no receiver is set or the receiver does not answer 1.
    return receiver && receiver(request) == 1;
}
}  // namespace

// The selected series counts only when there are no results to ask, or when the results say it was
// chosen after drawing. Otherwise the last series is used, which gives -1 for a document without
// series, and Fit_Command then refuses.
int Fit_SeriesIndex(GraphOnWin* graph, const AnalysisResults* results) {
    if (graph == nullptr || !graph->graph_view) return -1;
    const int selected = Selected_Series(graph);
    if (selected >= 0 && (results == nullptr || results->ChosenAfterDrawing(selected))) {
        return selected;
    }
    return static_cast<int>(graph->graph_view->PutGrpLnLink()->Count()) - 1;
}

void Fit_Points(GraphOnWin* graph, int series, std::vector<double>* x, std::vector<double>* y) {
    x->clear();
    y->clear();
    // A missing line leaves both vectors empty; otherwise one x and one y are copied per stored
    // point, in order, non-finite values included.
    GraphLine* line = graph->graph_view->PutGrpLnLink()->Array(static_cast<short>(series));
    if (line == nullptr) return;
    const PointArray* points = line->PutPointArray();
    x->reserve(static_cast<size_t>(points->ArrayNum()));
    y->reserve(static_cast<size_t>(points->ArrayNum()));
    for (int i = 0; i < points->ArrayNum(); ++i) {
        x->push_back(points->Points()[i].xcomp());
        y->push_back(points->Points()[i].ycomp());
    }
}

// Non-finite x are ignored, so {1, NaN, 3} gives 1 and 3. With no finite x, low stays HUGE_VAL
// above high and the result is false.
bool Fit_Range(const std::vector<double>& x, double* low, double* high) {
    *low = HUGE_VAL;
    *high = -HUGE_VAL;
    for (double v : x) {
        if (!std::isfinite(v)) continue;
        *low = std::min(*low, v);
        *high = std::max(*high, v);
    }
    return *low <= *high;
}

// Empty when there is no graph view, no line at that index, or no title.
std::string Fit_SeriesName(GraphOnWin* graph, int series) {
    if (graph == nullptr || !graph->graph_view) return std::string();
    GraphLine* line = graph->graph_view->PutGrpLnLink()->Array(static_cast<short>(series));
    const char* name = line != nullptr ? line->PutDateTitle() : nullptr;
    return name != nullptr ? name : std::string();
}

std::string Fit_ShownText(const FitResult& result, const std::string& series) {
    // The order is: an optional line naming the series, the point count with any skipped points,
    // one line per parameter, the sums, χ² lines only for a weighted fit, and the formula last
    // with no newline after it.
    std::string text;
    if (!series.empty()) text += "「" + series + "」に当てはめました\n";
    text += "点の数 = " + std::to_string(result.n);
    if (result.skipped > 0)
        text += "（値のない点 " + std::to_string(result.skipped) + " 個を除く）";
    text += "\n";
    for (const FitParameter& p : result.parameters) {
        // %.10g keeps ten significant digits and %.3g three, so 1.23456789012 ± 0.0004567 shows as
        // 1.23456789 ± 0.000457.
        text += p.name + " = " + Number("%.10g", p.value) + " ± " + Number("%.3g", p.sd) + "\n";
    }
    text += "残差平方和 = " + Number("%.10g", result.rss) + "\n";
    text += "R² = " + Number("%.10g", result.r2) + "\n";
    if (result.weighted) {
        text += "χ² = " + Number("%.10g", result.chi2) + "（重み 1/dy²）\n";
        text += "χ²/自由度 = " + Number("%.10g", result.chi2_dof) + "\n";
    }
    text += "y = " + result.formula;
    return text;
}

int Register_AndDraw(DialogControls* input, const std::string& formula, double low, double high,
                     const std::string& legend) {
    if (input == nullptr) return 0;
    // Checks the explicit-form button and sends its click, so the input dialog is in explicit y =
    // f(x) mode before registering.
    input->CheckRadioButton(IDC_FORM_EXPLICIT, IDC_FORM_POLAR, IDC_FORM_EXPLICIT);
    Handle_Dialog_Command(input, MAKEWPARAM(IDC_FORM_EXPLICIT, BN_CLICKED));
    // A curve over a single x is drawn over a unit around it.
    if (!(low < high)) {
        // Equal ends, such as a single point at x = 2, become 1.5 to 2.5.
        low -= 0.5;
        high += 0.5;
    }
    // Success needs both a true return and one more formula in the list; anything else returns 0
    // before drawing.
    const int before = g_mathlist.PutElementNum();
    if (!NewRegist_ExplExpr(input, formula.c_str(), "x", low, high, 400) ||
        g_mathlist.PutElementNum() == before) {
        return 0;
    }
    // The drawn series is named for the legend on its way to the document.
    const GraphReceiver receiver = Graph_Receiver();
    // The wrapper stays installed until this function returns, so it covers the hand-over that the
    // OK click below sets off. It renames only a request carrying exactly one series, and it is
    // skipped when the legend is empty or there is no receiver.
    std::optional<ScopedGraphReceiver> naming;
    if (!legend.empty() && receiver) {
        naming.emplace([&](GraphRequest& request) {
            if (request.data != nullptr && request.data->ArrayNum() == 1) {
                (*request.data)[0].SetTheName(legend.c_str());
            }
            return receiver(request);
        });
    }
    // Sends the input dialog's OK click; 1 is returned whatever that click leads to.
    Handle_Dialog_Command(input, MAKEWPARAM(IDC_OK_BUTTON, BN_CLICKED));
    return 1;
}

const DialogTemplate& Fit_Dialog_Template() {
    // Built once on the first call and returned by reference after that.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "FITDLG";
        d.caption = "回帰曲線";
        d.cx = 260;
        d.cy = 226;
        const auto R = ControlKind::RadioButton;
        const auto E = ControlKind::Edit;
        const auto S = ControlKind::Static;
        d.controls = {
            {ControlKind::GroupBox, IDC_STATIC, "曲線の種類", 8, 6, 244, 92},
            // The radio buttons one after another: they are one group.
            {R, IDC_FIT_POLY, "多項式(&P)", 16, 18, 70, 10, CS_GROUP},
            {R, IDC_FIT_EXP, "指数 a·exp(b·x)(&E)", 16, 32, 120, 10},
            {R, IDC_FIT_POWER, "べき a·x^b(&W)", 16, 46, 120, 10},
            {R, IDC_FIT_LOG, "対数 a + b·ln(x)(&L)", 16, 60, 120, 10},
            {ControlKind::CheckBox, IDC_FIT_LOG_SPACE, "指数・べきを ln y の直線で(&T)", 136, 39,
             112, 10},
            {R, IDC_FIT_MODEL, "式(&F)", 16, 76, 34, 10},
            {S, IDC_STATIC, "次数", 100, 19, 24, 10},
            // Each box by what it holds: the labels around them are the radio buttons'.
            {E, IDC_FIT_DEGREE, "1", 126, 17, 24, 12, 0, 2, "多項式の次数"},
            // Blanks are typed freely: the limit counts what the formula keeps (Compute).
            {E, IDC_FIT_FORMULA, "", 52, 74, 194, 12, 0, 4000, "当てはめる式"},
            {S, IDC_STATIC, "初期値", 8, 106, 44, 10},
            {E, IDC_FIT_START, "", 52, 104, 200, 12, 0, 200, "初期値"},
            {ControlKind::PushButton, IDC_FIT_COMPUTE, "計算(&C)", 8, 122, 60, 14},
            {ControlKind::PushButton, IDC_FIT_COPY, "結果をコピー(&Y)", 74, 122, 70, 14},
            {ControlKind::PushButton, IDC_FIT_RESIDUALS, "残差を系列として追加(&R)", 150, 122, 102,
             14},
            {E, IDC_FIT_RESULT, "", 8, 140, 244, 60, CS_READONLY | CS_MULTILINE, 0,
             "当てはめた結果"},
            {ControlKind::DefPushButton, IDOK, "登録して描く", 120, 206, 70, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 196, 206, 56, 14},
        };
        return d;
    }();
    return dialog;
}

INT_PTR FitDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is stored before UserData is read, so state is already the caller's FitDialogState
    // during WM_INITDIALOG itself.
    if (message == WM_INITDIALOG) hdlg->SetUserData(lParam);
    auto* state = hdlg->UserData<FitDialogState>();
    switch (message) {
        case WM_INITDIALOG:
            // Every opening starts at a degree-1 polynomial, whatever was chosen the last time.
            hdlg->CheckRadioButton(IDC_FIT_POLY, IDC_FIT_MODEL, IDC_FIT_POLY);
            hdlg->SetDlgItemText(IDC_FIT_DEGREE, "1");
            // Which series the fit is of, before anything is computed.
            if (state != nullptr && !state->series.empty()) {
                hdlg->SetDlgItemText(IDC_FIT_RESULT, "「" + state->series + "」に当てはめます");
            }
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_FIT_COMPUTE: Compute(hdlg, state); return 1;
                case IDC_FIT_COPY:
                    if (state->computed) {
                        QGuiApplication::clipboard()->setText(
                            QString::fromStdString(Fit_ShownText(state->result)));
                        if (const auto* dialog = dynamic_cast<const QWidget*>(hdlg)) {
                            Tell_ScreenReader(dialog, QString::fromUtf8("コピーしました"));
                        }
                    }
                    return 1;
                case IDOK:
                    // OK and residuals fit again with what the dialog shows now, so a setting
                    // changed after 計算 still counts; a failed fit keeps the dialog open.
                    if (Compute(hdlg, state)) hdlg->EndDialog(IDOK);
                    return 1;
                case IDC_FIT_RESIDUALS:
                    if (Compute(hdlg, state)) hdlg->EndDialog(IDC_FIT_RESIDUALS);
                    return 1;
                case IDCANCEL: hdlg->EndDialog(IDCANCEL); return 1;
                default: return 0;
            }
        // Closing the window ends the dialog as Cancel does.
        case WM_CLOSE: hdlg->EndDialog(IDCANCEL); return 1;
        default: return 0;
    }
}

int Fit_Command(PaperHost* host, HWND owner, GraphOnWin* graph, const AnalysisResults* results) {
    const int series = Fit_SeriesIndex(graph, results);
    // With no series to fit, a message is shown and 0 is returned before any dialog opens.
    if (series < 0) {
        MessageBoxA(owner, FIT_NO_SERIES_MESSAGE, FIT_CAPTION, MB_OK);
        return 0;
    }
    std::vector<double> x, y;
    Fit_Points(graph, series, &x, &y);
    // A series with measured errors is fitted with weights 1/dy².
    GraphLine* line = graph->graph_view->PutGrpLnLink()->Array(static_cast<short>(series));
    const std::vector<double> dy =
        line != nullptr ? line->PutPointArray()->YErrors() : std::vector<double>();
    FitDialogState state;
    state.series = Fit_SeriesName(graph, series);
    state.x = &x;
    state.y = &y;
    state.dy = &dy;
    // The dialog's return code picks the path: residuals, or reporting, registering and drawing
    // after OK. Cancel, or no computed fit, gives 0.
    const INT_PTR ended = DialogBoxParamA(win_Inst, Fit_Dialog_Template(), owner, FitDlgProc,
                                          reinterpret_cast<LPARAM>(&state));
    if (ended == IDC_FIT_RESIDUALS && state.computed) {
        return Hand_Residuals(x, y, state.result, state.series) ? 1 : 0;
    }
    if (ended != IDOK || !state.computed) return 0;
    if (host != nullptr) {
        std::vector<std::string> lines;
        const std::string report = Fit_Report(state.result);
        // The report is split at each newline for PrintFindings: "a\nb\n" gives "a" and "b", with
        // no empty last line.
        for (size_t at = 0; at < report.size();) {
            const size_t end = report.find('\n', at);
            lines.push_back(report.substr(at, end - at));
            at = end == std::string::npos ? report.size() : end + 1;
        }
        host->PrintFindings(lines);
    }
    double low = 0.0, high = 0.0;
    // The curve is drawn over the span of the finite x values.
    Fit_Range(x, &low, &high);
    DialogControls* input = host != nullptr ? host->FormulaInput() : nullptr;
    // Uses the host's formula input when there is one, otherwise Input_Dialog().
    const int drawn = Register_AndDraw(input != nullptr ? input : Input_Dialog(),
                                       state.result.formula, low, high, state.result.legend);
    // The fit's note is shown again in a message box only once the curve was drawn.
    if (drawn != 0 && !state.result.note.empty()) {
        MessageBoxA(owner, state.result.note.c_str(), FIT_NOTE_CAPTION, MB_OK);
    }
    return drawn;
}
