/*
 * Turns a dialog template into Qt widgets placed in dialog units, and reports what the user does
 * to a Win32-style dialog procedure as WM_COMMAND and WM_NOTIFY messages. The procedure reads and
 * changes the controls by id through the accessor methods, which find each widget in items_. While
 * one of them changes a control, quiet_ is set so that the change does not come back as a
 * notification. QtDialogRunner builds a dialog, sends WM_INITDIALOG and then either hands the
 * modeless dialog to the caller or runs the modal one until EndDialog. During destruction closing_
 * stops every message to the procedure.
 */
#include "platform/qt/qt_dialogs.h"

#include "platform/cp932.h"
#include "platform/qt/line_field_accessible.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTreeWidget>

namespace {
// fromStdString reads the bytes as UTF-8, and toStdString turns them back into UTF-8, so the
// procedure always sees UTF-8 text.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Full-width characters typed through an input method become their ASCII forms as they are
// typed, so the box shows what is read; a digits-only box then takes digits only. (Each
// folded character is one UTF-16 unit either way: the cursor stays where it was.)
class AsciiValidator : public QValidator {
public:
    // The validator belongs to its parent, the box it checks, and is deleted with it.
    AsciiValidator(bool digits_only, QObject* parent)
        : QValidator(parent), digits_only_(digits_only) {}
    // The folded text is written back into input, so the box shows the folded form. An empty box
    // has no characters to test, so it is Acceptable even when only digits are allowed.
    State validate(QString& input, int&) const override {
        const QString folded = Q(Fold_FullWidth(input.toStdString()));
        if (folded != input) input = folded;
        if (digits_only_) {
            for (const QChar c : input) {
                // A non-digit makes the whole edit Invalid, so Qt rejects that keystroke or paste
                // and keeps the old text.
                if (c < QChar('0') || c > QChar('9')) return Invalid;
            }
        }
        return Acceptable;
    }

private:
    bool digits_only_;
};

// In-place editing of a list view: only column 0 opens an editor, and a confirmed edit is
// handed to the dialog procedure instead of being written into the row.
class LabelDelegate : public QStyledItemDelegate {
public:
    // The dialog and the list view's control id are kept so that edits can be reported as
    // notifications from that control.
    LabelDelegate(QtDialog* dialog, int id, QObject* parent)
        : QStyledItemDelegate(parent), dialog_(dialog), id_(id) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Returning no editor leaves every column except the first read-only.
        if (index.column() != 0) return nullptr;
        // The procedure hears LVN_BEGINLABELEDITA with the row before the editor exists. Its
        // return value is not read, so it cannot cancel the edit.
        NMLVDISPINFO info;
        info.hdr.idFrom = id_;
        info.hdr.code = LVN_BEGINLABELEDITA;
        info.item = index.row();
        dialog_->Send(WM_NOTIFY, static_cast<WPARAM>(id_), reinterpret_cast<LPARAM>(&info));
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Values are typed here: read in ASCII like every value box.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(new AsciiValidator(false, line));
        }
        return editor;
    }
    // Grid lines: each cell is framed on its right and bottom edge.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The default drawing comes first, so the lines are drawn on top of the cell's background
        // and text.
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid_lines) return;
        painter->save();
        // save and restore keep this pen from changing later drawing with the same painter.
        painter->setPen(QColor(192, 192, 192));
        const QRect cell = option.rect;
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
    // Enter ends the edit with the value just typed, and only that: the dialog's default
    // button is not pressed with it (it would draw before the value was stored).
    bool eventFilter(QObject* object, QEvent* event) override {
        // Only key presses in a line edit are handled here; every other event goes to the base
        // filter.
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Committing first runs setModelData, so the procedure has the value before the
                // editor closes. Returning true keeps the key away from the dialog.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    // The model is never written here. The row shows the new text only if the procedure sets it
    // with ListView_SetItemText.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr) return;
        // The string lives until the call returns, which keeps the pointer handed on valid for the
        // whole notification.
        const std::string text = line->text().toStdString();
        dialog_->Label_Edited(id_, index.row(), text.c_str());
    }

    // Set by ListView_AddExtendedStyle for LVS_EX_GRIDLINES; with false, paint draws only the
    // default cell.
    bool grid_lines = false;

