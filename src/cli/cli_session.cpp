/*
 * Runs the command line's actions on a copy of the program that has no screen. Parse_CliActions
 * looks each word up in kActions, checks each argument with its row's check, makes sure each
 * --sweep has a picture action after it, and moves --dpi to the front. Run_CliActions then runs
 * the list in order on one Session. Session owns the formula input dialog, a paper without a
 * screen and a DocumentSession, and works the program as a user would: it clicks and types into
 * the dialog, or queues a script with runner_.Then and runs the menu command whose dialog that
 * script answers. Its constructor resets process-wide state, and its destructor clears it again.
 */
#include "cli/cli_session.h"

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "axes/axis_tick_dialog.h"
#include "axes/num_style_dialog.h"
#include "cli/cli_arguments.h"
#include "cli/cli_hosts.h"
#include "cli/paper_mouse.h"
#include "document/graph_on_win.h"
#include "elements/line_prop.h"
#include "elements/title_on_win.h"
#include "frames/element_kind.h"
#include "formula/number_text.h"
#include "frames/trans_unit.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "kinds/samplers.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/qt/image_window.h"
#include "platform/scripted_choosers.h"
#include "platform/scripted_dialogs.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_menu.h"
#include "shell/commands.h"
#include "shell/data_import.h"
#include "shell/document_commands.h"
#include "shell/document_session.h"
#include "shell/fit_command.h"
#include "shell/function_dialog.h"
#include "kinds/user_math.h"
#include "shell/paper_dialogs.h"
#include "cli/interruptible.h"
#include "shell/parameter_redraw.h"
#include "shell/picture_export.h"
#include "shell/printing.h"

namespace {
using cli::CliChoosers;
using cli::CliDialog;
using cli::CliPaperHost;
using cli::CliSink;
using cli::MenuState;

class Session {
public:
    Session(std::ostream& out, std::ostream& err)
        : err_(err),
          out_(out),
          sink_(err),
          dialog_(Input_Dialog_Template(), out),
          paper_(Twip_ToPixel(Dmm_ToTwip(PAPER_WIDTH), nullptr, 100, 1),
                 Twip_ToPixel(Dmm_ToTwip(PAPER_HEIGHT), nullptr, 100, 0)) {
        // From here on, every message box goes to sink_, which writes it to err and counts it for
        // Reported. The previous sink is kept so the destructor can restore it.
        previous_sink_ = Set_MessageSink(&sink_);
        // A session starts with an empty registry, as the dialog's empty list does, and
        // numbers its formulas from 1: its documents are the same whatever ran before.
        g_mathlist.Clear();
        g_selLB_item = -1;
        g_next_formula_id = 1;
        // And in radians, without functions of the user's.
        std::string unused;
        Apply_UserMath(UserMath(), true, &unused);
        // Graph requests and the log-x question are routed to this session's DocumentSession. The
        // destructor removes both hooks, so nothing can call into a destroyed Session.
        Set_GraphReceiver([this](GraphRequest& request) { return session_.Receive(request); });
        Set_LogXQuery([this] { return session_.LogX(); });
        Set_StoppableRunner(Run_Interruptible);
        // The dialog is initialised and shown before g_mhDlg takes its handle and before the
        // session keeps its formulas.
        dialog_.Send(WM_INITDIALOG, 0, 0);
        dialog_.ShowDialog(true);
        g_mhDlg = dialog_.Handle();
        session_.KeepFormulasOf(&dialog_);
    }
    // Undoes what the constructor set: it empties the registry, resets the selection and removes
    // every hook. After this, a later Session or the code after Run_CliActions finds no pointer
    // into this one.
    ~Session() {
        g_mathlist.Clear();
        g_selLB_item = -1;
        Set_GraphReceiver(nullptr);
        Set_LogXQuery(nullptr);
        Set_StoppableRunner(nullptr);
        Set_MessageSink(previous_sink_);
        g_mhDlg = nullptr;
    }

    GraphOnWin& Document() { return document_; }
    DocumentCommands& Commands() { return commands_; }

    void Run(const CliAction& action);

