// The paper's input: what the mouse, the keys and the wheel over the paper do to the graph
// document. A press selects and drags elements (a drag is one undo step), Shift + drag over
// the plot area draws a rubber band whose range the axes take, a double click on an axis's
// numbers or ticks opens its dialog, the arrow and page keys scroll, Ctrl + wheel zooms, and
// the keyboard reaches the graph's elements as the mouse does.
#pragma once

#include <QPoint>
#include <Qt>

#include <string>

#include "document/document_view.h"
#include "shell/scroll.h"

class GraphOnWin;
class MoveFrame;

// What the paper's input needs from the window it is in.
class PaperInputHost {
public:
    virtual ~PaperInputHost() = default;
    // The document on the paper, and how it is shown (scroll offsets, zoom).
    virtual GraphOnWin* Graph() = 0;
    virtual const DocumentView& View() = 0;
    // The whole paper is repainted.
    virtual void InvalidateAll() = 0;
    // The status bar reads what is under the mouse at mouse (paper pixels).
    virtual void UpdateStatusAt(QPoint mouse) = 0;
    // One menu command.
    virtual int Command(int id) = 0;
    // A press that may change the document begins, and ends: what it changed is one undo
    // step.
    virtual void PressStarted() = 0;
    virtual void PressEnded() = 0;
    // The end of a move by the keyboard of element: the presses of one run on one element,
    // with nothing else between them, are one change to take back.
    virtual void KeyMoveEnded(const void* element) {
        (void)element;
        PressEnded();
    }
    // One scroll request (SB_LINEUP, SB_PAGEDOWN …) of a bar, the document following it.
    virtual void Scroll(int bar, WPARAM request) = 0;
    // The bar moves by lines of its own step (> 0 down or right), as its arrows move it.
    virtual void ScrollLines(int bar, int lines) = 0;
    // One auto-scroll step towards the window edge a drag is against (1 top, 2 bottom,
    // 3 left, 4 right).
    virtual void AutoScroll(int edge) = 0;
    // The paper at zoom percent, the paper point under at (paper pixels) kept where it is.
    virtual void ZoomAround(LONG zoom, QPoint at) = 0;
    // The element just selected with the keyboard, said to the user ("グラフのタイトル").
    virtual void Announce(const std::string& /*what*/) {}
};

class PaperInput {
public:
    // paper receives the capture while a button is held; host is the window around it.
    PaperInput(HWND paper, PaperInputHost& host) : paper_(paper), host_(host) {}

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
    PaperInputHost& host_;
    bool banding_ = false;
    QPoint band_from_;
    QPoint band_to_;
    // The document's mouse state: what the mouse is over, and the window edge a drag is
    // against.
    int cur_state_ = -1;
    int mspart_win_ = -1;
};
