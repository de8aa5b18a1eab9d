// 回帰曲線: a curve fitted to a series of the document (the one selected in the legend, else
// the last drawn), shown with its parameters, standard errors, residual sum of squares and
// R², then registered in the formula list over the series' x range and drawn.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "platform/dialog.h"
#include "shell/paper_host.h"

class AnalysisResults;
class GraphOnWin;

inline constexpr char FIT_CAPTION[] = "回帰曲線";
// A fit made, with something the user should know of it (FitResult::note).
inline constexpr char FIT_NOTE_CAPTION[] = "回帰曲線の注意";
inline constexpr char FIT_NO_SERIES_MESSAGE[] = "回帰曲線を求める線がありません";

// The series a fit works on: the one selected in the legend (with results, only when it was
// chosen after the last drawing), else the last; -1 for none.
int Fit_SeriesIndex(GraphOnWin* graph, const AnalysisResults* results = nullptr);
// That series' points.
void Fit_Points(GraphOnWin* graph, int series, std::vector<double>* x, std::vector<double>* y);
// The range of the finite x of the points; false when there is none.
bool Fit_Range(const std::vector<double>& x, double* low, double* high);
// The result as the dialog shows and copies it: the series fitted (when named) and the points
// used, one parameter a line with its standard error, then the residual sum of squares and R².
std::string Fit_ShownText(const FitResult& result, const std::string& series = std::string());
// The name a series is shown by in the fit dialog.
std::string Fit_SeriesName(GraphOnWin* graph, int series);

// The input dialog registers formula as an explicit formula in x over low ... high and draws
// it, as 登録 then OK would (a fitted formula may be longer than the formula box holds). 1 when
// it was registered. legend, when given, names the drawn series (the fit with 6 significant
// digits) while the registered formula keeps every digit.
int Register_AndDraw(DialogControls* input, const std::string& formula, double low, double high,
                     const std::string& legend = std::string());

// The whole command in the window: the dialog, then the fit's lines printed through host
// (plotari-cli's), the fitted formula registered and drawn.
int Fit_Command(PaperHost* host, HWND owner, GraphOnWin* graph, const AnalysisResults* results);

enum FitDialogId : int {
    IDC_FIT_POLY = 7100,
    IDC_FIT_DEGREE = 7105,
    IDC_FIT_EXP = 7110,
    IDC_FIT_POWER = 7115,
    IDC_FIT_LOG = 7120,
    IDC_FIT_MODEL = 7125,
    IDC_FIT_FORMULA = 7130,
    IDC_FIT_START = 7135,
    IDC_FIT_COMPUTE = 7140,
    IDC_FIT_RESULT = 7145,
    IDC_FIT_COPY = 7150,
    IDC_FIT_LOG_SPACE = 7155,
    IDC_FIT_RESIDUALS = 7160,
};
const DialogTemplate& Fit_Dialog_Template();  // "FITDLG"
INT_PTR FitDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam);