    // What each action runs (the table below names them).
    void Form(const std::string& a) { dialog_.Click(kForms.at(a)); }
    void TypeFormula(const std::string& a) { Type(IDC_FORMULA_BOX, a); }
    void Register(const std::string&) { dialog_.Click(IDC_REGISTER_BUTTON); }
    void Ok(const std::string&) { dialog_.Click(IDC_OK_BUTTON); }
    // Check_Plot has already ensured a colon and a known form, so at() finds the form. The four
    // steps are those of --form, --type, --register and --ok, in that order.
    void Plot(const std::string& a) {
        const size_t colon = a.find(':');
        dialog_.Click(kForms.at(a.substr(0, colon)));
        Type(IDC_FORMULA_BOX, a.substr(colon + 1));
        dialog_.Click(IDC_REGISTER_BUTTON);
        dialog_.Click(IDC_OK_BUTTON);
    }
    // Check_Entry accepted any whole number, so here it must also be below the list box's count;
    // with two entries, 2 is refused. A refusal is reported and counted, and the run continues
    // with the next action.
    void SelectEntry(const std::string& a) {
        long index = 0;
        Parse_Int(a, &index);
        if (index < 0 || index >= dialog_.ListBox_GetCount(IDC_LIST_BOX)) {
            Refuse("no list entry " + a);
            return;
        }
        dialog_.Select(IDC_LIST_BOX, static_cast<int>(index));
    }
    void DeleteEntry(const std::string&) { dialog_.Click(IDC_DELETE_BUTTON); }
    // Splits at the first '=', so "a=b=c" types "b=c" over variable a.
    void SetValue(const std::string& a) {
        Set_Value(a.substr(0, a.find('=')), a.substr(a.find('=') + 1));
    }
    void FreeRange(const std::string& a) { TypeRange(a, IDC_VAR_NAME, IDC_VAR_MIN, IDC_VAR_MAX); }
    void DependentRange(const std::string& a) {
        TypeRange(a, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX);
    }
    // Refused when g_selLB_item is outside the registry. The script is queued before the click, so
    // the divisions dialog the click opens gets answered. Split always yields counts[0].
    void Divisions(const std::string& a) {
        if (g_selLB_item < 0 || g_selLB_item >= g_mathlist.PutElementNum()) {
            Refuse("no current formula for --divisions");
            return;
        }
        const std::vector<std::string> counts = Split(a, ',');
        runner_.Then([counts](MemoryDialog& d) {
            d.Type(IDC_DIVISIONS_FREE, counts[0]);
            if (counts.size() > 1) d.Type(IDC_DIVISIONS_DPND, counts[1]);
            d.Click(IDOK);
        });
        dialog_.Click(IDC_DIVISIONS_BUTTON);
    }
    // The zoom dialog gets N typed in and OK pressed. If no dialog comes, Menu drops the script.
    void Zoom(const std::string& a) {
        runner_.Then([a](MemoryDialog& d) {
            d.Type(IDC_ZOOM_EDIT, a);
            d.Click(IDOK);
        });
        Menu(kCmdZoom);
    }
    // Refused when there is no graph view. The script types the four edges, then clicks each of
    // the two adjust boxes that is checked, so both are unchecked when OK is pressed.
    void Size(const std::string& a) {
        if (!document_.graph_view) {
            Refuse("no graph for --size");
            return;
        }
        const std::vector<std::string> edges = Split(a, ',');
        runner_.Then([edges](MemoryDialog& d) {
            const int ids[4] = {IDC_SIZE_LEFT, IDC_SIZE_TOP, IDC_SIZE_RIGHT, IDC_SIZE_BOTTOM};
            for (int i = 0; i < 4; ++i) d.Type(ids[i], edges[static_cast<size_t>(i)]);
            for (int id : {IDC_SIZE_HADJUST, IDC_SIZE_VADJUST}) {
                if (d.IsDlgButtonChecked(id) == BST_CHECKED) d.Click(id);
            }
            d.Click(IDOK);
        });
        Menu(kCmdGraphSize);
    }
    void MarkerInterval(const std::string& a) {
        runner_.Then([a](MemoryDialog& d) {
            d.Type(IDC_MARKER_EDIT, a);
            d.Click(IDOK);
        });
        Menu(kCmdMarkerDefaults);
    }
    // The file dialog answers with the file; a question before it gets No.
    void Open(const std::string& a) { WithFile(a, 1, kCmdOpen); }
    void SaveAs(const std::string& a) { WithFile(a, 1, kCmdSaveAs); }
    void ExportData(const std::string& a) { WithFile(a, 1, kCmdExportData); }
    // The same export as --csv, but through the file dialog's second filter, which per --help
    // writes every digit.
    void ExportExact(const std::string& a) { WithFile(a, 2, kCmdExportData); }
    // データの読み込み, told the settings --import-format and --columns gave (once).
    void Import(const std::string& a) {
        host_.told_format = std::move(import_format_);
        import_format_ = TableFormat();
        WithFile(a, 1, kCmdImportData);
        host_.told_format = TableFormat();
    }
    // Parse_ImportFormat rebuilds the whole format from defaults, so the roles an earlier
    // --columns set are set aside and put back. A second --import-format replaces every key of the
    // first. The argument was already checked, so its reason is not used.
    void ImportFormat(const std::string& a) {
        std::vector<ColumnRole> roles = std::move(import_format_.roles);
        std::string unused;
        Parse_ImportFormat(a, &import_format_, &unused);
        import_format_.roles = std::move(roles);
    }
    // Replaces only the roles and leaves the other settings of the next import as they are.
    void Columns(const std::string& a) {
        std::string unused;
        Parse_Columns(a, &import_format_.roles, &unused);
    }
    // 図を保存 with the file and the filter of its kind.
    void Bmp(const std::string& a) {
        // The filter index picks the picture kind for kCmdSavePicture: 1 for BMP here, 2 for JPEG
        // and 3 for PNG below.
        Frames(a, [this](const std::string& file) { WithFile(file, 1, kCmdSavePicture); });
    }
    void Jpeg(const std::string& a) {
        Frames(a, [this](const std::string& file) { WithFile(file, 2, kCmdSavePicture); });
    }
    void Png(const std::string& a) {
        Frames(a, [this](const std::string& file) { WithFile(file, 3, kCmdSavePicture); });
    }
    // The resolution chosen in 図を保存 for every picture of the run.
    void Dpi(const std::string& a) {
        long dpi = kScreenDpi;
        Parse_Int(a, &dpi);
        const auto* found =
            std::find(std::begin(kPictureResolutions), std::end(kPictureResolutions), dpi);
        choosers_.choice = static_cast<int>(found - std::begin(kPictureResolutions));
    }
    // A failed SVG adds to refused_ without printing a line of its own, so the run still ends with
    // 1.
    void Svg(const std::string& a) {
        Frames(a, [this](const std::string& file) {
            if (!Print_ToSvg(&document_, file)) ++refused_;
        });
    }
    // --sweep NAME=A,B,N: NAME takes A in the variable list and OK draws the formula; the next
    // picture action then writes N frames, NAME going from A to B, the curve drawn again in
    // place for each as the parameter panel draws it.
    void Sweep(const std::string& a) {
        const size_t equals = a.find('=');
        const std::vector<std::string> fields = Split(a.substr(equals + 1), ',');
        // Reset first, so nothing of an earlier sweep survives. asked is set even when a later
        // step fails, so the picture action still names its file as frame 0.
        sweep_ = PendingSweep();
        sweep_.asked = true;
        sweep_.name = a.substr(0, equals);
        // Check_Sweep has already ensured three fields that parse, so these reads succeed.
        Parse_Double(fields[0], &sweep_.from);
        Parse_Double(fields[1], &sweep_.to);
        Parse_Int(fields[2], &sweep_.frames);
        if (!Set_Value(sweep_.name, fields[0])) return;
        // The id of the current formula, or 0 when no entry is selected.
        const int drawn = g_selLB_item >= 0 && g_selLB_item < g_mathlist.PutElementNum()
                              ? g_mathlist[g_selLB_item]->id
                              : 0;
        dialog_.Click(IDC_OK_BUTTON);
        // The frames can redraw only a curve of that formula that OK actually drew. Otherwise
        // formula stays 0 and the picture action writes a single picture.
        if (!Graph_HoldsCurveOf(&document_, drawn)) {
            Refuse("--sweep: OK drew no curve of the current formula");
            return;
        }
        sweep_.formula = drawn;
    }
    // 印刷 of one copy on a PDF printer set to A4 landscape.
    void PrintPdf(const std::string& a) {
        // A failed PDF is counted like a failed SVG, without a line of its own.
        if (!Print_ToPdf(&document_, a)) ++refused_;
    }

