// The program's dialogs, each in every shape it takes (see the header).
#include "shell/dialog_list.h"

#include "axes/axis_tick_dialog.h"
#include "axes/num_style_dialog.h"
#include "elements/line_prop.h"
#include "elements/title_on_win.h"
#include "input/formula_dialog.h"
#include "shell/analysis_menu.h"
#include "shell/fit_command.h"
#include "shell/paper_dialogs.h"

// Collects every dialog template: the ten fixed ones first, then one analysis dialog for each
// question, because Analysis_Dialog_Template builds its controls from the question's caption,
// labels and choices.
std::vector<DialogTemplate> Every_DialogTemplate() {
    std::vector<DialogTemplate> dialogs = {Zoom_Dialog_Template(),   Size_Dialog_Template(),
                                           Marker_Dialog_Template(), AxSetDlg_Template(),
                                           NumStyDlg_Template(),     LineProp_Template(),
                                           TextInput_Template(),     Input_Dialog_Template(),
                                           Iovvr_Dialog_Template(),  Fit_Dialog_Template()};
    // The 解析 questions: one number, two, and the choice of the other formula.
    AnalysisQuestion solve;
    solve.caption = "方程式 f(x) = c を解く";
    solve.labels = {"c"};
    AnalysisQuestion integral;
    integral.caption = "定積分";
    integral.labels = {"下端 A", "上端 B"};
    AnalysisQuestion crossing;
    crossing.caption = "交点";
    crossing.choices = {"y = x"};
    // There are three shapes: solve asks for one number, integral for two, and crossing offers a
    // choice instead of numbers; they are pushed in this order after the fixed dialogs.
    for (const AnalysisQuestion* question : {&solve, &integral, &crossing}) {
        dialogs.push_back(Analysis_Dialog_Template(*question));
    }
    return dialogs;
}
