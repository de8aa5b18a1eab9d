// The formula list as a document keeps it (see the header).
#include "input/formula_list_state.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "input/registration.h"
#include "kinds/math_form.h"
#include "platform/doc_stream.h"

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

// The line the dialog's list shows for a formula.
std::string List_Line(const MathForm& form) {
    switch (form.expr_kind) {
        case EXPR_PARAMETRIC: return "x=" + form.text_x + ":y=" + form.text_y;
        case EXPR_IMPLICIT: return "0=" + form.text_x;
        case EXPR_POLAR: return "r=" + form.text_x;
        default: return form.text_x;
    }
}

}  // namespace

std::string FormulaList_Bytes() {
    const int count = g_mathlist.PutElementNum();
    if (count <= 0) return std::string();
    DocWriter writer;
    writer.Put32(count);
    writer.Put32(g_selLB_item);
    for (int i = 0; i < count; ++i) {
        const MathForm& form = *g_mathlist[i];
        writer.Put32(form.expr_kind);
        writer.Put32(form.id);
        Put_Text(&writer, form.text_x);
        Put_Text(&writer, form.text_y);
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

bool Restore_FormulaList(DialogControls* dialog, const std::string& bytes) {
    DocReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    int32_t count = 0;
    int32_t current = -1;
    if (dialog == nullptr || !reader.Get32(&count) || !reader.Get32(&current) || count < 0 ||
        !reader.CountFits(count, 4 * 13)) {
        return false;
    }
    g_mathlist.Clear();
    g_selLB_item = -1;
    dialog->ListBox_ResetContent(IDC_LIST_BOX);
    Clear_Variables(dialog);
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0, id = 0, steps = 0, dpnd_steps = 0, values = 0;
        std::string x, y, var, dpnd;
        double min = 0, max = 0, dpnd_min = 0, dpnd_max = 0;
        if (!reader.Get32(&kind) || !reader.Get32(&id) || !Get_Text(&reader, &x) ||
            !Get_Text(&reader, &y) || !Get_Text(&reader, &var) || !reader.GetDouble(&min) ||
            !reader.GetDouble(&max) || !reader.Get32(&steps) || !Get_Text(&reader, &dpnd) ||
            !reader.GetDouble(&dpnd_min) || !reader.GetDouble(&dpnd_max) ||
            !reader.Get32(&dpnd_steps) || !reader.Get32(&values) || values < 0 ||
            !reader.CountFits(values, 12)) {
            return false;
        }
        if (var.size() >= VAR_NAME_SIZE || dpnd.size() >= VAR_NAME_SIZE) return false;
        MathForm probe;
        probe.expr_kind = kind;
        probe.text_x = x;
        probe.text_y = y;
        const std::string line = List_Line(probe);
        int made = 0;
        switch (kind) {
            case EXPR_EXPLICIT:
                made = NewRegist_ExplExpr(dialog, x.c_str(), var.c_str(), min, max, steps);
                break;
            case EXPR_PARAMETRIC:
                made = NewRegist_ParamExpr(dialog, line.c_str(), x.c_str(), y.c_str(), var.c_str(),
                                           min, max, steps);
                break;
            case EXPR_POLAR:
                made = NewRegist_PolarExpr(dialog, line.c_str(), x.c_str(), var.c_str(), min, max,
                                           steps);
                break;
            case EXPR_IMPLICIT:
                made = NewRegist_InplExpr(dialog, line.c_str(), x.c_str(), var.c_str(), min, max,
                                          steps, dpnd.c_str(), dpnd_min, dpnd_max, dpnd_steps);
                break;
            default: return false;
        }
        if (!made || g_mathlist.PutElementNum() != i + 1) return false;
        MathForm& form = *g_mathlist[i];
        // The series the formula drew know it by its id.
        if (id > 0) {
            form.id = id;
            if (id >= g_next_formula_id) g_next_formula_id = id + 1;
        }
        form.stepnumber_g = steps;
        form.stepnumber_dpnd = dpnd_steps;
        for (int32_t v = 0; v < values; ++v) {
            std::string name;
            double value = 0.0;
            if (!Get_Text(&reader, &name) || !reader.GetDouble(&value)) return false;
            // Only the variables the formula has: nothing new is made from a file.
            if (form.var_array.Find(name.c_str()) != nullptr) form.var_array[name.c_str()] = value;
        }
    }
    if (reader.Failed() || reader.Left() != 0) return false;
    if (current >= 0 && current < count) {
        dialog->ListBox_SetCurSel(IDC_LIST_BOX, current);
        g_selLB_item = current;
        ShowRgst_ExplExpr(dialog, current);
    }
    return true;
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
