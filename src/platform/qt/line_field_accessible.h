// One-line fields (QLineEdit) as screen readers read them: the text by character, word,
// sentence and line at every offset, the end included, where Qt 6.4's own interface answers
// nothing for a character and never returns for a word or a sentence.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class QLineEdit;

class LineFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit LineFieldAccessible(QLineEdit* field);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    // The text as the field shows it; offsets count UTF-16 units, as QLineEdit's do.
    QString text(int start, int end) const override;
    int characterCount() const override;
    // The unit (character, word, sentence, or the whole line) at, before or after offset.
    // At the end a character is empty there; any longer unit is the last one, which is
    // what the caret after the last character reads.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int index, int* start, int* end) const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // Edits go through the field as typing does: its validator and length limit apply, and
    // it tells of the edit (textEdited); a read-only field is left as it is.
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

private:
    QLineEdit* Field() const;
    QString Shown() const;
};

// Makes every QLineEdit of the program answer with LineFieldAccessible (the inner field of a
// spin box excepted: the spin box speaks for it, as with Qt's). Call with the QApplication
// in place: Qt's widget factory comes with it, and the factory installed last is asked first.
void Install_LineFieldAccessible();