private:
    QtDialog* dialog_;
    int id_;
};
}  // namespace

// The size is fixed from the template, and Build creates the controls after the title and size are
// set.
QtDialog::QtDialog(const DialogTemplate& dialog, DLGPROC proc, QWidget* parent)
    : QDialog(parent), template_(dialog), proc_(proc), handle_(this) {
    setWindowTitle(Q(dialog.caption));
    setFixedSize(Unit_X(dialog.cx), Unit_Y(dialog.cy));
    setObjectName(Q(dialog.name));
    // The value boxes read whole to a screen reader, in whatever program shows the dialog.
    Install_LineFieldAccessible();
    Build();
}

// Deleting the direct children here runs while this object is still a QtDialog, so signals they
// emit as they go still reach the lambdas and Send. Because closing_ is set, Send then returns 0
// without calling the procedure.
QtDialog::~QtDialog() {
    // The controls go while the dialog is whole; what they report on the way is ignored.
    closing_ = true;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void QtDialog::Build() {
    // The radio-button group now being filled. It is null before the first radio button and after
    // any non-radio control that has CS_GROUP.
    QButtonGroup* group = nullptr;
    for (const DialogControl& control : template_.controls) {
        QWidget* widget = nullptr;
        const QString text = Q(control.text);
        switch (control.kind) {
            case ControlKind::Static: {
                auto* label = new QLabel(text, this);
                // Right-aligned static text is also centred vertically.
                if (control.style & CS_RIGHT)
                    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                widget = label;
                break;
            }
            case ControlKind::Edit: {
                // A multiline box is a QPlainTextEdit; Tab moves the focus instead of typing a
                // tab.
                if (control.style & CS_MULTILINE) {
                    auto* box = new QPlainTextEdit(this);
                    box->setTabChangesFocus(true);
                    const int id = control.id;
                    // Without CS_FREETEXT the box folds its text, as the single-line validator
                    // does.
                    const bool fold = (control.style & CS_FREETEXT) == 0;
                    // setPlainText below emits textChanged again. On that second pass the text is
                    // already folded, so EN_CHANGE is sent once. The cursor goes back to its old
                    // place, clamped to the new length: at 5 in a folded text of length 3, it
                    // lands at 3.
                    connect(box, &QPlainTextEdit::textChanged, this, [this, id, box, fold] {
                        if (fold) {
                            const QString text = box->toPlainText();
                            const QString folded = Q(Fold_FullWidth(text.toStdString()));
                            if (folded != text) {
                                // Shown folded; the change of text comes back here once.
                                const int at = box->textCursor().position();
                                box->setPlainText(folded);
                                QTextCursor cursor = box->textCursor();
                                cursor.setPosition(qMin(at, static_cast<int>(folded.size())));
                                box->setTextCursor(cursor);
                                return;
                            }
                        }
                        // Programmatic changes made under quiet_ send no EN_CHANGE.
                        if (!quiet_) Command(id, EN_CHANGE);
                    });
                    widget = box;
                    break;
                }
                auto* edit = new QLineEdit(this);
                // A max_length of zero or less keeps Qt's default limit.
                if (control.max_length > 0) edit->setMaxLength(control.max_length);
                if (control.style & CS_READONLY) edit->setReadOnly(true);
                if ((control.style & CS_FREETEXT) == 0) {
                    // CS_NUMBER narrows the fold to digits only; CS_FREETEXT skips the validator
                    // entirely.
                    edit->setValidator(new AsciiValidator((control.style & CS_NUMBER) != 0, edit));
                }
                const int id = control.id;
                // textEdited fires only for user edits, not for setText, and quiet_ is a second
                // guard.
                connect(edit, &QLineEdit::textEdited, this, [this, id] {
                    if (!quiet_) Command(id, EN_CHANGE);
                });
                widget = edit;
                break;
            }
            case ControlKind::CheckBox: widget = new QCheckBox(text, this); break;
            case ControlKind::RadioButton: {
                auto* radio = new QRadioButton(text, this);
                // The first radio button, or any radio with CS_GROUP, opens a new group. For radio
                // A (CS_GROUP), radio B, a check box and radio C, all three radios share one
                // group.
                if (group == nullptr || (control.style & CS_GROUP)) {
                    // A new QButtonGroup is exclusive, so one check in the group clears the
                    // others.
                    group = new QButtonGroup(this);
                }
                group->addButton(radio);
                widget = radio;
                break;
            }
            case ControlKind::GroupBox: widget = new QGroupBox(text, this); break;
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(text, this);
                // With auto-default off, a focused push button does not take Enter. Only a
                // DefPushButton is pressed by Enter.
                button->setAutoDefault(false);
                if (control.kind == ControlKind::DefPushButton) button->setDefault(true);
                widget = button;
                break;
            }
            case ControlKind::ListView: {
                // A flat table: no branch decoration and no columns until ListView_InsertColumn
                // adds them.
                auto* view = new QTreeWidget(this);
                view->setRootIsDecorated(false);
                view->setColumnCount(0);
                view->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::SelectedClicked);
                // The view owns the delegate, which sends the edits to this dialog under the
                // view's id.
                view->setItemDelegate(new LabelDelegate(this, control.id, view));
                // Columns stay in place unless LVS_EX_HEADERDRAGDROP is added later.
                view->header()->setSectionsMovable(false);
                widget = view;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                const int id = control.id;
                // Told once the clicked entry is selected, not when it only becomes current
                // (a click makes it current first, while the old one is still selected).
                connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
                    if (!quiet_) Command(id, LBN_SELCHANGE);
                });
                // Only a real double-click emits this signal, so quiet_ is not checked.
                connect(list, &QListWidget::itemDoubleClicked, this,
                        [this, id] { Command(id, LBN_DBLCLK); });
                widget = list;
                break;
            }
        }
        // As in the templates' own rule, a group of radio buttons runs until the next control
        // that starts a group: a check box placed among them does not split it.
        if (control.kind != ControlKind::RadioButton && (control.style & CS_GROUP)) {
            group = nullptr;
        }
        // Click focus takes the control out of the Tab order, but a mouse click can still focus
        // it.
        if (control.style & CS_NOTABSTOP) widget->setFocusPolicy(Qt::ClickFocus);
        // Check boxes, radio buttons and push buttons all report BN_CLICKED. clicked is not
        // emitted by setChecked, so CheckDlgButton and CheckRadioButton stay silent.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const int id = control.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                if (!quiet_) Command(id, BN_CLICKED);
            });
        }
        widget->setGeometry(Unit_X(control.x), Unit_Y(control.y), Unit_X(control.cx),
                            Unit_Y(control.cy));
        // What a screen reader says of the control: the label a sighted user reads for it.
        widget->setAccessibleName(Q(template_.Accessible_Name(control)));
        if (!control.description.empty()) widget->setAccessibleDescription(Q(control.description));
        // Lowering the group box keeps it beneath the controls placed inside its frame.
        if (control.kind == ControlKind::GroupBox) widget->lower();
        // IDC_STATIC controls cannot be reached by id. A repeated id replaces the earlier widget
        // in items_.
        if (control.id != IDC_STATIC) {
            widget->setObjectName(QString("item%1").arg(control.id));
            items_[control.id] = widget;
        }
    }
}

