// What plotari-cli puts where the window program has its screen: message boxes written to
// standard error, the formula dialog that prints its results, a paper host without a screen,
// the font and colour choosers as the command line answers them, and the menus' enabled state.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "input/formula_dialog.h"
#include "input/registration.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/scripted_choosers.h"
#include "platform/scripted_dialogs.h"
#include "data/table_format.h"
#include "shell/commands.h"
#include "shell/paper_host.h"

namespace cli {

// Message boxes: "CAPTION: TEXT" on standard error, answered as Enter would.
class CliSink : public MessageSink {
public:
    explicit CliSink(std::ostream& err) : err_(err) {}
    int Show(HWND, const std::string& text, const std::string& caption, UINT style) override {
        err_ << Message_Line(caption, text);
        ++shown;
        return Default_Answer(style);
    }
    int shown = 0;

private:
    std::ostream& err_;
};

// The dialog of the session: what the program writes into the formula box (a result) is
// printed; what the user types there is not, nor the box emptied for a document opened.
class CliDialog : public MemoryDialog {
public:
    CliDialog(const DialogTemplate& dialog, std::ostream& out)
        : MemoryDialog(dialog, InFrmDlgProc), out_(out) {}
    void SetDlgItemText(int id, const std::string& text) override {
        MemoryDialog::SetDlgItemText(id, text);
        if (id == IDC_FORMULA_BOX && !typing && !text.empty()) out_ << text << "\n";
    }
    bool typing = false;

private:
    std::ostream& out_;
};

// The window side of the menu commands: a paper without a screen. Scrolling and repainting
// have nothing to show; message boxes go to standard error, the 解析 commands' findings to
// out.
class CliPaperHost : public PaperHost {
public:
    CliPaperHost(HWND paper, std::ostream& out, DialogControls* input)
        : paper_(paper), out_(out), input_(input) {}
    tagRECT ClientRect() const override { return paper_->ClientRect(); }
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
    void ScrollWindow(LONG, LONG) override {}
    void InvalidateAll() override {}
    HWND PaperHandle() override { return paper_; }
    void CloseWindow() override {}
    void ShowInputDialog() override {}
    bool OpenDocument(const std::string&) override { return false; }
    HWND OwnerHandle() override { return nullptr; }
    void PrintFindings(const std::vector<std::string>& lines) override {
        for (const std::string& line : lines) out_ << line << "\n";
        out_.flush();  // before the messages that follow on standard error
    }

    DialogControls* FormulaInput() override { return input_; }
    // No dialog: a table is read with what --import-format and --columns told (the rest
    // guessed).
    bool AskImportFormat(const std::string&, const std::string&, bool,
                         TableFormat* format) override {
        *format = told_format;
        return true;
    }
    TableFormat told_format;

private:
    HWND paper_;
    std::ostream& out_;
    DialogControls* input_;  // the session's formula input dialog
};

// The font and colour choosers as --font, --line-color and --marker-color answer them: what
// is not given keeps what the chooser shows.
class CliChoosers : public ScriptedChoosers {
public:
    int ChooseFont(tagCHOOSEFONTA* cf) override {
        color = font_colour_given ? font_colour : cf->rgbColors;
        font_given = false;
        if (!ScriptedChoosers::ChooseFont(cf)) return 0;
        if (cf->lpLogFont != nullptr && !face.empty()) {
            tagLOGFONTA* font = cf->lpLogFont;
            // The chooser keeps as much of a face name as the file can, whole characters.
            const std::string kept = Cut_ToCp932Bytes(face, FACE_NAME_CP932_BYTES);
            std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
            std::memcpy(font->lfFaceName, kept.data(),
                        std::min(kept.size(), sizeof font->lfFaceName - 1));
            font->lfHeight = -static_cast<LONG>(std::lround(points * 96 / 72.0));
            font->lfWidth = 0;
            font->lfWeight = bold ? 700 : 400;
            font->lfItalic = italic ? 1 : 0;
        }
        return 1;
    }
    int ChooseColor(tagCHOOSECOLORA* cc) override {
        color = colour_given ? colour : cc->rgbResult;
        return ScriptedChoosers::ChooseColor(cc);
    }
    std::string face;
    long points = 12;
    bool bold = false;
    bool italic = false;
    bool font_colour_given = false;
    COLORREF font_colour = 0;
    bool colour_given = false;
    COLORREF colour = 0;
};

// The enabled state of the menu items, as the window's menus would show it.
class MenuState : public MenuHandle {
public:
    void EnableMenuItem(int id, bool enable) override { enabled[id] = enable; }
    void CheckMenuItem(int, bool) override {}
    std::map<int, bool> enabled;
};

}  // namespace cli
