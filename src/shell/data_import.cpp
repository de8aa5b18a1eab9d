// Tables of measured numbers into the document (see the header).
#include "shell/data_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "analysis/work_control.h"
#include "data/data_table.h"
#include "data/grp_date2d.h"
#include "data/utility.h"
#include "frames/document_limits.h"
#include "kinds/graph_handover.h"
#include "platform/cp932.h"
#include "platform/memory_room.h"
#include "platform/message_box.h"
#include "platform/opened_file.h"
#include "shell/analysis_commands.h"

namespace {

const char kTableFilter[] =
    "表のファイル(*.csv;*.tsv;*.txt)\0*.csv;*.tsv;*.txt\0すべてのファイル(*)\0*\0";
char table_name[FILE_NAME_SIZE] = "";

// The whole of a regular file, or false with why.
bool Read_Whole(const std::string& path, std::string* text, std::string* why) {
    const OpenedFile file(path);
    struct stat info {};
    if (file.Descriptor() < 0 || ::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *why = "ファイルのオープンに失敗しました";
        return false;
    }
    // The text, the table's numbers and the series made of them: some four times the file.
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (info.st_size > MAX_TABLE_FILE_BYTES || size > Memory_Room() / 4) {
        *why = "メモリが足りないため、このデータは読めません。";
        return false;
    }
    text->resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < text->size()) {
        const ssize_t got = ::read(file.Descriptor(), &(*text)[done], text->size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    // A file that shrank while read is read as far as it went.
    text->resize(done);
    return true;
}

// The part of a path after its last '/' and before its last '.'.
std::string Base_Name(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

int Hand_Table(DataTable& table, const std::string& title, const char* step_name,
               const GraphReceiver& to) {
    const int count = static_cast<int>(table.series.size());
    std::vector<PointArray> all(static_cast<size_t>(count));
    std::vector<int> markers(static_cast<size_t>(count), -1);  // markers only, no line
    for (int i = 0; i < count; ++i) {
        DataSeries& s = table.series[static_cast<size_t>(i)];
        PointArray& series = all[static_cast<size_t>(i)];
        series.SetDateArray(static_cast<int>(s.x.size()), s.x.data(), s.y.data());
        series.SetErrors(std::move(s.dy), std::move(s.dx));
        // The legend holds 254 bytes of a name: whole characters are kept.
        const std::string name = s.name.empty() ? "列" + std::to_string(i + 2) : s.name;
        series.SetTheName(Cut_ToCp932Bytes(name, PointArray::NameBytes - 1).c_str());
        std::vector<double>().swap(s.x);
        std::vector<double>().swap(s.y);
    }
    GrpDate2D grp(count, nullptr);
    grp.MoveDateArray(count, all.data());
    ArrayCls<int> mrk_kind(count, markers.data());
    GraphRequest request;
    request.data = &grp;
    request.mrk_kind = &mrk_kind;
    request.step_name = step_name;
    request.from_formula = false;
    // Every measured point is marked, but for a series so long that its markers would cover
    // the plot many times over: a marker every few points then, some 20 000 in all.
    request.marker_interval = static_cast<int>(std::max<size_t>(1, (table.rows + 19999) / 20000));
    const std::string x_title = Cut_ToCp932Bytes(table.x_name, 200);
    if (!x_title.empty()) request.ax_title[1] = x_title.c_str();
    request.ax_title[0] = "データの値";
    const std::string kept = Cut_ToCp932Bytes(title, sizeof request.date_title - 1);
    std::strncpy(request.date_title, kept.c_str(), sizeof request.date_title - 1);
    return to ? to(request) : 0;
}

int Import(HWND owner, const std::string& text, const std::string& title, const char* step_name,
           const GraphReceiver& to, const TableFormat& given, const ImportAsk& ask) {
    TableFormat format = given;
    if (ask && !ask(text, title, &format)) return 0;
    DataTable table;
    std::string why;
    try {
        // A long table is read on the worker, with 中止 (which leaves the document as it was).
        bool read = false;
        const bool ran = Run_Stoppable("表を読んでいます…", [&] {
            read = Read_DataTable(text, format, &table, &why, MAX_TABLE_SERIES, Work_Stopped);
        });
        if (!ran) {
            MessageBoxA(owner, IMPORT_STOPPED_MESSAGE, IMPORT_CAPTION, MB_OK);
            return 0;
        }
        if (!read) {
            MessageBoxA(owner, why.c_str(), IMPORT_CAPTION, MB_OK);
            return 0;
        }
        if (static_cast<int64_t>(table.series.size()) > kMaxSeriesCount ||
            static_cast<int64_t>(table.rows) > kMaxSeriesPoints) {
            MessageBoxA(owner, "表が大きすぎるため読めません", IMPORT_CAPTION, MB_OK);
            return 0;
        }
        const std::string warning = table.warning;
        const int handed = Hand_Table(table, title, step_name, to);
        // Nothing left out goes unsaid: the cells read as gaps, the x made of row numbers.
        if (handed != 0 && !warning.empty()) {
            MessageBoxA(owner, warning.c_str(), IMPORT_WARNING_CAPTION, MB_OK);
        }
        return handed;
    } catch (const std::bad_alloc&) {
        MessageBoxA(owner, "メモリが足りないため、このデータは読めません。", IMPORT_CAPTION, MB_OK);
        return 0;
    }
}

}  // namespace

int Import_TablePath(HWND owner, const std::string& path, const GraphReceiver& to,
                     const TableFormat& format, const ImportAsk& ask) {
    std::string text, why;
    if (!Read_Whole(path, &text, &why)) {
        MessageBoxA(owner, why.c_str(), IMPORT_CAPTION, MB_OK);
        return 0;
    }
    return Import(owner, text, Base_Name(path), "データの読み込み", to, format, ask);
}

int Import_TableFile(HWND owner, const GraphReceiver& to, const TableFormat& format,
                     const ImportAsk& ask) {
    char title[64] = "";
    if (!GetOpen_FilePath(owner, table_name, title, kTableFilter, "csv",
                          "読み込む表のファイルを指定", sizeof table_name)) {
        return 0;
    }
    return Import_TablePath(owner, table_name, to, format, ask);
}

int Import_TableText(HWND owner, const std::string& text, const std::string& title,
                     const GraphReceiver& to, const ImportAsk& ask) {
    return Import(owner, text, title, "貼りつけ", to, TableFormat(), ask);
}
