// The main window "Plotari Ver.2.2": the menu bar, the paper with the graph document and its
// scroll bars, the status bar, the close question; the paper's input goes to its PaperInput.
#pragma once

#include <QMainWindow>

#include <map>
#include <memory>

#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "platform/qt/paper_widget.h"
#include "platform/qt/widget_window.h"
#include "shell/commands.h"
#include "shell/progress_feedback.h"
#include "shell/document_commands.h"
#include "shell/document_session.h"
#include "shell/paper_input.h"
#include "shell/remembered.h"

class AnalysisPanel;
class ParameterPanel;
class QAction;
class QLabel;
class StatusFields;
class QMenu;
class QScrollBar;
class QKeyEvent;
class MainWindow;

// The paper view: the client area the graph document draws on; its mouse, keys and wheel go
// to the paper's input.
class PaperView : public PaperWidget, public QtWidgetOwner {
    Q_OBJECT
public:
    PaperView(MainWindow* main, QWidget* parent);
    QWidget* OwnerWidget() override;
    // The main window comes to the front (a graph drawn from the input dialog is seen).
    void BringToTop() override;
    // Its mouse, keys and wheel go to input.
    void SetInput(PaperInput* input) { input_ = input; }
    // The main window is going: events are no longer passed on.
    void Detach() {
        main_ = nullptr;
        input_ = nullptr;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    MainWindow* main_;
    PaperInput* input_ = nullptr;
};

class MainWindow : public QMainWindow, public PaperHost, private MenuHandle {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // ScrollHost / PaperHost.
    tagRECT ClientRect() const override;
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
    void ScrollWindow(LONG dx, LONG dy) override;
    void InvalidateAll() override;
    HWND PaperHandle() override;
    void CloseWindow() override { close(); }
    void ShowInputDialog() override;
    // At start-up: the input dialog shown beside the paper, where a new user sees it.
    void ShowInputDialogBeside();
    // A page no program could show is reported, then opens in the program's help window.
    bool OpenDocument(const std::string& path) override;
    HWND OwnerHandle() override;
    void SettleLayout() override;
    bool OpenRecent(int index) override;
    AnalysisResults* Results() override;
    // The 増減表 window beside this one.
    void ShowVariationTable(const std::string& title, const VariationTable& table) override;
    // The import dialog, but for a pasted table whose guess is sure.
    bool AskImportFormat(const std::string& text, const std::string& title, bool pasted,
                         TableFormat* format) override;
    // The 解析 result list beside the paper.
    AnalysisPanel* Analysis() { return analysis_; }
    // The parameter sliders beside the paper (表示 → パラメータ).
    ParameterPanel* Parameters() { return parameters_; }
    void ShowParameterPanel() override;

    // The program keeps its settings in kept (the window's size, place and zoom are taken from
    // it at once); without this call the window keeps nothing (the tests, plotari-cli).
    void Remember(std::unique_ptr<Remembered> kept);
    // The document now open or saved goes first in 最近使ったファイル and the desktop's list.
    void NoteRecent();

    PaperView* Paper() { return paper_; }
    GraphOnWin* Graph() { return session_ ? session_->Document() : nullptr; }
    const DocumentView& View() { return session_->View(); }
    QScrollBar* HorizontalBar() { return hbar_; }
    QScrollBar* VerticalBar() { return vbar_; }
    QAction* Action(int id) const;

