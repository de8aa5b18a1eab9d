// The manual in a small window of the program's own, for a desktop with no browser to show
// it: Qt's text browser reads the manual's HTML pages and follows the links between them.
#pragma once

#include <string>

class QWidget;

// Shows the page at path (a local HTML file) in parent's help window, made on first use and
// brought to the front afterwards.
void Show_HelpWindow(QWidget* parent, const std::string& path);
