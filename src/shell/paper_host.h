// The main window as the commands see it: the paper's scrolling host, plus closing, the
// formula input dialog, opening a file with the desktop and the owner of dialogs.
#pragma once

#include <string>
#include <vector>

#include "shell/scroll.h"

struct TableFormat;
class AnalysisResults;
class DialogControls;
struct VariationTable;

// The main window as the commands see it.
class PaperHost : public ScrollHost {
public:
    // Ends the program after the close question (WM_CLOSE).
    virtual void CloseWindow() = 0;
    // Shows the formula input dialog and gives it the focus.
    virtual void ShowInputDialog() = 0;
    // Opens a file with the desktop's default program; false when that failed.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Owner of message boxes and dialogs.
    virtual HWND OwnerHandle() = 0;
    // Scroll bars shown or hidden take their room at once, so that ClientRect says what the
    // paper has now (a window lays itself out later otherwise).
    virtual void SettleLayout() {}
    // 最近使ったファイル: opens the index-th document of the list (0 the newest); false when
    // there is none (plotari-cli keeps no list).
    virtual bool OpenRecent(int index) {
        (void)index;
        return false;
    }
    // Shows the parameter panel beside the paper, where there is one.
    virtual void ShowParameterPanel() {}
    // The result list of the 解析 commands and their marks; null where there is none.
    virtual AnalysisResults* Results() { return nullptr; }
    // Where the 解析 commands' findings are printed, a line each at full precision ("root X
    // certified"), as they are listed; plotari-cli prints them, the window lists rows.
    virtual void PrintFindings(const std::vector<std::string>& lines) { (void)lines; }
    // The 増減表 in a window of its own as a student writes it, where there is a window; title
    // names what it is of.
    virtual void ShowVariationTable(const std::string& title, const VariationTable& table) {
        (void)title, (void)table;
    }
    // The formula input dialog a fitted formula is registered in; null: the program's own.
    virtual DialogControls* FormulaInput() { return nullptr; }
    // Before a table is read: the settings to read text with (title names it), asked of the
    // user where there is a window; false when the user cancelled. pasted: from the clipboard,
    // where a sure guess is not asked about. plotari-cli reads as told.
    virtual bool AskImportFormat(const std::string& text, const std::string& title, bool pasted,
                                 TableFormat* format) {
        (void)text, (void)title, (void)pasted, (void)format;
        return true;
    }
};
