// The 増減表 window, its texts and its picture (see the header).
#include "shell/variation_window.h"

#include <QBuffer>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/utility.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "shell/announcer.h"

namespace {

// Row labels in table order: x, then the signs of f′ and f″, then f. kRowLatex gives the same
// labels in the same order, and both are indexed by row number.
const char* const kRowNames[] = {"x", "f′(x)", "f″(x)", "f(x)"};
const char* const kRowLatex[] = {"$x$", "$f'(x)$", "$f''(x)$", "$f(x)$"};

// The tolerance within which a proved column stands (as plotari-cli states it).
double Tolerance(double v) { return 1e-13 * std::max(1.0, std::fabs(v)); }

// A number in math mode: "1e-05" as 1 × 10^{-5}.
std::string Latex_Number(const std::string& text) {
    // Splits at the first 'e' of printf-style text: "2.5e+07" gives exponent 7 from atoi and
    // becomes $2.5 \times 10^{7}$. Text without an e is just wrapped in dollars.
    const size_t e = text.find('e');
    if (e == std::string::npos) return "$" + text + "$";
    const int exponent = std::atoi(text.c_str() + e + 1);
    return "$" + text.substr(0, e) + " \\times 10^{" + std::to_string(exponent) + "}$";
}

// Turns a derivative's sign code into a cell: '+', '-', '0', 'x' for no value, and anything else
// as undecided. The spoken text puts the row's name first, so a screen reader says which
// derivative it is.
VariationCell Sign_Cell(char sign, const char* row) {
    const std::string name = row;
    switch (sign) {
        case '+': return {"+", name + " 正", "$+$", VariationArrow::None};
        case '-': return {"-", name + " 負", "$-$", VariationArrow::None};
        case '0': return {"0", name + " 0", "$0$", VariationArrow::None};
        case 'x': return {"×", name + " 値なし", "$\\times$", VariationArrow::None};
        default: return {"未判定", name + " 未判定", "?", VariationArrow::None};
    }
}

// Picks the f row's arrow for an interval from the sign of f′ (d1) and of f″ (d2). d1 decides
// rising or falling, and a d2 of '+' or '-' adds the bend, so d1 '+' with d2 '-' gives ↱, 増加・上に凸,
// UpConcave. Any other d2 gives the straight arrow, and the LaTeX keeps only the direction.
VariationCell Arrow_Cell(char d1, char d2) {
    if (d1 == '?') return {"未判定", "f(x) 未判定", "?", VariationArrow::None};
    if (d1 == 'x') return {"×", "f(x) 値なし", "$\\times$", VariationArrow::None};
    if (d1 == '0') return {"→", "一定", "$\\rightarrow$", VariationArrow::Flat};
    const bool up = d1 == '+';
    const char* latex = up ? "$\\nearrow$" : "$\\searrow$";
    if (d2 == '+') {
        return up ? VariationCell{"⤴", "増加・下に凸", latex, VariationArrow::UpConvex}
                  : VariationCell{"↳", "減少・下に凸", latex, VariationArrow::DownConvex};
    }
    if (d2 == '-') {
        return up ? VariationCell{"↱", "増加・上に凸", latex, VariationArrow::UpConcave}
                  : VariationCell{"⤵", "減少・上に凸", latex, VariationArrow::DownConcave};
    }
    return up ? VariationCell{"↗", "増加", latex, VariationArrow::Up}
              : VariationCell{"↘", "減少", latex, VariationArrow::Down};
}

VariationCell Value_Cell(const VariationColumn& column) {
    // A value that is not finite is shown as ×, like a sign with no value.
    if (!std::isfinite(column.y)) return {"×", "f(x) 値なし", "$\\times$", VariationArrow::None};
    const std::string value = Short_Number(column.y, Tolerance(column.y));
    // The words a textbook writes over the value.
    const char* word = column.kind == VariationKind::Max          ? "極大"
                       : column.kind == VariationKind::Min        ? "極小"
                       : column.kind == VariationKind::Inflection ? "変曲点"
                                                                  : "";
    // The word goes before the value when the column is a maximum, minimum or inflection point: a
    // maximum of 2 shows "極大 2" and is spoken "極大 f(x) = 2".
    const std::string shown = *word != '\0' ? std::string(word) + " " + value : value;
    return {shown, (*word != '\0' ? std::string(word) + " " : "") + "f(x) = " + value,
            Latex_Number(value), VariationArrow::None};
}

// The arrow in a box of the cell: a straight one, or a quadratic curve whose end tangents are
// those of the graph (flat at the end where |f′| is small).
void Draw_Arrow(QPainter* painter, const QRectF& cell, VariationArrow arrow, const QColor& ink) {
    if (arrow == VariationArrow::None) return;
    // The box is 1.2 sides wide and one side tall, around the cell's centre; a 40 by 30 cell gives
    // side min(18, 28) = 18 and a box 21.6 by 18.
    const double side = std::min(cell.height() * 0.6, cell.width() * 0.7);
    if (!(side > 0)) return;  // a cell squeezed to nothing
    const QRectF box(cell.center().x() - side * 0.6, cell.center().y() - side / 2, side * 1.2,
                     side);
    const auto at = [&box](double u, double v) {
        return QPointF(box.left() + u * box.width(), box.top() + v * box.height());
    };
    QPointF start, control, end;
    // Coordinates are fractions of the box, with v going down. A control point level with the
    // start makes the curve leave flat and end steep (UpConvex leaves along the bottom); one level
    // with the end does the opposite.
    switch (arrow) {
        case VariationArrow::Up: start = at(0, 1), end = at(1, 0), control = at(0.5, 0.5); break;
        case VariationArrow::Down: start = at(0, 0), end = at(1, 1), control = at(0.5, 0.5); break;
        case VariationArrow::Flat:
            start = at(0, 0.5), end = at(1, 0.5), control = at(0.5, 0.5);
            break;
        case VariationArrow::UpConvex:
            start = at(0, 1), control = at(0.8, 1), end = at(1, 0);
            break;
        case VariationArrow::UpConcave:
            start = at(0, 1), control = at(0.2, 0), end = at(1, 0);
            break;
        case VariationArrow::DownConcave:
            start = at(0, 0), control = at(0.8, 0), end = at(1, 1);
            break;
        case VariationArrow::DownConvex:
            start = at(0, 0), control = at(0.2, 1), end = at(1, 1);
            break;
        case VariationArrow::None: return;
    }
    QPainterPath path(start);
    path.quadTo(control, end);
    // The head follows the curve's end tangent, the direction from control to end. Its length is
    // never zero, since every case puts control away from end and side is positive. Each barb
    // reaches 0.3 side back and 0.15 side aside.
    const QPointF along = end - control;
    const double length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF normal(-unit.y(), unit.x());
    const double head = side * 0.3;
    path.moveTo(end - unit * head + normal * head * 0.5);
    path.lineTo(end);
    path.lineTo(end - unit * head - normal * head * 0.5);
    // The painter's state is saved and restored so the antialiasing, pen and brush set here stay
    // out of the caller's drawing. The pen thickens with the box, to one pixel at least.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(
        QPen(ink, std::max(1.0, side / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
}

// The item data role that carries a cell's VariationArrow as an int; Show stores it and the
// delegate reads it.
constexpr int kArrowRole = Qt::UserRole + 1;

// The f row's arrows drawn as curves: a font has some of the arrows and not others.
class ArrowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Cells without an arrow are painted the usual way.
        const auto arrow = static_cast<VariationArrow>(index.data(kArrowRole).toInt());
        if (arrow == VariationArrow::None) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // For an arrow cell, the background and selection are drawn with the text cleared. The
        // curve goes on top in the text colour, or in the highlighted text colour when the cell is
        // selected.
        QStyleOptionViewItem blank = option;
        initStyleOption(&blank, index);
        blank.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        // Without a style, only the arrow is drawn.
        if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &blank, painter, widget);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        Draw_Arrow(painter, option.rect, arrow,
                   option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
};

// Cell widths of the picture: each column as wide as its widest text, an arrow's column a
// square and a half of the line's height at least.
std::vector<int> Column_Widths(const VariationSheet& sheet, const QFontMetrics& metrics) {
    // Rows may differ in length, so the widths grow to the longest row. Each cell adds one line
    // height of padding, and an arrow cell counts as 1.5 line heights, so with a 16-pixel line it
    // takes 24 + 16 = 40.
    std::vector<int> widths;
    const int pad = metrics.height();
    for (const auto& row : sheet.rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (size_t i = 0; i < row.size(); ++i) {
            const int text = row[i].arrow != VariationArrow::None
                                 ? metrics.height() * 3 / 2
                                 : metrics.horizontalAdvance(QString::fromStdString(row[i].text));
            widths[i] = std::max(widths[i], text + pad);
        }
    }
    return widths;
}

// Two line heights, so the arrows have room to bend.
int Row_Height(const QFontMetrics& metrics) { return metrics.height() * 2; }

}  // namespace

std::string Short_Number(double value, double tolerance) {
    // Non-finite values get fixed words, and anything within tolerance of zero is "0".
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (std::fabs(value) <= tolerance) return "0";
    char text[40] = "";
    // Tries 1 to 10 significant digits and stops at the first text that reads back within
    // tolerance. 0.1 stops at one digit; 1/3 never comes within 1e-13 and keeps its 10-digit text,
    // 0.3333333333.
    for (int digits = 1; digits <= 10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::fabs(std::strtod(text, nullptr) - value) <= tolerance) break;
    }
    return text;
}