    // Editing: the element pop-up menus, on the element last selected.
    void SelectElement(const std::string& a) {
        // mouse_ returns an empty reason on success and a text to report otherwise.
        const std::string why = mouse_.Click(a);
        if (!why.empty()) Refuse(why);
    }
    // Check_Drag has already ensured an '@' and two numbers after the last one.
    void Drag(const std::string& a) {
        const size_t at = a.rfind('@');
        const std::vector<std::string> d = Split(a.substr(at + 1), ',');
        double dx = 0.0, dy = 0.0;
        Parse_Double(d[0], &dx);
        Parse_Double(d[1], &dy);
        const std::string why = mouse_.Drag(a.substr(0, at), dx, dy);
        if (!why.empty()) Refuse(why);
    }
    // The command depends on the selection: a selected series name gets the series text command,
    // anything else the title text command. Edit refuses when that command's menu item is off.
    void Text(const std::string& a) {
        runner_.Then([a](MemoryDialog& d) {
            d.Type(IDC_TITLE_TEXT, a);
            d.Click(IDOK);
        });
        Edit(Selected() == ElementKind::SeriesName ? kCmdSeriesText : kCmdTitleText, "--text");
    }
    // The element kind is read before the choosers change. Bold, italic and colour are reset each
    // time, so an earlier --font does not carry over. The command follows the kind: numbers,
    // series name, or otherwise title. The face is cleared afterwards, so a later font chooser
    // without --font keeps its own face.
    void Font(const std::string& a) {
        const ElementKind kind = Selected();
        const std::vector<std::string> f = Split(a, ',');
        choosers_.face = f[0];
        Parse_Int(f[1], &choosers_.points);
        choosers_.bold = choosers_.italic = choosers_.font_colour_given = false;
        for (size_t i = 2; i < f.size(); ++i) {
            if (f[i] == "bold") {
                choosers_.bold = true;
            } else if (f[i] == "italic") {
                choosers_.italic = true;
            } else {
                // Any field that is neither bold nor italic is a colour, since Check_Font allowed
                // nothing else there.
                choosers_.font_colour_given = true;
                choosers_.font_colour = Colour_Of(f[i]);
            }
        }
        Edit(kind == ElementKind::Numbers      ? kCmdNumbersFont
             : kind == ElementKind::SeriesName ? kCmdSeriesFont
                                               : kCmdTitleFont,
             "--font");
        choosers_.face.clear();
    }
    void Ticks(const std::string& a) {
        const std::vector<std::string> pairs = Split(a, ',');
        runner_.Then([pairs](MemoryDialog& d) {
            for (const std::string& pair : pairs) {
                const std::string key = pair.substr(0, pair.find('='));
                const std::string value = pair.substr(pair.find('=') + 1);
                for (const TickKey& k : kTickKeys) {
                    if (key != k.key) continue;
                    if (k.kind == TickKey::Text) {
                        d.Type(k.id, value);
                    } else if (k.kind == TickKey::Check) {
                        // Any value but "0" means on. The box is clicked only when its state
                        // differs, so "main=1" on a checked box leaves it checked.
                        const bool on = value != "0";
                        if ((d.IsDlgButtonChecked(k.id) == BST_CHECKED) != on) d.Click(k.id);
                    } else {
                        // The inward radio button follows the outward one.
                        d.Click(value == "in" ? k.id + 10 : k.id);
                    }
                }
            }
            d.Click(IDOK);
        });
        Edit(kCmdAxisTicks, "--ticks");
    }
    void Grid(const std::string&) { Edit(kCmdGrid, "--grid"); }
    void NumberStyle(const std::string& a) {
        const std::vector<std::string> n = Split(a, ',');
        // Style numbers follow the number-style dialog's list: normal 0, exp 1, real 2. The digits
        // are typed as given, and the dialog refuses on OK any outside 0 ... NUMSTY_MAX_DIGITS.
        const int style = n[0] == "normal" ? 0 : n[0] == "exp" ? 1 : 2;
        const std::string& digits = n[1];
        runner_.Then([style, digits](MemoryDialog& d) {
            d.Select(IDC_NUMSTYLE, style);
            d.Type(IDC_NUMDIGIT, digits);
            d.Click(IDOK);
        });
        Edit(kCmdNumberStyle, "--number-style");
    }
    void Legend(const std::string&) { Edit(kCmdLegend, "--legend"); }
    void LineColour(const std::string& a) { Colour(a, kCmdLineColor, "--line-color"); }
    void MarkerColour(const std::string& a) { Colour(a, kCmdMarkerColor, "--marker-color"); }
    void Line(const std::string& a) {
        const std::vector<std::string> pairs = Split(a, ',');
        runner_.Then([pairs](MemoryDialog& d) {
            for (const std::string& pair : pairs) {
                const std::string key = pair.substr(0, pair.find('='));
                const std::string value = pair.substr(pair.find('=') + 1);
                if (key == "width") d.Type(IDC_LINE_WIDTH, value);
                if (key == "radius") d.Type(IDC_MARKER_SIZE, value);
                if (key == "interval") d.Type(IDC_MARKER_INTERVAL, value);
                if (key == "style") {
                    // A style other than dot or dashdot selects solid.
                    d.Click(value == "dot"       ? IDC_STYLE_DOT
                            : value == "dashdot" ? IDC_STYLE_DASHDOT
                                                 : IDC_STYLE_SOLID);
                }
                if (key == "marker") {
                    // "line" keeps only the line and "markers" only the markers; any other value,
                    // such as "both", keeps both. Each box is clicked only when its state differs.
                    const bool line = value != "markers";
                    const bool marker = value != "line";
                    if ((d.IsDlgButtonChecked(IDC_SELECT_LINE) == BST_CHECKED) != line) {
                        d.Click(IDC_SELECT_LINE);
                    }
                    if ((d.IsDlgButtonChecked(IDC_SELECT_MARKER) == BST_CHECKED) != marker) {
                        d.Click(IDC_SELECT_MARKER);
                    }
                }
            }
            d.Click(IDOK);
        });
        Edit(kCmdLineProp, "--line");
    }
    void DeleteLine(const std::string&) { Edit(kCmdDeleteLine, "--delete-line"); }
    // 関数の定義: the definition typed and added, the dialog closed.
    void Define(const std::string& a) {
        runner_.Then([a](MemoryDialog& d) {
            d.Type(IDC_FUNC_TEXT, a);
            d.Click(IDC_FUNC_ADD);
            d.Click(IDOK);
        });
        Menu(kCmdDefineFunctions);
    }
    // Check_Angle allows only degree and radian, so any value other than "degree" selects radian
    // here.
    void Angle(const std::string& a) { Menu(a == "degree" ? kCmdAngleDegree : kCmdAngleRadian); }
    void CommonOnly(const std::string&) {
        // The third argument is the reason given when the command's menu item is off.
        Edit(kCmdRegionCommon, "--common-only", "draw a graph first");
    }
    void Undo(const std::string&) { Edit(kCmdUndo, "--undo", "nothing to undo"); }
    void Redo(const std::string&) { Edit(kCmdRedo, "--redo", "nothing to redo"); }

