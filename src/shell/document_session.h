// One open document with what belongs to it: the graph on its paper, the paper's state, and
// the commands with their undo history. The window program and plotari-cli each make one.
// The document's view (scroll offsets and zoom) is the session's own, in its paper state,
// and the series a formula's sampling hands over go to its own document.
#pragma once

#include <memory>

#include "document/graph_on_win.h"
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
    // Documents saved keep the formula list of this dialog, and opening one lists its
    // formulas there again.
    void KeepFormulasOf(DialogControls* dialog);
    // Sampled series into this session's document, as one undoable step.
    int Receive(GraphRequest& request) { return commands_.Receive(graph_.get(), request); }

private:
    PaperState state_;
    std::unique_ptr<GraphOnWin> graph_;
    DocumentCommands commands_;
};
