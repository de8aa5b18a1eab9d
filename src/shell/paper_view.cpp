// The paper's widget: the mouse, keys, wheel, focus and size of the sheet handed to the main
// window, and the accessible face screen readers read.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

#include "shell/main_window.h"
#include "shell/paper_accessible.h"

namespace {

// A window over the paper goes right of the main window, else left of it, at its height (kept
// on the screen), where the screen holds it whole; with no room either side it stays.
void Move_OffPaper(QWidget* tool, QWidget* paper) {
    const QRect shown(paper->mapToGlobal(QPoint(0, 0)), paper->size());
    const QRect frame = tool->frameGeometry();
    if (!frame.intersects(shown) || paper->screen() == nullptr) return;
    const QRect screen = paper->screen()->availableGeometry();
    const QRect main = paper->window()->frameGeometry();
    const int top = qBound(screen.top(), frame.top(), screen.bottom() - frame.height() + 1);
    for (const int left : {main.right() + 8, main.left() - 8 - frame.width()}) {
        const QRect place(QPoint(left, top), frame.size());
        if (screen.contains(place)) {
            tool->move(tool->pos() + (place.topLeft() - frame.topLeft()));
            return;
        }
    }
}

}  // namespace

PaperView::PaperView(MainWindow* main, QWidget* parent) : main_(main) {
    static const bool face_installed = [] {
        Install_PaperAccessible("PaperView", [](QWidget* paper) -> GraphOnWin* {
            auto* view = qobject_cast<PaperView*>(paper);
            return view != nullptr && view->main_ != nullptr ? view->main_->Graph() : nullptr;
        });
        return true;
    }();
    (void)face_installed;
    setParent(parent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QWidget* PaperView::OwnerWidget() { return main_; }

void PaperView::BringToTop() {
    QWidget* top = window();
    top->raise();
    top->activateWindow();
    // Tool windows of the main window (the formula input dialog) stay above it; a window
    // manager keeps them there, and without one the raise does. One over the paper moves
    // beside the window where the screen has room, so that the graph just drawn is seen.
    for (QDialog* tool : top->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (tool->isVisible() && !tool->isModal() && (tool->windowFlags() & Qt::Tool) == Qt::Tool) {
            Move_OffPaper(tool, this);
            tool->raise();
        }
    }
}

void PaperView::mousePressEvent(QMouseEvent* event) {
    if (input_) input_->Press(event->button(), event->position().toPoint(), event->modifiers());
}

void PaperView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (input_ && event->button() == Qt::LeftButton) {
        input_->DoubleClick(event->position().toPoint());
    }
}

void PaperView::mouseMoveEvent(QMouseEvent* event) {
    if (input_) input_->Move(event->buttons(), event->position().toPoint());
}

void PaperView::mouseReleaseEvent(QMouseEvent* event) {
    if (input_) input_->Release(event->button(), event->position().toPoint());
}

void PaperView::keyPressEvent(QKeyEvent* event) {
    if (input_) input_->Key(event->key(), event->modifiers());
}

void PaperView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key where the platform sends it as a request for a context menu.
    if (input_ && event->reason() == QContextMenuEvent::Keyboard) input_->Key(Qt::Key_Menu);
}

void PaperView::focusOutEvent(QFocusEvent* event) {
    // A pop-up menu of our own takes the focus only after the press has been handled.
    if (input_ && event->reason() != Qt::PopupFocusReason) input_->LostMouse();
    PaperWidget::focusOutEvent(event);
}

void PaperView::resizeEvent(QResizeEvent* event) {
    PaperWidget::resizeEvent(event);
    if (main_) main_->PaperResized();
}

void PaperView::wheelEvent(QWheelEvent* event) {
    if (input_) {
        input_->Wheel(event->angleDelta().y() / 120, event->modifiers(),
                      event->position().toPoint());
    }
    event->accept();
}

bool PaperView::event(QEvent* event) {
    if (input_ && event->type() == QEvent::UngrabMouse) input_->LostMouse();
    // Tab and Shift+Tab step through the graph's elements rather than leave the paper.
    if (input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            input_->Key(key->key(), key->modifiers());
            return true;
        }
    }
    return PaperWidget::event(event);
}
