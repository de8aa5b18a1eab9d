#include "shell/printing.h"

#include <cmath>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QByteArray>
#include <QPdfWriter>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/widget_window.h"
#include "shell/paper_dialogs.h"

namespace {

int stop_prnt = 0;
const char kPrintFailed[] = "印刷に失敗しました";

// A file in memory that Qt's print engine writes by name (it offers no other way); what it
// wrote is then put in the user's file with every byte checked, under the name as bytes.
class EngineOutput {
public:
    EngineOutput() : fd_(::memfd_create("plotari-print", MFD_CLOEXEC)) {}
    ~EngineOutput() {
        if (fd_ >= 0) ::close(fd_);
    }
    EngineOutput(const EngineOutput&) = delete;
    EngineOutput& operator=(const EngineOutput&) = delete;
    bool Usable() const { return fd_ >= 0; }
    QString Name() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    // The whole PDF the engine wrote; false when it is cut short or cannot be read.
    bool Read_Pdf(std::string* bytes) const {
        bytes->clear();
        struct stat info;
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_size <= 0) return false;
        try {
            bytes->resize(static_cast<size_t>(info.st_size));
        } catch (const std::bad_alloc&) {
            return false;
        }
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got =
                ::pread(fd_, &(*bytes)[done], bytes->size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        const size_t end = bytes->find_last_not_of("\r\n ");
        return bytes->compare(0, 5, "%PDF-") == 0 && end != std::string::npos && end >= 4 &&
               bytes->compare(end - 4, 5, "%%EOF") == 0;
    }

private:
    int fd_;
};

// The printer chosen last: the dialog offers it again.
QPrinter& Kept_Printer() {
    static QPrinter printer(QPrinter::HighResolution);
    static bool set_up = false;
    if (!set_up) {
        set_up = true;
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setFullPage(true);
        printer.setDocName(PRINT_DOCUMENT_NAME);
    }
    return printer;
}

bool Draw_Page(GraphOnWin* graph, QPainter* painter, int dpi_x, int dpi_y,
               ABORTPROC abort = nullptr) {
    const SelectionHidden unselected(graph);
    HDC hdc = Create_PainterDC(painter, dpi_x, dpi_y);
    if (hdc == nullptr) return false;
    if (abort != nullptr) SetAbortProc(hdc, abort);
    graph->PrintObject(hdc, SRCAND);
    DeleteDC(hdc);
    return true;
}

// The cancel dialog "PRNTSTOP": ｷｬﾝｾﾙ, Escape and its close box all end it.
class PrintStopDialog : public QDialog {
public:
    explicit PrintStopDialog(QWidget* owner) : QDialog(owner) {
        setWindowTitle(" ");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QString::fromUtf8("キャンセルボタンで印刷を中止します"), this));
        auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
        layout->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    void reject() override {
        PrntStopProc(this, IDCANCEL);
        QDialog::reject();
    }
};

}  // namespace

int Check_PrintSize(LONG paperWidth, LONG paperLength, int direction) {
    LONG width = 0, length = 0;
    if (direction == 1) {
        width = PAPER_WIDTH / 10;
        length = PAPER_HEIGHT / 10;
    } else if (direction == 2) {
        width = PAPER_HEIGHT / 10;
        length = PAPER_WIDTH / 10;
    } else {
        MessageBoxA(nullptr, "印刷方向が無効です", "print direction undefined ", MB_OK);
        return 0;
    }
    if (paperWidth != width || paperLength != length) {
        MessageBoxA(nullptr, "印刷用紙サイズが指定用紙サイズと一致しません", "unprintable size ",
                    MB_OK);
        return 0;
    }
    return 1;
}

int Check_PrintDirection(bool landscape, int direction) {
    if (direction == 1 && landscape) {
        MessageBoxA(nullptr, "印刷方向を縦にしてから印刷してください", "change print direction",
                    MB_OK);
        return 0;
    }
    if (direction != 1 && !landscape) {
        MessageBoxA(nullptr, "印刷方向を横にしてから印刷してください", "change print direction",
                    MB_OK);
        return 0;
    }
    return 1;
}

