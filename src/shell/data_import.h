// Tables of measured numbers into the document: データの読み込み from a file and 貼りつけ from
// the clipboard. Each column becomes a series of markers, handed over as a drawn formula is
// (composing or widening the graph, one undoable step, the document's limits).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "data/table_format.h"
#include "kinds/graph_handover.h"
#include "platform/win_types.h"

// Why a table could not be read is shown with this caption.
inline constexpr char IMPORT_CAPTION[] = "表の読み込み";
// What a table read with cells it could not read, or read otherwise than written, says.
inline constexpr char IMPORT_WARNING_CAPTION[] = "import warning";
inline constexpr char IMPORT_STOPPED_MESSAGE[] = "中止しました。表は読み込んでいません";
inline constexpr char NO_TABLE_ON_CLIPBOARD_MESSAGE[] = "クリップボードに数の表がありません";
// The most series one table makes: a new graph's legend, in its default font, holds 95 rows
// within the span the document file stores (96 would be undone as too large).
inline constexpr size_t MAX_TABLE_SERIES = 95;
// A file larger than this is refused before it is read (1 GiB of text is some 30 million
// rows); the memory a table needs is checked as well.
inline constexpr long long MAX_TABLE_FILE_BYTES = 1LL << 30;

// データの読み込み: asks for the file, then reads it with the settings format gives (the rest
// guessed) and hands its series to the document through to. 1 when series were handed over.
// ask, when given, is asked for the settings once the text is read (the import dialog);
// false from it cancels the import.
using ImportAsk =
    std::function<bool(const std::string& text, const std::string& title, TableFormat* format)>;
int Import_TableFile(HWND owner, const GraphReceiver& to, const TableFormat& format = {},
                     const ImportAsk& ask = nullptr);
// The same for a file already chosen.
int Import_TablePath(HWND owner, const std::string& path, const GraphReceiver& to,
                     const TableFormat& format = {}, const ImportAsk& ask = nullptr);
// A table given as text (the clipboard's); title names the graph a new document gets.
int Import_TableText(HWND owner, const std::string& text, const std::string& title,
                     const GraphReceiver& to, const ImportAsk& ask = nullptr);
