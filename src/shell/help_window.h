// The manual in a window of the program's own, for a desktop with no browser to show it: the
// manual's pages in a contents list, a search over their text, and Qt's text browser showing
// the page chosen, its links followed.
#pragma once

#include <string>

class QWidget;

// Shows the page at path (a local HTML file) in parent's help window, made on first use and
// brought to the front afterwards. The contents list holds the pages the front page's
// contents ("ol.toc") link to, after the front page itself (the folder's PlotariVer.html).
void Show_HelpWindow(QWidget* parent, const std::string& path);
