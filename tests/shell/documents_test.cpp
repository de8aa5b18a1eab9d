// Documents as desktop users expect, in the real window: 新規作成, the document's name in the
// title bar, a copy with 名前をつけて保存, and キャンセル in the save question of every action
// that asks it.
#include <gtest/gtest.h>

#include <QCloseEvent>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/recording_message_sink.h"
#include "platform/scripted_choosers.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Documents : public WindowFixture {
protected:
    std::string Path(const char* name) const { return dir_ / name; }
    QString Title() const { return window_->windowTitle(); }
    // 名前をつけて保存 under name, answered by the scripted file chooser.
    void SaveAs(const char* name) {
        ScriptedChoosers choosers;
        choosers.file_path = Path(name);
        window_->Command(kCmdSaveAs);
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> texts;
        for (int i = 0; i < g_mathlist.PutElementNum(); ++i) texts.push_back(g_mathlist[i]->text_x);
        return texts;
    }
    // A drag of the title: a change of the document.
    void MoveTitle() {
        const QPoint title = Center(*Graph().title_on_win[0]);
        Hover(title);
        Press(title);
        MoveHeld(title + QPoint(0, -30));
        Release(title + QPoint(0, -30));
    }
    const support::TempDir dir_{"docs"};
};

// Formulas registered on an empty paper are not dropped by 開く without a word: キャンセル
// keeps them, OK gives the list over to the file's.
TEST_F(Documents, FormulasOnAnEmptyPaperGoOnlyWhenTheUserSaysSo) {
    Draw("x:x(0,1)[4]");
    SaveAs("base.dat");
    window_->Command(kCmdNew);
    ASSERT_FALSE(Graph().graph_view);
    Register("x^3");
    const std::vector<std::string> typed = Listed();
    ScriptedChoosers choosers;
    choosers.file_path = Path("base.dat");
    for (const int answer : {IDCANCEL, IDOK}) {
        boxes_.Clear();
        boxes_.Script({answer});
        window_->Command(kCmdOpen);
        ASSERT_EQ(boxes_.boxes.size(), 1u) << answer;
        EXPECT_EQ(boxes_.boxes[0].caption, "開く");
        EXPECT_EQ(Listed(), answer == IDOK ? std::vector<std::string>{"x"} : typed) << answer;
    }
}

TEST_F(Documents, TheTitleNamesTheDocumentAndMarksChanges) {
    EXPECT_EQ(Title(), "Plotari Ver.2.2");
    Draw("sin(x):x(-3,3)[30]");
    EXPECT_EQ(Title(), "*無題 — Plotari Ver.2.2") << "drawn, never saved";
    SaveAs("a.dat");
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
    MoveTitle();
    EXPECT_EQ(Title(), "*a.dat — Plotari Ver.2.2");
    window_->Command(kCmdUndo);  // undo: back at the saved state
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
    MoveTitle();
    window_->Command(kCmdSave);  // 保存
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
    SaveAs("b.dat");
    EXPECT_EQ(Title(), "b.dat — Plotari Ver.2.2");
    // Opened: the name of the file opened, unchanged.
    {
        ScriptedChoosers choosers;
        choosers.file_path = Path("a.dat");
        window_->Command(kCmdOpen);
    }
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
}

TEST_F(Documents, SaveAsOfAnUnchangedDocumentWritesACopy) {
    Draw("x^2:x(-2,2)[20]");
    SaveAs("a.dat");
    {
        ScriptedChoosers choosers;
        choosers.file_path = Path("a.dat");
        window_->Command(kCmdOpen);
    }
    ASSERT_EQ(Graph().RsinfoFlag(), 0);
    boxes_.Clear();
    SaveAs("copy.dat");
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.Lines().front();
    EXPECT_EQ(Read(Path("copy.dat")), Read(Path("a.dat")));
    EXPECT_FALSE(Read(Path("copy.dat")).empty());
}

