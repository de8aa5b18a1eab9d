/*
 * Shows a message box as a QMessageBox. The style's icon bits and button-type bits choose the Qt
 * icon and buttons, and the button the user presses maps back to an ID code. The keyboard focus
 * goes back to wherever it was before the box opened.
 */
#include "platform/qt/qt_message_sink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

#include "platform/qt/widget_window.h"

int QtMessageSink::Show(HWND owner, const std::string& text, const std::string& caption,
                        UINT style) {
    // Made before the box exists, so it records the window and field that have focus now; its
    // destructor runs as Show returns and gives focus back to them.
    const FocusReturn focus_back;
    QWidget* parent = Owner_Widget(owner);
    // A null owner, or a handle with no Qt widget behind it, leaves the box parented to whatever
    // window is active, so it still opens over that window.
    if (parent == nullptr) parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    // The box is made wide enough for its caption ("Closed message" is not cut short by
    // the title bar's buttons).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The spacer fills a new last row spanning every column, so the layout cannot make the box
        // narrower than the title text's width plus 160 pixels.
        const int caption_width =
            QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(caption_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Only the icon bits are compared; a value matching none of the four cases leaves the box
    // without an icon.
    switch (style & 0xf0) {
        case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // Any other button type, MB_OK among them, gets a lone OK button.
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Ok: return IDOK;
        // An exec result that is none of these four buttons is answered by Default_Answer from the
        // style, not by a fixed code.
        default: return Default_Answer(style);
    }
}
