// The formula list as a document keeps it: each formula's form, text, variables with their
// values, ranges and division counts, in the order of the input dialog's list, and which one
// is current. Opening such a document lists the formulas again.
#pragma once

#include <string>

#include "platform/dialog.h"

// The registry and the dialog's list as bytes (empty for an empty list).
std::string FormulaList_Bytes();
// Replaces the registry and the dialog's list by the formulas in bytes. False (the list then
// holds the formulas read before the fault) for bytes that are not such a list.
bool Restore_FormulaList(DialogControls* dialog, const std::string& bytes);

// Makes the formula with this id the current one, shown in the dialog as a click on its
// entry shows it; false when no formula has the id (it was deleted).
bool Show_FormulaById(DialogControls* dialog, int id);
