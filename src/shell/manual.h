// The manual and the about text of the help menu: where the manual is found and how it opens.
#pragma once

#include <string>

#include "platform/window.h"

class PaperHost;

// The manual "使用説明/PlotariVer.html" under the current directory.
std::string Help_FilePath();
// The installed manual (share/plotari beside the program's bin folder, or the copy beside a
// built program); empty when there is none. 説明書を見る falls back to it when the current
// directory has no manual.
std::string Installed_HelpFilePath();
// Shows the manual through the host (the desktop's browser, else the program's own help
// window); the failure message only when there is no manual to show or no host to show it.
int Open_HelpFile(PaperHost* host);
// The text of "このソフトについて".
std::string About_Text();
