// The parameter panel (see the header).
#include "shell/parameter_panel.h"

#include "shell/announcer.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "input/formula_dialog.h"
#include "input/slider_ranges.h"
#include "shell/document_session.h"
#include "shell/parameter_redraw.h"
#include "shell/progress_feedback.h"

namespace {

// Formats with up to twelve significant digits, in the shortest form %g picks: 0.1 gives "0.1",
// 1.0/3 gives "0.333333333333" and 1e20 gives "1e+20". Forty bytes hold the longest such text,
// with its sign, point and exponent.
QString Number_Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return QString::fromLatin1(text);
}

// The whole text as a finite number.
bool Read_Number(const QString& text, double* value) {
    // Surrounding spaces are dropped first. An empty text fails here, before strtod can read it as
    // zero.
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) return false;
    char* end = nullptr;
    const double read = std::strtod(bytes.constData(), &end);
    // The end pointer must reach the terminating zero, so a text with anything after the number
    // fails: "1.5x" stops at 'x'. "inf" and "nan" parse but are refused as not finite. On failure
    // *value is left as it was.
    if (end == nullptr || *end != '\0' || !std::isfinite(read)) return false;
    *value = read;
    return true;
}

QString Name_Of(const std::string& name) { return QString::fromStdString(name); }

// The box shows the number unless the user is typing there; a box that already shows it is
// left alone, its selection with it.
void Show_Number(QLineEdit* box, double value) {
    const QString text = Number_Text(value);
    // isModified stays true from the user's typing until setText clears it, so a half-typed number
    // is never overwritten. Comparing the text first avoids a setText that would move the cursor
    // and drop the selection.
    if (!box->isModified() && box->text() != text) box->setText(text);
}

// What a screen reader reads of a parameter's slider: the parameter's value ("a" … 1.2), not
// the slider's notch. The slider keeps its range's numbers as properties.
class ParameterSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ParameterSliderAccessible(QSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}
    // Handing out the value interface is what lets a screen reader ask for the value, the range
    // and the step rather than only the slider's role.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return Value_At(Slider()->value()); }
    void setCurrentValue(const QVariant& value) override {
        // A value set through assistive technology becomes a notch of the slider, so it lands on
        // the slider's grid. Setting the slider fires valueChanged, which applies the value like a
        // key press.
        Slider()->setValue(Slider_Notch(Range(), value.toDouble()));
    }
    QVariant maximumValue() const override { return Value_At(Slider()->maximum()); }
    QVariant minimumValue() const override { return Value_At(Slider()->minimum()); }
    // The step comes from the properties Keep_Range wrote, not from the QSlider's own single step.
    QVariant minimumStepSize() const override { return Range().step; }

private:
    QSlider* Slider() const { return static_cast<QSlider*>(widget()); }
    // The range is read from the slider's properties on every call, so a range kept later is used
    // at once. A slider that lacks the properties reads 0 for each bound.
    SliderRange Range() const {
        return {Slider()->property("low").toDouble(), Slider()->property("high").toDouble(),
                Slider()->property("step").toDouble()};
    }
    double Value_At(int notch) const { return Slider_Value(Range(), notch); }
};

// Qt passes each object's class name. Because ParameterSlider has its own Q_OBJECT, its sliders
// are recognised here, and every other object gets null so Qt's usual interfaces serve it.
QAccessibleInterface* Parameter_SliderAccessible(const QString& class_name, QObject* object) {
    auto* slider = qobject_cast<QSlider*>(object);
    if (class_name != "ParameterSlider" || slider == nullptr) return nullptr;
    return new ParameterSliderAccessible(slider);
}

// Keeps the range a slider's screen-reader value is read in.
void Keep_Range(QSlider* slider, const SliderRange& range) {
    // These properties are the only place the accessible face reads the range from, so they must
    // be rewritten whenever a row's range changes.
    slider->setProperty("low", range.low);
    slider->setProperty("high", range.high);
    slider->setProperty("step", range.step);
}

}  // namespace

