// The main window around the paper: it builds its widgets and menus, runs the menu commands
// on the document session, keeps the scroll bars, the recent documents and the settings in
// step with them, opens dropped documents and asks before closing. The paper's input is
// PaperInput's (paper_input.cpp); the status bar and the cross are main_window_status.cpp's.
#include "shell/main_window.h"

#include "data/data_table.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QWheelEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include "document/graph_readout.h"
#include "document/move_obj.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"
#include "platform/qt/qt_choosers.h"
#include "analysis/work_control.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_panel.h"
#include "shell/announcer.h"
#include "shell/paper_keys.h"
#include "shell/paper_accessible.h"
#include "shell/status_fields.h"
#include "shell/parameter_panel.h"
#include "shell/close_question.h"
#include "shell/fit_command.h"
#include "shell/help_window.h"
#include "shell/variation_window.h"
#include "shell/import_dialog.h"
#include "shell/manual.h"
#include "shell/paper_dialogs.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/samplers.h"
#include "kinds/user_math.h"
#include "kinds/math_form.h"
#include "platform/gdi.h"

namespace {

// A path as the recent list keeps it: the text itself when it is UTF-8, otherwise a file
// URL whose escapes keep every byte (a name from an old archive in another encoding).
QString Recent_Entry(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes && !text.startsWith(QStringLiteral("file://"))) return text;
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

std::string Recent_Path(const QString& entry) {
    if (!entry.startsWith(QStringLiteral("file://"))) return entry.toStdString();
    return QByteArray::fromPercentEncoding(entry.mid(7).toLatin1()).toStdString();
}

// A dropped file's path as bytes: the URL's escapes say them exactly.
std::string Local_Path(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

bool Path_Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

constexpr COLORREF LIGHT_GRAY = RGB(192, 192, 192);

// A window over the paper goes right of the main window, else left of it, at its height (kept
// on the screen), where the screen holds it whole; with no room either side it stays.
void Move_OffPaper(QWidget* tool, QWidget* paper) {
    const QRect shown(paper->mapToGlobal(QPoint(0, 0)), paper->size());
    const QRect frame = tool->frameGeometry();
    if (!frame.intersects(shown) || paper->screen() == nullptr) return;
    const QRect screen = paper->screen()->availableGeometry();
    const QRect main = paper->window()->frameGeometry();
    const int top = qBound(screen.top(), frame.top(), screen.bottom() - frame.height() + 1);
    for (const int left : {main.right() + 8, main.left() - 8 - frame.width()}) {
        const QRect place(QPoint(left, top), frame.size());
        if (screen.contains(place)) {
            tool->move(tool->pos() + (place.topLeft() - frame.topLeft()));
            return;
        }
    }
}

// Qt's text for a menu entry: "&" mnemonics are the same.
QString Menu_Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QIcon Program_Icon() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(4, 8, 56, 48), 4, 4);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(12, 48, 54, 48);
    painter.drawLine(12, 48, 12, 14);
    QPainterPath curve;
    curve.moveTo(12, 40);
    curve.cubicTo(24, 4, 36, 60, 54, 18);
    painter.setPen(QPen(QColor(0, 0, 200), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

namespace {}  // namespace

PaperView::PaperView(MainWindow* main, QWidget* parent) : main_(main) {
    static const bool face_installed = [] {
        Install_PaperAccessible("PaperView", [](QWidget* paper) -> GraphOnWin* {
            auto* view = qobject_cast<PaperView*>(paper);
            return view != nullptr && view->main_ != nullptr ? view->main_->Graph() : nullptr;
        });
        return true;
    }();
    (void)face_installed;
    setParent(parent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QWidget* PaperView::OwnerWidget() { return main_; }

void PaperView::BringToTop() {
    QWidget* top = window();
    top->raise();
    top->activateWindow();
    // Tool windows of the main window (the formula input dialog) stay above it; a window
    // manager keeps them there, and without one the raise does. One over the paper moves
    // beside the window where the screen has room, so that the graph just drawn is seen.
    for (QDialog* tool : top->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (tool->isVisible() && !tool->isModal() && (tool->windowFlags() & Qt::Tool) == Qt::Tool) {
            Move_OffPaper(tool, this);
            tool->raise();
        }
    }
}

void PaperView::mousePressEvent(QMouseEvent* event) {
    if (input_) input_->Press(event->button(), event->position().toPoint(), event->modifiers());
}

void PaperView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (input_ && event->button() == Qt::LeftButton) {
        input_->DoubleClick(event->position().toPoint());
    }
}

void PaperView::mouseMoveEvent(QMouseEvent* event) {
    if (input_) input_->Move(event->buttons(), event->position().toPoint());
}

void PaperView::mouseReleaseEvent(QMouseEvent* event) {
    if (input_) input_->Release(event->button(), event->position().toPoint());
}

void PaperView::keyPressEvent(QKeyEvent* event) {
    if (input_) input_->Key(event->key(), event->modifiers());
}

void PaperView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key where the platform sends it as a request for a context menu.
    if (input_ && event->reason() == QContextMenuEvent::Keyboard) input_->Key(Qt::Key_Menu);
}

void PaperView::focusOutEvent(QFocusEvent* event) {
    // A pop-up menu of our own takes the focus only after the press has been handled.
    if (input_ && event->reason() != Qt::PopupFocusReason) input_->LostMouse();
    PaperWidget::focusOutEvent(event);
}

void PaperView::resizeEvent(QResizeEvent* event) {
    PaperWidget::resizeEvent(event);
    if (main_) main_->PaperResized();
}

void PaperView::wheelEvent(QWheelEvent* event) {
    if (input_) {
        input_->Wheel(event->angleDelta().y() / 120, event->modifiers(),
                      event->position().toPoint());
    }
    event->accept();
}

bool PaperView::event(QEvent* event) {
    if (input_ && event->type() == QEvent::UngrabMouse) input_->LostMouse();
    // Tab and Shift+Tab step through the graph's elements rather than leave the paper.
    if (input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            input_->Key(key->key(), key->modifiers());
            return true;
        }
    }
    return PaperWidget::event(event);
}

MainWindow::MainWindow() {
    setWindowTitle("Plotari Ver.2.2");
    setWindowIcon(Program_Icon());
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    paper_ = new PaperView(this, central);
    paper_->setAccessibleName("用紙");
    PaperActions actions;
    actions.graph = [this] { return Graph(); };
    actions.view = [this]() -> const DocumentView& { return View(); };
    actions.invalidate_all = [this] { InvalidateAll(); };
    actions.update_status_at = [this](QPoint mouse) { UpdateStatusAt(mouse); };
    actions.command = [this](int id) { return Command(id); };
    actions.press_started = [this] { PressStarted(); };
    actions.press_ended = [this] { PressEnded(); };
    actions.key_move_ended = [this](const void* element) { KeyMoveEnded(element); };
    actions.scroll = [this](int bar, WPARAM request) { Scroll(bar, request); };
    actions.scroll_lines = [this](int bar, int lines) { ScrollLines(bar, lines); };
    actions.auto_scroll = [this](int edge) { AutoScroll(edge); };
    actions.zoom_around = [this](LONG zoom, QPoint at) { ZoomAround(zoom, at); };
    actions.announce = [this](const std::string& what) { Announce(what); };
    input_ = std::make_unique<PaperInput>(paper_, std::move(actions));
    vbar_ = new QScrollBar(Qt::Vertical, central);
    hbar_ = new QScrollBar(Qt::Horizontal, central);
    grid->addWidget(paper_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    setCentralWidget(central);
    status_ = std::make_unique<StatusFields>(statusBar(), paper_);
    new Announcer(this);
    analysis_ = new AnalysisPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, analysis_);
    analysis_->hide();
    analysis_->marks_changed = [this] { InvalidateAll(); };
    analysis_->results_shown = [this](const QString& heading) {
        // Wide enough for every column at first; then as wide as the user made it.
        if (!results_placed_) {
            results_placed_ = true;
            resizeDocks({analysis_}, {results_width_ > 0 ? results_width_ : 460}, Qt::Horizontal);
        }
        // Said where the user is: the focused paper's description changes once.
        const QString text = QString::fromUtf8("解析結果: ") + QString(heading).replace('\n', ' ');
        if (paper_->hasFocus()) {
            paper_->setAccessibleName(QString::fromUtf8("用紙 — ") + text);
            paper_->setAccessibleDescription(text);
        } else {
            Tell_ScreenReader(this, text);
        }
    };
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { BarMoved(SB_HORZ, v); });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { BarMoved(SB_VERT, v); });
    BuildMenus();
    setAcceptDrops(true);
    resize(1000, 720);

