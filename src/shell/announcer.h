// What the window says to screen readers without moving the focus: a play started or stopped,
// an element moved, results shown, a copy made. Said as a notification appearing (the role
// Orca speaks when it shows), since Qt's bridge to AT-SPI passes on no announcement of its own.
#pragma once

#include <QString>
#include <QWidget>

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    // Shows text as a new notification (also when it repeats the last one).
    void Say(const QString& text);
    QString Said() const { return accessibleName(); }
};

// Says text through the announcer of the window that holds from (a panel pulled out of the
// window included); nothing when there is none.
void Tell_ScreenReader(const QWidget* from, const QString& text);