ParameterPanel::ParameterPanel(QWidget* parent, std::function<DocumentSession*()> session,
                               std::function<void()> repaint)
    : QDockWidget("パラメータ", parent),
      session_(std::move(session)),
      repaint_(std::move(repaint)) {
    setObjectName("parameters");
    setAccessibleName("パラメータ");
    // The function-local static installs the factory once per process, however many panels are
    // made.
    static const bool factory = [] {
        QAccessible::installFactory(Parameter_SliderAccessible);
        return true;
    }();
    (void)factory;
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    heading_ = new QLabel(body);
    heading_->setWordWrap(true);
    layout->addWidget(heading_);
    scroll_ = new QScrollArea(body);
    scroll_->setWidgetResizable(true);
    // With widgetResizable and no horizontal bar, the rows take the dock's width instead of
    // scrolling sideways.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll_, 1);
    note_ = new QLabel(body);
    note_->setWordWrap(true);
    layout->addWidget(note_);
    auto* motion = new QHBoxLayout();
    auto* mode_label = new QLabel("▶の動き(&M):", body);
    mode_ = new QComboBox(body);
    // Tick treats index 1 as back and forth and any other index as once, so the order of these
    // items matters.
    mode_->addItem("一回");
    mode_->addItem("往復");
    mode_->setAccessibleName("▶の動き");
    mode_label->setBuddy(mode_);
    auto* seconds_label = new QLabel("端から端まで(&T):", body);
    seconds_ = new QDoubleSpinBox(body);
    // The lower bound of 0.5 keeps Tick from dividing by zero seconds.
    seconds_->setRange(0.5, 60.0);
    seconds_->setSingleStep(0.5);
    seconds_->setValue(4.0);
    seconds_->setSuffix(" 秒");
    seconds_->setAccessibleName("端から端まで動く秒数");
    seconds_label->setBuddy(seconds_);
    motion->addWidget(mode_label);
    motion->addWidget(mode_);
    motion->addWidget(seconds_label);
    motion->addWidget(seconds_);
    motion->addStretch(1);
    layout->addLayout(motion);
    setWidget(body);

    follow_ = new QTimer(this);
    // Refresh is polled every 250 ms while the dock is shown, which is how a change of selection,
    // a typed value or an undo reaches the panel.
    follow_->setInterval(250);
    connect(follow_, &QTimer::timeout, this, &ParameterPanel::Refresh);
    animate_ = new QTimer(this);
    animate_->setTimerType(Qt::PreciseTimer);
    // Each frame is asked for when the last one is done: the window's own events always come
    // between two frames, however long a frame takes.
    animate_->setSingleShot(true);
    connect(animate_, &QTimer::timeout, this, &ParameterPanel::Tick);
    // Hiding the dock stops a running ▶, which also closes its undo step, and stops the polling.
    // Showing it refreshes at once rather than waiting for the first tick.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown) {
            Refresh();
            follow_->start();
        } else {
            StopAnimation();
            follow_->stop();
        }
    });
    // The first fill happens even if the dock is never shown, so the heading is set from the
    // start.
    Refresh();
}

ParameterPanel::~ParameterPanel() = default;

MathForm* ParameterPanel::Current() const {
    // An index outside the formula list, including -1 for no selection, gives null.
    if (g_selLB_item < 0 || g_selLB_item >= g_mathlist.PutElementNum()) return nullptr;
    return g_mathlist[g_selLB_item];
}

void ParameterPanel::Refresh() {
    // The formula list is not looked at while long work may change it.
    if (Long_WorkUnderWay()) return;
    MathForm* form = Current();
    std::vector<std::string> names;
    if (form != nullptr) names = Slider_Parameters(*form);
    // The rows stay only for the same formula id with the same variable names in the same order.
    // Adding c to a formula with a and b changes the count, so the rows are made anew.
    bool same = form != nullptr && form->id == formula_id_ && names.size() == rows_.size();
    for (size_t i = 0; same && i < names.size(); ++i) same = names[i] == rows_[i].name;
    if (!same) {
        // Another formula: what moved the last one ends.
        StopAnimation();
        EndStep();
        Rebuild(form);
    } else if (!step_open_) {
        ShowValues(form);
    }
}