    // The document as the window is created: A4 landscape at 100 %, an empty graph.
    g_timer = 0;
    session_ = std::make_unique<DocumentSession>(paper_, this, "未表示グラフ");
    session_->Commands().History().changed = [this] {
        UpdateUndoItems();
        UpdateTitle();
        if (parameters_ != nullptr && parameters_->isVisible()) parameters_->Refresh();
    };
    parameters_ = new ParameterPanel(
        this, [this] { return session_.get(); }, [this] { InvalidateAll(); });
    // What was found on the curve no longer describes it once a parameter moves it.
    parameters_->curve_redrawn = [this](int formula_id) {
        analysis_->Results().Redrawn(formula_id);
    };
    addDockWidget(Qt::RightDockWidgetArea, parameters_);
    parameters_->hide();
    UpdateUndoItems();
    // F6 and Shift+F6 step between the window's parts, as desktop programs do: the paper,
    // the 解析 results (when shown), the status bar.
    for (const bool forward : {true, false}) {
        auto* key = new QShortcut(
            forward ? QKeySequence(Qt::Key_F6) : QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
        connect(key, &QShortcut::activated, this, [this, forward] { NextPart(forward); });
    }
    // やり直し answers Ctrl+Shift+Z too, as in other programs.
    auto* redo_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    connect(redo_key, &QShortcut::activated, this, [this] {
        if (session_->Commands().History().CanRedo()) Command(kCmdRedo);
    });
    NewScroll_Set(this, SB_VERT, Paper_State().zoom_height_size, &Paper_State().ver_si,
                  &Paper_State().view.shiftv);
    NewScroll_Set(this, SB_HORZ, Paper_State().zoom_width_size, &Paper_State().hori_si,
                  &Paper_State().view.shifth);

    paper_->paint_handler = [this](HDC hdc, const tagRECT&) { Paint(hdc); };
    paper_->timer_handler = [this](UINT id) {
        if (!Long_WorkUnderWay()) input_->Timer(id);
    };
    paper_->SetInput(input_.get());
    Set_PopUpMenuHandler([this](HWND, tagPOINT point, const MenuEntry& submenu, HWND) {
        ShowPopUp(point, submenu);
    });
    paper_->setFocus();
}

MainWindow::~MainWindow() {
    // The formula input dialog is a tool window of this one: it goes with it, through the
    // one that owns it, before Qt would delete it as a child.
    auto* input_widget = dynamic_cast<QWidget*>(Input_Dialog());
    if (input_widget != nullptr && input_widget->parentWidget() == this) Destroy_ModlsDialog();
    Set_PopUpMenuHandler(nullptr);
    Set_DocumentFolder(nullptr);
    // The hooks that reach this window and its document go with them.
    if (receiver_installed_) {
        Set_ProgressHook(nullptr);
        Set_StoppableRunner(nullptr);
        Set_FileProgressHook(nullptr);
        Set_GraphReceiver(nullptr);
        Set_LogXQuery(nullptr);
    }
    // The paper outlives this body (it is a child widget): it must no longer call back, and
    // the graph goes first, while the paper it draws on is still there.
    paper_->Detach();
    paper_->paint_handler = nullptr;
    paper_->timer_handler = nullptr;
    session_.reset();
}

void MainWindow::BuildMenus() {
    for (const MenuEntry& top : Title_Menu_Resource().menus) {
        QMenu* menu = menuBar()->addMenu(Menu_Text(top.text));
        for (const MenuEntry& entry : top.items) AddEntries(menu, entry);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateMenus);
    }
    int count = 0;
    const Accelerator* table = Graph_Accelerators(&count);
    for (int i = 0; i < count; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(table[i].key)), this);
        const int id = table[i].command;
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            if (Command_Available(id)) Command(id);
        });
    }
    // Ctrl++ and Ctrl+- step the zoom as Ctrl + wheel does, about the paper's middle.
    const struct {
        QKeySequence keys;
        int steps;
    } zoom_keys[] = {{QKeySequence::ZoomIn, 1},
                     {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                     {QKeySequence::ZoomOut, -1}};
    for (const auto& zoom : zoom_keys) {
        const int steps = zoom.steps;
        connect(new QShortcut(zoom.keys, this), &QShortcut::activated, this, [this, steps] {
            if (input_) input_->Wheel(steps, Qt::ControlModifier, paper_->rect().center());
        });
    }
    // The keys desktop programs answer: F1 the manual, Ctrl+Q 終了, Ctrl+Shift+S 名前を付けて
    // 保存; shown beside their items.
    const struct {
        QKeySequence keys;
        int id;
    } desktop_keys[] = {{QKeySequence(Qt::Key_F1), kCmdManual},
                        {QKeySequence(Qt::CTRL | Qt::Key_Q), kCmdExit},
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), kCmdSaveAs}};
    for (const auto& key : desktop_keys) {
        if (QAction* action = Action(key.id)) {
            action->setShortcut(key.keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
}

void MainWindow::AddEntries(QMenu* menu, const MenuEntry& entry) {
    if (entry.IsSeparator()) {
        menu->addSeparator();
    } else if (entry.IsSubmenu()) {
        QMenu* sub = menu->addMenu(Menu_Text(entry.text));
        // 最近使ったファイル names each document's folder in its item's tip.
        if (!entry.items.empty() && entry.items.front().id == kCmdRecent1) {
            sub->setToolTipsVisible(true);
        }
        for (const MenuEntry& item : entry.items) AddEntries(sub, item);
    } else {
        QAction* action = menu->addAction(Menu_Text(entry.text));
        action->setData(entry.id);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
        if (const CommandRow* row = Find_Command(id)) {
            action->setCheckable(row->checkable);
            if (row->ctrl_key != 0 && row->key_on_item) {
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(row->ctrl_key)));
                // The menu shows the key beside the item: a caption naming it too
                // ("貼りつけ(&P) Ctrl+V") would show it twice.
                const QString named = " " + action->shortcut().toString();
                if (action->text().endsWith(named))
                    action->setText(action->text().chopped(named.size()));
            }
        }
        actions_[entry.id] = action;
    }
}

