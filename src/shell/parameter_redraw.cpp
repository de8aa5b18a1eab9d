// A formula drawn again over the curve it drew (see the header).
#include "shell/parameter_redraw.h"

#include <utility>
#include <vector>

#include "document/graph_on_win.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/graph_handover.h"
#include "kinds/math_form.h"

MathForm* Formula_WithId(int id) {
    // The formula list is walked from the_first along the_next. An id of 0 never matches, so 0
    // stands for no formula.
    for (MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        if (id != 0 && form->id == id) return form;
    }
    return nullptr;
}

bool Graph_HoldsCurveOf(GraphOnWin* graph, int formula_id) {
    // A formula id of 0, a null graph or a graph without graph_view holds no curve.
    if (graph == nullptr || !graph->graph_view || formula_id == 0) return false;
    GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line != nullptr && line->FormulaId() == formula_id) return true;
    }
    return false;
}

int Redraw_FormulaCurve(GraphOnWin* graph, DialogControls* dialog, MathForm* form, LONG h_shift,
                        LONG v_shift) {
    if (graph == nullptr || !graph->graph_view || form == nullptr || form->id == 0) return 0;
    GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
    GraphLine* curve = nullptr;
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        // The loop goes on after a match, so the last matching curve in the list is the one
        // redrawn.
        if (line != nullptr && line->FormulaId() == form->id) curve = line;
    }
    if (curve == nullptr) return 0;
    // The sampling hands its series here instead of to the document.
    std::vector<PointArray> sampled;
    {
        // While this receiver lives, each series the sampling produces is moved into sampled; a
        // request with no data answers 0.
        const ScopedGraphReceiver swap([&sampled](GraphRequest& request) {
            if (request.data == nullptr) return 0;
            for (int i = 0; i < request.data->ArrayNum(); ++i) {
                sampled.push_back(std::move((*request.data)[i]));
            }
            return 1;
        });
        const char* name = curve->PutDateTitle();
        ShowResult_Graph(dialog, form, name != nullptr ? name : "");
    }
    // The receiver's scope has ended here. Anything but exactly one series leaves the curve
    // untouched and returns 0.
    if (sampled.size() != 1) return 0;
    // The points change; the name, the line and the marks stay the curve's.
    const std::string name = curve->PutDateTitle() != nullptr ? curve->PutDateTitle() : "";
    *curve->PutPointArray() = std::move(sampled.front());
    curve->SetDateTitle(name.empty() ? nullptr : name.c_str());
    tagRECT view = graph->PutViewRect();
    // Mapping the view frame again with the current shifts places the new points on the axes as
    // they are.
    graph->ChngViewFrame(&view, h_shift, v_shift);
    return 1;
}

void Set_ParameterValue(DialogControls* dialog, MathForm* form, const std::string& name,
                        double value) {
    // When var_array(name) is false, nothing is set.
    if (form == nullptr || !form->var_array(name.c_str())) return;
    form->var_array[name.c_str()] = value;
    // The dialog's variable list is refilled only when the formula is the selected one.
    if (dialog == nullptr || g_selLB_item < 0 || g_selLB_item >= g_mathlist.PutElementNum() ||
        g_mathlist[g_selLB_item] != form) {
        return;
    }
    AddVariables_ToLView(dialog, g_selLB_item);
}

bool Parameter_StepBefore(GraphOnWin* graph, const MathForm* form, const std::string& name,
                          UndoHistory::State* before) {
    // On a failed snapshot it returns false and *before must not be used.
    if (graph == nullptr || form == nullptr || !UndoHistory::Snapshot(graph, before)) return false;
    const double* value = form->var_array.Find(name.c_str());
    before->label = PARAMETER_STEP_NAME;
    before->parameter_formula = form->id;
    before->parameter_name = name;
    // A missing variable is recorded as 0.
    before->parameter_value = value != nullptr ? *value : 0.0;
    const auto range = form->sliders.find(name);
    // Records whether the formula had a range of its own, so that undo can tell no range from a
    // stored one.
    before->parameter_ranged = range != form->sliders.end();
    if (before->parameter_ranged) before->parameter_range = range->second;
    return true;
}
