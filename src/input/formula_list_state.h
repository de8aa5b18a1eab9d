// The formula list as a document keeps it: each formula's form, text, variables with their
// values, ranges and division counts, in the order of the input dialog's list, and which one
// is current. Opening such a document lists exactly its formulas again.
#pragma once

#include <functional>
#include <string>

#include "platform/dialog.h"

class MathForm;

// Which formulas of the registry a document keeps; empty: all of them.
using FormulaBelongs = std::function<bool(const MathForm& form)>;

// The formulas of the registry that belong, in the list's order, as bytes (empty when none
// does, unless even_empty: then a list of none); with_current: with which of them is current
// (a comparison leaves it out, choosing another formula being no change).
std::string FormulaList_Bytes(const FormulaBelongs& belongs = nullptr, bool with_current = true,
                              bool even_empty = false);
// Replaces the registry and the dialog's list by the formulas in bytes (none for empty
// bytes). A formula that cannot be registered again, or whose values are outside what the
// dialogs take, costs only itself; bytes that are not such a list cost the formulas from
// where they stop being one. No message is shown: the result names what was not restored,
// each cause on a line of its own that starts with "\n" (empty: everything was).
std::string Restore_FormulaList(DialogControls* dialog, const std::string& bytes);

// Makes the formula with this id the current one, shown in the dialog as a click on its
// entry shows it; false when no formula has the id (it was deleted).
bool Show_FormulaById(DialogControls* dialog, int id);
