// The status bar's fields: what is under the mouse, the selected line's point nearest to it
// (marked by a red cross on the paper, on the window only), a hint about the current formula,
// the unit of angles and the zoom, each readable by screen readers with its value.
#pragma once

#include <QPoint>
#include <QString>

#include "document/graph_readout.h"
#include "platform/gdi.h"

class AnalysisPanel;
class GraphOnWin;
class PaperWidget;
class QLabel;
class QStatusBar;
class QWidget;

class StatusFields {
public:
    // The fields go into bar; paper is where the cross is drawn.
    StatusFields(QStatusBar* bar, PaperWidget* paper);

    // Reads what is under mouse (paper pixels) when given, else under the pointer if it is
    // over the paper; banding: a rubber band is drawn, so the cross stays where it was.
    void Update(GraphOnWin* graph, const QPoint* mouse, bool banding, const AnalysisPanel& marks,
                long zoom);
    // The cross on the marked point, where the graph now draws it.
    void PaintCross(GraphOnWin* graph, HDC hdc) const;
    // The first field says text (a keyboard selection, "選択: 縦軸の目盛"); until the mouse
    // moves the fields read the keyboard's choice, a chosen line's leftmost point marked.
    void Say(const QString& text);
    // The unit of angles ("角度: 度") and the hint about the current formula (empty: none).
    void Notes(const QString& angle, const QString& hint);

    // The first field, where F6 arrives; whether widget is one of the fields.
    QWidget* First() const;
    bool Holds(const QWidget* widget) const;

private:
    void Name();
    void InvalidateCross(const SeriesPoint& point);

    PaperWidget* paper_;
    QLabel* readout_;
    QLabel* point_;
    QLabel* hint_;
    QLabel* angle_;
    QLabel* zoom_;
    SeriesPoint marked_;  // series -1: none
    bool by_keyboard_ = false;
};