QAction* MainWindow::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::EnableMenuItem(int id, bool enable) {
    if (QAction* action = Action(id)) action->setEnabled(enable);
}

void MainWindow::CheckMenuItem(int id, bool check) {
    if (QAction* action = Action(id)) action->setChecked(check);
}

void MainWindow::UpdateUndoItems() {
    const UndoHistory& history = session_->Commands().History();
    EnableMenuItem(kCmdUndo, history.CanUndo());
    EnableMenuItem(kCmdRedo, history.CanRedo());
    // The items say what they would take back or do again: "元に戻す: 線の色を変更".
    const struct {
        int id;
        const char* verb;
        std::string label;
    } items[] = {{kCmdUndo, "元に戻す", history.UndoLabel()},
                 {kCmdRedo, "やり直し", history.RedoLabel()}};
    for (const auto& item : items) {
        if (QAction* action = Action(item.id)) {
            const QString tip = item.label.empty() ? QString()
                                                   : QString::fromUtf8(item.verb) + ": " +
                                                         QString::fromStdString(item.label);
            action->setStatusTip(tip);
            action->setToolTip(tip.isEmpty() ? QString::fromUtf8(item.verb) : tip);
        }
    }
}

void MainWindow::UpdateMenus() {
    Update_MenuState(Graph(), this, session_->Commands().History().CanUndo(),
                     session_->Commands().History().CanRedo(), &analysis_->Results());
    // 最近使ったファイル: "&1 name.dat" … for the documents kept, "(なし)" without any.
    const QStringList recent = remembered_ ? remembered_->Recent() : QStringList();
    for (int id = kCmdRecent1; id <= kCmdRecentLast; ++id) {
        QAction* action = Action(id);
        if (action == nullptr) continue;
        const int index = id - kCmdRecent1;
        if (index < recent.size()) {
            const QString number = index == 9 ? QString("1&0") : QString("&%1").arg(index + 1);
            const QFileInfo file(QFile::decodeName(Recent_Path(recent[index]).c_str()));
            action->setText(number + " " + file.fileName());
            const QString folder = QDir::toNativeSeparators(file.absolutePath());
            action->setToolTip(folder);
            action->setStatusTip(folder);
            action->setEnabled(true);
            action->setVisible(true);
        } else {
            action->setText("(なし)");
            action->setEnabled(false);
            action->setVisible(index == 0 && recent.isEmpty());
        }
    }
    NameAnalysisTargets();
}

