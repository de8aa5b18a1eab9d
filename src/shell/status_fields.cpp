// The status bar's fields and the cross on the selected line's nearest point.
#include "shell/status_fields.h"

#include <QCursor>
#include <QLabel>
#include <QStatusBar>

#include <iterator>

#include "document/graph_on_win.h"
#include "platform/qt/paper_widget.h"
#include "shell/analysis_panel.h"

namespace {
constexpr LONG kCrossArm = 6;  // pixels from the marked point to each end of the cross

const char* const kReadoutName = "マウスの位置";
const char* const kPointName = "選んだ線の最寄りの点";
const char* const kZoomName = "倍率";
const char* const kHintName = "ヒント";
const char* const kAngleName = "角度";

// A field that Tab and Shift+Tab take round the status bar's fields: the status bar is one
// part of the window, which F6 leaves.
class FieldLabel : public QLabel {
public:
    explicit FieldLabel(QWidget* parent) : QLabel(parent) {}
    QLabel* next = nullptr;
    QLabel* previous = nullptr;

protected:
    bool focusNextPrevChild(bool forward) override {
        QLabel* to = forward ? next : previous;
        if (to == nullptr) return QLabel::focusNextPrevChild(forward);
        to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};
}  // namespace

StatusFields::StatusFields(QStatusBar* bar, PaperWidget* paper)
    : paper_(paper),
      readout_(new FieldLabel(bar)),
      point_(new FieldLabel(bar)),
      hint_(new FieldLabel(bar)),
      angle_(new FieldLabel(bar)),
      zoom_(new FieldLabel(bar)) {
    readout_->setAccessibleName(kReadoutName);
    point_->setAccessibleName(kPointName);
    hint_->setAccessibleName(kHintName);
    angle_->setAccessibleName(kAngleName);
    zoom_->setAccessibleName(kZoomName);
    bar->addWidget(readout_, 1);
    bar->addWidget(point_, 1);
    bar->addWidget(hint_);
    bar->addPermanentWidget(angle_);
    bar->addPermanentWidget(zoom_);
    // F6 reaches the fields, whose values a screen reader then reads; Tab goes on from one to
    // the next and, from the last, back to the first rather than to another part.
    QLabel* const fields[] = {readout_, point_, hint_, angle_, zoom_};
    for (size_t i = 0; i < std::size(fields); ++i) {
        auto* field = static_cast<FieldLabel*>(fields[i]);
        field->setFocusPolicy(Qt::StrongFocus);
        field->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        field->next = fields[(i + 1) % std::size(fields)];
        field->previous = fields[(i + std::size(fields) - 1) % std::size(fields)];
    }
}

QWidget* StatusFields::First() const { return readout_; }

bool StatusFields::Holds(const QWidget* widget) const {
    return widget != nullptr && (widget == readout_ || widget == point_ || widget == hint_ ||
                                 widget == angle_ || widget == zoom_);
}

void StatusFields::Update(GraphOnWin* graph, const QPoint* mouse, bool banding,
                          const AnalysisPanel& marks, long zoom) {
    const int series = Selected_Series(graph);
    SeriesPoint nearest;
    if (mouse != nullptr) by_keyboard_ = false;
    // A zoom, scroll or command under a mouse that did not move: read where it is now (not
    // after a choice by the keyboard, which a pointer left over the paper would undo).
    QPoint under;
    if (mouse == nullptr && !by_keyboard_ && paper_->underMouse()) {
        under = paper_->mapFromGlobal(QCursor::pos());
        mouse = &under;
    }
    if (mouse != nullptr) {
        readout_->setText(QString::fromStdString(Paper_Readout(graph, mouse->x(), mouse->y())));
        PlotReading over;
        // Not while an element or a band is dragged: the cross would follow the mouse.
        if (series >= 0 && !graph->Dragging() && !banding &&
            Read_PlotPoint(graph, mouse->x(), mouse->y(), &over)) {
            Nearest_SeriesPoint(graph, series, mouse->x(), mouse->y(), &nearest);
        }
    } else if (series >= 0 && series == marked_.series) {
        // Not moved: the same point, where the graph now draws it.
        Series_PointAt(graph, marked_.series, marked_.index, &nearest);
    } else if (series >= 0 && by_keyboard_ && graph->graph_view) {
        // A line chosen by the keyboard: its leftmost point drawn, read out as a mouse there
        // would read it.
        const tagRECT plot = graph->graph_view->PutFrmRect();
        Nearest_SeriesPoint(graph, series, plot.left,
                            static_cast<LONG>((int64_t(plot.top) + plot.bottom) / 2), &nearest);
    }
    if (nearest.series != marked_.series || nearest.index != marked_.index ||
        nearest.at.x != marked_.at.x || nearest.at.y != marked_.at.y) {
        InvalidateCross(marked_);
        InvalidateCross(nearest);
        marked_ = nearest;
    }
    point_->setText(marked_.series < 0 ? QString()
                                       : QString::fromStdString(SeriesPoint_Text(graph, marked_)));
    // A mark of the 解析 results under the mouse is read before the line's point.
    const std::string mark =
        mouse != nullptr ? marks.MarkNear(graph, mouse->x(), mouse->y()) : std::string();
    if (!mark.empty()) point_->setText(QString::fromStdString(mark));
    zoom_->setText(QString("倍率 %1%").arg(zoom));
    Name();
}

void StatusFields::Say(const QString& text) {
    by_keyboard_ = true;
    readout_->setText(text);
    Name();
}

void StatusFields::Notes(const QString& angle, const QString& hint) {
    if (angle_->text() == angle && hint_->text() == hint) return;
    angle_->setText(angle);
    hint_->setText(hint);
    Name();
}

void StatusFields::Name() {
    // Screen readers read a field by its name alone (a label offers them no text): the name
    // says which field it is and what it shows ("倍率 100%", "マウスの位置: x = 1 y = 2").
    const struct {
        QLabel* field;
        const char* name;
    } fields[] = {{readout_, kReadoutName},
                  {point_, kPointName},
                  {hint_, kHintName},
                  {angle_, kAngleName},
                  {zoom_, kZoomName}};
    for (const auto& f : fields) {
        const QString name = QString::fromUtf8(f.name);
        const QString text = f.field->text();
        const QString spoken = text.isEmpty()          ? name
                               : text.startsWith(name) ? text
                                                       : name + ": " + text;
        if (f.field->accessibleName() != spoken) f.field->setAccessibleName(spoken);
    }
}

void StatusFields::InvalidateCross(const SeriesPoint& point) {
    if (point.series < 0) return;
    const tagRECT box = {point.at.x - kCrossArm - 1, point.at.y - kCrossArm - 1,
                         point.at.x + kCrossArm + 2, point.at.y + kCrossArm + 2};
    paper_->InvalidateRect(&box, false);
}

void StatusFields::PaintCross(GraphOnWin* graph, HDC hdc) const {
    SeriesPoint point;
    if (marked_.series < 0 || marked_.series != Selected_Series(graph) ||
        !Series_PointAt(graph, marked_.series, marked_.index, &point)) {
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old_pen = SelectObject(hdc, pen);
    MoveToEx(hdc, point.at.x - kCrossArm, point.at.y, nullptr);
    LineTo(hdc, point.at.x + kCrossArm + 1, point.at.y);
    MoveToEx(hdc, point.at.x, point.at.y - kCrossArm, nullptr);
    LineTo(hdc, point.at.x, point.at.y + kCrossArm + 1);
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}