void ParameterPanel::Rebuild(MathForm* form) {
    // The rows are cleared before their widgets go, so no Row keeps a pointer to a deleted widget.
    rows_.clear();
    // The old rows go with their widget.
    rows_widget_ = new QWidget(scroll_);
    rows_layout_ = new QVBoxLayout(rows_widget_);
    rows_layout_->setAlignment(Qt::AlignTop);
    // QScrollArea::setWidget deletes the widget it held, and with it every old row's slider, boxes
    // and connections.
    scroll_->setWidget(rows_widget_);
    // With id 0, Formula_WithId finds nothing, so Apply, BeginStep and the edits do nothing until
    // a formula is chosen.
    formula_id_ = form != nullptr ? form->id : 0;
    if (form == nullptr) {
        heading_->setText("数式入力で式を選ぶと、その式のパラメータがここに並びます。");
        note_->clear();
        return;
    }
    const QString text = QString::fromStdString(
        form->text_y.empty() ? form->text_x : form->text_x + " : " + form->text_y);
    heading_->setText("式: " + text);
    const std::vector<std::string> names = Slider_Parameters(*form);
    if (names.empty()) {
        note_->setText("この式には動かせるパラメータがありません。");
        return;
    }
    // Each row gets its index, not a reference; the lambdas look the row up in rows_ by that
    // index, which stays valid because rows_ and the widgets are always made anew together.
    for (size_t i = 0; i < names.size(); ++i) AddRow(form, names[i], static_cast<int>(i));
    ShowValues(form);
}

void ParameterPanel::AddRow(MathForm* form, const std::string& name, int index) {
    Row row;
    row.name = name;
    // The starting range comes from Slider_RangeOf; ShowValues replaces it with a valid range the
    // formula stores.
    row.range = Slider_RangeOf(*form, name);
    const QString shown = Name_Of(name);
    // Two lines a variable: its slider, value and ▶, then the slider's range and step.
    auto* box = new QFrame(rows_widget_);
    box->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(box);
    auto* top = new QHBoxLayout();
    auto* bottom = new QHBoxLayout();
    lines->addLayout(top);
    lines->addLayout(bottom);
    row.label = new QLabel(shown, box);
    // The ParameterSlider class is what makes the accessibility factory give this slider its value
    // face.
    row.slider = new ParameterSlider(box);
    row.slider->setMinimumWidth(120);
    row.slider->setAccessibleName(shown + " のスライダー");
    Keep_Range(row.slider, row.range);
    row.label->setBuddy(row.slider);
    const auto edit = [box](const QString& accessible) {
        auto* line = new QLineEdit(box);
        line->setAccessibleName(accessible);
        line->setMaximumWidth(80);
        return line;
    };
    row.value = edit(shown + " の値");
    row.low = edit(shown + " の最小値");
    row.high = edit(shown + " の最大値");
    row.step = edit(shown + " の刻み");
    row.play = new QToolButton(box);
    row.play->setText("▶");
    row.play->setAccessibleName(shown + " を動かす");
    row.play->setToolTip("最小値から最大値まで動かす");
    top->addWidget(row.label);
    top->addWidget(row.slider, 1);
    top->addWidget(row.value);
    top->addWidget(row.play);
    const std::pair<const char*, QLineEdit*> bounds[] = {
        {"最小", row.low}, {"最大", row.high}, {"刻み", row.step}};
    for (const auto& [text, line] : bounds) {
        // No buddy: a screen reader would say the label's 最小 instead of "a の最小値".
        auto* label = new QLabel(text, box);
        bottom->addWidget(label);
        bottom->addWidget(line);
    }
    bottom->addStretch(1);
    rows_layout_->addWidget(box);

    // A press opens the step that every value of the drag joins, and the release closes it as one
    // undo step.
    connect(row.slider, &QSlider::sliderPressed, this, [this, index] { BeginStep(index); });
    connect(row.slider, &QSlider::sliderReleased, this, [this] { EndStep(); });
    connect(row.slider, &QSlider::valueChanged, this, [this, index](int notch) {
        // showing_ is set while ShowValues or Tick moves the slider, so those moves are not
        // applied a second time.
        if (showing_) return;
        Row& moved = rows_[static_cast<size_t>(index)];
        // Keys move the slider without a press: each move is a step of its own.
        const bool own_step = !step_open_;
        if (own_step) BeginStep(index);
        Apply(index, Slider_Value(moved.range, notch));
        if (own_step) EndStep();
    });
    connect(row.value, &QLineEdit::editingFinished, this, [this, index] { ValueEdited(index); });
    // editingFinished comes on Enter or on leaving the box. Any of the three bounds rereads all
    // three.
    for (QLineEdit* bound : {row.low, row.high, row.step}) {
        connect(bound, &QLineEdit::editingFinished, this, [this, index] { RangeEdited(index); });
    }
    connect(row.play, &QToolButton::clicked, this, [this, index] { TogglePlay(index); });
    // The Row is copied into rows_; only its widget pointers and name travel, so a reallocating
    // vector does not disturb the lambdas.
    rows_.push_back(row);
}