void MainWindow::NameAnalysisTargets() {
    // "零点(&Z) — y = x^2-1": what each 解析 item would work on, cut to a menu's width.
    const auto named = [this](int id, const std::string& target) {
        QAction* action = Action(id);
        const CommandRow* row = Find_Command(id);
        if (action == nullptr || row == nullptr) return;
        QString text = Menu_Text(row->text);
        if (!target.empty()) {
            QString shown = QString::fromStdString(target);
            if (shown.size() > 40) shown = shown.left(39) + QString::fromUtf8("…");
            text += QString::fromUtf8("　— ") + shown.replace('&', "&&");
        }
        action->setText(text);
    };
    const std::string formula = Analysed_Name(Graph(), &analysis_->Results());
    for (int id : {kCmdRoots, kCmdExtrema, kCmdIntersect, kCmdSolve, kCmdIntegral, kCmdDerivative,
                   kCmdTangent, kCmdArea, kCmdVariation}) {
        named(id, formula);
    }
    const int series = Fit_SeriesIndex(Graph(), &analysis_->Results());
    named(kCmdFitCurve,
          series >= 0 ? "「" + Fit_SeriesName(Graph(), series) + "」" : std::string());
}

int MainWindow::Command(int id) {
    // Nothing starts inside long work: only its 中止 is heard until it ends.
    if (Long_WorkUnderWay()) return 0;
    const int result = session_->Commands().Command(Graph(), id);
    if (id == kCmdOpen || id == kCmdSave || id == kCmdSaveAs ||
        (id >= kCmdRecent1 && id <= kCmdRecentLast)) {
        NoteRecent();
    }
    // The file chooser and the table's messages gone, the window is the active one again
    // (the focus was left nowhere).
    if (id == kCmdCopy && result != 0) Tell_ScreenReader(this, QString::fromUtf8("コピーしました"));
    if (id == kCmdImportData || id == kCmdOpen) {
        activateWindow();
        if (QApplication::focusWidget() == nullptr || focusWidget() == nullptr) paper_->setFocus();
    }
    UpdateStatus();
    return result;
}

void MainWindow::Remember(std::unique_ptr<Remembered> kept) {
    remembered_ = std::move(kept);
    if (!remembered_) return;
    if (!remembered_->main_geometry.isEmpty()) restoreGeometry(remembered_->main_geometry);
    results_width_ = remembered_->results_width;
    Set_DialogFolders(remembered_->folders);
    if (remembered_->zoom != Paper_State().view.zoom) {
        Change_Zoom(this, remembered_->zoom, Graph(), &Paper_State());
    }
    UpdateStatus();
}

void MainWindow::NoteRecent() {
    if (!remembered_ || Graph()->reference_file.empty()) return;
    const std::string& path = Graph()->reference_file;
    if (!Path_Exists(path)) return;
    const QString entry = Recent_Entry(path);
    remembered_->AddRecent(entry);
    remembered_->Save();
    // The desktop's list holds UTF-8 names only.
    if (!entry.startsWith(QStringLiteral("file://"))) Add_ToDesktopRecent(entry);
}

bool MainWindow::OpenRecent(int index) {
    if (!remembered_ || index < 0 || index >= remembered_->Recent().size()) return false;
    const QString entry = remembered_->Recent().at(index);
    const std::string path = Recent_Path(entry);
    if (!Path_Exists(path)) {
        remembered_->RemoveRecent(entry);
        remembered_->Save();
        const std::string text =
            "ファイルが見つかりません。最近使ったファイルの一覧から外しました\n" + path;
        MessageBoxA(OwnerHandle(), text.c_str(), "最近使ったファイル", MB_OK);
        return false;
    }
    const int result =
        Graph()->OpenDroppedFile(path, Paper_State().view.shifth, Paper_State().view.shiftv);
    InvalidateAll();
    return result == 1;
}

