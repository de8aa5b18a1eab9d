// The 解析 results beside the paper: a dock with the list of findings (kind, x, y, proved or
// approximate, a note), copied as tab-separated text by its コピー button or Ctrl+C, and the
// marks the findings leave on the paper window, never on the document or its pictures.
#pragma once

#include <QDockWidget>

#include <functional>
#include <string>

#include "platform/gdi.h"
#include "shell/analysis_menu.h"

class GraphOnWin;
class QLabel;
class QTableWidget;

class AnalysisPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent);

    AnalysisResults& Results() { return results_; }
    QTableWidget* List() { return list_; }
    // The selected rows (all of them when none is selected) as tab-separated lines, headed by
    // what was analysed and the columns' names.
    QString RowsText() const;
    void CopyRows() const;

    // The marks drawn on the paper window, each a cross on its point, over the integral's
    // region shaded.
    void PaintMarks(HDC hdc, GraphOnWin* graph) const;
    // The mark within a few pixels of the mouse, as the status bar reads it; empty for none.
    std::string MarkNear(GraphOnWin* graph, LONG x, LONG y) const;

    // Called when the marks change, for the paper to be drawn again.
    std::function<void()> marks_changed;
    // Called with the heading when new results are shown, to be announced.
    std::function<void(const QString&)> results_shown;

private:
    void Refill();
    void PaintArea(HDC hdc, GraphOnWin* graph) const;

    AnalysisResults results_;
    QLabel* heading_ = nullptr;
    QTableWidget* list_ = nullptr;
};
