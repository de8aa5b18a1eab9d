// How one document is shown in its window: how far the paper is scrolled, in pixels, and its
// zoom in percent. Each open document has its own; nothing else keeps a copy.
#pragma once

#include "platform/win_types.h"

struct DocumentView {
    LONG shifth = 0;  // scrolled to the right
    LONG shiftv = 0;  // scrolled down
    int zoom = 100;
};
