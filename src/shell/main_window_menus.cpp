// The main window's menus: the menu bar and the pop-up menus built from the one command table,
// their items enabled, checked and named as the document's state says, and a chosen item run.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "shell/analysis_menu.h"
#include "shell/analysis_panel.h"
#include "shell/announcer.h"
#include "shell/commands.h"
#include "shell/fit_command.h"
#include "shell/main_window.h"
#include "shell/progress_feedback.h"

namespace {

// Qt's text for a menu entry: "&" mnemonics are the same.
QString Menu_Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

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
