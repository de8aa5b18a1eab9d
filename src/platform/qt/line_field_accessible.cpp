// One-line fields as screen readers read them (see the header).
#include "platform/qt/line_field_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace {

// Where the units of a kind begin and end in text: 0, each place where an item (a
// character, a word, a sentence) starts or ends, and the end. As in Qt's other text widgets,
// what lies between two words (spaces, "=") is a unit of its own. Empty text has no unit.
std::vector<int> Unit_Edges(const QString& text, QAccessible::TextBoundaryType type) {
    const int length = static_cast<int>(text.size());
    if (length == 0) return {0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (type) {
        case QAccessible::CharBoundary: kind = QTextBoundaryFinder::Grapheme; break;
        case QAccessible::WordBoundary: kind = QTextBoundaryFinder::Word; break;
        case QAccessible::SentenceBoundary: kind = QTextBoundaryFinder::Sentence; break;
        default: return {0, length};  // a line, a paragraph, no boundary: the whole field
    }
    std::vector<int> edges{0};
    QTextBoundaryFinder finder(kind, text);
    const auto item_edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    // toNextBoundary() moves forward each time and gives -1 past the end: the walk ends.
    for (int at = static_cast<int>(finder.toNextBoundary()); at > 0 && at < length;
         at = static_cast<int>(finder.toNextBoundary())) {
        if (finder.boundaryReasons() & item_edge) edges.push_back(at);
    }
    edges.push_back(length);
    return edges;
}

// The units of one kind over a text, and which of them an offset is in.
class Units {
public:
    Units(const QString& text, QAccessible::TextBoundaryType type)
        : text_(text), edges_(Unit_Edges(text, type)), type_(type) {}

    // The unit at offset (0..length). The end is in no character (the empty one past the
    // last); for longer units it is in the last one.
    int IndexAt(int offset) const {
        const int count = Count();
        if (offset < Length()) {
            return static_cast<int>(std::upper_bound(edges_.begin(), edges_.end(), offset) -
                                    edges_.begin()) -
                   1;
        }
        return type_ == QAccessible::CharBoundary || count == 0 ? count : count - 1;
    }
    // Unit index; empty at the start before the first and at the end after the last.
    QString Piece(int index, int* start, int* end) const {
        if (index < 0 || index >= Count()) {
            *start = *end = index < 0 ? 0 : Length();
            return QString();
        }
        *start = edges_[static_cast<size_t>(index)];
        *end = edges_[static_cast<size_t>(index) + 1];
        return text_.mid(*start, *end - *start);
    }

private:
    int Length() const { return static_cast<int>(text_.size()); }
    int Count() const { return static_cast<int>(edges_.size()) - 1; }

    QString text_;
    std::vector<int> edges_;
    QAccessible::TextBoundaryType type_;
};

// Qt's conventions for an offset: -1 the end, -2 the caret. False for one outside the text.
bool Resolve_Offset(int* offset, int length, int caret) {
    if (*offset == -1) *offset = length;
    if (*offset == -2) *offset = caret;
    return *offset >= 0 && *offset <= length;
}

QAccessibleInterface* LineField_Accessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QLineEdit")) return nullptr;
    auto* field = qobject_cast<QLineEdit*>(object);
    // A spin box's inner field has no face of its own: the spin box reads its value.
    if (field == nullptr || field->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        return nullptr;
    }
    return new LineFieldAccessible(field);
}

}  // namespace

LineFieldAccessible::LineFieldAccessible(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QLineEdit* LineFieldAccessible::Field() const { return static_cast<QLineEdit*>(widget()); }

// A password field is read as it shows (one mark a character, nothing when it echoes none).
QString LineFieldAccessible::Shown() const {
    const QLineEdit* field = Field();
    return field->echoMode() == QLineEdit::Normal ? field->text() : field->displayText();
}

void* LineFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// The name is the widget's: its accessible name, else its buddy label's text.
QString LineFieldAccessible::text(QAccessible::Text t) const {
    QString said = t == QAccessible::Value ? Shown() : QString();
    if (said.isEmpty()) said = QAccessibleWidget::text(t);
    if (said.isEmpty() && t == QAccessible::Description) said = Field()->placeholderText();
    return said;
}

void LineFieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QLineEdit* field = Field();
    if (field->isReadOnly()) return;
    QString checked = text;
    int at = 0;
    if (field->validator() != nullptr &&
        field->validator()->validate(checked, at) != QValidator::Acceptable) {
        return;
    }
    field->setText(checked);
}

