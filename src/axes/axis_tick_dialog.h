// The axis setting dialog "数値軸の設定" (AXSETDLG): range, automatic mode and the main and
// sub ticks of one axis. The values travel in an AxisTickExchange the tick frame fills before
// the dialog and reads after it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/dialog.h"

enum AxSetDlgId {
    IDC_AXMIN = 5200,
    IDC_AXMAX = 5220,
    IDC_AXDIV = 5240,
    IDC_AXAUTO = 5260,
    IDC_MAINCHK = 5270,
    IDC_MAINOUT = 5290,
    IDC_MAININ = 5300,
    IDC_MAINLNG = 5310,
    IDC_MAINWID = 5330,
    IDC_SUBCHK = 5350,
    IDC_SUBOUT = 5370,
    IDC_SUBIN = 5380,
    IDC_SUBLNG = 5390,
    IDC_SUBWID = 5410,
    IDC_AXLOG = 5420,
};

// What the dialog edits for one axis; its address is the dialog's init_param.
struct AxisTickExchange {
    double axtick_minval = 0.0;
    double axtick_maxval = 0.0;
    double axtick_divval = 0.0;
    int axcalc_flag = 1;
    int chkstate_main = 1;
    int chkstate_sub = 0;
    int rdstate_in_m = 1;
    int rdstate_in_s = 1;
    int16_t tickm_lngth = 10;
    int16_t tickm_width = 1;
    int16_t ticks_lngth = 5;
    int16_t ticks_width = 1;
    int axlog_flag = 0;  // a logarithmic axis
    // The least and the largest value above 0 of the data on the axis (NaN without any): an
    // automatic logarithmic axis whose boxes hold a range reaching 0 or below takes them.
    double positive_low = std::numeric_limits<double>::quiet_NaN();
    double positive_high = std::numeric_limits<double>::quiet_NaN();
    int change_flag_tick = 0;
    // The range texts as the dialog showed them: a text given back unchanged keeps the exact
    // value, which three digits could not show.
    std::string shown_min, shown_max, shown_div;
};

// Refusal of a logarithmic axis whose range is not above 0.
inline constexpr char kLogRangeMessage[] = "対数目盛の範囲は正の数にしてください";

// Largest number of main divisions the dialog accepts, and the range of tick lengths and
// widths in pixels.
constexpr double AXDLG_MAX_DIVISIONS = 1000.0;
constexpr long AXDLG_MIN_TICK = 1;
constexpr long AXDLG_MAX_TICK = 100;

const DialogTemplate& AxSetDlg_Template();

INT_PTR ATickDlgProc(DialogControls* hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Fills the controls from the exchange values.
void Initial_Dialog(DialogControls* hDlg, AxisTickExchange* x);
// Reads the controls into the exchange values: 1 when all were valid, else 0 after the
// message box of the first invalid one (nothing is changed then).
int Reciev_Values(DialogControls* hDlg, AxisTickExchange* x);
