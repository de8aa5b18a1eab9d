// The CSV table of the document's series: one encoding (CP932, as the document file), a name it
// cannot hold refused by name, the file replaced only when written whole.
#include <locale>
#include <sstream>
#include <string>

#include "data/utility.h"
#include "document/graph_on_win.h"
#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"

int GraphOnWin::PrnGraphTableData(std::ostream& output) {
    if (!graph_view) return 0;
    return graph_view->PutGrpLnLink()->PrnGraphTableData(output);
}

int Write_GraphTable(GraphOnWin* graph, const std::string& path, std::string* failure_note,
                     bool exact) {
    ReplacingFile file;
    if (!file.Begin(path)) {
        if (failure_note != nullptr) *failure_note = file.FailureNote();
        return 0;
    }
    std::ostringstream output;
    output.imbue(std::locale::classic());
    if (!graph->graph_view ||
        graph->graph_view->PutGrpLnLink()->PrnGraphTableData(output, exact) != 1) {
        return 0;
    }
    if (output.good() && file.Write(output.str()) && file.Commit()) return 1;
    if (failure_note != nullptr) *failure_note = file.FailureNote();
    return -1;
}

int WriteGraphdata_ToFile(HWND hWnd, GraphOnWin* graph) {
    static char csv_name[FILE_NAME_SIZE] = "";
    char title[64] = "";
    int filter = 0;
    if (graph == nullptr || !graph->graph_view ||
        !Save_FilePath(hWnd, csv_name, title, &filter,
                       "csv files(*.csv)\0*.csv\0csv files, every digit(*.csv)\0*.csv\0", "csv",
                       "グラフデータ出力先", sizeof csv_name)) {
        MessageBoxA(hWnd, "出力先のオープンに失敗", "file open fail", MB_OK);
        return 0;
    }
    // The table is in CP932 as the document file is: a name it cannot hold is refused as
    // saving refuses it, naming the series, before anything is written.
    std::string refused;
    if (!graph->graph_view->PutGrpLnLink()->NamesWritable(&refused)) {
        const std::string text = "Shift-JIS (CP932) で書けない文字が系列名「" + refused +
                                 "」にあるため出力できません。\n書けない文字: 「" +
                                 Cp932_Unwritable() + "」";
        MessageBoxA(hWnd, text.c_str(), "書き込みエラー", MB_OK);
        return 0;
    }
    // A stream that cannot be opened or written is reported too, with its cause.
    std::string failure;
    const int written = Write_GraphTable(graph, csv_name, &failure, filter == 2);
    if (written == 0) {
        MessageBoxA(hWnd, ("出力先のオープンに失敗" + failure).c_str(), "file open fail", MB_OK);
        return 0;
    }
    if (written < 0) {
        MessageBoxA(hWnd, ("出力先への書き込みに失敗" + failure).c_str(), "書き込みエラー", MB_OK);
        return 0;
    }
    return 1;
}