VariationSheet Variation_Sheet(const VariationTable& table) {
    VariationSheet sheet;
    // Four rows, each led by its label. Every column then adds one cell to each row, so all rows
    // end equally long.
    sheet.rows.resize(4);
    for (int r = 0; r < 4; ++r) {
        sheet.rows[static_cast<size_t>(r)].push_back(
            {kRowNames[r], kRowNames[r], kRowLatex[r], VariationArrow::None});
    }
    for (const VariationColumn& column : table.columns) {
        // Any undecided sign marks the sheet, and a single uncertified column is enough to clear
        // proved.
        sheet.undecided = sheet.undecided || column.d1 == '?' || column.d2 == '?';
        sheet.proved = sheet.proved && column.certified;
        // A point column shows its x and f's value. An interval column shows … with its ends
        // spoken, and the f row gets the arrow.
        if (column.point) {
            const std::string x = Short_Number(column.x, Tolerance(column.x));
            sheet.rows[0].push_back({x, "x = " + x, Latex_Number(x), VariationArrow::None});
            sheet.rows[3].push_back(Value_Cell(column));
        } else {
            const std::string from = Short_Number(column.x, Tolerance(column.x));
            const std::string to = Short_Number(column.x_end, Tolerance(column.x_end));
            std::string spoken = "x は " + from;
            spoken.append(" と ").append(to).append(" の間");
            sheet.rows[0].push_back({"…", spoken, "$\\cdots$", VariationArrow::None});
            sheet.rows[3].push_back(Arrow_Cell(column.d1, column.d2));
        }
        sheet.rows[1].push_back(Sign_Cell(column.d1, kRowNames[1]));
        sheet.rows[2].push_back(Sign_Cell(column.d2, kRowNames[2]));
    }
    // A table that was cut short or sampled is never counted as proved, nor is one with an
    // undecided sign.
    sheet.proved = sheet.proved && !table.cut_short && !table.sampled && !sheet.undecided;
    return sheet;
}