int Check_Printer(const QPrinter& printer, int direction) {
    // The paper in portrait terms (width the short side), from the page layout: paper
    // width and length fields may be 0 on some printers.
    const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    const LONG short_side =
        static_cast<LONG>(std::lround(std::min(size.width(), size.height()) * 10.0));
    const LONG long_side =
        static_cast<LONG>(std::lround(std::max(size.width(), size.height()) * 10.0));
    if (!Check_PrintSize(short_side, long_side, direction)) return 0;
    return Check_PrintDirection(printer.pageLayout().orientation() == QPageLayout::Landscape,
                                direction);
}

int PrntStopProc(QDialog* dialog, int command) {
    if (command != IDCANCEL) return 0;
    stop_prnt = 1;
    if (dialog != nullptr) dialog->hide();
    return 1;
}

int AbortProc(HDC, int) {
    // The cancel dialog answers while the page is drawn.
    QApplication::processEvents();
    return stop_prnt == 0 ? 1 : 0;
}

int Print_Stopped() { return stop_prnt; }

std::unique_ptr<QDialog> Create_PrintStopDialog(QWidget* owner) {
    stop_prnt = 0;
    return std::make_unique<PrintStopDialog>(owner);
}

int Print_Pages(GraphOnWin* graph, QPrinter* printer, int copies) {
    // The pages are copied here: the printer makes one copy of each.
    printer->setCopyCount(1);
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer)) return 0;
    const int dpi = printer->resolution();
    bool ok = true;
    for (int page = 0; page < copies; ++page) {
        if (page > 0 && !printer->newPage()) {
            ok = false;
            break;
        }
        Draw_Page(graph, &painter, dpi, dpi, AbortProc);
        AbortProc(nullptr, 0);
        if (stop_prnt) {
            printer->abort();
            break;
        }
    }
    return painter.end() && ok ? 1 : 0;
}

QPrinter* MakeDC_FromPrntDlg2(HWND hwnd, int* copies, int direction) {
    QPrinter& printer = Kept_Printer();
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, Owner_Widget(hwnd));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    *copies = printer.copyCount() > 0 ? printer.copyCount() : 1;
    if (!Check_Printer(printer, direction)) return nullptr;
    return &printer;
}

int GrpOnWin_To_Printer(HWND hwnd, HINSTANCE, GraphOnWin* graph) {
    if (graph == nullptr) return 0;
    int copies = 1;
    QPrinter* printer = MakeDC_FromPrntDlg2(hwnd, &copies, 2);
    if (printer == nullptr) return 0;
    return Print_OnPrinter(graph, printer, copies, Owner_Widget(hwnd));
}

int Print_OnPrinter(GraphOnWin* graph, QPrinter* printer, int copies, QWidget* owner) {
    // The main window and the formula dialog wait while the cancel dialog is up.
    std::unique_ptr<QDialog> dialog = Create_PrintStopDialog(owner);
    QDialog& stop = *dialog;
    QWidget* main = owner != nullptr ? owner->window() : nullptr;
    QWidget* input = Owner_Widget(g_mhDlg);
    if (main) main->setEnabled(false);
    if (input) input->setEnabled(false);
    stop.setEnabled(true);
    stop.show();
    stop.activateWindow();
    printer->setDocName(PRINT_DOCUMENT_NAME);
    // Printed to a file: drawn into memory and put in place only when the print ran to the
    // end, so a stopped or failed print leaves no half-drawn file and the old one whole.
    const QString chosen_file = printer->outputFileName();
    const EngineOutput output;
    ReplacingFile file;
    bool file_ok = true;
    if (!chosen_file.isEmpty()) {
        file_ok = output.Usable() && file.Begin(QFile::encodeName(chosen_file).toStdString());
        if (file_ok) printer->setOutputFileName(output.Name());
    }
    int printed = file_ok ? Print_Pages(graph, printer, copies) : 0;
    std::string failure;
    if (!chosen_file.isEmpty()) {
        printer->setOutputFileName(chosen_file);
        std::string pdf;
        if (printed && !stop_prnt &&
            (!output.Read_Pdf(&pdf) || !file.Write(pdf) || !file.Commit())) {
            printed = 0;
        }
        if (!printed) failure = file.FailureNote();
    }
    stop.hide();
    if (input) input->setEnabled(true);
    if (main) {
        main->setEnabled(true);
        main->activateWindow();
    }
    if (!printed && !stop_prnt) {
        MessageBoxA(nullptr, (kPrintFailed + failure).c_str(), "印刷", MB_OK);
        return 0;
    }
    return 1;
}

