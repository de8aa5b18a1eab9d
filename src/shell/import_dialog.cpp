// The import dialog: the guess shown before anything is read into the document, every setting
// changeable, the preview read again as each one changes.
#include "shell/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "data/data_table.h"

namespace {
// The preview shows at most this many data rows. Sample_Of keeps one line more, so a header row
// and 20 rows of numbers still fit.
constexpr int kPreviewRows = 20;

// The first rows of text, cut at a line's end (a UTF-16 text at a whole character's).
std::string Sample_Of(const std::string& text, TableEncoding encoding) {
    const bool wide = encoding == TableEncoding::UTF16;
    int lines = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n' || (wide && at % 2 != 0)) continue;
        if (++lines == kPreviewRows + 1) return text.substr(0, wide ? at + 2 : at + 1);
    }
    return text;
}

// Each item carries its enum value as data, so Settings and the role boxes read the choice back
// with currentData rather than by its position.
void Add_Items(QComboBox* box, std::initializer_list<std::pair<const char*, int>> items) {
    for (const auto& [text, value] : items) box->addItem(QString::fromUtf8(text), value);
}

// If the value is not among the items, the box keeps its current index. For a box just filled,
// that is its first item.
void Choose(QComboBox* box, int value) {
    const int at = box->findData(value);
    if (at >= 0) box->setCurrentIndex(at);
}

// NaN gives an empty cell. Other values show up to ten significant digits, so 0.1 shows as "0.1"
// and 1234567890123 as "1.23456789e+12".
QString Cell_Text(double value) {
    if (std::isnan(value)) return QString();
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return QString::fromLatin1(text);
}

// The buddy makes the label's &-marked letter move the focus to the field with Alt.
QLabel* Buddy_Label(const char* text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(field);
    return label;
}
}  // namespace