void MainWindow::StoreRemembered() {
    if (!remembered_) return;
    remembered_->main_geometry = saveGeometry();
    if (results_placed_ && analysis_->isVisible()) remembered_->results_width = analysis_->width();
    DialogControls* dialog = Input_Dialog();
    if (QWidget* input = dialog ? Owner_Widget(dialog->Handle()) : nullptr) {
        remembered_->has_input_place = true;
        remembered_->input_place = input->pos();
    }
    remembered_->folders = Dialog_Folders();
    remembered_->zoom = static_cast<int>(Paper_State().view.zoom);
    remembered_->Save();
}

bool MainWindow::Start(HINSTANCE instance) {
    show();
    UpdateStatus();
    g_hWnd = Paper();
    InstallGraphReceiver();
    if (Create_ModlsDialog(instance, Paper()) == 0) return false;
    SetUpInputKeys();
    session_->KeepFormulasOf(Input_Dialog());
    // The input dialog's controls are made as it is shown: its events are looked at as the
    // application delivers them.
    qApp->installEventFilter(this);
    // A file dialog with no folder of its own starts beside the document open.
    Set_DocumentFolder([this] {
        const GraphOnWin* graph = Graph();
        if (graph == nullptr || graph->reference_file.empty()) return QString();
        return QFileInfo(QFile::decodeName(graph->reference_file.c_str())).absolutePath();
    });
    return true;
}

void MainWindow::Stop() {
    Destroy_ModlsDialog();
    g_hWnd = nullptr;
}

void MainWindow::InstallGraphReceiver() {
    receiver_installed_ = true;
    Set_ProgressHook([this](double done) { return progress_(done); });
    Set_StoppableRunner([this](const char* label, const std::function<void()>& work) {
        return Run_OnWorker(&progress_, label, work);
    });
    Set_FileProgressHook(
        [this](double done, bool writing) { return progress_.FileWork(done, writing); });
    Set_GraphReceiver([this](GraphRequest& request) { return session_->Receive(request); });
    Set_LogXQuery([this] { return session_->LogX(); });
}

tagRECT MainWindow::ClientRect() const { return paper_->ClientRect(); }

void MainWindow::SetScrollInfo(int bar, const SCROLLINFO& info, bool) {
    QScrollBar* scroll = bar == SB_VERT ? vbar_ : hbar_;
    updating_bars_ = true;
    if (info.fMask & SIF_RANGE) {
        const int page = (info.fMask & SIF_PAGE) ? static_cast<int>(info.nPage) : 0;
        const int range = info.nMax - page;
        // A Windows bar of maximum = paper and page = client is a Qt bar of 0 ... size - page.
        scroll->setRange(0, range > 0 ? range : 0);
        if (info.fMask & SIF_PAGE) {
            scroll->setPageStep(page);
            scroll->setSingleStep(10);
        }
        scroll->setVisible(range >= 1);
    }
    if (info.fMask & SIF_POS) scroll->setValue(info.nPos);
    updating_bars_ = false;
}

void MainWindow::ScrollWindow(LONG, LONG) { paper_->InvalidateRect(nullptr, true); }

void MainWindow::InvalidateAll() { paper_->InvalidateRect(nullptr, true); }

HWND MainWindow::PaperHandle() { return paper_; }

HWND MainWindow::OwnerHandle() { return paper_; }

AnalysisResults* MainWindow::Results() { return &analysis_->Results(); }

void MainWindow::ShowParameterPanel() {
    parameters_->show();
    parameters_->raise();
    parameters_->Refresh();
}

void MainWindow::SettleLayout() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void MainWindow::ShowInputDialog() {
    if (DialogControls* dialog = Input_Dialog()) {
        dialog->ShowDialog(true);
        if (QWidget* widget = Owner_Widget(dialog->Handle())) {
            widget->raise();
            widget->activateWindow();
        }
        // Typing goes into the formula box, over what it held.
        dialog->SetFocusItem(IDC_FORMULA_BOX);
        auto* input = dynamic_cast<QWidget*>(dialog);
        if (auto* box = input != nullptr ? input->findChild<QPlainTextEdit*>(
                                               QString("item%1").arg(IDC_FORMULA_BOX))
                                         : nullptr) {
            box->selectAll();
        }
    }
}

void MainWindow::ShowInputDialogBeside() {
    ShowInputDialog();
    DialogControls* dialog = Input_Dialog();
    QWidget* widget = dialog ? Owner_Widget(dialog->Handle()) : nullptr;
    if (widget == nullptr) return;
    const QRect frame = frameGeometry();
    const QRect screen_area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size = widget->frameGeometry().size();
    // Where the user left it last time, when that is still on a screen.
    if (remembered_ && remembered_->has_input_place &&
        QGuiApplication::screenAt(remembered_->input_place + QPoint(20, 20)) != nullptr) {
        widget->move(remembered_->input_place);
        return;
    }
    QPoint at(frame.right() + 8, frame.top() + 40);
    // No room right of the window: against the screen's right edge, over the paper's right
    // part, leaving its left part (where the axes begin) in view.
    if (at.x() + size.width() > screen_area.right()) {
        at.setX(qMax(screen_area.left(), screen_area.right() - size.width()));
    }
    widget->move(at);
}

