/*
 * Answers file, font and colour chooser requests from preset public fields instead of asking the
 * user. The constructor installs the object as the current choosers, and the destructor puts the
 * previous ones back. Every request is copied into a list, and any hook is run once against a
 * window that records its caption. confirm decides whether a request is accepted at all.
 */
#include "platform/scripted_choosers.h"

#include "platform/message_box.h"
#include "platform/window.h"

namespace {

// The dialog window handed to a chooser hook records the caption it receives.
using CaptionWindow = CaptionOnlyWindow;

}  // namespace

ScriptedChoosers::ScriptedChoosers() { previous_ = Set_Choosers(this); }
ScriptedChoosers::~ScriptedChoosers() { Set_Choosers(previous_); }

// The hook receives only WM_INITDIALOG on a caption-only window, and the caption it sets is
// appended to captions, one entry per hooked request.
void ScriptedChoosers::RunHook(HookProc hook) {
    if (!hook) return;
    CaptionWindow dialog;
    hook(&dialog, WM_INITDIALOG, 0, 0);
    captions.push_back(dialog.caption);
}

int ScriptedChoosers::FileName(OPENFILENAMEA* ofn) {
    file_requests.push_back(*ofn);
    // Recorded before anything is decided, so a refused or cancelled request still leaves the name
    // the caller offered.
    initial_file = ofn->lpstrFile ? ofn->lpstrFile : "";
    // Returning 0 is the cancel answer: confirm is off, or no path has been scripted.
    if (!confirm || file_path.empty()) return 0;
    // A name cut to fit would be another file: it is refused as the window's dialog does.
    if (ofn->lpstrFile == nullptr || file_path.size() + 1 > ofn->nMaxFile) {
        MessageBoxA(ofn->hwndOwner, "ファイル名が長すぎます", "file name", MB_OK);
        return 0;
    }
    Copy_ToBuffer(ofn->lpstrFile, ofn->nMaxFile, file_path.c_str());
    const size_t slash = file_path.find_last_of('/');
    // The title is the part after the last '/', or the whole path if it has none, so "dir/a.txt"
    // gives "a.txt".
    const std::string title = slash == std::string::npos ? file_path : file_path.substr(slash + 1);
    Copy_ToBuffer(ofn->lpstrFileTitle, ofn->nMaxFileTitle, title.c_str());
    ofn->nFilterIndex = static_cast<DWORD>(filter_index);
    // nChoice is written only when the request offered a choices list.
    if (ofn->lpChoices != nullptr) ofn->nChoice = choice;
    return 1;
}

int ScriptedChoosers::OpenFileName(OPENFILENAMEA* ofn) { return FileName(ofn); }
int ScriptedChoosers::SaveFileName(OPENFILENAMEA* ofn) { return FileName(ofn); }

int ScriptedChoosers::ChooseFont(tagCHOOSEFONTA* cf) {
    font_requests.push_back(*cf);
    RunHook(cf->lpfnHook);
    if (!confirm) return 0;
    // The font is written only when one was scripted and the caller gave a LOGFONT to fill;
    // rgbColors receives color either way.
    if (font_given && cf->lpLogFont) *cf->lpLogFont = font;
    cf->rgbColors = color;
    return 1;
}

int ScriptedChoosers::ChooseColor(tagCHOOSECOLORA* cc) {
    color_requests.push_back(*cc);
    RunHook(cc->lpfnHook);
    if (!confirm) return 0;
    cc->rgbResult = color;
    return 1;
}
