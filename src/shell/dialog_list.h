// Every dialog the program shows, for the checks that must reach each of them (a screen
// reader's names): a dialog added to the program is added here.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<DialogTemplate> Every_DialogTemplate();
