// The formula list as a document keeps it (see the header).
#include "input/formula_list_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "formula/formula_input.h"
#include "formula/number_text.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "platform/doc_stream.h"
#include "platform/message_box.h"

namespace {

// Texts are kept as they are (UTF-8), each with its byte count.
void Put_Text(DocWriter* writer, const std::string& text) {
    writer->Put32(static_cast<int32_t>(text.size()));
    writer->PutBytes(text.data(), text.size());
}

bool Get_Text(DocReader* reader, std::string* text) {
    int32_t size = 0;
    if (!reader->Get32(&size) || size < 0 || size > 4096 || !reader->CountFits(size, 1)) {
        return false;
    }
    text->assign(static_cast<size_t>(size), '\0');
    return reader->GetBytes(text->data(), text->size());
}

// The variables of a formula with their values.
std::vector<std::pair<std::string, double>> Values_Of(const MathForm& form) {
    std::vector<std::pair<std::string, double>> values;
    int count = 0;
    form.var_array.CountElem(&count);
    if (count <= 0) return values;
    std::vector<std::array<char, 256>> labels(static_cast<size_t>(count));
    int copied = 0;
    form.var_array.CopyLabelAll(reinterpret_cast<char(*)[256]>(labels.data()), &copied);
    for (int i = 0; i < copied && i < count; ++i) {
        const char* label = labels[static_cast<size_t>(i)].data();
        const double* value = form.var_array.Find(label);
        if (value != nullptr) values.emplace_back(label, *value);
    }
    return values;
}

// The registration's own messages (a formula that no longer parses) are not shown while a
// list is restored: the opening says in one message what was not restored.
class QuietSink : public MessageSink {
public:
    int Show(HWND, const std::string&, const std::string&, UINT style) override {
        return Default_Answer(style);
    }
};

class Quiet {
public:
    Quiet() : previous_(Set_MessageSink(&sink_)) {}
    ~Quiet() { Set_MessageSink(previous_); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    QuietSink sink_;
    MessageSink* previous_;
};

bool Has_Nul(const std::string& text) { return text.find('\0') != std::string::npos; }

bool Divisions_Fit(int32_t count) { return count >= MIN_DIVISIONS && count <= MAX_DIVISIONS; }

// One formula as the list keeps it.
struct Entry {
    int32_t kind = 0, id = 0, steps = 0, dpnd_steps = 0;
    std::string x, y, var, dpnd;
    double min = 0, max = 0, dpnd_min = 0, dpnd_max = 0;
    std::vector<std::pair<std::string, double>> values;
};

// The entry's bytes; false when they are not there (the list is broken from here on).
bool Read_Entry(DocReader* reader, Entry* entry) {
    int32_t values = 0;
    if (!reader->Get32(&entry->kind) || !reader->Get32(&entry->id) ||
        !Get_Text(reader, &entry->x) || !Get_Text(reader, &entry->y) ||
        !Get_Text(reader, &entry->var) || !reader->GetDouble(&entry->min) ||
        !reader->GetDouble(&entry->max) || !reader->Get32(&entry->steps) ||
        !Get_Text(reader, &entry->dpnd) || !reader->GetDouble(&entry->dpnd_min) ||
        !reader->GetDouble(&entry->dpnd_max) || !reader->Get32(&entry->dpnd_steps) ||
        !reader->Get32(&values) || values < 0 || !reader->CountFits(values, 12)) {
        return false;
    }
    for (int32_t v = 0; v < values; ++v) {
        std::string name;
        double value = 0.0;
        if (!Get_Text(reader, &name) || !reader->GetDouble(&value)) return false;
        entry->values.emplace_back(std::move(name), value);
    }
    return true;
}

// The inequality an implicit entry's second text names (0: none, a curve); -1 for a text that
// names none.
int Entry_Relation(const Entry& entry) {
    if (entry.y.empty()) return 0;
    for (int relation = 1; relation <= 4; ++relation) {
        if (entry.y == Implicit_Head(relation) + 1) return relation;
    }
    return -1;
}

// Why an entry cannot be listed as it is (null: it can), by the limits the dialog keeps.
// Ranges and values may be any number, as the dialog's boxes take them (drawing refuses a
// range that is not finite, with its own message).
const char* Entry_Fault(const Entry& entry, const std::set<int32_t>& ids) {
    if (entry.kind != EXPR_EXPLICIT && entry.kind != EXPR_PARAMETRIC &&
        entry.kind != EXPR_IMPLICIT && entry.kind != EXPR_POLAR) {
        return "式の形が不明です";
    }
    if (entry.id < 1 || entry.id > kMaxFormulaId || ids.count(entry.id) != 0) {
        return "式の番号が範囲外か、ほかの式と同じです";
    }
    if (entry.kind == EXPR_IMPLICIT && Entry_Relation(entry) < 0) return "式の形が不明です";
    if (entry.x.empty() || (entry.kind == EXPR_PARAMETRIC && entry.y.empty())) {
        return "数式がありません";
    }
    if (entry.x.size() >= FORMULA_FIELD_SIZE || entry.y.size() >= FORMULA_FIELD_SIZE) {
        return "数式が255文字を超えています";
    }
    if (entry.var.size() >= VAR_NAME_SIZE || entry.dpnd.size() >= VAR_NAME_SIZE) {
        return "変数名が79文字を超えています";
    }
    if (Has_Nul(entry.x) || Has_Nul(entry.y) || Has_Nul(entry.var) || Has_Nul(entry.dpnd)) {
        return "数式に文字でないバイトがあります";
    }
    if (!Divisions_Fit(entry.steps) || !Divisions_Fit(entry.dpnd_steps)) {
        return "分割数が1から1000000までの範囲にありません";
    }
    return nullptr;
}

// The line the dialog's list shows for a formula.
std::string List_Line(const MathForm& form) {
    switch (form.expr_kind) {
        case EXPR_PARAMETRIC: return "x=" + form.text_x + ":y=" + form.text_y;
        case EXPR_IMPLICIT: return Implicit_Head(form.relation) + form.text_x;
        case EXPR_POLAR: return "r=" + form.text_x;
        default: return form.text_x;
    }
}

}  // namespace

std::string FormulaList_Bytes(const FormulaBelongs& belongs, bool with_current, bool even_empty) {
    // Walked by its links: an index costs a walk from the first each time.
    std::vector<const MathForm*> kept;
    int current = -1;
    int index = 0;
    for (const MathForm* form = g_mathlist.the_first; form != nullptr;
         form = form->the_next, ++index) {
        if (belongs && !belongs(*form)) continue;
        if (index == g_selLB_item && with_current) current = static_cast<int>(kept.size());
        kept.push_back(form);
    }
    if (kept.empty() && !even_empty) return std::string();
    DocWriter writer;
    writer.Put32(static_cast<int32_t>(kept.size()));
    writer.Put32(current);
    for (const MathForm* kept_form : kept) {
        const MathForm& form = *kept_form;
        writer.Put32(form.expr_kind);
        writer.Put32(form.id);
        Put_Text(&writer, form.text_x);
        // An implicit formula has no second text: a region keeps its inequality there (as
        // "<", ">", "<=" or ">="), which a reader that does not know regions passes over.
        Put_Text(&writer, form.expr_kind == EXPR_IMPLICIT && form.relation != 0
                              ? std::string(Implicit_Head(form.relation) + 1)
                              : form.text_y);
        Put_Text(&writer, form.var);
        writer.PutDouble(form.var_min);
        writer.PutDouble(form.var_max);
        writer.Put32(static_cast<int32_t>(form.stepnumber_g));
        Put_Text(&writer, form.vardpnd);
        writer.PutDouble(form.vardpnd_min);
        writer.PutDouble(form.vardpnd_max);
        writer.Put32(static_cast<int32_t>(form.stepnumber_dpnd));
        const auto values = Values_Of(form);
        writer.Put32(static_cast<int32_t>(values.size()));
        for (const auto& [name, value] : values) {
            Put_Text(&writer, name);
            writer.PutDouble(value);
        }
    }
    return writer.Bytes();
}

namespace {

// Registers one entry read from a file as the dialog registers a typed formula; false when
// its text no longer makes a formula.
bool Register_Entry(DialogControls* dialog, const Entry& entry) {
    MathForm probe;
    probe.expr_kind = entry.kind;
    probe.text_x = entry.x;
    probe.text_y = entry.y;
    if (entry.kind == EXPR_IMPLICIT) {
        probe.text_y.clear();
        probe.relation = Entry_Relation(entry);
    }
    const std::string line = List_Line(probe);
    const int before = g_mathlist.PutElementNum();
    int made = 0;
    switch (entry.kind) {
        case EXPR_EXPLICIT:
            made = NewRegist_ExplExpr(dialog, entry.x.c_str(), entry.var.c_str(), entry.min,
                                      entry.max, entry.steps);
            break;
        case EXPR_PARAMETRIC:
            made = NewRegist_ParamExpr(dialog, line.c_str(), entry.x.c_str(), entry.y.c_str(),
                                       entry.var.c_str(), entry.min, entry.max, entry.steps);
            break;
        case EXPR_POLAR:
            made = NewRegist_PolarExpr(dialog, line.c_str(), entry.x.c_str(), entry.var.c_str(),
                                       entry.min, entry.max, entry.steps);
            break;
        default:
            made = NewRegist_InplExpr(dialog, line.c_str(), entry.x.c_str(), entry.var.c_str(),
                                      entry.min, entry.max, entry.steps, entry.dpnd.c_str(),
                                      entry.dpnd_min, entry.dpnd_max, entry.dpnd_steps,
                                      probe.relation);
            break;
    }
    if (!made || g_mathlist.PutElementNum() != before + 1 || g_mathlist.the_last == nullptr) {
        return false;
    }
    MathForm& form = *g_mathlist.the_last;
    // The series the formula drew know it by its id.
    form.id = entry.id;
    form.stepnumber_g = entry.steps;
    form.stepnumber_dpnd = entry.dpnd_steps;
    for (const auto& [name, value] : entry.values) {
        // Only the variables the formula has: nothing new is made from a file.
        if (form.var_array.Find(name.c_str()) != nullptr) form.var_array[name.c_str()] = value;
    }
    return true;
}

}  // namespace

std::string Restore_FormulaList(DialogControls* dialog, const std::string& bytes) {
    if (dialog == nullptr) return std::string();
    const Quiet quiet;
    g_mathlist.Clear();
    g_selLB_item = -1;
    dialog->ListBox_ResetContent(IDC_LIST_BOX);
    Clear_Variables(dialog);
    if (bytes.empty()) return std::string();
    DocReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    int32_t count = 0;
    int32_t current = -1;
    if (!reader.Get32(&count) || !reader.Get32(&current) || count < 0 || current < -1 ||
        current >= count || !reader.CountFits(count, 4 * 13)) {
        return "\n数式の一覧が壊れているため、数式は一つも復元できませんでした。";
    }
    std::set<int32_t> ids;
    // The ids handed out while the list is registered are each replaced by the entry's own
    // at once; those after it follow the largest listed.
    const int next_id = g_next_formula_id;
    g_next_formula_id = 1;
    int skipped = 0;
    std::string first_fault;
    int listed_current = -1;
    int32_t i = 0;
    for (; i < count; ++i) {
        Entry entry;
        if (!Read_Entry(&reader, &entry)) break;
        const char* fault = Entry_Fault(entry, ids);
        if (fault == nullptr && !Register_Entry(dialog, entry)) fault = "式として読めません";
        if (fault != nullptr) {
            if (skipped++ == 0) first_fault = Format_CText("%d番目の式は%s", i + 1, fault);
            continue;
        }
        ids.insert(entry.id);
        if (i == current) listed_current = g_mathlist.PutElementNum() - 1;
    }
    g_next_formula_id = std::max(next_id, ids.empty() ? 1 : *ids.rbegin() + 1);
    std::string lost;
    if (skipped > 0) {
        lost += Format_CText("\n一覧の数式のうち%d個は復元できませんでした（", skipped) +
                first_fault + "）。";
    }
    if (i < count || reader.Failed()) {
        lost += Format_CText(
            "\n数式の一覧が%d番目の式から壊れているため、それ以降は復元できませんでした。", i + 1);
    } else if (reader.Left() != 0) {
        // Every formula came back: what follows the list is no formula of it.
        lost += Format_CText(
            "\n数式の一覧の後に読めないデータ（%zu バイト）があり、それは保存すると残りません。",
            reader.Left());
    }
    if (listed_current >= 0) {
        dialog->ListBox_SetCurSel(IDC_LIST_BOX, listed_current);
        g_selLB_item = listed_current;
        ShowRgst_ExplExpr(dialog, listed_current);
    }
    return lost;
}

bool Show_FormulaById(DialogControls* dialog, int id) {
    for (int i = 0; dialog != nullptr && i < g_mathlist.PutElementNum(); ++i) {
        if (g_mathlist[i]->id != id) continue;
        dialog->ListBox_SetCurSel(IDC_LIST_BOX, i);
        g_selLB_item = i;
        ShowRgst_ExplExpr(dialog, i);
        return true;
    }
    return false;
}