QAccessible::State LineFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QLineEdit* field = Field();
    if (field->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    if (field->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

// AT-SPI asks for the whole text as (0, -1).
QString LineFieldAccessible::text(int start, int end) const {
    const QString shown = Shown();
    if (end == -1) end = static_cast<int>(shown.size());
    start = std::max(start, 0);
    if (start >= end) return QString();
    return shown.mid(start, end - start);
}

int LineFieldAccessible::characterCount() const { return static_cast<int>(Shown().size()); }

QString LineFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                          int* start, int* end) const {
    const QString shown = Shown();
    if (!Resolve_Offset(&offset, static_cast<int>(shown.size()), cursorPosition())) {
        *start = *end = -1;
        return QString();
    }
    const Units units(shown, type);
    return units.Piece(units.IndexAt(offset), start, end);
}

QString LineFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* start, int* end) const {
    const QString shown = Shown();
    if (!Resolve_Offset(&offset, static_cast<int>(shown.size()), cursorPosition())) {
        *start = *end = -1;
        return QString();
    }
    const Units units(shown, type);
    return units.Piece(units.IndexAt(offset) - 1, start, end);
}

QString LineFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                             int* start, int* end) const {
    const QString shown = Shown();
    if (!Resolve_Offset(&offset, static_cast<int>(shown.size()), cursorPosition())) {
        *start = *end = -1;
        return QString();
    }
    const Units units(shown, type);
    return units.Piece(units.IndexAt(offset) + 1, start, end);
}

int LineFieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void LineFieldAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

int LineFieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

void LineFieldAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    const QLineEdit* field = Field();
    if (index != 0 || !field->hasSelectedText()) return;
    *start = field->selectionStart();
    *end = field->selectionEnd();
}

void LineFieldAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void LineFieldAccessible::removeSelection(int index) {
    if (index == 0) Field()->deselect();
}

void LineFieldAccessible::setSelection(int index, int start, int end) {
    if (index == 0) Field()->setSelection(start, end - start);
}

// QLineEdit tells where its caret is drawn (its scrolling included); a character's place is
// found from there by the widths of the text between the two.
QRect LineFieldAccessible::characterRect(int offset) const {
    const QString shown = Shown();
    const int length = static_cast<int>(shown.size());
    if (offset < 0 || offset >= length) return QRect();
    const QLineEdit* field = Field();
    const QFontMetrics metrics(field->font());
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caret_at = std::min(field->cursorPosition(), length);
    const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(caret_at));
    const int units = shown.at(offset).isHighSurrogate() && offset + 1 < length ? 2 : 1;
    QRect rect(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, units)),
               metrics.height());
    rect.moveTo(field->mapToGlobal(rect.topLeft()));
    return rect;
}

int LineFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

// The field scrolls to show its caret: to the end, then to the start of the stretch.
void LineFieldAccessible::scrollToSubstring(int start, int end) {
    Field()->setCursorPosition(end);
    Field()->setCursorPosition(start);
}

// A line edit's text is all of one style.
QString LineFieldAccessible::attributes(int offset, int* start, int* end) const {
    *start = *end = offset;
    return QString();
}

void LineFieldAccessible::deleteText(int start, int end) { replaceText(start, end, QString()); }

void LineFieldAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineFieldAccessible::replaceText(int start, int end, const QString& text) {
    QLineEdit* field = Field();
    const int length = static_cast<int>(field->text().size());
    if (field->isReadOnly() || start < 0 || start > end || end > length) return;
    if (start == end) {
        field->deselect();
        field->setCursorPosition(start);
    } else {
        field->setSelection(start, end - start);
    }
    field->insert(text);
}

void Install_LineFieldAccessible() {
    static bool installed = false;
    // Before the QApplication, Qt's factory (which comes with it) would be asked first.
    if (installed || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    QAccessible::installFactory(LineField_Accessible);
    installed = true;
}
