// The 解析 result list and its marks (see the header).
#include "shell/analysis_panel.h"

#include "shell/announcer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "elements/graph_view.h"
#include "platform/numeric.h"

namespace {

// What 証明済み, 概算 and 未判定 mean, where they are shown; for the column's heading, all three.
QString Status_Tip(const std::string& status) {
    QString proved =
        "証明済み: 区間演算で確かめた結果です（零点なら、示した値の"
        "ごく近くにただ一つあることが証明されています）";
    QString approximate = "概算: 数値計算で求めた近い値です。証明はありません";
    QString unknown = "未判定: この区間に解があるか、いくつあるかを決められませんでした";
    if (status == "証明済み") return proved;
    if (status == "概算") return approximate;
    if (status == "未判定") return unknown;
    return proved + "\n" + approximate + "\n" + unknown;
}

constexpr LONG kMarkArm = 6;                      // as the status bar's cross
constexpr LONG kMarkReach = 8;                    // pixels within which the status bar reads a mark
constexpr COLORREF kMarkColour = RGB(0, 150, 0);  // apart from the status bar's red cross

// The integral's region: light enough that the curve and the grid show through it.
constexpr int kAreaOpacity = 56;

struct Place {
    double x = 0.0;
    double y = 0.0;
};

// The polygon cut to the rectangle grown by a pixel on each side (one edge at a time): a
// region whose points lie far off the plot area, at a large zoom, keeps the slopes of its
// edges where it is seen, and its pixels fit in int.
std::vector<Place> Clipped(std::vector<Place> polygon, const tagRECT& rect) {
    const double edges[4] = {rect.left - 1.0, rect.top - 1.0, rect.right + 1.0, rect.bottom + 1.0};
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
        const bool on_x = side % 2 == 0;
        const bool low = side < 2;
        const auto inside = [&](const Place& p) {
            const double v = on_x ? p.x : p.y;
            return low ? v >= edges[side] : v <= edges[side];
        };
        std::vector<Place> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Place& from = polygon[i];
            const Place& to = polygon[(i + 1) % polygon.size()];
            if (inside(from)) kept.push_back(from);
            if (inside(from) != inside(to)) {
                const double a = on_x ? from.x : from.y;
                const double b = on_x ? to.x : to.y;
                const double t = (edges[side] - a) / (b - a);
                Place cut{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
                (on_x ? cut.x : cut.y) = edges[side];
                kept.push_back(cut);
            }
        }
        polygon = std::move(kept);
    }
    return polygon;
}

const char* const kColumns[] = {"種類", "x", "y", "確度", "備考"};

// Ctrl+C in the list copies its rows, not the graph (the window's own Ctrl+C).
class ResultList : public QTableWidget {
public:
    explicit ResultList(const AnalysisPanel* panel) : panel_(panel) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->accept();
            return true;
        }
        return QTableWidget::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            panel_->CopyRows();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

private:
    const AnalysisPanel* panel_;
};

}  // namespace

AnalysisPanel::AnalysisPanel(QWidget* parent) : QDockWidget("解析結果", parent) {
    setObjectName("analysis");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    heading_ = new QLabel(body);
    heading_->setWordWrap(true);
    // Its text is its name: a screen reader reads the heading itself.
    heading_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    list_ = new ResultList(this);
    list_->setParent(body);
    list_->setAccessibleName("解析結果の一覧");
    // A table: a screen reader reads it cell by cell, each with its column's name.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false);  // Tab leaves the table for the コピー button
    list_->setShowGrid(false);
    list_->verticalHeader()->hide();
    list_->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList header;
    for (const char* column : kColumns) header << QString::fromUtf8(column);
    list_->setHorizontalHeaderLabels(header);
    // The columns fit their contents; the last takes what the panel's width leaves, and the
    // panel can be widened by its edge.
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->horizontalHeaderItem(3)->setToolTip(Status_Tip("確度"));
    auto* copy = new QPushButton("コピー(&C)", body);
    copy->setToolTip("結果をタブ区切りの文字としてクリップボードへ (Ctrl+C)");
    connect(copy, &QPushButton::clicked, this, [this] { CopyRows(); });
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(copy, 0, Qt::AlignRight);
    setWidget(body);
    results_.changed = [this] {
        Refill();
        if (marks_changed) marks_changed();
    };
}