std::string Variation_Tsv(const VariationSheet& sheet) {
    std::string text;
    for (const auto& row : sheet.rows) {
        // Cells are joined by tabs, and each row ends in a newline.
        for (size_t i = 0; i < row.size(); ++i) text += (i > 0 ? "\t" : "") + row[i].text;
        text += '\n';
    }
    return text;
}

std::string Variation_Latex(const VariationSheet& sheet) {
    const size_t columns = sheet.rows.empty() ? 0 : sheet.rows[0].size();
    std::string latex = "\\begin{tabular}{|";
    for (size_t i = 0; i < columns; ++i) latex += "c|";
    latex += "}\n\\hline\n";
    for (const auto& row : sheet.rows) {
        for (size_t i = 0; i < row.size(); ++i) latex += (i > 0 ? " & " : "") + row[i].latex;
        latex += " \\\\ \\hline\n";
    }
    latex += "\\end{tabular}\n";
    return latex;
}

const char* Variation_Note(const VariationSheet& sheet) {
    // An undecided sign is reported before an unproved position, since a sheet can have both.
    if (sheet.undecided) {
        return "未判定の符号があります。この表は証明しきれていません";
    }
    if (!sheet.proved) return "位置が概算の点があります。この表は証明しきれていません";
    return "すべての符号を区間演算で証明しました";
}

