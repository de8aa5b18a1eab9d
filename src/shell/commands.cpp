// The program's command table and what is made from it (see the header).
#include "shell/commands.h"

#include "frames/element_kind.h"

#include "shell/analysis_menu.h"
#include "shell/close_question.h"
#include "shell/data_import.h"
#include "shell/fit_command.h"
#include "shell/function_dialog.h"
#include "shell/manual.h"

#include "document/axis_ranges.h"
#include "document/graph_on_win.h"
#include "frames/trans_unit.h"
#include "platform/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include "shell/picture_export.h"
#include "shell/printing.h"

namespace {

// --- handlers -----------------------------------------------------------------------------

int Open(const CommandCall& c) {
    // Opening reads the file into the graph at the paper's current shift and then repaints the
    // whole host, since every element may have changed. The table marks this command E::Replace.
    // Like most handlers here, it returns 1 even when there is no graph.
    if (c.graph != nullptr) {
        c.graph->OpenFileToGraph(*c.shifth, *c.shiftv);
        if (c.host != nullptr) c.host->InvalidateAll();
    }
    return 1;
}

// 新規作成: the empty paper of the start, after the save question; the formulas stay.
int NewDocument(const CommandCall& c) {
    // Returns 0, with nothing changed, when there is no graph or when May_Discard is false (the
    // save question was declined). Otherwise StartAnew clears the paper and the whole host is
    // repainted.
    if (c.graph == nullptr || !May_Discard(c.graph, c.owner)) return 0;
    c.graph->StartAnew();
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int OpenRecent(const CommandCall& c) {
    // The ten recent items have consecutive ids, so subtracting kCmdRecent1 gives the list
    // position: kCmdRecent1 + 3 (the item "&4") opens entry 3, and "1&0" opens entry 9.
    if (c.host != nullptr) c.host->OpenRecent(c.id - kCmdRecent1);
    return 1;
}

int Save(const CommandCall& c) {
    if (c.graph != nullptr) c.graph->SaveGraphToFile();
    return 1;
}

int SaveAs(const CommandCall& c) {
    if (c.graph != nullptr) c.graph->SaveGraphToNewFile();
    return 1;
}

int SavePicture(const CommandCall& c) {
    // The image is sized to the paper window's current pixel size, so the picture matches what is
    // on screen at the present zoom.
    LONG width = 0, height = 0;
    Paper_PixelSize(c.paper_window, &width, &height);
    // -2 is the one result treated as "nothing to save" and answered with a message box. Any other
    // failure is left to SaveGraph_ToImageFile2 itself.
    if (SaveGraph_ToImageFile2(c.owner, width, height, c.graph) == -2) {
        MessageBoxA(c.owner, "保存するイメージがありません", "No save image", MB_OK);
    }
    return 1;
}

int ExportData(const CommandCall& c) {
    // Exporting needs a drawn graph view, because that is where the data comes from. Without one,
    // the command does nothing.
    if (c.graph != nullptr && c.graph->graph_view) WriteGraphdata_ToFile(c.owner, c.graph);
    return 1;
}

int FitCurve(const CommandCall& c) {
    // Fit_Command gets the host's analysis results, or null when there is no host. The whole host
    // is repainted afterwards, whether or not a curve was fitted.
    Fit_Command(c.host, c.owner, c.graph, c.host != nullptr ? c.host->Results() : nullptr);
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int ImportData(const CommandCall& c) {
    ImportAsk ask;
    // Without a host, ask stays empty, so Import_TableFile gets no format question to put to the
    // user.
    if (c.host != nullptr) {
        ask = [&c](const std::string& text, const std::string& title, TableFormat* format) {
            // The third argument is false here and true in Paste; that is the only difference
            // between the two ways of asking about the format.
            return c.host->AskImportFormat(text, title, false, format);
        };
    }
    // hand_over is never null here, because Handle_Of_Menu always sets it. The imported table
    // reaches the document through it, which makes the import its own undo step.
    Import_TableFile(c.owner, *c.hand_over, TableFormat(), ask);
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

// 貼りつけ: text copied from a spreadsheet (tab-separated rows) is read as a table.
int Paste(const CommandCall& c) {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard shows the import caption's message and returns 0, and nothing is
    // imported. Anything non-empty goes to the table parser, even text that was not copied from a
    // spreadsheet.
    if (text.isEmpty()) {
        MessageBoxA(c.owner, NO_TABLE_ON_CLIPBOARD_MESSAGE, IMPORT_CAPTION, MB_OK);
        return 0;
    }
    ImportAsk ask;
    if (c.host != nullptr) {
        ask = [&c](const std::string& table, const std::string& title, TableFormat* format) {
            return c.host->AskImportFormat(table, title, true, format);
        };
    }
    // The table is given the fixed title 貼りつけたデータ. The text is converted from QString with
    // toStdString, so the parser sees UTF-8.
    Import_TableText(c.owner, text.toStdString(), "貼りつけたデータ", *c.hand_over, ask);
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int Print(const CommandCall& c) {
    // Printing goes through the owner window and the program instance. With no graph, the command
    // is a no-op that still returns 1.
    if (c.graph != nullptr) GrpOnWin_To_Printer(c.owner, win_Inst, c.graph);
    return 1;
}

int Zoom(const CommandCall& c) {
    // Without a graph there is no paper to zoom, so the user is told and 0 is returned.
    if (c.graph == nullptr) {
        MessageBoxA(c.owner, "用紙が設定されていません", "no paper set", MB_OK);
        return 0;
    }
    ZoomChoice choice;
    // The dialog starts from the paper's current zoom. It writes the chosen zoom into
    // choice.accepted, so a value left at 0 means the zoom is not changed.
    choice.current = c.paper->view.zoom;
    DialogBoxParamA(win_Inst, Zoom_Dialog_Template(), c.owner, ZoomDlgProc,
                    reinterpret_cast<LPARAM>(&choice));
    if (choice.accepted != 0) Change_Zoom(c.host, choice.accepted, c.graph, c.paper);
    return 1;
}

// The zoom that fits the sheet (or its width) into the paper window, or 100 %, through the
// zoom dialog's route. The whole sheet is shown from its top left corner.
int FitZoom(const CommandCall& c) {
    // Fitting needs the host for the client rectangle and the layout, so without a graph or a host
    // the handler returns 0.
    if (c.graph == nullptr || c.host == nullptr) return 0;
    // apply returns false when the zoom is already the one asked for. That stops the fitting loop
    // below once a fit holds. After each real change, SettleLayout lets the scroll bars appear or
    // vanish before the next fit is measured.
    const auto apply = [&c](LONG zoom) {
        if (zoom == c.paper->view.zoom) return false;
        Change_Zoom(c.host, zoom, c.graph, c.paper);
        c.host->SettleLayout();
        return true;
    };
    if (c.id == kCmdZoomActualSize) {
        // 100% needs no measuring. If the zoom is already 100, apply does nothing.
        apply(100);
        return 1;
    }
    const bool whole = c.id == kCmdZoomWholeSheet;
    // The sheet's size is measured in pixels at zoom 100, so Fit_Zoom can scale it to whatever
    // room the client area has.
    const LONG width100 = Twip_ToPixel(c.paper->win_width, c.paper_window, 100, 1);
    const LONG height100 = Twip_ToPixel(c.paper->win_height, c.paper_window, 100, 2);
    // Whole-sheet fitting scrolls to the top as well as the left, so the sheet is shown from its
    // top left corner. Width fitting keeps the vertical position and resets only the horizontal
    // one.
    if (whole) c.paper->ver_si.nPos = 0;
    c.paper->hori_si.nPos = 0;
    const auto fit = [&] {
        // The client rectangle is read fresh on every fit, because each zoom change may have added
        // or removed a scroll bar.
        const tagRECT client = c.host->ClientRect();
        return Fit_Zoom(client.right - client.left, client.bottom - client.top, width100, height100,
                        whole);
    };
    // A new zoom shows or hides the scroll bars, and with them the room the paper has: fit
    // again until it holds, and end on a zoom that fits the window as it then is.
    for (int round = 0; round < 4 && apply(fit()); ++round) {
    }
    const tagRECT client = c.host->ClientRect();
    // If the loop stopped on its round limit with the zoomed sheet still wider than the client (or
    // taller, when fitting the whole sheet), one last fit is made for the window as it now is. At
    // most five zoom changes happen in total.
    if (c.paper->zoom_width_size > client.right - client.left ||
        (whole && c.paper->zoom_height_size > client.bottom - client.top)) {
        apply(fit());
    }
    return 1;
}

int Exit(const CommandCall& c) {
    // Exit goes through the host's CloseWindow, so closing takes the same path as closing the
    // window itself.
    if (c.host != nullptr) c.host->CloseWindow();
    return 1;
}

int Copy(const CommandCall& c) {
    LONG width = 0, height = 0;
    // As with 図を保存, the clipboard picture takes the paper window's current pixel size.
    Paper_PixelSize(c.paper_window, &width, &height);
    TransGraph_ToClipBord(c.owner, width, height, c.graph);
    return 1;
}

int FormulaInput(const CommandCall& c) {
    // The input dialog is where formulas are registered. Its shortcut comes from the table row's
    // 'I' key.
    if (c.host != nullptr) c.host->ShowInputDialog();
    return 1;
}

int ParameterPanel(const CommandCall& c) {
    if (c.host != nullptr) c.host->ShowParameterPanel();
    return 1;
}

// The graph menu's and pop-up menus' editing commands on the selected element.
int EditElement(const CommandCall& c) {
    // Every editing command on an element reads the paper's shift through shifth and shiftv, which
    // must not be null. The menu rules enable these items only while a matching element is
    // selected.
    GraphOnWin* graph = c.graph;
    if (graph == nullptr) return 1;
    const LONG h = *c.shifth, v = *c.shiftv;
    switch (c.id) {
        case kCmdTitleFont: graph->ChangeTitleFont(h, v); break;
        case kCmdTitleText: graph->ChangeTitleCont(win_Inst, h, v); break;
        case kCmdAxisTicks: graph->ChangeAxisTick(win_Inst, h, v); break;
        case kCmdGrid: graph->SetGridFlag(); break;
        case kCmdNumbersFont: graph->ChngAxFrameFont(h, v); break;
        case kCmdNumberStyle: graph->ChngAxFrameNumStyle(h, v); break;
        case kCmdLegend: graph->GlfSwitchDsp(); break;
        case kCmdLineColor: graph->DateChangeColor(); break;
        case kCmdMarkerColor: graph->DateChangeMarkColor(); break;
        case kCmdLineProp: graph->DateChangeProp(); break;
        case kCmdDeleteLine:
            // Deleting a line first asks about saving through Check_ObjSave. Cancel there leaves
            // the line in place, but the host is still repainted below.
            if (Check_ObjSave(graph, c.owner, nullptr) != IDCANCEL) graph->LineDelete(h, v);
            break;
        case kCmdSeriesFont: graph->DateChangeFont(h, v); break;
        case kCmdSeriesText: graph->DateChangeCont(win_Inst, h, v); break;
        default: break;
    }
    // The host is repainted after any of these commands, including an id the switch does not know.
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int GraphSize(const CommandCall& c) {
    // Repainting happens only when Change_GraphSize reports a change, so a cancelled size dialog
    // costs no redraw.
    if (Change_GraphSize(c.owner, c.graph, *c.shifth, *c.shiftv) && c.host != nullptr) {
        c.host->InvalidateAll();
    }
    return 1;
}

int FitAxes(const CommandCall& c) {
    // Fit_AxesToData returns false when the axes stay as they were, and then nothing is redrawn.
    if (Fit_AxesToData(c.graph, *c.shifth, *c.shiftv) && c.host != nullptr) {
        c.host->InvalidateAll();
    }
    return 1;
}

int MarkerDefaults(const CommandCall& c) {
    // The marker defaults dialog gets no parameter (0). It edits defaults held outside this
    // document.
    DialogBoxParamA(win_Inst, Marker_Dialog_Template(), c.owner, MkrInitProc, 0);
    return 1;
}

int Manual(const CommandCall& c) {
    // The manual is opened through the host, which may be null.
    Open_HelpFile(c.host);
    return 1;
}

int Analyse(const CommandCall& c) {
    const struct {
        CommandId id;
        AnalysisAction action;
    } actions[] = {{kCmdRoots, AnalysisAction::Roots},
                   {kCmdExtrema, AnalysisAction::Extrema},
                   {kCmdIntersect, AnalysisAction::Intersect},
                   {kCmdSolve, AnalysisAction::Solve},
                   {kCmdIntegral, AnalysisAction::Integral},
                   {kCmdDerivative, AnalysisAction::Derivative},
                   {kCmdTangent, AnalysisAction::Tangent},
                   {kCmdArea, AnalysisAction::Area},
                   {kCmdVariation, AnalysisAction::Variation},
                   {kCmdMarksToSeries, AnalysisAction::MarksToSeries},
                   {kCmdClearMarks, AnalysisAction::ClearMarks}};
    for (const auto& entry : actions) {
        // The first matching id decides the action. An id with no entry falls through and returns
        // 1 without doing anything.
        if (entry.id == c.id)
            return Run_Analysis(entry.action, c.host, c.graph, c.owner, *c.hand_over);
    }
    return 1;
}

int DefineFunctions(const CommandCall& c) {
    // The document counts as modified only when Define_Functions reports a change and there is a
    // graph. The host is repainted either way.
    if (Define_Functions(c.owner) && c.graph != nullptr) c.graph->SetModified(1);
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int Angle(const CommandCall& c) {
    // Any id other than kCmdAngleDegree selects radians, so kCmdAngleRadian need not be tested.
    // Set_DocumentAngle decides whether anything changed.
    const AngleUnit unit = c.id == kCmdAngleDegree ? AngleUnit::Degree : AngleUnit::Radian;
    if (Set_DocumentAngle(c.owner, unit) && c.graph != nullptr) c.graph->SetModified(1);
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int RegionCommon(const CommandCall& c) {
    // This toggles the region setting. When SetRegionCommonOnly returns false, or there is no
    // graph, nothing is repainted.
    if (c.graph == nullptr || !c.graph->SetRegionCommonOnly(!c.graph->RegionCommonOnly())) {
        return 1;
    }
    if (c.host != nullptr) c.host->InvalidateAll();
    return 1;
}

int About(const CommandCall& c) {
    // The about text is built by About_Text and shown in a plain OK box owned by the command's
    // window.
    MessageBoxA(c.owner, About_Text().c_str(), "About this software", MB_OK);
    return 1;
}

// Kinds of the selected element (GetSelObjectKind), as bits.
constexpr int Kind(ElementKind kind) { return 1 << Kind_Number(kind); }

using R = CommandRule;
using E = CommandEffect;

}  // namespace

const std::vector<CommandRow>& Command_Table() {
    // Built once, on first use, and shared by every lookup, menu and accelerator below. A row with
    // a null handler is either run elsewhere (元に戻す and やり直し) or not built, and Handle_Of_Menu
    // skips it. Rows that do not name an effect take the default value of the effect field.
    static const std::vector<CommandRow> table = {
        // ファイル(&F)
        {kCmdNew, "新規作成(&N)", 'N', true, false, R::Always, 0, NewDocument},
        {kCmdOpen, "開く(&O) Ctrl+O", 'O', false, false, R::Always, 0, Open, E::Replace},
        // The window names each item after its document when the menu opens.
        {CommandId(kCmdRecent1 + 0), "&1", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 1), "&2", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 2), "&3", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 3), "&4", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 4), "&5", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 5), "&6", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 6), "&7", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 7), "&8", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 8), "&9", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {CommandId(kCmdRecent1 + 9), "1&0", 0, false, false, R::Always, 0, OpenRecent, E::Replace},
        {kCmdSave, "保存(&S) Ctrl+S", 'S', false, false, R::Printable, 0, Save, E::Save},
        {kCmdSaveAs, "名前をつけて保存(&A)", 0, false, false, R::Printable, 0, SaveAs, E::Save},
        {kCmdSavePicture, "図を保存", 0, false, false, R::Printable, 0, SavePicture, E::ReadOnly},
        {kCmdExportData, "グラフデータ出力", 0, false, false, R::Printable, 0, ExportData,
         E::ReadOnly},
        // The table is handed over as a formula's series are: that is its own undo step.
        {kCmdImportData, "データの読み込み(&D)…", 0, false, false, R::Always, 0, ImportData,
         E::ReadOnly},
        {kCmdPrintSetup, "印刷設定", 0, false, false, R::NotBuilt, 0, nullptr},
        {kCmdPrint, "印刷(&P) Ctrl+P", 'P', false, false, R::Printable, 0, Print, E::ReadOnly},
        {kCmdExit, "終了(&X) Alt+F4", 0, false, false, R::Always, 0, Exit},
        // 編集(&E): 元に戻す and やり直し are the document's history, run by DocumentCommands.
        {kCmdUndo, "元に戻す(&U)", 'Z', true, false, R::Undoable, 0, nullptr, E::StepBack},
        {kCmdRedo, "やり直し(&Z)", 'Y', true, false, R::Redoable, 0, nullptr, E::StepForward},
        {kCmdCut, "カット(&T) Ctrl+X", 0, false, false, R::NotBuilt, 0, nullptr},
        {kCmdCopy, "コピー(&C) Ctrl+C", 'C', false, false, R::Printable, 0, Copy, E::ReadOnly},
        {kCmdPaste, "貼りつけ(&P) Ctrl+V", 'V', true, false, R::Always, 0, Paste, E::ReadOnly},
        // 表示(&V): 数式入力 is where every graph begins, so it has a key of its own.
        {kCmdZoom, "倍率変更", 0, false, false, R::Always, 0, Zoom, E::ReadOnly},
        {kCmdFormulaInput, "数式入力", 'I', true, false, R::Always, 0, FormulaInput},
        {kCmdParameterPanel, "パラメータ(&P)", 0, false, false, R::Always, 0, ParameterPanel,
         E::ReadOnly},
        {kCmdDefineFunctions, "関数の定義(&F)…", 0, false, false, R::Always, 0, DefineFunctions},
        {kCmdAngleDegree, "角度: 度(&D)", 0, false, true, R::Always, 0, Angle},
        {kCmdAngleRadian, "角度: ラジアン(&R)", 0, false, true, R::Always, 0, Angle},
        {kCmdRegionCommon, "共通部分のみ(&K)", 0, false, true, R::GraphShown, 0, RegionCommon},
        {kCmdZoomWholeSheet, "用紙全体を表示(&W)", 0, false, false, R::Always, 0, FitZoom,
         E::ReadOnly},
        {kCmdZoomSheetWidth, "用紙の幅に合わせる(&B)", 0, false, false, R::Always, 0, FitZoom,
         E::ReadOnly},
        {kCmdZoomActualSize, "100%で表示(&1)", '0', true, false, R::Always, 0, FitZoom,
         E::ReadOnly},
        // グラフ操作(&G) and the element pop-up menus.
        {kCmdTitleFont, "フォント情報を変更(&F)", 0, false, false, R::Selection,
         Kind(ElementKind::Title), EditElement},
        {kCmdTitleText, "文字内容の変更(&T)", 0, false, false, R::Selection,
         Kind(ElementKind::Title), EditElement},
        {kCmdAxisTicks, "軸線属性を変更(&E)", 0, false, false, R::Selection,
         Kind(ElementKind::Ticks), EditElement},
        {kCmdGrid, "グリッド線表示切替", 0, false, true, R::TickSelected, 0, EditElement},
        {kCmdNumbersFont, "フォントを変更(&F)", 0, false, false, R::Selection,
         Kind(ElementKind::Numbers), EditElement},
        {kCmdNumberStyle, "表示桁数・スタイルを変更(&T)", 0, false, false, R::Selection,
         Kind(ElementKind::Numbers), EditElement},
        {kCmdLegend, "線操作ボックス表示/非表示切り替え", 0, false, false, R::LegendOrHidden,
         Kind(ElementKind::Legend), EditElement},
        {kCmdLineColor, "線の色を変更", 0, false, false, R::Selection,
         Kind(ElementKind::LegendLine), EditElement},
        {kCmdMarkerColor, "マーカーの色を変更", 0, false, false, R::Selection,
         Kind(ElementKind::LegendLine), EditElement},
        {kCmdLineProp, "線の幅(太さ)を変更", 0, false, false, R::Selection,
         Kind(ElementKind::LegendLine), EditElement},
        {kCmdDeleteLine, "線を消去", 0, false, false, R::Selection, Kind(ElementKind::LegendLine),
         EditElement},
        {kCmdSeriesFont, "フォント情報を変更(&F)", 0, false, false, R::Selection,
         Kind(ElementKind::SeriesName), EditElement},
        {kCmdSeriesText, "文字内容の変更(&T)", 0, false, false, R::Selection,
         Kind(ElementKind::SeriesName), EditElement},
        {kCmdGraphSize, "グラフのサイズ変更", 0, false, false, R::GraphShown, 0, GraphSize},
        {kCmdFitAxesToData, "軸の範囲をデータに合わせる(&D)", 0, false, false, R::GraphShown, 0,
         FitAxes},
        {kCmdMarkerDefaults, "マーカー初期値設定", 0, false, false, R::Always, 0, MarkerDefaults},
        // 解析(&A): the analyses show, the drawings are the hand-over's own step.
        {kCmdRoots, "零点(&Z)", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        {kCmdExtrema, "極値 (極大・極小)(&E)", 0, false, false, R::Formula, 0, Analyse,
         E::ReadOnly},
        {kCmdIntersect, "交点(&C)…", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        {kCmdSolve, "方程式 f(x) = c を解く(&S)…", 0, false, false, R::Formula, 0, Analyse,
         E::ReadOnly},
        {kCmdIntegral, "定積分(&I)…", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        {kCmdDerivative, "導関数のグラフ(&D)", 0, false, false, R::Formula, 0, Analyse,
         E::ReadOnly},
        {kCmdTangent, "接線(&T)…", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        {kCmdArea, "面積(&M)", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        {kCmdVariation, "増減表(&V)", 0, false, false, R::Formula, 0, Analyse, E::ReadOnly},
        // The fitted curve is drawn through the input dialog: the hand-over's own step.
        {kCmdFitCurve, "回帰曲線(&R)…", 0, false, false, R::GraphShown, 0, FitCurve, E::ReadOnly},
        {kCmdMarksToSeries, "マークを系列として追加(&A)", 0, false, false, R::MarksShown, 0,
         Analyse, E::ReadOnly},
        {kCmdClearMarks, "マークを消去(&X)", 0, false, false, R::MarksShown, 0, Analyse,
         E::ReadOnly},
        // ヘルプ(&H)
        {kCmdManual, "説明書を見る(&H)", 0, false, false, R::Always, 0, Manual, E::ReadOnly},
        {kCmdAbout, "このソフトについて(&A)", 0, false, false, R::Always, 0, About, E::ReadOnly},
    };
    // The returned reference stays valid for the whole program, because the table is a
    // function-local static. Find_Command hands out pointers into it for the same reason.
    return table;
}

const CommandRow* Find_Command(int id) {
    // This is a linear search in table order. The ids are meant to be unique, so the first match
    // is the only one.
    for (const CommandRow& row : Command_Table()) {
        if (row.id == id) return &row;
    }
    // Unknown ids give null. Handle_Of_Menu and Command_Available check for it, but Item does not.
    return nullptr;
}

namespace {

// Item dereferences Find_Command's result, so every id given to a menu must have a row in the
// table.
MenuEntry Item(CommandId id) { return Menu_Item(id, Find_Command(id)->text); }

// True for the items that act on the selected element or the graph (grayed together).
bool On_Object(const CommandRow& row) {
    // These four rules are the object items that DisEnable_AllOnObject grays in one sweep, before
    // Update_MenuState turns the applicable ones back on.
    switch (row.rule) {
        case R::Selection:
        case R::LegendOrHidden:
        case R::GraphShown:
        case R::TickSelected: return true;
        default: return false;
    }
}

// The file menu's printable commands (the edit menu's is コピー).
bool In_FileMenu(const CommandRow& row) { return row.id < kCmdUndo; }

}  // namespace

const MenuResource& Obj_Menu_Resource() {
    // Built once. The menus are plain entries, and Title_Menu_Resource copies them into its グラフ操作
    // submenu.
    static const MenuResource menu{
        "OBJMENU",
        {
            Menu_Submenu("タイトルフレーム操作(&T)", {Item(kCmdTitleFont), Item(kCmdTitleText)}),
            Menu_Submenu("数値軸操作(&A)", {Item(kCmdAxisTicks), Item(kCmdGrid)}),
            Menu_Submenu("数値フレーム操作(&N)", {Item(kCmdNumbersFont), Item(kCmdNumberStyle)}),
            Menu_Submenu("線操作ボックス", {Item(kCmdLegend)}),
            Menu_Submenu("線の操作(&L)", {Item(kCmdLineColor), Item(kCmdMarkerColor),
                                          Item(kCmdLineProp), Item(kCmdDeleteLine)}),
            Menu_Submenu("線の名前操作(&M)", {Item(kCmdSeriesFont), Item(kCmdSeriesText)}),
        }};
    // Known by its name to the pop-up menus once it exists.
    static const bool registered = (Register_MenuResource(&menu), true);
    (void)registered;
    // The static registration runs once, the first time the menu is asked for. After that, pop-up
    // menus can find it by the name OBJMENU.
    return menu;
}

namespace {
MenuEntry Recent_Menu() {
    std::vector<MenuEntry> items;
    // One entry is made for each id from kCmdRecent1 to kCmdRecentLast. Their texts are only the
    // access keys "&1" to "1&0", because the window names them when the menu opens.
    for (int id = kCmdRecent1; id <= kCmdRecentLast; ++id) items.push_back(Item(CommandId(id)));
    return Menu_Submenu("最近使ったファイル(&R)", std::move(items));
}
}  // namespace

namespace {
// The 解析 menu's items; the marks' items only where they can be reached (the main menu).
std::vector<MenuEntry> Analysis_Items(bool with_marks) {
    // The separators split the list into three groups: finding values, drawing new curves, and
    // fitting a curve.
    std::vector<MenuEntry> items = {Item(kCmdRoots),      Item(kCmdExtrema),  Item(kCmdIntersect),
                                    Item(kCmdSolve),      Item(kCmdIntegral), Menu_Separator(),
                                    Item(kCmdDerivative), Item(kCmdTangent),  Item(kCmdArea),
                                    Item(kCmdVariation),  Menu_Separator(),   Item(kCmdFitCurve)};
    // Only the main menu passes true. The legend pop-up leaves out the two mark items.
    if (with_marks) {
        items.push_back(Menu_Separator());
        items.push_back(Item(kCmdMarksToSeries));
        items.push_back(Item(kCmdClearMarks));
    }
    return items;
}
}  // namespace

std::vector<MenuEntry> PopUp_Additions(const MenuEntry& submenu) {
    // The legend line's menu: its series is the formula the analyses work on.
    if (&submenu != &Obj_Menu_Resource().menus[4]) return {};
    // Only the submenu object at menus[4] of the static OBJMENU itself matches, because the
    // addresses are compared. The copy inside the title menu's グラフ操作 has a different address, so
    // it gets no analysis items.
    std::vector<MenuEntry> items = {Menu_Separator()};
    // The items are moved out of the temporary vector that Analysis_Items returns.
    for (MenuEntry& item : Analysis_Items(false)) items.push_back(std::move(item));
    return items;
}

const MenuResource& Title_Menu_Resource() {
    static const MenuResource menu = [] {
        // This copy gives グラフ操作 the same element submenus as the pop-ups. The size, marker and
        // axis items are then appended after a separator.
        std::vector<MenuEntry> graph_menu = Obj_Menu_Resource().menus;
        graph_menu.push_back(Menu_Separator());
        graph_menu.push_back(Item(kCmdGraphSize));
        graph_menu.push_back(Item(kCmdMarkerDefaults));
        graph_menu.push_back(Item(kCmdFitAxesToData));
        return MenuResource{
            "TITLEMENU",
            {
                Menu_Submenu(
                    "ファイル(&F)",
                    {Item(kCmdNew), Item(kCmdOpen), Recent_Menu(), Item(kCmdSave), Item(kCmdSaveAs),
                     Menu_Separator(), Item(kCmdImportData), Item(kCmdSavePicture),
                     Item(kCmdExportData), Menu_Separator(), Item(kCmdPrintSetup), Item(kCmdPrint),
                     Menu_Separator(), Item(kCmdExit)}),
                Menu_Submenu("編集(&E)", {Item(kCmdUndo), Item(kCmdRedo), Menu_Separator(),
                                          Item(kCmdCut), Item(kCmdCopy), Item(kCmdPaste)}),
                Menu_Submenu("表示(&V)",
                             {Item(kCmdZoom), Item(kCmdZoomWholeSheet), Item(kCmdZoomSheetWidth),
                              Item(kCmdZoomActualSize), Menu_Separator(), Item(kCmdFormulaInput),
                              Item(kCmdParameterPanel), Menu_Separator(), Item(kCmdDefineFunctions),
                              Item(kCmdAngleDegree), Item(kCmdAngleRadian), Menu_Separator(),
                              Item(kCmdRegionCommon)}),
                Menu_Submenu("グラフ操作(&G)", std::move(graph_menu)),
                Menu_Submenu("解析(&A)", Analysis_Items(true)),
                Menu_Submenu("ヘルプ(&H)", {Item(kCmdManual), Item(kCmdAbout)}),
            }};
    }();
    // Like the other menu resources, this one is built once and returned by reference for the
    // program's lifetime.
    return menu;
}

const Accelerator* Graph_Accelerators(int* count) {
    // Accelerators are collected once, in table order, from the rows that have a Ctrl key and
    // whose key_on_item flag is false. Rows without a key are skipped.
    static const std::vector<Accelerator> table = [] {
        std::vector<Accelerator> keys;
        for (const CommandRow& row : Command_Table()) {
            if (row.ctrl_key != 0 && !row.key_on_item) keys.push_back({row.ctrl_key, row.id});
        }
        return keys;
    }();
    *count = static_cast<int>(table.size());
    // The pointer stays valid afterwards because the vector is static. count receives its length.
    return table.data();
}

void DisEnable_AllOnObject(MenuHandle* menu) {
    for (const CommandRow& row : Command_Table()) {
        // Every object item is switched off here, ready to be re-enabled by the selection or state
        // checks that follow.
        if (On_Object(row)) menu->EnableMenuItem(row.id, false);
    }
}

void DisEnaSwitch_GraphMenuItem(int kind, MenuHandle* menu) {
    DisEnable_AllOnObject(menu);
    // A kind of -1 (no selection, or no graph) or 31 and above leaves every object item disabled.
    // The bound keeps Kind's 1 << n inside an int.
    if (kind < 0 || kind >= 31) return;
    for (const CommandRow& row : Command_Table()) {
        // Each row's kinds field is a bit mask. With a legend line selected, its bit enables
        // exactly 線の色, マーカーの色, 線の幅 and 線を消去.
        if ((row.kinds & Kind(static_cast<ElementKind>(kind))) != 0) {
            menu->EnableMenuItem(row.id, true);
        }
    }
}

void DisEnaSwitch_EditMenuItem(int flag, MenuHandle* menu) {
    for (const CommandRow& row : Command_Table()) {
        // 図を保存 and the other printable rows in the file menu are left to
        // DisEnaSwitch_FileMenuItem. Here the printable edit items follow the flag; in the table
        // that is コピー.
        if (row.rule == R::Printable && !In_FileMenu(row)) menu->EnableMenuItem(row.id, flag != 0);
    }
}

void DisEnaSwitch_FileMenuItem(int flag, MenuHandle* menu) {
    for (const CommandRow& row : Command_Table()) {
        // In_FileMenu assumes the file commands' ids come below kCmdUndo. Under that assumption,
        // the Printable rows enabled here are 保存, 名前をつけて保存, 図を保存, グラフデータ出力 and 印刷.
        if (row.rule == R::Printable && In_FileMenu(row)) menu->EnableMenuItem(row.id, flag != 0);
    }
}

int SetGridMenu(GraphOnWin* graph, MenuHandle* menu) {
    // The grid item's check is only set while a graph view exists and the selected object's
    // ObjectType is 3. Otherwise 0 is returned and the caller leaves the TickSelected items
    // disabled.
    if (graph == nullptr || !graph->graph_view || graph->selectobject == nullptr ||
        graph->selectobject->ObjectType() != 3) {
        return 0;
    }
    // Only the low two bits of the object number are kept, so the axis passed to GridFlag is
    // always between 0 and 3.
    const int axis = graph->selectobject->ObjectNumb() & 3;
    menu->CheckMenuItem(kCmdGrid, graph->graph_view->GridFlag(axis) != 0);
    return 1;
}

void Update_MenuState(GraphOnWin* graph, MenuHandle* menu, bool can_undo, bool can_redo,
                      const AnalysisResults* results) {
    const bool marks_shown = results != nullptr && results->MarksShown();
    // Without a graph the kind is -1, which leaves every object item disabled.
    const int kind = graph != nullptr ? graph->GetSelObjectKind() : -1;
    // The order matters. This call disables every object item first, and the loops below may only
    // enable, so the legend, graph and grid rules add to the selection's choices rather than being
    // undone by them.
    DisEnaSwitch_GraphMenuItem(kind, menu);
    if (graph != nullptr) {
        for (const CommandRow& row : Command_Table()) {
            // 線操作ボックス stays reachable while the legend is hidden (PutShowFlag() == 0), so it can
            // be shown again without being selected.
            const bool on = (row.rule == R::LegendOrHidden && graph->glist_frame &&
                             graph->glist_frame->PutShowFlag() == 0) ||
                            (row.rule == R::GraphShown && graph->graph_view);
            if (on) menu->EnableMenuItem(row.id, true);
        }
        // Grid toggling is enabled only when SetGridMenu found a selected axis and set its check
        // mark.
        if (graph->graph_view && SetGridMenu(graph, menu)) {
            for (const CommandRow& row : Command_Table()) {
                if (row.rule == R::TickSelected) menu->EnableMenuItem(row.id, true);
            }
        }
    }
    // CanPrint's result drives both the file and the edit printable items.
    const int printable = CanPrint(graph);
    DisEnaSwitch_EditMenuItem(printable, menu);
    DisEnaSwitch_FileMenuItem(printable, menu);
    // The analysis items share one test of whether there is a formula to work on. The mark items
    // depend only on whether marks are shown, so they stay usable even when no formula remains.
    const bool formula = Analysis_Available(graph, results);
    for (const CommandRow& row : Command_Table()) {
        if (row.rule == R::Formula) menu->EnableMenuItem(row.id, formula);
        if (row.rule == R::MarksShown) menu->EnableMenuItem(row.id, marks_shown);
        // Rows that are not built are disabled on every update, so they can never be chosen from
        // the menu.
        if (row.rule == R::NotBuilt) menu->EnableMenuItem(row.id, false);
        if (row.rule == R::Undoable) menu->EnableMenuItem(row.id, can_undo);
        if (row.rule == R::Redoable) menu->EnableMenuItem(row.id, can_redo);
    }
    menu->CheckMenuItem(kCmdAngleDegree, Angle_Unit() == AngleUnit::Degree);
    menu->CheckMenuItem(kCmdAngleRadian, Angle_Unit() == AngleUnit::Radian);
    // The angle and region checks are reset on every update, so the menu follows changes made
    // elsewhere, such as opening a document.
    menu->CheckMenuItem(kCmdRegionCommon, graph != nullptr && graph->RegionCommonOnly());
}

bool Command_Available(int id) {
    // This reports false both for an id with no row and for a row that is not built, such as 印刷設定
    // and カット.
    const CommandRow* row = Find_Command(id);
    return row != nullptr && row->rule != R::NotBuilt;
}

int Handle_Of_Menu(PaperHost* host, int command, GraphOnWin* graph, PaperState* paper, LONG* shifth,
                   LONG* shiftv, const GraphReceiver& hand_over) {
    const CommandRow* row = Find_Command(command);
    // An unknown command, or a row without a handler (元に戻す and やり直し, which run elsewhere), returns
    // 1 without doing anything.
    if (row == nullptr || row->handler == nullptr) return 1;
    // Without a host, owner and paper_window are null. Handlers that use them, such as the message
    // boxes or the pixel size, receive null. hand_over's address is valid only for the length of
    // this call.
    const CommandCall call{host,
                           graph,
                           paper,
                           shifth,
                           shiftv,
                           command,
                           host != nullptr ? host->OwnerHandle() : nullptr,
                           host != nullptr ? host->PaperHandle() : nullptr,
                           &hand_over};
    // The handler's result is passed back unchanged. 1 means handled, and 0 comes from the
    // handlers that declined, such as 新規作成 when the user keeps the document.
    return row->handler(call);
}