void ParameterPanel::ShowValues(MathForm* form) {
    // A formula with nothing to move keeps saying so.
    if (form == nullptr || rows_.empty()) return;
    // The panel's own setValue and setText would otherwise reach the slider and box handlers as
    // user edits.
    showing_ = true;
    for (Row& row : rows_) {
        const double* value = form->var_array.Find(row.name.c_str());
        // The range the formula keeps (an opened document's), else the one the row began with:
        // a default does not follow the value it was made from while the slider moves.
        const auto stored = form->sliders.find(row.name);
        if (stored != form->sliders.end() && SliderRange_Valid(stored->second)) {
            row.range = stored->second;
        }
        const SliderRange kept = row.range;
        Keep_Range(row.slider, kept);
        // The range is set before the value, because setValue clamps to the current range and a
        // slider that has just gained notches would cut the value short.
        row.slider->setRange(0, Slider_Notches(kept));
        // A variable the table no longer holds leaves its slider and value box as they were.
        if (value != nullptr) {
            row.slider->setValue(Slider_Notch(kept, *value));
            Show_Number(row.value, *value);
        }
        Show_Number(row.low, kept.low);
        Show_Number(row.high, kept.high);
        Show_Number(row.step, kept.step);
    }
    showing_ = false;
    DocumentSession* session = session_();
    // Without a curve of this formula, Apply changes the value but draws nothing, and the note
    // says so.
    const bool drawn = session != nullptr && Graph_HoldsCurveOf(session->Document(), form->id);
    note_->setText(drawn ? QString()
                         : QString("この式の曲線はまだ描かれていません。数式入力の OK で描くと、"
                                   "スライダーで動かせます。"));
}

void ParameterPanel::Apply(int row, double value) {
    // The formula is looked up by id each time, so a formula that has left the list is never
    // touched.
    MathForm* form = Formula_WithId(formula_id_);
    DocumentSession* session = session_();
    if (form == nullptr || session == nullptr) return;
    Row& moved = rows_[static_cast<size_t>(row)];
    // The range the change was made with is the formula's from now on.
    form->sliders.emplace(moved.name, moved.range);
    Set_ParameterValue(Input_Dialog(), form, moved.name, value);
    showing_ = true;
    moved.value->setText(Number_Text(value));
    showing_ = false;
    // Marks the open step as worth recording; EndStep records nothing when no value was applied.
    step_changed_ = true;
    // Only a redraw that returns 1 repaints and reports the curve; on 0 the variable still holds
    // the new value.
    if (Redraw_FormulaCurve(session->Document(), Input_Dialog(), form, session->View().shifth,
                            session->View().shiftv) == 1) {
        if (curve_redrawn) curve_redrawn(form->id);
        if (repaint_) repaint_();
    }
}

