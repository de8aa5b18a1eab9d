// 貼りつけ on arbitrary text: the table goes into a document as the clipboard's would, and
// the document then holds as many series as the reader made of it (or none, when refused).
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/cli_session.h"
#include "data/data_table.h"
#include "document/graph_on_win.h"
#include "fuzz_qt_app.h"
#include "shell/data_import.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Make_QtApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2000) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream out;
    std::ostringstream err;
    CliSession session(out, err);
    // Into the session's document, through the receiver the session installed.
    const int handed = Import_TableText(nullptr, text, "貼りつけたデータ", Graph_Receiver());
    DataTable table;
    std::string why;
    const bool read = Read_DataTable(text, &table, &why, MAX_TABLE_SERIES);
    GraphOnWin& document = session.Document();
    const size_t drawn = document.graph_view == nullptr
                             ? 0
                             : static_cast<size_t>(document.graph_view->PutGrpLnLink()->Count());
    if (handed != 0 && (!read || drawn != table.series.size())) __builtin_trap();
    if (!read && drawn != 0) __builtin_trap();
    return 0;
}
