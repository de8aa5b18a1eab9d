/*
 * Routes every dialog call through one installed DialogRunner and works out what a screen reader
 * says for each control. DialogBoxParamA and CreateDialogParamA pass the template, owner,
 * procedure and init parameter to `current_runner` and return its answer. Until Set_DialogRunner
 * installs another runner, that is the cancelling runner: modal dialogs return IDCANCEL and
 * modeless ones come back null. Accessible_Name reads only the template's geometry and texts: the
 * control's own text, the nearest label, the enclosing titled group box, then the caption.
 */
#include "platform/dialog.h"

#include <cstring>

HINSTANCE win_Inst = nullptr;

namespace {
class CancellingRunner : public DialogRunner {
public:
    INT_PTR RunModal(const DialogTemplate&, HWND, DLGPROC, LPARAM) override { return IDCANCEL; }
    std::unique_ptr<DialogControls> CreateModeless(const DialogTemplate&, HWND, DLGPROC,
                                                   LPARAM) override {
        return nullptr;
    }
};
// Default runner. Set_DialogRunner puts it back when given null, so `current_runner` is never
// null.
CancellingRunner cancelling_runner;
DialogRunner* current_runner = &cancelling_runner;
}  // namespace

const DialogControl* DialogTemplate::Find(int id) const {
    for (const DialogControl& control : controls) {
        // Labels all share IDC_STATIC, so that id never matches and Find(IDC_STATIC) returns null.
        if (control.id == id && id != IDC_STATIC) return &control;
    }
    return nullptr;
}

namespace {

std::string Without_AccessKey(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&Save" gives "Save" and "&&" gives "&"; a lone "&" at the end is kept because no
        // character follows it.
        if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&&" is a literal "&"
        plain += text[i];
    }
    return plain;
}

// Dialog units of slack: labels are placed a little off their controls.
constexpr int kSlack = 2;

// Intervals are half-open, so touching edges do not overlap: a=0, a_size=10, b=10 gives 10 < 10,
// which is false.
bool Overlap(int a, int a_size, int b, int b_size) { return a < b + b_size && b < a + a_size; }

}  // namespace

namespace {

bool Focusable(const DialogControl& control) {
    return control.kind != ControlKind::Static && control.kind != ControlKind::GroupBox;
}

// The titled group box the control lies in, or null.
const DialogControl* Group_Of(const std::vector<DialogControl>& controls,
                              const DialogControl& control) {
    // Nested or overlapping boxes resolve to the first one in template order.
    for (const DialogControl& other : controls) {
        if (other.kind == ControlKind::GroupBox && !other.text.empty() &&
            Overlap(other.x, other.cx, control.x, control.cx) &&
            Overlap(other.y, other.cy, control.y, control.cy)) {
            return &other;
        }
    }
    return nullptr;
}

// The name from the control itself and the labels around it.
std::string Own_Name(const std::vector<DialogControl>& controls, const std::string& caption,
                     const DialogControl& control) {
    if (!control.name.empty()) return control.name;
    if (!control.text.empty()) return Without_AccessKey(control.text);
    const DialogControl* label = nullptr;
    int nearest = 0;
    for (const DialogControl& other : controls) {
        if (other.kind != ControlKind::Static || other.text.empty()) continue;
        int gap = 0;
        if (other.x + other.cx <= control.x + kSlack &&
            Overlap(other.y, other.cy, control.y, control.cy)) {
            // A label ending at x=50 beside a control at x=52 gives gap 2. A label ending up to
            // kSlack units past the control's edge gives a negative gap, which wins over any
            // positive one.
            gap = control.x - (other.x + other.cx);  // left of it, on its row
        } else if (other.y + other.cy <= control.y + kSlack &&
                   Overlap(other.x, other.cx, control.x, control.cx)) {
            gap = control.y - (other.y + other.cy);  // above it, in its column
        } else {
            continue;
        }
        // Left and above candidates compete on the same gap; on a tie the earlier label in the
        // template is kept.
        if (label == nullptr || gap < nearest) {
            label = &other;
            nearest = gap;
        }
    }
    if (label != nullptr) return Without_AccessKey(label->text);
    if (const DialogControl* group = Group_Of(controls, control)) {
        return Without_AccessKey(group->text);
    }
    return caption;
}

}  // namespace

std::string DialogTemplate::Accessible_Name(const DialogControl& control) const {
    std::string name = Own_Name(controls, caption, control);
    bool shared = false;
    for (const DialogControl& other : controls) {
        // Only focusable controls count as rivals, so a label whose text equals the name does not
        // trigger the group prefix. Each call runs Own_Name once per control.
        shared |=
            &other != &control && Focusable(other) && Own_Name(controls, caption, other) == name;
    }
    const DialogControl* group = shared ? Group_Of(controls, control) : nullptr;
    // No prefix when the group's title already is the name, for example a control named by its
    // group box, so it is not said twice.
    if (group == nullptr || Without_AccessKey(group->text) == name) return name;
    return Without_AccessKey(group->text) + " " + name;
}

UINT DialogControls::GetDlgItemTextA(int id, char* buffer, int size) const {
    if (buffer == nullptr || size < 1) return 0;
    std::string text = GetDlgItemText(id);
    size_t count =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

DialogRunner* Set_DialogRunner(DialogRunner* runner) {
    DialogRunner* previous = current_runner;
    current_runner = runner ? runner : &cancelling_runner;
    // Callers can reinstate the returned runner to undo their own installation.
    return previous;
}

INT_PTR DialogBoxParamA(HINSTANCE, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                        LPARAM init_param) {
    return current_runner->RunModal(dialog, owner, proc, init_param);
}

std::unique_ptr<DialogControls> CreateDialogParamA(HINSTANCE, const DialogTemplate& dialog,
                                                   HWND owner, DLGPROC proc, LPARAM init_param) {
    return current_runner->CreateModeless(dialog, owner, proc, init_param);
}

void Refuse_EditValue(DialogControls* hdlg, int edit_id, const char* text, const char* caption) {
    MessageBoxA(hdlg->Handle(), text, caption, MB_OK);
    hdlg->SetFocusItem(edit_id);
    // The selection end comes from the text's length, so the whole text is selected.
    hdlg->Edit_SetSel(edit_id, 0, static_cast<int>(hdlg->GetDlgItemText(edit_id).size()));
}