void ParameterPanel::BeginStep(int row) {
    // Any step still open is closed first, so steps never nest.
    EndStep();
    DocumentSession* session = session_();
    MathForm* form = Formula_WithId(formula_id_);
    if (session == nullptr || form == nullptr) return;
    // If the snapshot cannot be taken, step_open_ stays false and the changes that follow make no
    // undo step.
    step_open_ = Parameter_StepBefore(session->Document(), form,
                                      rows_[static_cast<size_t>(row)].name, &before_);
    step_changed_ = false;
}

void ParameterPanel::EndStep() {
    if (!step_open_) return;
    step_open_ = false;
    DocumentSession* session = session_();
    if (step_changed_ && session != nullptr) {
        // The snapshot is moved into the undo history, and before_ is then reset so no second copy
        // lingers.
        session->Commands().Changed(session->Document(), std::move(before_));
    }
    before_ = UndoHistory::State();
    step_changed_ = false;
}

void ParameterPanel::ValueEdited(int row) {
    if (showing_) return;
    Row& edited = rows_[static_cast<size_t>(row)];
    MathForm* form = Formula_WithId(formula_id_);
    double value = 0.0;
    const double* now = form != nullptr ? form->var_array.Find(edited.name.c_str()) : nullptr;
    if (now == nullptr) return;
    // A text that is not a number, or that equals the current value, only puts the current value
    // back, so no empty undo step is made.
    if (!Read_Number(edited.value->text(), &value) || value == *now) {
        edited.value->setText(Number_Text(*now));
        return;
    }
    BeginStep(row);
    Apply(row, value);
    EndStep();
    // Apply sets the value box but not the slider; ShowValues moves the slider to the new value.
    ShowValues(form);
}

void ParameterPanel::RangeEdited(int row) {
    if (showing_) return;
    Row& edited = rows_[static_cast<size_t>(row)];
    MathForm* form = Formula_WithId(formula_id_);
    if (form == nullptr) return;
    SliderRange range = edited.range;
    // All three boxes must read. A box holding "abc" fails the whole edit, and the boxes are then
    // refilled from the kept range.
    const bool read = Read_Number(edited.low->text(), &range.low) &&
                      Read_Number(edited.high->text(), &range.high) &&
                      Read_Number(edited.step->text(), &range.step);
    if (read && SliderRange_Valid(range) && !(range == edited.range)) {
        // A new range changes the number of notches, so a running ▶ is stopped and the open step
        // closed before the range moves.
        StopAnimation();
        EndStep();
        // The range before is the formula's own from now on: the step gives it back.
        form->sliders.emplace(edited.name, edited.range);
        DocumentSession* session = session_();
        UndoHistory::State before;
        // Without a snapshot, the range still changes but no undo step is made.
        const bool step = session != nullptr &&
                          Parameter_StepBefore(session->Document(), form, edited.name, &before);
        edited.range = range;
        form->sliders[edited.name] = range;
        if (step) {
            before.label = PARAMETER_RANGE_STEP_NAME;
            session->Commands().Changed(session->Document(), std::move(before));
        }
    }
    // A range that is not one puts the kept one back in the boxes.
    for (QLineEdit* bound : {edited.low, edited.high, edited.step}) bound->setModified(false);
    ShowValues(form);
}