// An unknown id gives null, and every accessor then does nothing or returns its empty value.
QWidget* QtDialog::Item(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
}

// Every message to the procedure passes through here, so closing_ silences them all at once.
INT_PTR QtDialog::Send(UINT message, WPARAM wparam, LPARAM lparam) {
    if (closing_) return 0;
    return proc_(this, message, wparam, lparam);
}

// MAKEWPARAM puts the id in the low word and the notification code in the high word; an id beyond
// 16 bits loses its high bits.
void QtDialog::Command(int id, WORD notification) {
    Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), notification), 0);
}

// The dialog is not closed here. It stays open until the procedure calls EndDialog.
void QtDialog::reject() {
    // Escape is the cancel button: the procedure decides.
    Command(IDCANCEL, BN_CLICKED);
}

// Qt never closes the window by itself. If the procedure returns 0 for WM_CLOSE and has not ended
// the dialog, the close becomes a Cancel click.
void QtDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!Send(WM_CLOSE, 0, 0) && !ended_) Command(IDCANCEL, BN_CLICKED);
}

// QPlainTextEdit is tested before the others. A list control or an unknown id gives an empty
// string.
std::string QtDialog::GetDlgItemText(int id) const {
    QWidget* widget = Item(id);
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        return box->toPlainText().toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text().toStdString();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title().toStdString();
    return {};
}

