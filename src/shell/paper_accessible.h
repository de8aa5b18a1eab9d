// The paper as assistive technology sees it: a canvas whose children are the graph's
// elements that the keyboard reaches, each with its name and place; the element selected by
// the keyboard takes the focus among them, which screen readers speak.
#pragma once

#include <functional>

class GraphOnWin;
class QWidget;

// The graph a paper widget shows (null when none).
using PaperGraph = std::function<GraphOnWin*(QWidget* paper)>;

// Installs, once for the process (Qt's accessibility factories are), the paper's accessible
// face for widgets of the class class_name.
void Install_PaperAccessible(const char* class_name, PaperGraph graph_of);

// Tells assistive technology that the selected element of the paper's graph has the focus
// (nothing when none is selected or the paper has no focus).
void Tell_SelectedElement(QWidget* paper);
