// パラメータ: a dock beside the paper with a slider for each parameter of the current formula
// (its value, range and step beside it). Dragging draws the formula's curve again in place and
// the variable list follows; the release is one undo step "パラメータの変更", and a new range
// or step of a slider one step "パラメータの範囲の変更". ▶ moves a parameter between its ends,
// once or back and forth, at the display's frame rate.
#pragma once

#include <QDockWidget>
#include <QSlider>
#include <QElapsedTimer>

#include <functional>
#include <string>
#include <vector>

#include "kinds/math_form.h"
#include "shell/undo_history.h"

class DocumentSession;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;

// A parameter's slider: a class of its own, whose screen-reader face reads the parameter's
// value rather than the slider's notch.
class ParameterSlider : public QSlider {
    Q_OBJECT
public:
    explicit ParameterSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
};

class ParameterPanel : public QDockWidget {
    Q_OBJECT
public:
    // session gives the document the panel works on; repaint shows a change on the paper.
    ParameterPanel(QWidget* parent, std::function<DocumentSession*()> session,
                   std::function<void()> repaint);
    ~ParameterPanel() override;

    // Follows the current formula and its values (a value typed in the variable list, an undo):
    // rows made anew for another formula or other variables, else only their values.
    void Refresh();

    // For the tests and the manual's pictures: the row of a variable, or -1.
    int RowOf(const std::string& name) const;
    QSlider* Slider(int row) const;
    QLineEdit* ValueEdit(int row) const;
    QToolButton* PlayButton(int row) const;
    QComboBox* Mode() const { return mode_; }
    QDoubleSpinBox* Seconds() const { return seconds_; }
    bool Animating() const { return animated_row_ >= 0; }

    // Called with the formula's id when its curve was drawn again.
    std::function<void(int)> curve_redrawn;

private:
    struct Row {
        std::string name;
        SliderRange range;
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* low = nullptr;
        QLineEdit* high = nullptr;
        QLineEdit* step = nullptr;
        QToolButton* play = nullptr;
    };

    MathForm* Current() const;
    void Rebuild(MathForm* form);
    void ShowValues(MathForm* form);
    void AddRow(MathForm* form, const std::string& name, int index);
    // The row's variable takes value: the variable list and the curve follow.
    void Apply(int row, double value);
    // A change of the row's value begins and ends one undo step.
    void BeginStep(int row);
    void EndStep();
    void RangeEdited(int row);
    void ValueEdited(int row);
    void TogglePlay(int row);
    void StopAnimation();
    void Tick();

    std::function<DocumentSession*()> session_;
    std::function<void()> repaint_;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_widget_ = nullptr;  // made anew with its rows for each formula
    QVBoxLayout* rows_layout_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* note_ = nullptr;
    QComboBox* mode_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    QTimer* follow_ = nullptr;   // looks for another current formula or typed values
    QTimer* animate_ = nullptr;  // the animation's frames
    QElapsedTimer clock_;        // since ▶ was pressed: where the value is
    int frame_ms_ = 16;          // the display's frame time
    std::vector<Row> rows_;
    int formula_id_ = 0;
    // The undo step of a drag, an edit or an animation under way.
    UndoHistory::State before_;
    bool step_open_ = false;
    bool step_changed_ = false;
    int animated_row_ = -1;
    bool showing_ = false;  // the panel sets its own widgets: no edits of the user's
};