// quiet_ keeps the multiline box from sending EN_CHANGE. Its folding still applies to the text
// that is set.
void QtDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* widget = Item(id);
    quiet_ = true;
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        box->setPlainText(Q(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(Q(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(Q(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(Q(text));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(Q(text));
    }
    quiet_ = false;
}

// An unknown id, or a control that is not a button, reads as unchecked.
UINT QtDialog::IsDlgButtonChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Item(id));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Any state other than BST_CHECKED unchecks the button.
void QtDialog::CheckDlgButton(int id, UINT state) {
    if (auto* button = qobject_cast<QAbstractButton*>(Item(id))) {
        button->setChecked(state == BST_CHECKED);
    }
}

// The range includes both ends; ids in it without a button are skipped.
void QtDialog::CheckRadioButton(int first_id, int last_id, int check_id) {
    for (int id = first_id; id <= last_id; ++id) {
        if (auto* button = qobject_cast<QAbstractButton*>(Item(id))) {
            // setChecked(false) alone cannot uncheck the checked member of an exclusive group.
            if (id != check_id && button->group() != nullptr) {
                // An exclusive group never shows none checked: lift exclusivity meanwhile.
                button->group()->setExclusive(false);
                button->setChecked(false);
                button->group()->setExclusive(true);
            } else {
                // Buttons outside a group, and the check_id button itself, are set directly.
                button->setChecked(id == check_id);
            }
        }
    }
}

void QtDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* widget = Item(id)) widget->setEnabled(enable);
}

bool QtDialog::IsDlgItemEnabled(int id) const {
    QWidget* widget = Item(id);
    return widget && widget->isEnabled();
}

void QtDialog::SetFocusItem(int id) {
    if (QWidget* widget = Item(id)) widget->setFocus();
}

// ended_ lets RunModal skip exec when the procedure ends the dialog during WM_INITDIALOG. RunModal
// returns result_, not the code given to done.
void QtDialog::EndDialog(INT_PTR result) {
    ended_ = true;
    result_ = result;
    done(0);
}

// The new entry is the last one, so its index is count - 1.
int QtDialog::ListBox_AddString(int id, const std::string& text) {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    if (!list) return LB_ERR;
    quiet_ = true;
    list->addItem(Q(text));
    quiet_ = false;
    return list->count() - 1;
}

int QtDialog::ListBox_InsertString(int id, int index, const std::string& text) {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    if (!list) return LB_ERR;
    // An index out of range appends: -1 with 3 entries inserts at 3.
    if (index < 0 || index > list->count()) index = list->count();
    quiet_ = true;
    list->insertItem(index, Q(text));
    quiet_ = false;
    return index;
}

int QtDialog::ListBox_DeleteString(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    // On success the count of remaining entries is returned.
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    quiet_ = true;
    // takeItem only detaches the item; delete frees it.
    delete list->takeItem(index);
    quiet_ = false;
    return list->count();
}

void QtDialog::ListBox_ResetContent(int id) {
    if (auto* list = qobject_cast<QListWidget*>(Item(id))) {
        quiet_ = true;
        list->clear();
        quiet_ = false;
    }
}

int QtDialog::ListBox_GetCount(int id) const {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    return list ? list->count() : 0;
}

// The current row counts only while it is also selected; otherwise LB_ERR.
int QtDialog::ListBox_GetCurSel(int id) const {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    if (!list) return LB_ERR;
    int row = list->currentRow();
    return row >= 0 && list->currentItem() && list->currentItem()->isSelected() ? row : LB_ERR;
}

// An index of -1 clears the selection and returns 0. Any other index out of range clears it too
// but returns LB_ERR.
int QtDialog::ListBox_SetCurSel(int id, int index) {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    if (!list) return LB_ERR;
    quiet_ = true;
    if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        quiet_ = false;
        return index == -1 ? 0 : LB_ERR;
    }
    // In the list's default single-selection mode, making a row current also selects it.
    list->setCurrentRow(index);
    quiet_ = false;
    return index;
}

