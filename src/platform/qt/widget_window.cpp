/*
 * Ties top-level Qt widgets to window handles. Owner_Widget finds the widget behind a handle,
 * FocusReturn restores the focus once a nested box or dialog closes, and WidgetWindow passes size,
 * repaint and title requests on to its widget for as long as that widget exists.
 */
#include "platform/qt/widget_window.h"

#include <QApplication>
#include <QString>

QWidget* Owner_Widget(HWND owner) {
    // Handles that are not QtWidgetOwner objects, such as null or plain windows, give null instead
    // of a widget.
    auto* holder = dynamic_cast<QtWidgetOwner*>(owner);
    return holder ? holder->OwnerWidget() : nullptr;
}

FocusReturn::FocusReturn()
    : window_(QApplication::activeWindow()), field_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
    // The QPointer members turn null if their widget has been destroyed, so a window that has
    // since closed or been hidden is left alone.
    if (window_ == nullptr || !window_->isVisible()) return;
    if (QApplication::activeWindow() != window_) window_->activateWindow();
    // The field gets focus back only if it is still shown and still belongs to the same window.
    if (field_ != nullptr && field_->isVisible() && field_->window() == window_) {
        field_->setFocus(Qt::OtherFocusReason);
    }
}

tagRECT WidgetWindow::ClientRect() const {
    tagRECT rect;
    if (widget_) {
        rect.right = widget_->width();
        rect.bottom = widget_->height();
    }
    return rect;
}

// The rectangle and the erase flag are ignored, and the whole widget is scheduled for repainting.
void WidgetWindow::InvalidateRect(const tagRECT*, bool) {
    if (widget_) widget_->update();
}

void WidgetWindow::InvalidateRgn(HRGN, bool) {
    if (widget_) widget_->update();
}

void WidgetWindow::SetTitle(const std::string& title) {
    // The caption is stored even after the widget is gone, so anything reading caption still sees
    // the latest title.
    caption = title;
    if (widget_) widget_->setWindowTitle(QString::fromStdString(title));
}