TEST_F(Documents, NewLeavesTheEmptyPaperAndUndoBringsTheDocumentBack) {
    Draw("sin(x):x(-3,3)[30]");
    SaveAs("a.dat");
    const int formulas = g_mathlist.PutElementNum();
    boxes_.Clear();
    window_->Command(kCmdNew);  // unchanged: nothing to ask
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_FALSE(Graph().graph_view);
    EXPECT_TRUE(Graph().reference_file.empty());
    EXPECT_EQ(Graph().RsinfoFlag(), 0);
    EXPECT_EQ(Title(), "Plotari Ver.2.2");
    EXPECT_EQ(g_mathlist.PutElementNum(), formulas) << "the formulas stay";
    window_->Command(kCmdUndo);
    ASSERT_TRUE(Graph().graph_view);
    EXPECT_EQ(Graph().reference_file, Path("a.dat"));
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
    // Changed: the save question first; いいえ throws the change away.
    MoveTitle();
    boxes_.Script({IDNO});
    window_->Command(kCmdNew);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "現在のデータを保存しますか?");
    EXPECT_EQ(boxes_.boxes[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_FALSE(Graph().graph_view);
    window_->Command(kCmdUndo);
    EXPECT_EQ(Title(), "*a.dat — Plotari Ver.2.2") << "the change is back, unsaved";
}

// A document's formulas are its work: registering one is a change that the title bar, 保存
// and the questions of 開く and 終了 see; after 新規作成 a document keeps only the formulas
// drawn or registered in it.
TEST_F(Documents, FormulasAreTheDocumentsWork) {
    Draw("sin(x):x(-3,3)[30]");
    SaveAs("a.dat");
    Register("x^5-3*x");
    EXPECT_EQ(Title(), "*a.dat — Plotari Ver.2.2");
    boxes_.Clear();
    window_->Command(kCmdSave);
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.Lines().front();
    EXPECT_EQ(Title(), "a.dat — Plotari Ver.2.2");
    window_->Command(kCmdNew);
    Draw("cos(x):x(-3,3)[30]");
    SaveAs("b.dat");
    Register("x/7");
    ScriptedChoosers choosers;
    choosers.file_path = Path("b.dat");
    boxes_.Clear();
    boxes_.Script({IDNO});
    window_->Command(kCmdOpen);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "現在のデータを保存しますか?");
    EXPECT_EQ(Listed(), std::vector<std::string>{"cos(x)"});
    // What was typed for the last document is not there for one Enter to register here.
    EXPECT_TRUE(Item<QPlainTextEdit>(IDC_FORMULA_BOX)->toPlainText().isEmpty());
    choosers.file_path = Path("a.dat");
    window_->Command(kCmdOpen);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"sin(x)", "x^5-3*x"}));
    Register("x^2");
    boxes_.Clear();
    boxes_.Script({IDYES, IDNO});
    QCloseEvent close;
    QApplication::sendEvent(window_.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "終了していいですか？");
    EXPECT_EQ(boxes_.boxes[1].text, "現在のデータを保存しますか?");
}

// キャンセル in the save question stops the action that asked: nothing changes.
TEST_F(Documents, CancelInTheSaveQuestionStopsEveryActionThatAsks) {
    Draw("sin(x):x(-3,3)[30]");
    SaveAs("a.dat");
    Draw("x/3:x(-3,3)[30]");  // a second line: the document is changed
    ASSERT_EQ(Graph().RsinfoFlag(), 1);
    ScriptedChoosers choosers;
    choosers.file_path = Path("a.dat");
    const auto expect_unchanged = [&](const char* action) {
        ASSERT_TRUE(Graph().graph_view) << action;
        EXPECT_EQ(Graph().graph_view->PutElementNum(), 2) << action;
        EXPECT_EQ(Graph().RsinfoFlag(), 1) << action;
        EXPECT_EQ(Title(), "*a.dat — Plotari Ver.2.2") << action;
        ASSERT_FALSE(boxes_.boxes.empty()) << action;
        EXPECT_EQ(boxes_.boxes.back().text, "現在のデータを保存しますか?") << action;
    };
    boxes_.Script({IDCANCEL});
    window_->Command(kCmdNew);
    expect_unchanged("新規作成");
    boxes_.Script({IDCANCEL});
    window_->Command(kCmdOpen);
    expect_unchanged("開く");
    EXPECT_TRUE(choosers.file_requests.empty()) << "no file dialog after キャンセル";
    boxes_.Script({IDCANCEL});
    EXPECT_EQ(Graph().OpenDroppedFile(Path("a.dat"), State().view.shifth, State().view.shiftv), -3);
    expect_unchanged("a dropped document");
    boxes_.Script({IDYES, IDCANCEL});  // 終了していいですか？ yes, then キャンセル
    QCloseEvent close;
    QApplication::sendEvent(window_.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    expect_unchanged("終了");
    // 線を消去 of the selected line.
    auto& samples = *Graph().glist_frame->PutGListLink();
    const QPoint sample = Center(**samples.begin());
    Hover(sample);
    Press(sample);
    Release(sample);
    boxes_.Script({IDCANCEL});
    window_->Command(kCmdDeleteLine);
    expect_unchanged("線を消去");
    // いいえ goes on as before.
    boxes_.Script({IDNO});
    window_->Command(kCmdDeleteLine);
    EXPECT_EQ(Graph().graph_view->PutElementNum(), 1);
}

}  // namespace