std::string QtDialog::ListBox_GetText(int id, int index) const {
    auto* list = qobject_cast<QListWidget*>(Item(id));
    if (!list || index < 0 || index >= list->count()) return {};
    return list->item(index)->text().toStdString();
}

// Both positions stay 0 for an unknown id or a control that is not an edit box.
void QtDialog::Edit_GetSel(int id, int* start, int* end) const {
    *start = 0;
    *end = 0;
    QWidget* widget = Item(id);
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor cursor = box->textCursor();
        *start = cursor.selectionStart();
        *end = cursor.selectionEnd();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Without a selection, selectionStart is -1, so both ends are set to the cursor position.
        if (edit->hasSelectedText()) {
            *start = edit->selectionStart();
            *end = edit->selectionEnd();
        } else {
            *start = *end = edit->cursorPosition();
        }
    }
}

// Both ends are clamped to [0, length]. The anchor is set at start, so an end below start selects
// backwards.
void QtDialog::Edit_SetSel(int id, int start, int end) {
    QWidget* widget = Item(id);
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        const int length = static_cast<int>(box->toPlainText().size());
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(qBound(0, start, length));
        cursor.setPosition(qBound(0, end, length), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        const int length = static_cast<int>(edit->text().size());
        // Length is end minus start after clamping: start 2 and end 10 in 5 characters give
        // setSelection(2, 3).
        edit->setSelection(qBound(0, start, length),
                           qBound(0, end, length) - qBound(0, start, length));
    }
}

void QtDialog::Edit_ReplaceSel(int id, const std::string& text) {
    QWidget* widget = Item(id);
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        // insertText replaces the current selection, if there is one.
        box->textCursor().insertText(Q(text));  // one step on the undo stack
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // insert replaces the selected text, if any, and leaves the cursor after the inserted
        // text.
        edit->insert(Q(text));
    }
}

// The header titles are read, the new one is inserted, and the whole list is set again. A column
// out of range is appended: with 2 columns, column 5 becomes 2.
void QtDialog::ListView_InsertColumn(int id, int column, const std::string& title, int width,
                                     ColumnAlign align) {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    if (!view) return;
    const int count = view->columnCount();
    if (column < 0 || column > count) column = count;
    QTreeWidgetItem* header = view->headerItem();
    QStringList titles;
    for (int i = 0; i < count; ++i) titles << header->text(i);
    titles.insert(column, Q(title));
    view->setColumnCount(static_cast<int>(titles.size()));
    view->setHeaderLabels(titles);
    view->setColumnWidth(column, width);
    const Qt::Alignment qt_align = align == ColumnAlign::Center  ? Qt::AlignHCenter
                                   : align == ColumnAlign::Right ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
    header->setTextAlignment(column, qt_align | Qt::AlignVCenter);
    // The alignment is also kept as a property named align plus the column number, which
    // ListView_InsertItem reads for rows created later.
    view->setProperty(QString("align%1").arg(column).toUtf8().constData(),
                      static_cast<int>(qt_align | Qt::AlignVCenter));
}

// Styles are only added; none is ever removed.
void QtDialog::ListView_AddExtendedStyle(int id, unsigned ex_style) {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    if (view == nullptr) return;
    if (ex_style & LVS_EX_FULLROWSELECT) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setAllColumnsShowFocus(true);
    }
    if (ex_style & LVS_EX_HEADERDRAGDROP) view->header()->setSectionsMovable(true);
    if (ex_style & LVS_EX_GRIDLINES) {
        // Only the LabelDelegate that Build installed can draw grid lines. The viewport is
        // repainted so existing rows show them at once.
        if (auto* delegate = dynamic_cast<LabelDelegate*>(view->itemDelegate())) {
            delegate->grid_lines = true;
            view->viewport()->update();
        }
    }
}

