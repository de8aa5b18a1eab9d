// A formula drawn again over the curve it drew, with the values its variable table holds now:
// what a parameter slider's drag, its animation and plotari-cli's --sweep do to the graph.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "shell/undo_history.h"

class GraphOnWin;
class MathForm;

// The last curve the formula drew in the graph (found by the formula id it keeps) takes the
// points its sampling gives now, mapped on the axes as they are: the curve may leave the plot
// area, and the other curves, the axes and the legend stay. 1 redrawn; 0 when the graph holds
// no curve of the formula, or the sampling handed over nothing (its failure already told);
// the graph is then as it was.
int Redraw_FormulaCurve(GraphOnWin* graph, DialogControls* dialog, MathForm* form, LONG h_shift,
                        LONG v_shift);

// The formula with this id, or null.
MathForm* Formula_WithId(int id);
// Whether the graph holds a curve the formula drew.
bool Graph_HoldsCurveOf(GraphOnWin* graph, int formula_id);

// The variable takes value, shown in the dialog's variable list when the formula is the
// current one, as typing it there would show it.
void Set_ParameterValue(DialogControls* dialog, MathForm* form, const std::string& name,
                        double value);

// The undo step of a parameter change: the document before it, with the variable and its
// value then. False when the document cannot be kept (no step is made then).
bool Parameter_StepBefore(GraphOnWin* graph, const MathForm* form, const std::string& name,
                          UndoHistory::State* before);
// The name of that step in 元に戻す and やり直し, and of a step that changes a slider's range
// or step.
inline constexpr char PARAMETER_STEP_NAME[] = "パラメータの変更";
inline constexpr char PARAMETER_RANGE_STEP_NAME[] = "パラメータの範囲の変更";