    // Analysis of the current formula: the window's 解析 commands, their questions answered
    // as a user would type them.
    void Roots(const std::string&) { Analyse("--roots", kCmdRoots, {}, Forms::Any); }
    void Extrema(const std::string&) { Analyse("--extrema", kCmdExtrema, {}, Forms::Any); }
    void Solve(const std::string& a) {
        double level = 0.0;
        Parse_Double(a, &level);
        Analyse("--solve", kCmdSolve, {level}, Forms::Any);
    }
    void Area(const std::string&) { Analyse("--area", kCmdArea, {}, Forms::Curve); }
    void Intersect(const std::string& a) {
        long index = 0;
        Parse_Int(a, &index);
        // The entry number must be an index into the registry. Its formula must also copy as a
        // curve, or the refusal shows the part of the reason after the word "formula", prefixed by
        // the entry's number.
        if (index < 0 || index >= g_mathlist.PutElementNum()) {
            Refuse("no list entry " + a);
            return;
        }
        MathForm* other = g_mathlist[static_cast<int>(index)];
        CurveCopy g;
        std::string why;
        if (!g.Take(other, &why)) {
            Refuse("list entry " + a + ": " + why.substr(why.find("formula") + 8));
            return;
        }
        MathForm* form = nullptr;
        if (!Current("--intersect", &form, Forms::Any)) return;
        if (other == form) {
            // The window offers only the other formulas; a formula meets itself everywhere.
            const SearchOutcome outcome =
                Run_Search(SearchKind::Crossings, form, other, 0.0, "--intersect");
            for (const Finding& finding : outcome.found.list) {
                out_ << Finding_Line(finding) << "\n";
            }
            out_.flush();
            for (const char* message : Search_Messages(outcome)) {
                MessageBoxA(nullptr, message, ANALYSIS_CAPTION, MB_OK);
            }
            return;
        }
        // Its place among the formulas the window's question offers.
        const std::vector<MathForm*> partners = Crossing_Partners(form);
        // other is a different entry from the current one, and its index among the partners is the
        // row the script selects in the window's question.
        const auto choice =
            static_cast<int>(std::find(partners.begin(), partners.end(), other) - partners.begin());
        runner_.Then([choice](MemoryDialog& d) {
            d.Select(IDC_ANALYSIS_LIST, choice);
            d.Click(IDOK);
        });
        Menu(kCmdIntersect);
    }
    void Integral(const std::string& a) {
        const std::vector<std::string> ends = Split(a, ',');
        double lo = 0.0, hi = 0.0;
        Parse_Double(ends[0], &lo);
        Parse_Double(ends[1], &hi);
        // The bounds come from Check_Bounds as two finite numbers. The default Forms::Explicit
        // limits this analysis to y = f(x) formulas.
        Analyse("--integral", kCmdIntegral, {lo, hi});
    }
    void Derivative(const std::string&) { Analyse("--derivative", kCmdDerivative); }
    void Variation(const std::string&) { Analyse("--variation", kCmdVariation); }
    void Tangent(const std::string& a) {
        double x = 0.0;
        Parse_Double(a, &x);
        Analyse("--tangent", kCmdTangent, {x}, Forms::Any);
    }

    // 回帰曲線 on the selected series, else the last one drawn.
    void Start(const std::string& a) {
        // Earlier values are dropped. A name given twice keeps its last value, and a field that
        // fails to parse would keep 1.0, though Check_Starts lets none through.
        start_values_.clear();
        for (const std::string& pair : Split(a, ',')) {
            const size_t equals = pair.find('=');
            double value = 1.0;
            Parse_Double(pair.substr(equals + 1), &value);
            start_values_[pair.substr(0, equals)] = value;
        }
    }
    // 回帰曲線 as the window runs it, its dialog filled in as KIND and --start say.
    void Fit(const std::string& a) {
        std::string starts;
        for (const auto& [name, value] : start_values_) {
            // std::map yields names in sorted order, so a=0.5 and b=2 give "a=0.5,b=2" whatever
            // order --start named them in. %.17g lets each value read back as the same double.
            starts += (starts.empty() ? "" : ",") + name + "=" + Format_CText("%.17g", value);
        }
        start_values_.clear();  // they are the next fit's only
        runner_.Then([a, starts](MemoryDialog& d) {
            // The base is the text before the first colon. For "model:a*x+b" the formula is what
            // follows the six characters "model:". For "poly:3" the degree is what follows the
            // five characters "poly:".
            const std::string base = a.substr(0, a.find(':'));
            if (base == "model") {
                d.Click(IDC_FIT_MODEL);
                d.Type(IDC_FIT_FORMULA, a.substr(6));
            } else if (base == "poly") {
                d.Click(IDC_FIT_POLY);
                d.Type(IDC_FIT_DEGREE, a.substr(5));
            } else {
                d.Click(base == "exp"     ? IDC_FIT_EXP
                        : base == "power" ? IDC_FIT_POWER
                                          : IDC_FIT_LOG);
                // log_space is true whenever anything follows the base, so "exp:log" checks the
                // box and "exp" unchecks it. The box is clicked only when it differs.
                const bool log_space = a.size() > base.size();  // exp:log, power:log
                if ((d.IsDlgButtonChecked(IDC_FIT_LOG_SPACE) == BST_CHECKED) != log_space) {
                    d.Click(IDC_FIT_LOG_SPACE);
                }
            }
            d.Type(IDC_FIT_START, starts);
            d.Click(IDOK);
        });
        Menu(kCmdFitCurve);
    }