void ParameterPanel::TogglePlay(int row) {
    // Pressing ■ on the running row stops it. Pressing ▶ on another row stops the running one and
    // starts this one.
    if (animated_row_ == row) {
        StopAnimation();
        return;
    }
    StopAnimation();
    // The whole run is one undo step, opened here and closed by StopAnimation.
    BeginStep(row);
    animated_row_ = row;
    Row& moving = rows_[static_cast<size_t>(row)];
    moving.play->setText("■");
    moving.play->setAccessibleName(Name_Of(moving.name) + " を止める");
    Tell_ScreenReader(this, Name_Of(moving.name) + " を動かしています");
    // One frame for each of the display's; a frame that comes late is not waited for.
    const double rate =
        screen() != nullptr && screen()->refreshRate() > 1.0 ? screen()->refreshRate() : 60.0;
    // At 60 Hz 1000 / 60 = 16.67 rounds to 17 ms, and at 144 Hz it gives 7 ms. A rate of 1 or
    // less, or no screen, falls back to 60.
    frame_ms_ = static_cast<int>(std::lround(1000.0 / rate));
    clock_.start();
    animate_->start(frame_ms_);
}

void ParameterPanel::StopAnimation() {
    // Called freely from Refresh, the visibility handler and RangeEdited, it does nothing when no
    // row moves.
    if (animated_row_ < 0) return;
    animate_->stop();
    Row& moving = rows_[static_cast<size_t>(animated_row_)];
    moving.play->setText("▶");
    moving.play->setAccessibleName(Name_Of(moving.name) + " を動かす");
    Tell_ScreenReader(this, Name_Of(moving.name) + " を止めました");
    animated_row_ = -1;
    // Closing the step records the run's values as one undo step.
    EndStep();
}

void ParameterPanel::Tick() {
    // A frame waits while other long work runs (it would start inside it).
    if (animated_row_ < 0 || Long_WorkUnderWay()) return;
    QElapsedTimer frame;
    frame.start();
    Row& moving = rows_[static_cast<size_t>(animated_row_)];
    // Where the time says the value is: a late frame skips the values between.
    const double passes = static_cast<double>(clock_.elapsed()) / 1000.0 / seconds_->value();
    const bool back_and_forth = mode_->currentIndex() == 1;
    double along = passes;
    bool done = false;
    // For back and forth, 1.5 folds to fmod 1.5 and then 2 − 1.5 = 0.5, halfway on the way back.
    // For once, 1.5 is held at 1 and the run ends.
    if (back_and_forth) {
        along = std::fmod(passes, 2.0);
        if (along > 1.0) along = 2.0 - along;
    } else if (passes >= 1.0) {
        along = 1.0;
        done = true;
    }
    const int notches = Slider_Notches(moving.range);
    // With 100 notches, along 0.5 gives notch 50, and the value applied is that notch's value, so
    // it matches the slider.
    const int notch = static_cast<int>(std::lround(along * notches));
    // The guard keeps valueChanged from applying the value too; Apply below does it once.
    showing_ = true;
    moving.slider->setValue(notch);
    showing_ = false;
    Apply(animated_row_, Slider_Value(moving.range, notch));
    // The last value is applied before stopping, so a run of once ends exactly on the upper bound.
    if (done) {
        StopAnimation();
        return;
    }
    const int spent = static_cast<int>(frame.elapsed());
    // The next frame waits for what is left of the frame time, at least 1 ms. With 17 ms frames, a
    // frame that took 5 ms waits 12, and one that took 30 waits 1.
    animate_->start(spent < frame_ms_ ? frame_ms_ - spent : 1);
}

int ParameterPanel::RowOf(const std::string& name) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// at() throws std::out_of_range for a row the panel does not have.
QSlider* ParameterPanel::Slider(int row) const { return rows_.at(static_cast<size_t>(row)).slider; }
QLineEdit* ParameterPanel::ValueEdit(int row) const {
    return rows_.at(static_cast<size_t>(row)).value;
}
QToolButton* ParameterPanel::PlayButton(int row) const {
    return rows_.at(static_cast<size_t>(row)).play;
}
