// The paper's input: what the mouse, the keys and the wheel over the paper do to the graph
// document. A press selects and drags elements (a drag is one undo step), Shift + drag over
// the plot area draws a rubber band whose range the axes take, a double click on an axis's
// numbers or ticks opens its dialog, the arrow and page keys scroll, Ctrl + wheel zooms, and
// the keyboard reaches the graph's elements as the mouse does.
#pragma once

#include <QPoint>
#include <Qt>

#include <functional>
#include <string>
#include <utility>

#include "document/document_view.h"
#include "shell/scroll.h"

class GraphOnWin;
class MoveFrame;

// What the paper's input may ask of the window it is in, handed over by the window.
struct PaperActions {
    // The document on the paper, and how it is shown (scroll offsets, zoom).
    std::function<GraphOnWin*()> graph;
    std::function<const DocumentView&()> view;
    // The whole paper is repainted.
    std::function<void()> invalidate_all;
    // The status bar reads what is under the mouse at mouse (paper pixels).
    std::function<void(QPoint mouse)> update_status_at;
    // One menu command.
    std::function<int(int id)> command;
    // A press that may change the document begins, and ends: what it changed is one undo
    // step.
    std::function<void()> press_started;
    std::function<void()> press_ended;
    // The end of a move by the keyboard of element: the presses of one run on one element,
    // with nothing else between them, are one change to take back.
    std::function<void(const void* element)> key_move_ended;
    // One scroll request (SB_LINEUP, SB_PAGEDOWN …) of a bar, the document following it.
    std::function<void(int bar, WPARAM request)> scroll;
    // The bar moves by lines of its own step (> 0 down or right), as its arrows move it.
    std::function<void(int bar, int lines)> scroll_lines;
    // One auto-scroll step towards the window edge a drag is against (1 top, 2 bottom,
    // 3 left, 4 right).
    std::function<void(int edge)> auto_scroll;
    // The paper at zoom percent, the paper point under at (paper pixels) kept where it is.
    std::function<void(LONG zoom, QPoint at)> zoom_around;
    // The element just selected with the keyboard, said to the user ("グラフのタイトル").
    std::function<void(const std::string& what)> announce;
};

class PaperInput {
public:
    // paper receives the capture while a button is held; host: what the window around it
    // does for it, every action given.
    PaperInput(HWND paper, PaperActions host) : paper_(paper), host_(std::move(host)) {}

    // Shift + the left button over the plot area starts a rubber band instead of a drag.
    void Press(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers);
    // A double click on an axis's numbers or ticks opens that axis's dialog.
    void DoubleClick(QPoint pos);
    void Move(Qt::MouseButtons buttons, QPoint pos);
    void Release(Qt::MouseButton button, QPoint pos);
    // Esc drops a rubber band; the arrow and page keys scroll. The graph's elements by
    // keyboard: Tab and Shift+Tab select the next and the previous in the order the paper
    // draws them (shown and announced), Shift+F10 or the menu key opens the selected one's
    // pop-up menu, Enter its main dialog, and Ctrl with an arrow moves it as a drag would.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Ctrl + wheel: the next zoom step up (steps > 0) or down, keeping the paper point under
    // pos where it is. Without Ctrl the wheel scrolls (with Shift sideways), three lines a
    // notch.
    void Wheel(int steps, Qt::KeyboardModifiers modifiers, QPoint pos);
    // The mouse went elsewhere (its grab or the focus lost, the window closing): a drag or a
    // band is cancelled.
    void LostMouse();
    // A timer of the paper: the auto-scroll of a drag held against an edge.
    void Timer(UINT id);

    // A rubber band is being drawn; PaintBand draws it (on the window only).
    bool Banding() const { return banding_; }
    void PaintBand(HDC hdc) const;

private:
    void WheelZoom(int steps, QPoint pos);
    // The keyboard's ways to the elements (see Key).
    void StepSelection(int direction);
    void OpenPopUp();
    void OpenMainDialog();
    void MoveSelected(int dx, int dy);
    // Scrolls the element's middle into view when it is not, and finds where a press reaches
    // it; false when none does.
    bool Reach(MoveFrame* frame, LONG* x, LONG* y);
    tagRECT BandRect() const;

    HWND paper_;
    PaperActions host_;
    bool banding_ = false;
    QPoint band_from_;
    QPoint band_to_;
    // The document's mouse state: what the mouse is over, and the window edge a drag is
    // against.
    int cur_state_ = -1;
    int mspart_win_ = -1;
};
