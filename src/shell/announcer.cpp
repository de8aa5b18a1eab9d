// The notification a screen reader speaks, as a one-pixel widget of the status bar.
#include "shell/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
QAccessibleInterface* Announcer_Accessible(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (class_name != "Announcer" || widget == nullptr) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}
}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool factory = [] {
        QAccessible::installFactory(Announcer_Accessible);
        return true;
    }();
    (void)factory;
    setObjectName("announcer");
    setFixedSize(1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
}

void Announcer::Say(const QString& text) {
    if (text.isEmpty()) return;
    // Hidden and shown again: each saying is a notification appearing, read once.
    hide();
    setAccessibleName(text);
    show();
}

void Tell_ScreenReader(const QWidget* from, const QString& text) {
    const QWidget* top = from;
    while (top != nullptr && top->parentWidget() != nullptr) top = top->parentWidget();
    if (top == nullptr) return;
    if (auto* announcer = top->findChild<Announcer*>()) announcer->Say(text);
}