void AnalysisPanel::Refill() {
    const AnalysisResult& result = results_.Result();
    list_->clearContents();
    list_->setRowCount(static_cast<int>(result.rows.size()));
    int at = 0;
    for (const AnalysisRow& row : result.rows) {
        const std::string texts[] = {row.kind, row.x, row.y, row.status, row.note};
        for (int column = 0; column < 5; ++column) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(texts[column]));
            if (column == 3) cell->setToolTip(Status_Tip(row.status));
            list_->setItem(at, column, cell);
        }
        ++at;
    }
    QString heading = QString::fromStdString(result.title);
    if (result.rows.empty() && !result.title.empty()) {
        heading += "\n見つかりませんでした";
    } else if (result.rows.size() > 1) {
        heading += QString("\n%1 件").arg(result.rows.size());
    }
    heading_->setText(heading);
    // Entering the table, a screen reader says what it lists before its cells.
    QString summary = heading;
    summary.replace('\n', ' ');
    list_->setAccessibleName(QString::fromUtf8("解析結果の一覧 — ") + summary);
    // Entering the list reads its first row; nothing is selected until the user selects it
    // (コピー copies every row until then).
    if (list_->rowCount() > 0) {
        list_->selectionModel()->setCurrentIndex(list_->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
        list_->clearSelection();
    }
    if (!result.title.empty()) {
        show();
        raise();
        if (results_shown) results_shown(heading);
    }
}

QString AnalysisPanel::RowsText() const {
    QStringList lines;
    // What was analysed first: pasted elsewhere, the rows still say what they are of.
    lines << QString::fromStdString(results_.Result().title);
    QStringList header;
    for (const char* column : kColumns) header << QString::fromUtf8(column);
    lines << header.join('\t');
    // The rows with a cell selected, else every row.
    std::vector<bool> chosen(static_cast<size_t>(list_->rowCount()), false);
    bool selected_only = false;
    for (const QTableWidgetItem* cell : list_->selectedItems()) {
        chosen[static_cast<size_t>(cell->row())] = true;
        selected_only = true;
    }
    for (int i = 0; i < list_->rowCount(); ++i) {
        if (selected_only && !chosen[static_cast<size_t>(i)]) continue;
        QStringList cells;
        for (int column = 0; column < 5; ++column) {
            const QTableWidgetItem* cell = list_->item(i, column);
            cells << (cell != nullptr ? cell->text() : QString());
        }
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

void AnalysisPanel::CopyRows() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(RowsText());
        Tell_ScreenReader(this, QString::fromUtf8("コピーしました"));
    }
}

void AnalysisPanel::PaintArea(HDC hdc, GraphOnWin* graph) const {
    const std::vector<AreaPoint>& area = results_.Area();
    if (area.empty() || graph == nullptr || !graph->graph_view) return;
    const tagRECT plot = graph->graph_view->PutFrmRect();
    std::vector<tagPOINT> points;
    std::vector<Place> piece;
    const auto end_piece = [&] {
        for (const Place& p : Clipped(piece, plot)) {
            // A cut of edges whose ends are beyond double's reach has no place.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            points.push_back(
                {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
        }
        points.push_back({GAP_VALUE, GAP_VALUE});
        piece.clear();
    };
    for (const AreaPoint& p : area) {
        Place at;
        if (!std::isfinite(p.x) || !Plot_PlaceOf(graph, p.x, p.y, &at.x, &at.y) ||
            !std::isfinite(at.x) || !std::isfinite(at.y)) {
            end_piece();
            continue;
        }
        piece.push_back(at);
    }
    end_piece();
    TranslucentPolygons(hdc, points.data(), static_cast<int>(points.size()), kMarkColour,
                        kAreaOpacity, plot);
}

void AnalysisPanel::PaintMarks(HDC hdc, GraphOnWin* graph) const {
    PaintArea(hdc, graph);
    const std::vector<const AnalysisRow*> marks = results_.Marks();
    if (marks.empty()) return;
    HPEN pen = CreatePen(PS_SOLID, 1, kMarkColour);
    HPEN old_pen = SelectObject(hdc, pen);
    for (const AnalysisRow* row : marks) {
        tagPOINT at;
        if (!Plot_PixelOf(graph, row->mark_x, row->mark_y, &at)) continue;
        MoveToEx(hdc, at.x - kMarkArm, at.y, nullptr);
        LineTo(hdc, at.x + kMarkArm + 1, at.y);
        MoveToEx(hdc, at.x, at.y - kMarkArm, nullptr);
        LineTo(hdc, at.x, at.y + kMarkArm + 1);
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}

std::string AnalysisPanel::MarkNear(GraphOnWin* graph, LONG x, LONG y) const {
    const AnalysisRow* nearest = nullptr;
    long long best = static_cast<long long>(kMarkReach) * kMarkReach + 1;
    for (const AnalysisRow* row : results_.Marks()) {
        tagPOINT at;
        if (!Plot_PixelOf(graph, row->mark_x, row->mark_y, &at)) continue;
        const long long dx = static_cast<long long>(at.x) - x;
        const long long dy = static_cast<long long>(at.y) - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = row;
        }
    }
    if (nearest == nullptr) return std::string();
    return nearest->kind + "  x = " + Shown_Number(nearest->mark_x) +
           "  y = " + Shown_Number(nearest->mark_y) + "  " + nearest->status;
}
