// The main window around the paper: it builds its widgets, keeps the scroll bars, the recent
// documents and the settings in step with the document session, opens dropped documents and
// asks before closing; the status bar shows where the mouse is. Its menus are
// main_window_menus.cpp's, the paper's widget paper_view.cpp's and the paper's input
// PaperInput's (paper_input.cpp).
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

// A dropped file's path as bytes: the URL's escapes say them exactly.
std::string Local_Path(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

bool Path_Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

constexpr COLORREF LIGHT_GRAY = RGB(192, 192, 192);

}  // namespace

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
