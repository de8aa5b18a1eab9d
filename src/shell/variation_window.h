// The 増減表 as a student writes it, in a window of its own: a row of x, a row of the signs of
// f′, one of f″ and one of f with its values at the points and arrows between them; read cell
// by cell by a screen reader, copied as tab-separated text or as a LaTeX tabular, saved as a
// PNG or SVG picture.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "analysis/variation_table.h"
#include "platform/qt/widget_window.h"

class QLabel;
class QPainter;
class QTableWidget;

// How f goes across an interval: its arrow. The curved ones join f′'s sign (rising, falling)
// with f″'s (下に凸 where f″ > 0, 上に凸 where f″ < 0).
enum class VariationArrow {
    None,         // a point's cell, or a sign cell
    Up,           // ↗ f″'s sign unknown or 0
    Down,         // ↘
    Flat,         // → f′ = 0 throughout
    UpConvex,     // ⤴ rising, 下に凸
    UpConcave,    // ↱ rising, 上に凸
    DownConcave,  // ⤵ falling, 上に凸
    DownConvex,   // ↳ falling, 下に凸
};

struct VariationCell {
    std::string text;    // as shown and copied: "-1", "…", "+", "未判定", "極大 2", "⤴"
    std::string spoken;  // what a screen reader says: "x = -1", "f′(x) 正", "増加・下に凸"
    std::string latex;   // the tabular's cell: "$-1$", "$\cdots$", "$\nearrow$"
    VariationArrow arrow = VariationArrow::None;
};

// The table as shown: four rows (x, f′, f″, f), each headed by its name, then a cell per column
// of the table in ascending x.
struct VariationSheet {
    std::vector<std::vector<VariationCell>> rows;
    bool undecided = false;  // a sign is 未判定
    bool proved = true;      // every column certified
};

VariationSheet Variation_Sheet(const VariationTable& table);
// The rows as tab-separated lines, each ended by a newline.
std::string Variation_Tsv(const VariationSheet& sheet);
// A tabular of |c|c|…| with a rule between the rows, for a LaTeX document (no package needed).
std::string Variation_Latex(const VariationSheet& sheet);
// The line under the table: whether every sign of it is proved.
const char* Variation_Note(const VariationSheet& sheet);

// value with the fewest significant digits (up to 10) that read back within tolerance of it:
// 2 for 2.0000000000000004, 0.3678794412 for 1/e; "0" within tolerance of zero.
std::string Short_Number(double value, double tolerance);

// The table drawn as a picture: black rules on white, the arrows drawn as curves.
QSize Variation_PictureSize(const VariationSheet& sheet, const QFont& font);
void Paint_Variation(QPainter* painter, const VariationSheet& sheet, const QFont& font);
// The picture written to path, PNG or SVG by its suffix (".svg", else PNG); false when it could
// not be written, with why in *failure.
bool Save_VariationPicture(const VariationSheet& sheet, const QFont& font, const std::string& path,
                           std::string* failure);

class VariationWindow : public QDialog {
    Q_OBJECT
public:
    explicit VariationWindow(QWidget* parent);

    // Shows the table of what is named in title ("増減表 (x^3-3*x)").
    void Show(const std::string& title, const VariationTable& table);
    QTableWidget* Table() { return table_; }
    const VariationSheet& Sheet() const { return sheet_; }

    void CopyText() const;
    void CopyLatex() const;
    // 保存…: asks for a file name, then writes the picture.
    void SavePicture();

private:
    VariationSheet sheet_;
    QLabel* heading_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    WidgetWindow handle_{this};  // the owner of the file chooser and messages
};

// Shows the table in parent's 増減表 window, made on first use and raised afterwards.
void Show_VariationWindow(QWidget* parent, const std::string& title, const VariationTable& table);