namespace {

// The first control of a panel that Tab reaches, or null.
QWidget* First_Focusable(QWidget* panel) {
    for (QWidget* w = panel->nextInFocusChain(); w != nullptr && w != panel;
         w = w->nextInFocusChain()) {
        if (!panel->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
}

}  // namespace

void MainWindow::NextPart(bool forward) {
    // Each part: where it is, and what takes the focus when F6 reaches it.
    std::vector<std::pair<QWidget*, QWidget*>> parts = {{paper_, paper_}};
    if (analysis_->isVisible()) parts.emplace_back(analysis_, analysis_->List());
    if (parameters_->isVisible()) {
        if (QWidget* first = First_Focusable(parameters_)) parts.emplace_back(parameters_, first);
    }
    parts.emplace_back(status_->First(), status_->First());
    QWidget* focused = focusWidget();  // this window's, whichever window is active
    size_t at = parts.size() - 1;      // from outside every part, forward reaches the paper
    for (size_t i = 0; i < parts.size(); ++i) {
        QWidget* part = parts[i].first;
        if (focused != nullptr && (focused == part || part->isAncestorOf(focused))) at = i;
    }
    // The status bar's fields count as one part.
    if (status_->Holds(focused)) at = parts.size() - 1;
    const size_t next = forward ? (at + 1) % parts.size() : (at + parts.size() - 1) % parts.size();
    QWidget* target = parts[next].second;
    // A panel pulled out of the window is a window of its own.
    if (target->window() != window()) target->window()->activateWindow();
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void MainWindow::Announce(const std::string& what) {
    status_->Say(QString::fromUtf8("選択: ") + QString::fromStdString(what));
    UpdateStatus();
    // Screen readers speak the element as the paper's child that has the focus.
    Tell_SelectedElement(paper_);
}

void MainWindow::ZoomAround(LONG zoom, QPoint at) {
    // The zoom route scales the scroll positions by the ratio; moved first by the point's
    // offset, the paper point under it stays where it is.
    const double ratio = static_cast<double>(zoom) / static_cast<double>(Paper_State().view.zoom);
    const double shift = (ratio - 1.0) / ratio;
    Paper_State().hori_si.nPos =
        qMax(0, Trunc_ToInt32(Paper_State().hori_si.nPos + at.x() * shift));
    Paper_State().ver_si.nPos = qMax(0, Trunc_ToInt32(Paper_State().ver_si.nPos + at.y() * shift));
    Change_Zoom(this, zoom, Graph(), &Paper_State());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) event->acceptProposedAction();
}

namespace {

// The input dialog's button of a command id, as the dialog names its controls.
QPushButton* Input_Button(QWidget* input, int id) {
    return input != nullptr ? input->findChild<QPushButton*>(QString("item%1").arg(id)) : nullptr;
}

}  // namespace

void MainWindow::SetUpInputKeys() {
    auto* input = dynamic_cast<QWidget*>(Input_Dialog());
    if (input == nullptr) return;
    // Keys for the buttons whose captions have no room for one, named in their tips.
    const struct {
        int id;
        Qt::Key key;
        const char* tip;
    } keys[] = {{IDC_REGISTER_BUTTON, Qt::Key_T, "式を登録式一覧に加えます (Alt+T)"},
                {IDC_OK_BUTTON, Qt::Key_O, "選んだ式を描きます (Alt+O)"},
                {IDC_CLEAR_BUTTON, Qt::Key_L, "数式の欄を空にします (Alt+L)"},
                {IDC_DELETE_BUTTON, Qt::Key_D, "選んだ式を一覧から消します (Alt+D)"}};
    for (const auto& key : keys) {
        QPushButton* button = Input_Button(input, key.id);
        if (button == nullptr) continue;
        button->setToolTip(QString::fromUtf8(key.tip));
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key.key), input);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    // The parameter panel, where the formula is chosen: its key is in its caption.
    if (QPushButton* parameters = Input_Button(input, IDC_PARAMETERS_BUTTON)) {
        parameters->setToolTip("選んだ式のパラメータをスライダーで動かすパネルを開きます (Alt+P)");
        connect(parameters, &QPushButton::clicked, this, [this] { Command(kCmdParameterPanel); });
    }
}

// Enter in the input dialog: on a button, that button; in the formula box, 登録 and then OK
// (Shift+Enter still breaks the line); in a one-line field or the formula list, OK. What an
// item view edits keeps its own Enter.
bool MainWindow::InputEnter(QObject* watched, QKeyEvent* key) {
    auto* input = dynamic_cast<QWidget*>(Input_Dialog());
    auto* widget = qobject_cast<QWidget*>(watched);
    if (input == nullptr || widget == nullptr || widget->window() != input ||
        (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != input;
         up = up->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(up) != nullptr) return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->click();
        return true;
    }
    QPushButton* ok = Input_Button(input, IDC_OK_BUTTON);
    if (ok == nullptr) return false;
    if (widget->objectName() == QString("item%1").arg(IDC_FORMULA_BOX)) {
        QPushButton* enter = Input_Button(input, IDC_REGISTER_BUTTON);
        if (enter != nullptr) enter->click();
        // A formula that did not read has said why; nothing is drawn. One already listed is
        // drawn again.
        if (enter != nullptr && Last_Registration() == 1) ok->click();
        return true;
    }
    if (qobject_cast<QLineEdit*>(widget) != nullptr ||
        qobject_cast<QAbstractItemView*>(widget) != nullptr) {
        ok->click();
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && InputEnter(watched, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        const auto* input = dynamic_cast<const QDialog*>(Input_Dialog());
        // After the control has acted on the event.
        if (widget != nullptr && input != nullptr && widget->window() == input) {
            QMetaObject::invokeMethod(
                this, [this] { UpdateTitle(); }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile() || !Graph()) return;
    event->acceptProposedAction();
    if (Graph()->OpenDroppedFile(Local_Path(urls.first()), Paper_State().view.shifth,
                                 Paper_State().view.shiftv) == 1) {
        session_->Commands().Opened(Graph());
        NoteRecent();
    }
    InvalidateAll();
    UpdateTitle();
}

bool MainWindow::OpenDocument(const std::string& path) {
    // The desktop's opener tells only by its exit status that no program could show the
    // page; it may also stay running with the browser. Without an opener, or when it fails,
    // the page shows in the program's own help window: ヘルプ always shows the manual, and
    // says nothing of a browser the desktop does not have.
    const QString opener_program = QStandardPaths::findExecutable("xdg-open");
    if (opener_program.isEmpty()) {
        Show_HelpWindow(this, path);
        return true;
    }
    auto* opener = new QProcess(this);
    opener->setProgram(opener_program);
    opener->setArguments({QUrl::fromLocalFile(QString::fromStdString(path)).toString()});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::finished, this,
            [this, opener, path](int exit_code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || exit_code != 0) Show_HelpWindow(this, path);
                opener->deleteLater();
            });
    opener->start();
    if (!opener->waitForStarted(5000)) {
        delete opener;
        Show_HelpWindow(this, path);
    }
    return true;
}

void MainWindow::BarMoved(int bar, int value) {
    if (updating_bars_) return;
    Scroll(bar, Thumb_Request(SB_THUMBPOSITION, value));
    // The paper moved under a mouse that may not have (a wheel step): read where it is now.
    UpdateStatus();
}

void MainWindow::Scroll(int bar, WPARAM request) {
    if (bar == SB_VERT) {
        PosChange_VScroll(this, request, &Paper_State().ver_si, &Paper_State().view.shiftv);
        Graph()->ObjectVScroll(Paper_State().view.shiftv);
    } else {
        PosChange_HScroll(this, request, &Paper_State().hori_si, &Paper_State().view.shifth);
        Graph()->ObjectHScroll(Paper_State().view.shifth);
    }
}

void MainWindow::ScrollLines(int bar, int lines) {
    QScrollBar* scroll = bar == SB_VERT ? vbar_ : hbar_;
    scroll->setValue(scroll->value() + lines * scroll->singleStep());
}

void MainWindow::AutoScroll(int edge) {
    AutoScroll_MoveObj(edge, &Paper_State().ver_si, &Paper_State().hori_si, this,
                       &Paper_State().view.shiftv, &Paper_State().view.shifth, Graph());
}

void MainWindow::PressStarted() { session_->Commands().PressStarted(Graph()); }

void MainWindow::PressEnded() { session_->Commands().PressEnded(Graph()); }

void MainWindow::ShowVariationTable(const std::string& title, const VariationTable& table) {
    Show_VariationWindow(this, title, table);
}

bool MainWindow::AskImportFormat(const std::string& text, const std::string& title, bool pasted,
                                 TableFormat* format) {
    // Text that is no table at all is refused by the reading, with its reason. The guess reads
    // the whole table: a long one on the worker, where 中止 ends the import before it starts.
    TableFormat decided;
    std::string note, why;
    bool guessed = false;
    if (!Run_Stoppable("表を読んでいます…", [&] {
            guessed = Guess_TableFormat(text, *format, &decided, &note, &why, Work_Stopped);
        })) {
        return false;
    }
    if (!guessed) return true;
    if (pasted && note.empty()) return true;
    return Ask_ImportFormat(this, text, title, decided, note, format);
}

void MainWindow::KeyMoveEnded(const void* element) {
    session_->Commands().PressEnded(Graph(), element);
    const std::vector<KeyElement> elements = Keyboard_Elements(*Graph());
    const int moved = Selected_Element(*Graph(), elements);
    if (moved >= 0) {
        Tell_ScreenReader(this, QString::fromStdString(elements[static_cast<size_t>(moved)].name) +
                                    QString::fromUtf8(" を動かしました"));
    }
}

void MainWindow::Paint(HDC hdc) {
    const tagRECT client = paper_->ClientRect();
    HBRUSH gray = CreateSolidBrush(LIGHT_GRAY);
    FillRect(hdc, &client, gray);
    DeleteObject(gray);
    if (Paper_State().zoom_width_size == 0) return;
    tagRECT paper;
    paper.left = -Paper_State().view.shifth;
    paper.top = -Paper_State().view.shiftv;
    paper.right = paper.left + Paper_State().zoom_width_size;
    paper.bottom = paper.top + Paper_State().zoom_height_size;
    FillRect(hdc, &paper, GetStockBrush(WHITE_BRUSH));
    HBRUSH old_brush = SelectObject(hdc, GetStockBrush(NULL_BRUSH));
    HPEN old_pen = SelectObject(hdc, GetStockPen(BLACK_PEN));
    Rectangle(hdc, paper.left, paper.top, paper.right, paper.bottom);
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    Graph()->ReDraw(hdc, SRCAND, 0);
    Graph()->DrawDragBands(hdc);
    input_->PaintBand(hdc);
    status_->PaintCross(Graph(), hdc);
    analysis_->PaintMarks(hdc, Graph());
}

void MainWindow::PaperResized() {
    if (!Graph()) return;
    NewScroll_Set(this, SB_VERT, Paper_State().zoom_height_size, &Paper_State().ver_si,
                  &Paper_State().view.shiftv);
    NewScroll_Set(this, SB_HORZ, Paper_State().zoom_width_size, &Paper_State().hori_si,
                  &Paper_State().view.shifth);
    Graph()->AdjPosForWinSizeChng(Paper_State().view.shifth, Paper_State().view.shiftv);
    InvalidateAll();
}

namespace {
// The pop-up menu's items by command id, for the menu rules.
class PopupMenuHandle : public MenuHandle {
public:
    explicit PopupMenuHandle(QMenu* menu) : menu_(menu) {}
    void EnableMenuItem(int id, bool enable) override {
        if (QAction* action = Action_Of(id)) action->setEnabled(enable);
    }
    void CheckMenuItem(int id, bool check) override {
        if (QAction* action = Action_Of(id)) action->setChecked(check);
    }

private:
    QAction* Action_Of(int id) const {
        for (QAction* action : menu_->actions()) {
            if (action->data().toInt() == id && !action->isSeparator()) return action;
        }
        return nullptr;
    }
    QMenu* menu_;
};
}  // namespace

void MainWindow::ShowPopUp(tagPOINT point, const MenuEntry& submenu) {
    popup_ = std::make_unique<QMenu>();
    popup_->setTitle(Menu_Text(submenu.text));
    for (const MenuEntry& item : submenu.items) {
        if (item.IsSeparator()) {
            popup_->addSeparator();
            continue;
        }
        QAction* action = popup_->addAction(Menu_Text(item.text));
        action->setData(item.id);
        action->setEnabled(Command_Available(item.id));
        if (const CommandRow* row = Find_Command(item.id)) action->setCheckable(row->checkable);
    }
    for (const MenuEntry& item : PopUp_Additions(submenu)) {
        if (item.IsSeparator()) {
            popup_->addSeparator();
            continue;
        }
        QAction* action = popup_->addAction(Menu_Text(item.text));
        action->setData(item.id);
        action->setEnabled(Analysis_Available(Graph(), &analysis_->Results()));
    }
    // The grid item carries the same check mark as in the main menu.
    PopupMenuHandle handle(popup_.get());
    SetGridMenu(Graph(), &handle);
    // The press that opened the menu ends here: no drag follows a right click.
    const QPoint global = paper_->mapToGlobal(QPoint(point.x, point.y));
    // Opened from the keyboard, the menu starts on its first item, which a screen reader
    // then says (a menu with nothing highlighted is silent).
    if (Graph()->keys_target != nullptr) {
        for (QAction* action : popup_->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                popup_->setActiveAction(action);
                break;
            }
        }
    }
    QAction* chosen = popup_->exec(global);
    if (chosen != nullptr) Command(chosen->data().toInt());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (Long_WorkUnderWay()) {
        // Quitting stops the work first: the window asks again once its thread has ended.
        Stop_LongWork();
        event->ignore();
        CloseWhenFree();
        return;
    }
    input_->LostMouse();
    if (closing_ || Confirm_Close(Graph(), OwnerHandle())) {
        if (!closing_) StoreRemembered();
        closing_ = true;
        Destroy_ModlsDialog();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::CloseWhenFree() {
    QTimer::singleShot(20, this, [this] {
        // The work's own messages (中止しました …) are answered before the close is asked.
        if (Long_WorkUnderWay() || QApplication::activeModalWidget() != nullptr) {
            CloseWhenFree();
        } else {
            close();
        }
    });
}

void MainWindow::UpdateTitle() {
    // The notes follow the document and the current formula as the title does.
    const MathForm* current = g_selLB_item >= 0 && g_selLB_item < g_mathlist.PutElementNum()
                                  ? g_mathlist[g_selLB_item]
                                  : nullptr;
    status_->Notes(
        Angle_Unit() == AngleUnit::Degree ? "角度: 度" : "角度: ラジアン",
        current != nullptr ? QString::fromStdString(Constant_Hint(*current)) : QString());
    const QString program = "Plotari Ver.2.2";
    const GraphOnWin* graph = Graph();
    if (graph == nullptr || (!graph->graph_view && graph->reference_file.empty())) {
        setWindowTitle(program);
        return;
    }
    const QString name = graph->reference_file.empty()
                             ? QString("無題")
                             : QFileInfo(QString::fromStdString(graph->reference_file)).fileName();
    setWindowTitle((graph->RsinfoFlag() == 1 ? "*" : "") + name + " — " + program);
}

void MainWindow::UpdateStatus(const QPoint* mouse) {
    status_->Update(Graph(), mouse, input_->Banding(), *analysis_, Paper_State().view.zoom);
    UpdateTitle();
}