int Print_ToPdf(GraphOnWin* graph, const std::string& path) {
    if (graph == nullptr) return 0;
    ReplacingFile file;
    if (!file.Begin(path)) {
        MessageBoxA(nullptr, (kPrintFailed + file.FailureNote()).c_str(), "印刷", MB_OK);
        return 0;
    }
    const EngineOutput output;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output.Name());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);
    printer.setDocName(PRINT_DOCUMENT_NAME);
    if (!Check_Printer(printer, 2)) return 0;
    stop_prnt = 0;
    std::string pdf;
    if (!output.Usable() || !Print_Pages(graph, &printer, 1) || !output.Read_Pdf(&pdf) ||
        !file.Write(pdf) || !file.Commit()) {
        MessageBoxA(nullptr, (kPrintFailed + file.FailureNote()).c_str(), "印刷", MB_OK);
        return 0;
    }
    return 1;
}

namespace {
// A4 landscape for the vector copies, at a fixed 600 dots per inch: 297 x 210 mm.
constexpr int kVectorDpi = 600;
int Sheet_Width() { return static_cast<int>(std::lround(297.0 / 25.4 * kVectorDpi)); }
int Sheet_Height() { return static_cast<int>(std::lround(210.0 / 25.4 * kVectorDpi)); }

// Drops from UTF-8 text what XML cannot carry: the control characters other than tab, line
// feed and carriage return, and the non-characters U+FFFE and U+FFFF.
void Drop_NonXml(std::string* text) {
    std::string& t = *text;
    size_t kept = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        if (c == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(t[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        t[kept++] = t[i];
    }
    t.resize(kept);
}

// An attribute value as XML has it between double quotes: the markup characters escaped,
// tab and line breaks as references, so that they read back as they were (not as blanks).
std::string Xml_AttributeValue(const std::string& raw) {
    std::string value;
    for (const char ch : raw) {
        switch (ch) {
            case '&': value += "&amp;"; break;
            case '<': value += "&lt;"; break;
            case '>': value += "&gt;"; break;
            case '"': value += "&quot;"; break;
            case '\'': value += "&apos;"; break;
            case '\t': value += "&#9;"; break;
            case '\n': value += "&#10;"; break;
            case '\r': value += "&#13;"; break;
            default: value += ch;
        }
    }
    return value;
}

// Where the font-family value starting at `from` ends: at the quote before the rest of the
// generator's font attributes, font-size, font-weight and font-style up to the end of their
// line. A face name (32 bytes at most, each a character of up to 3 once it is UTF-8) is too
// short to hold all of that, so the first such place is the end. npos when there is none
// where a face name could end.
size_t Family_End(const std::string& svg, size_t from) {
    static const char* const kRest[] = {"\" font-size=\"", "\" font-weight=\"", "\" font-style=\""};
    constexpr size_t kLongestFamily = 3 * 32;
    for (size_t end = svg.find(kRest[0], from);
         end != std::string::npos && end - from <= kLongestFamily;
         end = svg.find(kRest[0], end + 1)) {
        size_t at = end;
        bool matches = true;
        for (const char* part : kRest) {
            const size_t length = std::strlen(part);
            if (svg.compare(at, length, part) != 0) {
                matches = false;
                break;
            }
            at = svg.find_first_of("\"\n", at + length);
            if (at == std::string::npos || svg[at] != '"') {
                matches = false;
                break;
            }
        }
        if (matches && svg.compare(at, 3, "\" \n") == 0) return end;
    }
    return std::string::npos;
}

// QSvgGenerator writes font family names into attributes as they are and keeps control
// characters in texts (which it escapes otherwise): a face such as <&>Fo'nt or a title
// holding U+0001 would make XML that readers refuse. The generated document with what XML
// cannot carry dropped and its family names escaped; the generator's own markup is plain
// ASCII and stays as it is.
std::string Well_FormedSvg(std::string generated) {
    Drop_NonXml(&generated);
    static const char kFamily[] = "font-family=\"";
    std::string svg;
    svg.reserve(generated.size());
    size_t copied = 0;
    for (size_t at = generated.find(kFamily); at != std::string::npos;
         at = generated.find(kFamily, copied)) {
        const size_t value = at + sizeof kFamily - 1;
        const size_t end = Family_End(generated, value);
        if (end == std::string::npos) break;
        svg.append(generated, copied, value - copied);
        svg += Xml_AttributeValue(generated.substr(value, end - value));
        copied = end;
    }
    svg.append(generated, copied, std::string::npos);
    return svg;
}

// The sheet as SVG onto an open device, drawn as printing draws it.
bool Write_Svg(GraphOnWin* graph, QIODevice* out) {
    const int width = Sheet_Width(), height = Sheet_Height();
    QByteArray generated;
    QBuffer buffer(&generated);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(kVectorDpi);
        svg.setTitle("Plotari");
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        painter.fillRect(QRect(0, 0, width, height), Qt::white);
        Draw_Page(graph, &painter, kVectorDpi, kVectorDpi);
        if (!painter.end()) return false;
    }
    buffer.close();
    std::string raw = generated.toStdString();
    generated = QByteArray();  // one copy of a large picture at a time
    const std::string svg = Well_FormedSvg(std::move(raw));
    return out->write(svg.data(), static_cast<qint64>(svg.size())) ==
           static_cast<qint64>(svg.size());
}
}  // namespace

int Print_ToSvg(GraphOnWin* graph, const std::string& path) {
    if (graph == nullptr) return 0;
    QByteArray svg;
    std::string failure;
    if (!Sheet_AsSvg(graph, &svg) ||
        Write_FileSafely(path, std::string(svg.constData(), static_cast<size_t>(svg.size())),
                         &failure) != 1) {
        MessageBoxA(nullptr, ("SVGファイルの書き込みに失敗" + failure).c_str(), "SVG の書き込み",
                    MB_OK);
        return 0;
    }
    return 1;
}

QImage Sheet_AtResolution(GraphOnWin* graph, int dpi) {
    if (graph == nullptr || dpi < kMinPictureDpi || dpi > kMaxPictureDpi) return QImage();
    const int width = static_cast<int>(std::lround(297.0 / 25.4 * dpi));
    const int height = static_cast<int>(std::lround(210.0 / 25.4 * dpi));
    QImage sheet(width, height, QImage::Format_RGB32);
    if (sheet.isNull()) return sheet;  // no memory for it
    sheet.fill(Qt::white);
    const int per_meter = static_cast<int>(std::lround(dpi / 0.0254));
    sheet.setDotsPerMeterX(per_meter);
    sheet.setDotsPerMeterY(per_meter);
    QPainter painter;
    if (!painter.begin(&sheet)) return QImage();
    Draw_Page(graph, &painter, dpi, dpi);
    painter.end();
    return sheet;
}

bool Sheet_AsSvg(GraphOnWin* graph, QByteArray* svg) {
    svg->clear();
    if (graph == nullptr) return false;
    QBuffer buffer(svg);
    return buffer.open(QIODevice::WriteOnly) && Write_Svg(graph, &buffer) &&
           svg->trimmed().endsWith("</svg>");
}

bool Sheet_AsPdf(GraphOnWin* graph, QByteArray* pdf) {
    pdf->clear();
    if (graph == nullptr) return false;
    QBuffer buffer(pdf);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kVectorDpi);
        writer.setTitle(PRINT_DOCUMENT_NAME);
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        Draw_Page(graph, &painter, kVectorDpi, kVectorDpi);
        if (!painter.end()) return false;
    }
    return pdf->startsWith("%PDF-");
}