    // Counts message boxes shown plus refusals, including failed SVG and PDF output.
    // Run_CliActions returns 1 when this is non-zero.
    int Reported() const { return sink_.shown + refused_; }

private:
    // Which forms of formula an analysis takes: y = f(x) only, any, or a parametric or polar
    // curve (面積).
    enum class Forms { Explicit, Any, Curve };

    // The current formula of the list, when it can be analysed.
    bool Current(const char* what, MathForm** form, Forms forms) {
        // With no valid current index, the refusal is reported and counted, and the caller runs
        // nothing.
        if (g_selLB_item < 0 || g_selLB_item >= g_mathlist.PutElementNum()) {
            Refuse(std::string("no current formula for ") + what);
            return false;
        }
        *form = g_mathlist[g_selLB_item];
        std::string why;
        const bool is_explicit = (*form)->expr_kind == EXPR_EXPLICIT;
        if (forms == Forms::Curve && is_explicit) {
            Refuse("the current formula is explicit (y = f(x)): its area is --integral");
            return false;
        }
        FormulaOfX f;
        CurveCopy curve;
        // A y = f(x) form is needed when only that is accepted or when the formula is explicit;
        // any other formula must copy as a curve. Either way, the failing step's reason is
        // reported as it stands.
        const bool usable = (forms == Forms::Explicit || is_explicit) ? Formula_OfX(*form, &f, &why)
                                                                      : curve.Take(*form, &why);
        if (!usable) {
            Refuse(why);
            return false;
        }
        return true;
    }

    // The window's search, its findings printed one a line and its messages as boxes.
    // The window's 解析 command on the current formula; values typed into its question's
    // boxes, in order, each as it reads back to the same double.
    void Analyse(const char* what, int command, const std::vector<double>& values = {},
                 Forms forms = Forms::Explicit) {
        MathForm* form = nullptr;
        if (!Current(what, &form, forms)) return;
        // A script is queued only when the question has values. At most two boxes are filled, each
        // in %.17g, before OK.
        if (!values.empty()) {
            runner_.Then([values](MemoryDialog& d) {
                const int boxes[] = {IDC_ANALYSIS_VALUE1, IDC_ANALYSIS_VALUE2};
                for (size_t i = 0; i < values.size() && i < 2; ++i) {
                    d.Type(boxes[i], Format_CText("%.17g", values[i]));
                }
                d.Click(IDOK);
            });
        }
        Menu(command);
    }

    void Menu(int command) {
        // Runs the command through the document commands, as the window's menu would.
        commands_.Command(&document_, command);
        // A script for a dialog that did not come is not kept for the next one.
        runner_.Clear();
    }

    // An editing command of the menus, when the menus offer it now; why names what it needs
    // (by default, its element selected).
    void Edit(int command, const char* what, const char* why = "select its element first") {
        // Builds a fresh MenuState the way the window's menus would show it, including whether
        // undo and redo are possible. An id never set reads as false through operator[], so it
        // counts as disabled.
        MenuState menus;
        Update_MenuState(&document_, &menus, commands_.History().CanUndo(),
                         commands_.History().CanRedo());
        if (!menus.enabled[command]) {
            Refuse(std::string(what) + " is not available now (" + why + ")");
            // A refused command also drops the script queued for its dialog, so the next dialog
            // never receives it.
            runner_.Clear();
            return;
        }
        Menu(command);
    }

    ElementKind Selected() { return static_cast<ElementKind>(document_.GetSelObjectKind()); }

    void TypeRange(const std::string& a, int name, int min, int max) {
        // Check_Range has already ensured three fields. Type keeps them from being printed as
        // results.
        const std::vector<std::string> fields = Split(a, ',');
        Type(name, fields[0]);
        Type(min, fields[1]);
        Type(max, fields[2]);
    }

    void WithFile(const std::string& a, int filter, int command) {
        // The path and filter serve this one command only. Afterwards they go back to an empty
        // path and filter 1, so later file dialogs do not reuse them.
        choosers_.file_path = a;
        choosers_.filter_index = filter;
        Menu(command);
        choosers_.file_path.clear();
        choosers_.filter_index = 1;
    }

    void Colour(const std::string& a, int command, const char* what) {
        // colour_given is true only during this Edit. Without it, CliChoosers::ChooseColor keeps
        // the colour the chooser shows.
        choosers_.colour_given = true;
        choosers_.colour = Colour_Of(a);
        Edit(command, what);
        choosers_.colour_given = false;
    }

    void Type(int id, const std::string& text) {
        // The typing flag tells CliDialog not to print this text. Only text the program itself
        // writes into the formula box is printed.
        dialog_.typing = true;
        dialog_.Type(id, text);
        dialog_.typing = false;
    }

    void Refuse(const std::string& reason) {
        // Prints one prefixed line on err and adds one to the count that decides the run's result.
        err_ << "plotari-cli: " << reason << "\n";
        ++refused_;
    }

    bool Set_Value(const std::string& name, const std::string& value) {
        // Column 1 of the variable list holds the names. The first row that matches takes the
        // value through a label edit, as a user's edit would.
        for (int row = 0; row < dialog_.ListView_GetItemCount(IDC_VAR_LIST); ++row) {
            if (dialog_.ListView_GetItemText(IDC_VAR_LIST, row, 1) == name) {
                dialog_.EditLabel(IDC_VAR_LIST, row, value.c_str());
                return true;
            }
        }
        Refuse("the variable list shows no " + name);
        return false;
    }