ImportDialog::ImportDialog(const std::string& text, const std::string& title,
                           const TableFormat& guess, const std::string& note, QWidget* parent)
    : QDialog(parent),
      note_(note),
      separator_(new QComboBox(this)),
      decimal_(new QComboBox(this)),
      grouping_(new QComboBox(this)),
      encoding_(new QComboBox(this)),
      header_(new QCheckBox(QString::fromUtf8("1 行目は列の名前(&H)"), this)),
      guess_(new QLabel(this)),
      problem_(new QLabel(this)),
      preview_(new QTableWidget(this)) {
    // The guessed settings are put into the boxes before any signal is connected below, so filling
    // them starts no Refresh. The sample is cut once, by the guessed encoding.
    setWindowTitle(QString::fromUtf8("表の読み込み — ") + QString::fromStdString(title));
    Add_Items(separator_, {{"カンマ ( , )", int(TableSeparator::COMMA)},
                           {"セミコロン ( ; )", int(TableSeparator::SEMICOLON)},
                           {"タブ", int(TableSeparator::TAB)},
                           {"空白", int(TableSeparator::SPACE)}});
    Add_Items(decimal_, {{"ピリオド ( . )", int(DecimalMark::POINT)},
                         {"コンマ ( , )", int(DecimalMark::COMMA)}});
    Add_Items(grouping_, {{"なし", int(DigitGrouping::NONE)},
                          {"カンマ ( 1,000 )", int(DigitGrouping::COMMA)},
                          {"ピリオド ( 1.000 )", int(DigitGrouping::POINT)},
                          {"空白 ( 1 000 )", int(DigitGrouping::SPACE)},
                          {"アポストロフィ ( 1'000 )", int(DigitGrouping::APOSTROPHE)}});
    Add_Items(encoding_, {{"UTF-8", int(TableEncoding::UTF8)},
                          {"シフト JIS (CP932)", int(TableEncoding::CP932)},
                          {"UTF-16", int(TableEncoding::UTF16)}});
    Choose(separator_, int(guess.separator));
    Choose(decimal_, int(guess.decimal));
    Choose(grouping_, int(guess.grouping));
    Choose(encoding_, int(guess.encoding));
    header_->setChecked(guess.header == HeaderRow::NAMES);
    sample_ = Sample_Of(text, guess.encoding);
    guess_->setWordWrap(true);
    guess_->setText(note_.empty() ? QString::fromUtf8("設定は表から推測しました。")
                                  : QString::fromUtf8("推測: ") + QString::fromStdString(note_));
    problem_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(Buddy_Label("区切り(&S):", separator_, this), separator_);
    form->addRow(Buddy_Label("小数点(&D):", decimal_, this), decimal_);
    form->addRow(Buddy_Label("桁区切り(&G):", grouping_, this), grouping_);
    form->addRow(Buddy_Label("文字コード(&E):", encoding_, this), encoding_);
    form->addRow(header_);
    preview_->setAccessibleName(QString::fromUtf8("読み込まれる表（先頭の行）"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for OK and キャンセル; the arrow keys walk its cells.
    preview_->setTabKeyNavigation(false);
    auto* preview_label = Buddy_Label("読み込まれる表と各列の役割(&P):", preview_, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(guess_);
    layout->addWidget(preview_label);
    layout->addWidget(preview_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    // Every setting box and the header check box read the sample again as soon as they change.
    for (QComboBox* box : {separator_, decimal_, grouping_, encoding_}) {
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Refresh(); });
    }
    connect(header_, &QCheckBox::toggled, this, [this] { Refresh(); });
    resize(640, 480);
    // This first read fills the preview and its role boxes, and it enables or disables OK.
    Refresh();
}

// The roles stay empty here, so the reader decides them itself from the settings alone.
TableFormat ImportDialog::Settings() const {
    TableFormat format;
    format.separator = static_cast<TableSeparator>(separator_->currentData().toInt());
    format.decimal = static_cast<DecimalMark>(decimal_->currentData().toInt());
    format.grouping = static_cast<DigitGrouping>(grouping_->currentData().toInt());
    format.encoding = static_cast<TableEncoding>(encoding_->currentData().toInt());
    format.header = header_->isChecked() ? HeaderRow::NAMES : HeaderRow::NONE;
    return format;
}

// A column outside the preview's columns, including any column when nothing read, gives null.
QComboBox* ImportDialog::Role(int column) const {
    return column >= 0 && static_cast<size_t>(column) < roles_.size()
               ? roles_[static_cast<size_t>(column)]
               : nullptr;
}

// Suppose three columns are guessed as x, y and dy and left alone: the roles come back empty. If
// the third is set to 読まない, all three come back as {X, Y, SKIP}.
TableFormat ImportDialog::Chosen() const {
    TableFormat format = Settings();
    // Roles as the reader would take them are left to it (the layout of paired columns
    // included); any change gives every column's.
    bool changed = false;
    for (size_t i = 0; i < roles_.size(); ++i) {
        const int role = roles_[i]->currentData().toInt();
        changed = changed || role != Default_Role(i);
        format.roles.push_back(static_cast<ColumnRole>(role));
    }
    if (!changed) format.roles.clear();
    return format;
}

// The roles the reader took from the names come first. Otherwise column 0 is x and every later
// column is y.
int ImportDialog::Default_Role(size_t column) const {
    if (column < guessed_roles_.size()) return guessed_roles_[column];
    return int(column == 0 ? ColumnRole::X : ColumnRole::Y);
}

// The flag returns at once from a call nested inside one already running. The flag is cleared
// again only at the end.
void ImportDialog::Refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    DataTable table;
    std::string why;
    bool read = Read_DataTable(sample_, Settings(), &table, &why);
    // Errors the names point out are shown as their roles, over every column of the table.
    guessed_roles_.clear();
    // The reader gave roles from the header's names, for example making a "dy" column an error.
    // Those roles become the defaults. The sample is then read again with roles X, Y, Y, …, so
    // that each column of the text becomes a preview column of its own. The roles are not empty
    // here, so element 0 exists.
    if (read && !table.format.roles.empty()) {
        for (ColumnRole role : table.format.roles) guessed_roles_.push_back(int(role));
        TableFormat every = Settings();
        every.roles.assign(guessed_roles_.size(), ColumnRole::Y);
        every.roles[0] = ColumnRole::X;
        table = DataTable();
        read = Read_DataTable(sample_, every, &table, &why);
    }
    // There is one x column plus one column per series. When the read failed there are no columns,
    // and the role boxes for them are made anew each time.
    const int columns = read ? 1 + static_cast<int>(table.series.size()) : 0;
    // Roles chosen so far stay with their columns, also across a setting that read nothing.
    const std::vector<int>& kept = chosen_roles_;
    roles_.clear();
    preview_->clear();
    preview_->setColumnCount(columns);
    // One row holds the role boxes, followed by at most kPreviewRows rows of data.
    preview_->setRowCount(
        read ? 1 + static_cast<int>(table.rows < kPreviewRows ? table.rows : kPreviewRows) : 0);
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        const std::string& name =
            c == 0 ? table.x_name : table.series[static_cast<size_t>(c - 1)].name;
        // A column without a name is shown by its 1-based number, for example 列3.
        names << (name.empty() ? QString::fromUtf8("列%1").arg(c + 1)
                               : QString::fromStdString(name));
        auto* role = new QComboBox(preview_);
        Add_Items(role, {{"x", int(ColumnRole::X)},
                         {"y", int(ColumnRole::Y)},
                         {"y の誤差 (dy)", int(ColumnRole::DY)},
                         {"x の誤差 (dx)", int(ColumnRole::DX)},
                         {"読まない", int(ColumnRole::SKIP)}});
        // A role the user picked earlier wins over the default for the same column index.
        Choose(role, static_cast<size_t>(c) < kept.size() ? kept[static_cast<size_t>(c)]
                                                          : Default_Role(static_cast<size_t>(c)));
        role->setAccessibleName(names.back() + QString::fromUtf8(" の役割"));
        role->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The list is padded with defaults up to this column before it is set. For example,
        // changing the third box when nothing was kept stores the defaults for columns 0 and 1,
        // then the choice for column 2. A role change does not read the sample again.
        connect(role, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, c, role] {
            while (chosen_roles_.size() <= static_cast<size_t>(c)) {
                chosen_roles_.push_back(Default_Role(chosen_roles_.size()));
            }
            chosen_roles_[static_cast<size_t>(c)] = role->currentData().toInt();
        });
        preview_->setCellWidget(0, c, role);
        roles_.push_back(role);
        for (int r = 1; r < preview_->rowCount(); ++r) {
            const size_t row = static_cast<size_t>(r - 1);
            // The x column is every series' x; a table of x alone shows none.
            const DataSeries* own = table.series.empty()
                                        ? nullptr
                                        : &table.series[static_cast<size_t>(c == 0 ? 0 : c - 1)];
            const std::vector<double>* values = own == nullptr ? nullptr
                                                : c == 0       ? &own->x
                                                               : &own->y;
            // Rows past a series' end, or a table with no series, show empty cells through NaN.
            const double value = values != nullptr && row < values->size() ? (*values)[row] : NAN;
            preview_->setItem(r, c, new QTableWidgetItem(Cell_Text(value)));
        }
    }
    preview_->setHorizontalHeaderLabels(names);
    // The first row holds the roles; then the data rows, counted as rows of numbers.
    QStringList rows{QString::fromUtf8("役割")};
    for (int r = 1; r < preview_->rowCount(); ++r) rows << QString::number(r);
    preview_->setVerticalHeaderLabels(rows);
    // Tab: the table, each column's role, then OK and キャンセル.
    QWidget* previous = preview_;
    for (QComboBox* role : roles_) {
        QWidget::setTabOrder(previous, role);
        previous = role;
    }
    // The button box is not kept as a member, so it is found among the children.
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        QWidget::setTabOrder(previous, buttons->button(QDialogButtonBox::Ok));
    }
    preview_->resizeColumnsToContents();
    // After a read, the reader's warning is shown, which may be empty. After a failure, its reason
    // is shown.
    problem_->setText(read ? QString::fromStdString(table.warning) : QString::fromStdString(why));
    if (QPushButton* ok = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)) {
        // OK stays disabled while the settings read nothing, so Chosen is never taken from
        // unreadable settings.
        ok->setEnabled(read);
    }
    refreshing_ = false;
}

bool Ask_ImportFormat(QWidget* owner, const std::string& text, const std::string& title,
                      const TableFormat& guess, const std::string& note, TableFormat* format) {
    // The dialog is modal and lives on the stack. When it is cancelled, *format is left untouched.
    ImportDialog dialog(text, title, guess, note, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    *format = dialog.Chosen();
    return true;
}
