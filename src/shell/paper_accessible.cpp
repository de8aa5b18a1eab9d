// The paper's accessible face: a canvas with the graph's elements as its children.
#include "shell/paper_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "document/graph_on_win.h"
#include "frames/move_frame.h"
#include "shell/paper_keys.h"

namespace {

// The paper is its window's focus (whether or not that window is the active one): a key
// pressed there went to it.
bool Focused(const QWidget* paper) {
    return paper != nullptr && paper->window()->focusWidget() == paper;
}

// Set by Install_PaperAccessible. While it is null the factory builds no faces at all; once set,
// it is compared with the class name that Qt hands to the factory.
const char* g_paper_class = nullptr;  // the one paper class of the process
// Maps a paper widget to the graph it shows. While it is empty, Elements_Of and Selected_Of treat
// every paper as having no graph.
PaperGraph g_graph_of;

// Rebuilt from the graph on every call, so counts, names and frames always match the document as
// it is now. A missing paper or graph gives an empty list.
std::vector<KeyElement> Elements_Of(QWidget* paper) {
    GraphOnWin* graph = paper != nullptr && g_graph_of ? g_graph_of(paper) : nullptr;
    return graph != nullptr ? Keyboard_Elements(*graph) : std::vector<KeyElement>();
}

// Returns -1 when there is no graph. Otherwise it returns Selected_Element's answer for a freshly
// built keyboard order, and callers treat a non-negative value as an index into that order.
int Selected_Of(QWidget* paper) {
    GraphOnWin* graph = paper != nullptr && g_graph_of ? g_graph_of(paper) : nullptr;
    if (graph == nullptr) return -1;
    return Selected_Element(*graph, Keyboard_Elements(*graph));
}

// One element, by its place in the keyboard's order; what it says is read when asked, so
// it follows the document.
class ElementAccessible : public QAccessibleInterface {
public:
    ElementAccessible(QWidget* paper, int index) : paper_(paper), index_(index) {}

    // Valid only while the paper lives (the QPointer becomes null when the widget is destroyed)
    // and while the place still exists. When the element list shrinks, faces kept for higher
    // places turn invalid instead of being dropped.
    bool isValid() const override {
        return paper_ != nullptr && index_ < static_cast<int>(Elements_Of(paper_).size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return paper_ != nullptr ? paper_->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(paper_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    // Only the name is answered. It is read from whatever element holds this place now, so after
    // an edit the same face may speak a different element.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QString();
        const std::vector<KeyElement> elements = Elements_Of(paper_);
        if (index_ >= static_cast<int>(elements.size())) return QString();
        return QString::fromStdString(elements[static_cast<size_t>(index_)].name);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const std::vector<KeyElement> elements = Elements_Of(paper_);
        if (index_ >= static_cast<int>(elements.size())) return QRect();
        const tagRECT box = elements[static_cast<size_t>(index_)].frame->PutFrmRect();
        // The -1 turns the box's exclusive right and bottom into QRect's inclusive corner. For
        // example, box 10,20,50,40 becomes a 40 by 20 rect at 10,20.
        const QRect local(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
        // The rect is given in screen coordinates and clipped to the paper's area, so an element
        // lying partly outside the paper reports only the part inside it.
        return QRect(paper_->mapToGlobal(local.topLeft()), local.size())
            .intersected(QRect(paper_->mapToGlobal(QPoint(0, 0)), paper_->size()));
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        const bool selected = paper_ != nullptr && Selected_Of(paper_) == index_;
        s.selected = selected;
        s.focused = selected && Focused(paper_);
        // An element lying wholly outside the paper has an empty clipped rect, so it is reported
        // as invisible.
        s.invisible = rect().isEmpty();
        return s;
    }

private:
    QPointer<QWidget> paper_;
    int index_;
};

class PaperAccessible : public QAccessibleWidget {
public:
    explicit PaperAccessible(QWidget* paper) : QAccessibleWidget(paper, QAccessible::Canvas) {}

    int childCount() const override { return static_cast<int>(Elements_Of(widget()).size()); }
    // Faces are created lazily and in order, so children_[i] always holds place i. A first request
    // for place 5 creates places 0 through 5. Ids are stored, and each face is looked up again by
    // its id.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // One face per place, kept for the life of the program as Qt keeps registered ones.
        while (static_cast<int>(children_.size()) <= index) {
            children_.push_back(QAccessible::registerAccessibleInterface(
                new ElementAccessible(widget(), static_cast<int>(children_.size()))));
        }
        return QAccessible::accessibleInterface(children_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < children_.size(); ++i) {
            // A face kept for a place past the current count is not reported as a child.
            if (QAccessible::accessibleInterface(children_[i]) == child &&
                static_cast<int>(i) < childCount()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        const int selected = Selected_Of(widget());
        return selected >= 0 && Focused(widget()) ? child(selected) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Searches from the last element down, so where frames overlap, the later element in
        // keyboard order wins. x and y are screen coordinates, like the children's rects.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* face = child(i);
            if (face != nullptr && face->rect().contains(x, y)) return face;
        }
        return nullptr;
    }

private:
    // Mutable because child() is const yet creates faces. The list only ever grows.
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* Paper_Accessible(const QString& class_name, QObject* object) {
    // Answers only for widgets of the installed class. Returning null leaves every other object to
    // Qt's other factories.
    if (g_paper_class != nullptr && class_name == QLatin1String(g_paper_class) &&
        object != nullptr && object->isWidgetType()) {
        return new PaperAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

void Install_PaperAccessible(const char* class_name, PaperGraph graph_of) {
    g_graph_of = std::move(graph_of);
    // The factory is installed only on the first call. Later calls only replace the class name and
    // the graph lookup, which the one factory reads each time.
    if (g_paper_class == nullptr) QAccessible::installFactory(Paper_Accessible);
    g_paper_class = class_name;
}

void Tell_SelectedElement(QWidget* paper) {
    const int selected = Selected_Of(paper);
    if (selected < 0 || !Focused(paper)) return;
    // A focus event and then a state change marking the element focused are both sent for the
    // selected child, so a screen reader moves to that element and speaks it.
    QAccessibleEvent focus(paper, QAccessible::Focus);
    focus.setChild(selected);
    QAccessible::updateAccessibility(&focus);
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent state(paper, changed);
    state.setChild(selected);
    QAccessible::updateAccessibility(&state);
}