    // A picture action: one picture, or after --sweep its frames, the whole sweep one step
    // "パラメータの変更" of the undo history.
    template <class Write>
    void Frames(const std::string& pattern, Write write) {
        // The pending sweep is taken and cleared, so it serves this one picture action only.
        const PendingSweep sweep = sweep_;
        sweep_ = PendingSweep();
        MathForm* form = Formula_WithId(sweep.formula);
        std::string file;
        if (form == nullptr) {
            // A sweep that could not start still names its one picture as frame 0.
            if (!sweep.asked || !Frame_FileName(pattern, 0, &file)) file = pattern;
            write(file);
            return;
        }
        UndoHistory::State before;
        // Records the state before the sweep so the whole sweep becomes one undo step. known tells
        // whether that state was recorded.
        const bool known = Parameter_StepBefore(&document_, form, sweep.name, &before);
        for (long k = 0; k < sweep.frames; ++k) {
            if (k > 0) {
                // Frame 0 is what OK already drew at from. From 0 to 1 with 5 frames gives 0,
                // 0.25, 0.5, 0.75 and 1. With one frame only k = 0 runs, so the division by frames
                // - 1 never happens.
                const double value = sweep.from + static_cast<double>(k) * (sweep.to - sweep.from) /
                                                      static_cast<double>(sweep.frames - 1);
                Set_ParameterValue(&dialog_, form, sweep.name, value);
                // The curve is redrawn in place at the paper's current shifts. A redraw that fails
                // ends the sweep.
                if (!Redraw_FormulaCurve(&document_, &dialog_, form, paper_state_.view.shifth,
                                         paper_state_.view.shiftv)) {
                    Refuse("--sweep: frame " + std::to_string(k) + " could not be drawn");
                    break;
                }
            }
            Frame_FileName(pattern, k, &file);
            // The sink counts message boxes, so a write that showed one is taken as having failed.
            const int told = sink_.shown;
            write(file);
            if (sink_.shown != told) {
                // A frame that could not be written (a full disk) ends the sweep: the rest
                // would fail alike.
                Refuse("--sweep: frame " + std::to_string(k) + " (" + file +
                       ") could not be written; the sweep stopped there");
                break;
            }
        }
        // With a single frame the parameter never changed, so no undo step is recorded.
        if (known && sweep.frames > 1) commands_.Changed(&document_, std::move(before));
    }

