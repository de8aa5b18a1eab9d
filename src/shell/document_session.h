// One open document with what belongs to it: the graph on its paper, the paper's state, the
// commands with their undo history, and which formulas of the input dialog's list are the
// document's. The window program and plotari-cli each make one.
// The document's view (scroll offsets and zoom) is the session's own, in its paper state,
// and the series a formula's sampling hands over go to its own document.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "document/graph_on_win.h"
#include "input/formula_list_state.h"
#include "platform/dialog.h"
#include "shell/document_commands.h"
#include "shell/paper_state.h"

class DocumentSession {
public:
    // An empty document on A4 landscape paper at 100 %, not scrolled. host is the window
    // side of the commands; caption, when given, names the document on the paper.
    DocumentSession(HWND paper, PaperHost* host, const char* caption = nullptr);
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    GraphOnWin* Document() { return graph_.get(); }
    PaperState& Paper() { return state_; }
    DocumentView& View() { return state_.view; }
    DocumentCommands& Commands() { return commands_; }
    const DocumentCommands& Commands() const { return commands_; }
    // The document keeps its formulas, listed in this dialog: those that drew its curves and
    // those registered while it was open (opening one lists exactly its file's formulas,
    // 新規作成 leaves the ones listed to the documents before it). Registering, editing or
    // deleting one of them is a change to save.
    void KeepFormulasOf(DialogControls* dialog);
    // Sampled series into this session's document, as one undoable step.
    int Receive(GraphRequest& request) { return commands_.Receive(graph_.get(), request); }
    // Whether the samples it receives go onto a logarithmic horizontal axis.
    bool LogX() const { return graph_ && graph_->LogAxis(1); }

private:
    // Which formulas are the document's now (by id): those its curves were drawn with (looked
    // up once) and those registered since it was opened or begun.
    FormulaBelongs Owned() const;
    // The formula list as a comparison sees it (without which formula is current).
    std::string FormulasNow() const;
    // Links from curves to formulas the list does not hold are dropped: they would name
    // another formula one day.
    void DropUnlistedLinks();

    PaperState state_;
    // Formulas from the serial ownership_.first_own on were registered while the document was
    // open.
    FormulaOwnership ownership_;
    std::string saved_formulas_;  // FormulasNow() when last opened or saved
    std::unique_ptr<GraphOnWin> graph_;
    DocumentCommands commands_;
};