void QtDialog::ListView_DeleteAllItems(int id) {
    if (auto* view = qobject_cast<QTreeWidget*>(Item(id))) view->clear();
}

// A row out of range appends, and the row actually used is returned; without a view, -1.
int QtDialog::ListView_InsertItem(int id, int row, const std::string& text) {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    if (!view) return -1;
    const int count = view->topLevelItemCount();
    if (row < 0 || row > count) row = count;
    auto* item = new QTreeWidgetItem;
    // Without the editable flag the delegate would never be asked for an editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    for (int column = 0; column < view->columnCount(); ++column) {
        // Each column takes the alignment stored for it when the row is created; rows that already
        // exist keep their own.
        const QVariant align = view->property(QString("align%1").arg(column).toUtf8().constData());
        if (align.isValid()) {
            item->setTextAlignment(column, Qt::Alignment(QFlag(align.toInt())));
        }
    }
    item->setText(0, Q(text));
    view->insertTopLevelItem(row, item);
    return row;
}

void QtDialog::ListView_SetItemText(int id, int row, int column, const std::string& text) {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    // Calls with a row out of range are ignored.
    if (!view || row < 0 || row >= view->topLevelItemCount()) return;
    view->topLevelItem(row)->setText(column, Q(text));
}

std::string QtDialog::ListView_GetItemText(int id, int row, int column) const {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    if (!view || row < 0 || row >= view->topLevelItemCount()) return {};
    return view->topLevelItem(row)->text(column).toStdString();
}

int QtDialog::ListView_GetItemCount(int id) const {
    auto* view = qobject_cast<QTreeWidget*>(Item(id));
    return view ? view->topLevelItemCount() : 0;
}

// pszText points into the caller's text, so it is valid only while Send runs.
void QtDialog::Label_Edited(int id, int row, const char* text) {
    NMLVDISPINFO info;
    info.hdr.idFrom = id;
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item = row;
    info.pszText = text;
    Send(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
}

void QtDialog::ShowDialog(bool show) {
    if (show) {
        // Shown again, the dialog comes back where the user left it instead of centred anew.
        // The inside's place, not the frame's: a window manager that reports the frame by
        // one measure and places it by another would move the dialog at every showing.
        if (hidden_at_) setGeometry(QRect(*hidden_at_, size()));
        this->show();
        raise();
        activateWindow();
    } else {
        // The place is saved only while the dialog is visible, so hiding it twice keeps the first
        // place.
        if (isVisible()) hidden_at_ = geometry().topLeft();
        hide();
    }
}

// The dialog is returned hidden; the caller owns it and shows it with ShowDialog.
std::unique_ptr<DialogControls> QtDialogRunner::CreateModeless(const DialogTemplate& dialog,
                                                               HWND owner, DLGPROC proc,
                                                               LPARAM init_param) {
    QWidget* owner_widget = Owner_Widget(owner);
    auto qt_dialog = std::make_unique<QtDialog>(dialog, proc, owner_widget);
    qt_dialog->setModal(false);
    // With an owner, a modeless dialog is its tool window: it stays above the owner while
    // the owner has the keyboard focus.
    if (owner_widget != nullptr) {
        // Only the window-type bits are replaced by Tool; the other flags stay as they were.
        qt_dialog->setWindowFlags((qt_dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    }
    // WM_INITDIALOG arrives after the flags are set and before the dialog is first shown.
    qt_dialog->Send(WM_INITDIALOG, 0, init_param);
    return qt_dialog;
}

INT_PTR QtDialogRunner::RunModal(const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                                 LPARAM init_param) {
    const FocusReturn focus_back;
    // The dialog lives on the stack, so it is destroyed, controls first, when RunModal returns.
    QtDialog qt_dialog(dialog, proc, Owner_Widget(owner));
    qt_dialog.Send(WM_INITDIALOG, 0, init_param);
    // If the procedure called EndDialog while it was being initialised, the dialog is never shown
    // and the stored result is returned.
    if (!qt_dialog.Ended()) qt_dialog.exec();
    return qt_dialog.Result();
}