    // Members are built in declaration order, and later ones use earlier ones. host_ needs paper_
    // and dialog_, and session_ needs paper_ and host_. document_, paper_state_ and commands_ read
    // session_, and mouse_ needs those. Moving a member above anything it uses breaks
    // construction.
    std::ostream& err_;
    std::ostream& out_;
    CliSink sink_;
    // Holds the scripts that Then queues for the dialog the next command opens. Menu and Edit
    // clear it after each command.
    ScriptedDialogRunner runner_;
    // Answers the file, font, colour and picture-resolution choosers from the fields that
    // WithFile, Font, Colour and Dpi set.
    CliChoosers choosers_;
    CliDialog dialog_;
    // The paper without a screen; unlike the test host it keeps no log of its updates, so a
    // long session does not grow.
    ImageWindow paper_;
    CliPaperHost host_{&paper_, out_, &dialog_};
    DocumentSession session_{&paper_, &host_};
    GraphOnWin& document_ = *session_.Document();
    // The series the analyses add go to this session's document.
    const GraphReceiver hand_over_ = [this](GraphRequest& request) {
        return session_.Receive(request);
    };
    // Starting values from --start, keyed by name, used and then cleared by the next Fit.
    std::map<std::string, double> start_values_;
    TableFormat import_format_;  // the next --import's settings
    // A --sweep waiting for its picture action.
    struct PendingSweep {
        std::string name;
        double from = 0.0;
        double to = 0.0;
        long frames = 0;
        int formula = 0;  // the formula whose curve the frames draw again; 0: none
        // Set by --sweep even when the sweep failed, so the picture action still names its single
        // file as frame 0.
        bool asked = false;
    };
    PendingSweep sweep_;
    PaperState& paper_state_ = session_.Paper();
    DocumentCommands& commands_ = session_.Commands();
    PaperMouse mouse_{document_, &paper_, paper_state_, commands_};
    MessageSink* previous_sink_ = nullptr;
    // Refusals plus failed SVG and PDF outputs. Reported adds the sink's message count to this.
    int refused_ = 0;
};

// One action of the command line: its name, the form of its argument (none when null), the
// check of that argument, what it runs, and the lines --help gives it (a heading before
// them when the action begins a group; none when an earlier row's lines cover it).
struct ActionRow {
    const char* name;
    // Null for actions that take no argument.
    const char* argument;
    // Null when any argument is accepted, as for --type, --text and --define.
    bool (*check)(const std::string& argument, std::string* reason);
    // A pointer to the Session member that runs the action, called through Run.
    void (Session::*run)(const std::string& argument);
    // Null when the row before covers this action; Cli_Usage then joins this action's name to that
    // row's head.
    const char* usage;
    const char* heading = "";
};

// clang-format off
const ActionRow kActions[] = {
    {"--form", "explicit|param|implicit|polar", Check_Form, &Session::Form,
     "choose the formula form"},
    {"--type", "TEXT", nullptr, &Session::TypeFormula,
     "the formula box's text becomes TEXT"},
    {"--register", nullptr, nullptr, &Session::Register, "press 登録"},
    {"--ok", nullptr, nullptr, &Session::Ok,
     "press OK: draw or evaluate the current formula"},
    {"--plot", "FORM:TEXT", Check_Plot, &Session::Plot,
     "--form FORM --type TEXT --register --ok"},
    {"--select", "N", Check_Entry, &Session::SelectEntry,
     "click list entry N (0 is the first)"},
    {"--delete", nullptr, nullptr, &Session::DeleteEntry, "press 消去"},
    {"--set", "NAME=VALUE", Check_Assignment, &Session::SetValue,
     "type VALUE over the value of variable NAME"},
    {"--var", "NAME,MIN,MAX", Check_Range, &Session::FreeRange,
     "type into the free-variable boxes"},
    {"--dep", "NAME,MIN,MAX", Check_Range, &Session::DependentRange,
     "type into the dependent-variable boxes"},
    {"--divisions", "N[,M]", Check_Divisions, &Session::Divisions,
     "set the division counts of the current formula"},
    {"--zoom", "N", Check_Whole, &Session::Zoom, "倍率変更 with N percent"},
    {"--size", "L,T,R,B", Check_Size, &Session::Size,
     "グラフのサイズ変更 with the plot area's edges in mm"},
    {"--marker-interval", "N", Check_Whole, &Session::MarkerInterval,
     "マーカー初期値設定 with N"},
    {"--open", "FILE", Check_File, &Session::Open,
     "開く, choosing FILE (a save question is answered No)"},
    {"--save", "FILE", Check_File, &Session::SaveAs,
     "名前をつけて保存, choosing FILE"},
    {"--csv", "FILE", Check_File, &Session::ExportData,
     "グラフデータ出力, choosing FILE (numbers with 6 significant digits)"},
    {"--csv-exact", "FILE", Check_File, &Session::ExportExact,
     "the same with every digit (the shortest text that reads\n"
     "                              back as the same double)"},
    {"--import", "FILE", Check_File, &Session::Import,
     "データの読み込み, choosing FILE: a table of numbers,\n"
     "                              each column after the first a series of markers"},
    {"--import-format", "KEY=VALUE,...", Check_ImportFormat, &Session::ImportFormat,
     "the next --import's settings instead of guessing: sep (, ; tab\n"
     "                              space), decimal (. ,), group (none , . space '),\n"
     "                              encoding (utf-8 cp932 utf-16), header (0 1)"},
    {"--columns", "ROLE,...", Check_Columns, &Session::Columns,
     "the next --import's column roles, in order: x, y, dy (the\n"
     "                              error of the y before it), dx (of the x), skip"},
    {"--fit", "KIND", Check_FitKind, &Session::Fit,
     "回帰曲線 on the selected series (else the last drawn): poly:N\n"
     "                              (N 1 to 10), exp, power, log or model:FORMULA, least\n"
     "                              squares in y; exp:log, power:log: the line through ln y"},
    {"--start", "NAME=V,...", Check_Starts, &Session::Start,
     "the starting values of the next --fit model: (1 for others)"},
    {"--bmp", "FILE", Check_File, &Session::Bmp,
     "図を保存 as BMP, JPEG or PNG"},
    {"--jpg", "FILE", Check_File, &Session::Jpeg, nullptr},
    {"--png", "FILE", Check_File, &Session::Png, nullptr},
    {"--dpi", "N", Check_Dpi, &Session::Dpi,
     "the resolution of those pictures: 96 (the screen's,\n"
     "                              the default), 150, 300 or 600 dots per inch"},
    {"--svg", "FILE", Check_File, &Session::Svg,
     "the paper as an SVG picture, drawn as printing draws it"},
    {"--print-pdf", "FILE", Check_File, &Session::PrintPdf,
     "印刷 of one copy on a PDF printer (A4 landscape)"},
    {"--sweep", "NAME=A,B,N", Check_Sweep, &Session::Sweep,
     "--set NAME=A --ok, then the next picture action, whose\n"
     "                              file name holds one %d (frame%03d.png), writes N\n"
     "                              frames, NAME from A to B, the curve drawn again in place"},
    {"--select-element", "WHAT", Check_Element, &Session::SelectElement,
     "click WHAT: title, axis-title:N, numbers:N, ticks:N\n"
     "                              (N 0 left, 1 bottom, 2 right, 3 top), plot, legend,\n"
     "                              legend-line:N, legend-name:N (N the series), none",
     "Editing (the element pop-up menus, on the element last selected):\n"},
    {"--drag", "WHAT@DX,DY", Check_Drag, &Session::Drag,
     "press on WHAT, move DX, DY mm on the paper, release"},
    {"--text", "TEXT", nullptr, &Session::Text,
     "文字内容の変更 of the selected title or series name"},
    {"--font", "FACE,POINTS[,bold][,italic][,RRGGBB]", Check_Font, &Session::Font,
     "the selected element's font"},
    {"--ticks", "KEY=VALUE,...", Check_Ticks, &Session::Ticks,
     "軸線属性を変更; keys min, max, step, auto (0/1), main (0/1),\n"
     "                              main-dir (out/in), main-length, main-width, sub (0/1),\n"
     "                              sub-dir, sub-length, sub-width, log (0/1: a\n"
     "                              logarithmic axis)"},
    {"--grid", nullptr, nullptr, &Session::Grid,
     "グリッド線表示切替 of the selected tick frame"},
    {"--number-style", "normal|exp|real,DIGITS", Check_NumberStyle, &Session::NumberStyle,
     "表示桁数・スタイルを変更"},
    {"--legend", nullptr, nullptr, &Session::Legend,
     "線操作ボックス表示/非表示切り替え"},
    {"--line-color", "RRGGBB", Check_Colour, &Session::LineColour,
     "the selected series' colours"},
    {"--marker-color", "RRGGBB", Check_Colour, &Session::MarkerColour, nullptr},
    {"--line", "KEY=VALUE,...", Check_Line, &Session::Line,
     "線の幅(太さ)を変更; keys style (solid, dot, dashdot),\n"
     "                              width, radius, interval, marker (line, both, markers)"},
    {"--delete-line", nullptr, nullptr, &Session::DeleteLine,
     "線を消去 of the selected series (the save question: No)"},
    {"--undo", nullptr, nullptr, &Session::Undo, "元に戻す (the last change taken back)"},
    {"--redo", nullptr, nullptr, &Session::Redo, "やり直し (the change last taken back, again)"},
    {"--define", "TEXT", nullptr, &Session::Define,
     "関数の定義: TEXT is NAME(P1,P2,...)=FORMULA (up to 10\n"
     "                              parameters); NAME may then be called in any formula",
     "Your own functions and angles (kept in the document):\n"},
    {"--angle", "degree|radian", Check_Angle, &Session::Angle,
     "the unit of angles of sin, cos, tan and their inverses"},
    {"--common-only", nullptr, nullptr, &Session::CommonOnly,
     "共通部分のみ, switched: regions shaded only where all hold"},
    {"--roots", nullptr, nullptr, &Session::Roots,
     "root X STATUS for every zero of the current formula",
     "Analysis (of the current formula of any form, over its ranges; STATUS is\n"
     "certified or approximate, numbers in %.17g; unknown A B [Y1 Y2]: undecided):\n"},
    {"--extrema", nullptr, nullptr, &Session::Extrema,
     "max X Y STATUS, min X Y STATUS for every strict extremum\n"
     "                              (a curve: also right X Y STATUS, left X Y STATUS)"},
    {"--intersect", "N", Check_Entry, &Session::Intersect,
     "cross X Y STATUS where it equals list entry N"},
    {"--solve", "Y", Check_Number, &Session::Solve, "solution X STATUS for every f(x) = Y"},
    {"--integral", "A,B", Check_Bounds, &Session::Integral,
     "integral V E: the integral from A to B, E its error bound"},
    {"--derivative", nullptr, nullptr, &Session::Derivative,
     "draw the derivative as a new series"},
    {"--tangent", "X", Check_Number, &Session::Tangent,
     "tangent M C (y = M x + C) at X, drawn as a new series\n"
     "                              (a parametric or polar curve: at parameter X; vertical X0)"},
    {"--area", nullptr, nullptr, &Session::Area,
     "area V E: the area a parametric or polar curve encloses"},
    {"--variation", nullptr, nullptr, &Session::Variation,
     "the table of increase and decrease: point and interval lines"},
};
// clang-format on

const ActionRow* Action_Named(const std::string& name) {
    // Returns the first row whose name matches exactly, including case, or null when none does.
    for (const ActionRow& row : kActions) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

void Session::Run(const CliAction& action) {
    // Names that Parse_CliActions accepted are always found here; any other name does nothing.
    if (const ActionRow* row = Action_Named(action.name)) (this->*row->run)(action.argument);
}

}  // namespace

std::vector<std::string> Cli_ActionNames() {
    std::vector<std::string> names;
    // The names come out in table order, which is also the order --help lists them in.
    for (const ActionRow& row : kActions) names.emplace_back(row.name);
    return names;
}

bool Parse_CliActions(const std::vector<std::string>& args, std::vector<CliAction>* actions,
                      std::string* reason, bool* argument_refused) {
    actions->clear();
    if (argument_refused != nullptr) *argument_refused = false;
    // An empty argument list is refused outright; argument_refused stays false in that case.
    if (args.empty()) {
        *reason = "no action given";
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        CliAction action;
        action.name = args[i];
        const ActionRow* row = Action_Named(action.name);
        if (row == nullptr) {
            *reason = "unknown action " + action.name;
            return false;
        }
        if (row->argument != nullptr) {
            // An action that takes an argument consumes the next word, whatever it is, so "--type
            // --ok" types the text "--ok".
            if (i + 1 >= args.size()) {
                *reason = action.name + " needs an argument";
                return false;
            }
            action.argument = args[++i];
            if (row->check != nullptr && !row->check(action.argument, reason)) {
                // A check shared by several actions names none of them.
                if (reason->compare(0, 6, "takes ") == 0) *reason = action.name + " " + *reason;
                // argument_refused tells a refused argument apart from an unknown action or a
                // missing argument.
                if (argument_refused != nullptr) *argument_refused = true;
                return false;
            }
        }
        actions->push_back(action);
    }
    // A --sweep needs its picture action, with a frame number in its file name, before the next.
    for (size_t i = 0; i < actions->size(); ++i) {
        if ((*actions)[i].name != "--sweep") continue;
        bool pictured = false;
        // Only the first picture action before the next --sweep counts, and its file name is
        // tested with frame 0.
        for (size_t j = i + 1; j < actions->size() && (*actions)[j].name != "--sweep"; ++j) {
            const std::string& next = (*actions)[j].name;
            if (next != "--png" && next != "--bmp" && next != "--jpg" && next != "--svg") continue;
            std::string file;
            pictured = Frame_FileName((*actions)[j].argument, 0, &file);
            break;
        }
        if (!pictured) {
            *reason =
                "--sweep needs a picture action after it (--png, --bmp, --jpg or --svg) whose "
                "file name holds one %d, such as frame%03d.png";
            if (argument_refused != nullptr) *argument_refused = true;
            return false;
        }
    }
    // --dpi is the resolution of every picture of the run, wherever it stands ("--png FILE
    // --dpi 300"): it goes first.
    std::stable_partition(actions->begin(), actions->end(),
                          [](const CliAction& action) { return action.name == "--dpi"; });
    // stable_partition kept the other actions in their original order and the --dpi actions in
    // theirs, so with several --dpi the last one given runs last and sets the resolution.
    return true;
}

std::string Cli_Usage() {
    // Descriptions start at the 31st column, or three spaces after a longer head.
    constexpr size_t kColumn = 30;
    std::string usage = "usage: plotari-cli ACTION...\n";
    for (size_t i = 0; i < std::size(kActions); ++i) {
        const ActionRow& row = kActions[i];
        // A row without usage text is skipped here, because the row before it already wrote its
        // name into its head.
        if (row.usage == nullptr) continue;
        std::string head = "  ";
        // The actions that share this row's line follow it without lines of their own.
        for (size_t j = i; j < std::size(kActions) && (j == i || kActions[j].usage == nullptr);
             ++j) {
            if (j > i) head += ", ";
            head += kActions[j].name;
            if (kActions[j].argument != nullptr) head.append(" ").append(kActions[j].argument);
        }
        // A head shorter than 30 characters is padded to 30, and a longer one gets three spaces. "
        // --bmp FILE, --jpg FILE, --png FILE" is longer, so three spaces follow it.
        head.append(head.size() < kColumn ? kColumn - head.size() : 3, ' ');
        usage.append(row.heading).append(head).append(row.usage).append("\n");
    }
    return usage;
}

// Derives from the Session in the anonymous namespace, so CliSession can hold one through a
// pointer without its header naming Session.
struct CliSession::Impl : Session {
    Impl(std::ostream& out, std::ostream& err) : Session(out, err) {}
};

// The Session is built on the heap at construction, so its hooks and sink stay in place until the
// CliSession is destroyed.
CliSession::CliSession(std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(out, err)) {}
CliSession::~CliSession() = default;
void CliSession::Run(const CliAction& action) { impl_->Run(action); }
GraphOnWin& CliSession::Document() { return impl_->Document(); }
DocumentCommands& CliSession::Commands() { return impl_->Commands(); }
int CliSession::Reported() const { return impl_->Reported(); }

int Run_CliActions(const std::vector<CliAction>& actions, std::ostream& out, std::ostream& err,
                   const std::function<void(GraphOnWin&)>& inspect) {
    // One Session per call, so the registry and hooks are reset at the start and cleared when it
    // goes out of scope. A refused action does not stop the ones after it.
    Session session(out, err);
    for (const CliAction& action : actions) session.Run(action);
    // inspect sees the document before the Session is destroyed.
    if (inspect) inspect(session.Document());
    out.flush();
    // Returns 1 when any message box was shown or any action was refused or failed, and 0
    // otherwise.
    return session.Reported() > 0 ? 1 : 0;
}