    // One menu command (WM_COMMAND).
    int Command(int id);
    // The program's start-up wiring, the same for the program, its benchmark and the window
    // tests: shown, the paper as g_hWnd, the undoable graph receiver, the formula input
    // dialog as a tool window of this one. False when the dialog could not be made.
    bool Start(HINSTANCE instance);
    // The input dialog closed and g_hWnd cleared, before the window goes.
    void Stop();
    // The document's commands and undo history.
    DocumentCommands& Commands() { return session_->Commands(); }
    // A document opened from outside the menus (the command line): nothing to undo.
    void ResetUndo() { session_->Commands().Opened(Graph()); }
    // The menu state rules, as when a menu opens.
    void UpdateMenus();
    // The input dialog's keys: Alt+T 登録, Alt+O OK, Alt+L クリヤ, Alt+D 消去, and Enter.
    void SetUpInputKeys();
    bool InputEnter(QObject* watched, QKeyEvent* key);
    // F6 (forward) and Shift+F6: the focus to the next part of the window.
    void NextPart(bool forward);
    // The 解析 menu's items name the formula or series they would work on.
    void NameAnalysisTargets();

    // Routed from the paper view: the bars and the document follow the paper's new size.
    void PaperResized();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Closes the window once no long work runs and no message waits for an answer.
    void CloseWhenFree();
    // A formula registered, edited or deleted in the input dialog changes the document: the
    // title bar says so as soon as a control of the dialog has been used.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A document dropped on the window opens as 開く would open it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // 元に戻す and やり直し: enabled as the history allows, naming the step they act on.
    void UpdateUndoItems();
    friend struct MainWindowProbe;  // tests/support/main_window_probe.h: undo history, paper

    PaperState& Paper_State() { return session_->Paper(); }

    // The status bar: the zoom, what is under the mouse at *mouse (paper pixels) when given,
    // and the selected series' point nearest to it, which the cross marks.
    void UpdateStatus(const QPoint* mouse = nullptr);
    // The caption names the document: "NAME.dat — Plotari Ver.2.2", "*" before it while there
    // are unsaved changes, "無題" for a graph never saved, the program's name alone without a
    // document.
    void UpdateTitle();

    // What the paper's input asks of the window (PaperActions).
    void UpdateStatusAt(QPoint mouse) { UpdateStatus(&mouse); }
    void PressStarted();
    void PressEnded();
    void KeyMoveEnded(const void* element);
    void Scroll(int bar, WPARAM request);
    void ScrollLines(int bar, int lines);
    void AutoScroll(int edge);
    // Through the zoom dialog's route.
    void ZoomAround(LONG zoom, QPoint at);
    // In the status bar and to a screen reader, as the paper's description.
    void Announce(const std::string& what);

    // Sampled series reach the document through the window, so that adding one is undoable,
    // and long sampling shows its progress there.
    void InstallGraphReceiver();
    // Everything kept is written as the window closes.
    void StoreRemembered();

    void EnableMenuItem(int id, bool enable) override;
    void CheckMenuItem(int id, bool check) override;
    void BuildMenus();
    void AddEntries(QMenu* menu, const MenuEntry& entry);
    void Paint(HDC hdc);
    void ShowPopUp(tagPOINT point, const MenuEntry& submenu);
    void BarMoved(int bar, int value);

    PaperView* paper_ = nullptr;
    std::unique_ptr<PaperInput> input_;
    // The status bar's fields (after paper_, which they draw their cross on).
    std::unique_ptr<StatusFields> status_;
    AnalysisPanel* analysis_ = nullptr;
    ParameterPanel* parameters_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    // The document with its paper state, commands and undo history.
    std::unique_ptr<DocumentSession> session_;
    std::map<int, QAction*> actions_;
    // The element pop-up menu last shown.
    std::unique_ptr<QMenu> popup_;
    bool updating_bars_ = false;
    bool closing_ = false;
    ProgressFeedback progress_{this};
    bool receiver_installed_ = false;
    std::unique_ptr<Remembered> remembered_;
    int results_width_ = 0;        // the 解析 results' width the user left, 0 for none
    bool results_placed_ = false;  // the results were shown at that width
};

// A path as the recent list keeps it: the text itself when it is UTF-8, otherwise a file URL
// whose escapes keep every byte (a name from an old archive in another encoding); and back.
QString Recent_Entry(const std::string& path);
std::string Recent_Path(const QString& entry);

// The program's icon "PRICON": a small graph on a sheet.
QIcon Program_Icon();