QSize Variation_PictureSize(const VariationSheet& sheet, const QFont& font) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (int w : Column_Widths(sheet, metrics)) width += w;
    // The extra pixel each way holds the right and bottom border lines that drawRect puts at the
    // last cells' far edges.
    return QSize(width + 1, Row_Height(metrics) * static_cast<int>(sheet.rows.size()) + 1);
}

void Paint_Variation(QPainter* painter, const VariationSheet& sheet, const QFont& font) {
    const QFontMetrics metrics(font);
    const std::vector<int> widths = Column_Widths(sheet, metrics);
    const int height = Row_Height(metrics);
    const QSize size = Variation_PictureSize(sheet, font);
    painter->save();
    // An RGB32 image starts with no set contents, so the white fill gives the picture its
    // background.
    painter->fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter->setFont(font);
    painter->setPen(QPen(Qt::black, 1));
    int top = 0;
    for (const auto& row : sheet.rows) {
        int left = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            const QRect cell(left, top, widths[i], height);
            painter->drawRect(cell);
            // Arrow cells are drawn in black as curves, and other cells as centred text.
            if (row[i].arrow != VariationArrow::None) {
                Draw_Arrow(painter, cell, row[i].arrow, Qt::black);
            } else {
                painter->drawText(cell, Qt::AlignCenter, QString::fromStdString(row[i].text));
            }
            left += widths[i];
        }
        top += height;
    }
    painter->restore();
}

bool Save_VariationPicture(const VariationSheet& sheet, const QFont& font, const std::string& path,
                           std::string* failure) {
    const QSize size = Variation_PictureSize(sheet, font);
    // The picture is made in memory first, and the file is written only once painting has
    // succeeded.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    // The format follows the extension, with case ignored: .svg gives SVG, and anything else gives
    // PNG.
    const bool svg = QString::fromStdString(path).endsWith(".svg", Qt::CaseInsensitive);
    bool made = false;
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle("増減表");
        QPainter painter;
        if (painter.begin(&generator)) {
            Paint_Variation(&painter, sheet, font);
            made = painter.end();
        }
    } else {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter;
        if (!image.isNull() && painter.begin(&image)) {
            Paint_Variation(&painter, sheet, font);
            made = painter.end() && image.save(&buffer, "PNG");
        }
    }
    // A failed painting returns false and leaves failure as it was.
    if (!made) return false;
    // Only a result of 1 from the write counts as saved.
    return Write_FileSafely(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
                            failure) == 1;
}

VariationWindow::VariationWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("variationWindow");
    setWindowTitle("増減表");
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    // The heading's text can be selected and copied by keyboard or mouse.
    heading_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    table_ = new QTableWidget(this);
    // A table: a screen reader reads it cell by cell, each cell saying its row.
    table_->setAccessibleName("増減表");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);  // Tab goes on to the buttons
    // Headers are hidden; the first column already carries the row labels.
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    // The delegate draws the curved arrows from each item's kArrowRole.
    table_->setItemDelegate(new ArrowDelegate(table_));
    // As tall as its four rows, as wide as its columns up to the screen's room.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton("コピー(&C)", this);
    copy->setToolTip("表をタブ区切りの文字としてクリップボードへ");
    auto* latex = new QPushButton("LaTeX をコピー(&L)", this);
    latex->setToolTip("表を LaTeX の tabular としてクリップボードへ");
    auto* save = new QPushButton("保存(&S)…", this);
    save->setToolTip("表を PNG または SVG の図として保存");
    auto* close = new QPushButton("閉じる(&X)", this);
    connect(copy, &QPushButton::clicked, this, [this] { CopyText(); });
    connect(latex, &QPushButton::clicked, this, [this] { CopyLatex(); });
    connect(save, &QPushButton::clicked, this, [this] { SavePicture(); });
    // 閉じる rejects the dialog, which hides it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {copy, latex, save, close}) {
        // With autoDefault off, no button becomes the dialog's default when it takes focus, so
        // Enter presses none of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // The stretch goes before the fourth button, which pushes 閉じる to the right end.
    buttons->insertStretch(3);
    layout->addWidget(heading_);
    // The table takes the extra height when the window grows.
    layout->addWidget(table_, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);
}

void VariationWindow::Show(const std::string& title, const VariationTable& table) {
    // Each call rebuilds the sheet from the table, keeps it in sheet_ for the copy and save
    // buttons, and refills the cells from it.
    sheet_ = Variation_Sheet(table);
    heading_->setText(QString::fromStdString(title));
    table_->clear();
    table_->setRowCount(static_cast<int>(sheet_.rows.size()));
    table_->setColumnCount(sheet_.rows.empty() ? 0 : static_cast<int>(sheet_.rows[0].size()));
    for (size_t r = 0; r < sheet_.rows.size(); ++r) {
        for (size_t c = 0; c < sheet_.rows[r].size(); ++c) {
            const VariationCell& cell = sheet_.rows[r][c];
            auto* item = new QTableWidgetItem(QString::fromStdString(cell.text));
            // Each item carries its spoken text for screen readers and its arrow kind for the
            // delegate.
            item->setData(Qt::AccessibleTextRole, QString::fromStdString(cell.spoken));
            item->setData(kArrowRole, static_cast<int>(cell.arrow));
            item->setTextAlignment(Qt::AlignCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
    const int arrow_width = table_->fontMetrics().height() * 2;
    // resizeColumnsToContents sizes the columns by their text. Columns 2, 4 and so on are then
    // raised to at least two line heights, so a 16-pixel line gives 32.
    for (int c = 2; c < table_->columnCount(); c += 2) {
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), arrow_width));
    }
    // Rows tall enough for the arrows to show their bends.
    for (int r = 0; r < table_->rowCount(); ++r) {
        table_->setRowHeight(r, table_->fontMetrics().height() * 2);
    }
    note_->setText(QString::fromUtf8(Variation_Note(sheet_)));
    // Entering the table starts at its top left, x.
    if (table_->rowCount() > 0) {
        // NoUpdate makes cell (0, 0) current without selecting it.
        table_->selectionModel()->setCurrentIndex(table_->model()->index(0, 0),
                                                  QItemSelectionModel::NoUpdate);
    }
    adjustSize();
    // The fitted width is kept between 420 and 1200 pixels, so a table that fits in 300 gets 420.
    resize(std::clamp(width(), 420, 1200), height());
    // The arrow keys walk the cells at once.
    table_->setFocus();
}

void VariationWindow::CopyText() const {
    // Copies only when a clipboard exists, then tells the screen reader.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(Variation_Tsv(sheet_)));
        Tell_ScreenReader(this, QString::fromUtf8("コピーしました"));
    }
}

void VariationWindow::CopyLatex() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(Variation_Latex(sheet_)));
        Tell_ScreenReader(this, QString::fromUtf8("LaTeX をコピーしました"));
    }
}

void VariationWindow::SavePicture() {
    // These are static, so the file name and the chosen filter carry over from one save to the
    // next while the program runs.
    static char name[MAX_PATH] = "";
    char title[64] = "";
    static int filter = 1;
    // Filter 1 is PNG and filter 2 is SVG, in the order of this double-null-terminated list.
    static const char kFilters[] = "PNG (*.png)\0*.png\0SVG (*.svg)\0*.svg\0";
    if (!Save_FilePath(&handle_, name, title, &filter, kFilters, "png", "増減表の保存",
                       sizeof name)) {
        return;
    }
    std::string path = name;
    const QString lower = QString::fromStdString(path).toLower();
    // A name without either extension gets the one of the chosen filter: "table" saved with the
    // SVG filter becomes "table.svg".
    if (!lower.endsWith(".png") && !lower.endsWith(".svg")) path += filter == 2 ? ".svg" : ".png";
    std::string failure;
    if (!Save_VariationPicture(sheet_, font(), path, &failure)) {
        // The failure text from the save is appended to the message.
        MessageBoxA(&handle_, ("増減表の図を書き込めませんでした" + failure).c_str(),
                    "増減表の保存", MB_OK);
        return;
    }
    Tell_ScreenReader(this, QString::fromUtf8("保存しました"));
}

void Show_VariationWindow(QWidget* parent, const std::string& title, const VariationTable& table) {
    // Reuses the parent's direct child with this object name, so each parent has one table window,
    // refilled by every call.
    auto* window =
        parent->findChild<VariationWindow*>("variationWindow", Qt::FindDirectChildrenOnly);
    // A window of its own beside the main one: the table stays while the graph is worked on.
    if (window == nullptr) window = new VariationWindow(parent);
    window->Show(title, table);
    // show, raise and activateWindow bring a window that is already open to the front with the new
    // table.
    window->show();
    window->raise();
    window->activateWindow();
}
