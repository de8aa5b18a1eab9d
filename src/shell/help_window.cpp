// The manual in the program's own help window (see the header).
#include "shell/help_window.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

QString Read_Page(const QString& file) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(page.readAll());
}

// A page as the text browser shows it. The bars of 前・目次・次 links at the top and bottom of
// each page go: the window has buttons of its own for them, which a screen reader names one
// by one, where the bars' links would be read run together with the text around them. The
// figures become blocks of their own (the browser knows no <figure> and would set the
// picture in the line of text before it).
QString Without_PageBars(QString html) {
    static const QRegularExpression bar(R"(<nav class="pages"[^>]*>.*?</nav>)",
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression figure(R"(<(/?)fig(?:ure|caption)\b)");
    return html.remove(bar).replace(figure, "<\\1div");
}

QString Plain_Text(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The manual's pictures are screenshots wider than the window; its style sheet fits them to
// the page, which the text browser does not read, so they are scaled down here.
class ManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type == QTextDocument::HtmlResource && resource.canConvert<QByteArray>()) {
            return Without_PageBars(QString::fromUtf8(resource.toByteArray()));
        }
        if (type != QTextDocument::ImageResource) return resource;
        QImage image;
        if (resource.canConvert<QByteArray>()) image = QImage::fromData(resource.toByteArray());
        if (image.isNull() && resource.canConvert<QImage>()) image = resource.value<QImage>();
        if (image.isNull() && resource.canConvert<QPixmap>()) {
            image = resource.value<QPixmap>().toImage();
        }
        constexpr int kWidest = 680;
        if (image.isNull() || image.width() <= kWidest) return resource;
        return image.scaledToWidth(kWidest, Qt::SmoothTransformation);
    }
};

struct ManualPage {
    QString title;
    QUrl url;
    QString text;  // plain, for the search; read when first searched
};

QPushButton* Nav_Button(QWidget* parent, const char* object_name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(object_name);
    button->setAutoDefault(false);
    return button;
}

class HelpWindow : public QDialog {
public:
    explicit HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
        setObjectName("helpWindow");
        setWindowTitle(QString::fromUtf8("説明書 — Plotari"));
        back_ = Nav_Button(this, "helpBack", "← 戻る");
        forward_ = Nav_Button(this, "helpForward", "進む →");
        previous_ = Nav_Button(this, "helpPrevious", "前のページ");
        home_ = Nav_Button(this, "helpHome", "目次");
        next_ = Nav_Button(this, "helpNext", "次のページ");
        back_->setAccessibleName(QString::fromUtf8("前に見たページへ戻る"));
        forward_->setAccessibleName(QString::fromUtf8("戻る前のページへ進む"));
        home_->setAccessibleName(QString::fromUtf8("説明書の最初のページ（目次）"));
        search_ = new QLineEdit(this);
        search_->setObjectName("helpSearch");
        search_->setPlaceholderText(QString::fromUtf8("説明書を検索"));
        search_->setAccessibleName(QString::fromUtf8("説明書を検索"));
        search_->setToolTip(QString::fromUtf8("説明書を検索 (Ctrl+F)"));
        search_->setClearButtonEnabled(true);
        found_ = new QLabel(this);
        found_->setObjectName("helpFound");
        found_->setAccessibleName(QString::fromUtf8("検索の結果"));
        contents_ = new QListWidget(this);
        contents_->setObjectName("helpContents");
        contents_->setAccessibleName(QString::fromUtf8("説明書のページの一覧"));
        browser_ = new ManualBrowser(this);
        browser_->setObjectName("helpBrowser");
        browser_->setAccessibleName(QString::fromUtf8("説明書のページ"));

        auto* bar = new QHBoxLayout;
        for (QPushButton* button : {back_, forward_, previous_, home_, next_}) {
            bar->addWidget(button);
        }
        bar->addStretch(1);
        bar->addWidget(found_);
        bar->addWidget(search_, 1);
        auto* split = new QSplitter(this);
        split->addWidget(contents_);
        split->addWidget(browser_);
        split->setStretchFactor(1, 1);
        split->setSizes({220, 660});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addLayout(bar);
        layout->addWidget(split, 1);
        resize(900, 660);

        connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
        connect(home_, &QPushButton::clicked, this, [this] { ShowPage(0); });
        connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(Current() - 1); });
        connect(next_, &QPushButton::clicked, this, [this] { ShowPage(Current() + 1); });
        connect(contents_, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { ShowPage(contents_->row(item)); });
        connect(contents_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ShowPage(contents_->row(item)); });
        connect(browser_, &QTextBrowser::sourceChanged, this, [this] { PageShown(); });
        connect(search_, &QLineEdit::textChanged, this, [this] { Search(); });
        connect(search_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
        // Ctrl+F, as in a browser: to the search box, its words selected.
        auto* find = new QShortcut(QKeySequence::Find, this);
        connect(find, &QShortcut::activated, this, [this] {
            search_->setFocus(Qt::ShortcutFocusReason);
            search_->selectAll();
        });
    }

    void Open(const QString& file) {
        const QFileInfo page(file);
        const QString front = page.absoluteDir().filePath("PlotariVer.html");
        if (front != front_)
            LoadContents(QFileInfo::exists(front) ? front : page.absoluteFilePath());
        browser_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
        PageShown();
    }

private:
    // The front page, then the pages its contents list links to, in their order.
    void LoadContents(const QString& front) {
        front_ = front;
        pages_.clear();
        contents_->clear();
        const QString html = Read_Page(front);
        static const QRegularExpression title_tag(R"(<h1>(.*?)</h1>)");
        const QString title = title_tag.match(html).captured(1);
        pages_.push_back({title.isEmpty() ? QFileInfo(front).fileName() : title,
                          QUrl::fromLocalFile(front), QString()});
        static const QRegularExpression toc(R"(<ol class="toc">(.*?)</ol>)",
                                            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression link(R"re(<a href="([^"#]+)">(.*?)</a>)re");
        const QString list = toc.match(html).captured(1);
        const QUrl base = QUrl::fromLocalFile(front);
        for (auto it = link.globalMatch(list); it.hasNext();) {
            const QRegularExpressionMatch entry = it.next();
            pages_.push_back(
                {entry.captured(2), base.resolved(QUrl(entry.captured(1))), QString()});
        }
        for (const ManualPage& page : pages_) contents_->addItem(page.title);
    }

    // The row of the page shown, or -1.
    int Current() const {
        const QUrl shown = browser_->source().adjusted(QUrl::RemoveFragment);
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (pages_[i].url == shown) return static_cast<int>(i);
        }
        return -1;
    }

    void ShowPage(int row) {
        if (row < 0 || row >= static_cast<int>(pages_.size())) return;
        browser_->setSource(pages_[static_cast<size_t>(row)].url);
        PageShown();
        HighlightSearch();
    }

    void PageShown() {
        const int row = Current();
        contents_->setCurrentRow(row);
        const int last = static_cast<int>(pages_.size()) - 1;
        previous_->setEnabled(row > 0);
        next_->setEnabled(row >= 0 && row < last);
        const auto name = [this](const char* what, int at) {
            QString text = QString::fromUtf8(what);
            if (at >= 0 && at < static_cast<int>(pages_.size())) {
                text += QString::fromUtf8(": ") + pages_[static_cast<size_t>(at)].title;
            }
            return text;
        };
        previous_->setAccessibleName(name("前のページ", row > 0 ? row - 1 : -1));
        next_->setAccessibleName(name("次のページ", row >= 0 && row < last ? row + 1 : -1));
        home_->setEnabled(row != 0);
    }

    QStringList Words() const {
        return search_->text().split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts);
    }

    bool PageHas(ManualPage& page, const QStringList& words) {
        if (page.text.isEmpty()) {
            page.text = Plain_Text(Without_PageBars(Read_Page(page.url.toLocalFile())));
        }
        for (const QString& word : words) {
            if (!page.text.contains(word, Qt::CaseInsensitive)) return false;
        }
        return true;
    }

    // The contents list keeps the pages that hold every word typed; the page shown moves to
    // the first of them when it holds not all.
    void Search() {
        const QStringList words = Words();
        int shown = 0;
        int first = -1;
        for (size_t i = 0; i < pages_.size(); ++i) {
            const bool has = words.isEmpty() || PageHas(pages_[i], words);
            contents_->item(static_cast<int>(i))->setHidden(!has);
            if (!has) continue;
            ++shown;
            if (first < 0) first = static_cast<int>(i);
        }
        if (words.isEmpty()) {
            found_->clear();
        } else if (shown == 0) {
            found_->setText(QString::fromUtf8("見つかりません"));
        } else {
            found_->setText(QString::fromUtf8("%1 ページ").arg(shown));
        }
        const int row = Current();
        if (!words.isEmpty() && first >= 0 && (row < 0 || contents_->item(row)->isHidden())) {
            ShowPage(first);
        } else {
            HighlightSearch();
        }
    }

    // The first place of the first word on the page shown.
    void HighlightSearch() {
        const QStringList words = Words();
        if (words.isEmpty()) return;
        browser_->moveCursor(QTextCursor::Start);
        browser_->find(words.first());
    }

    // Enter: the next place on this page, else the next page that has the words.
    void FindNext() {
        const QStringList words = Words();
        if (words.isEmpty() || browser_->find(words.first())) return;
        const int count = static_cast<int>(pages_.size());
        const int row = Current();
        for (int step = 1; step <= count; ++step) {
            const int at = (row + step + count) % count;
            if (!contents_->item(at)->isHidden()) {
                ShowPage(at);
                return;
            }
        }
    }

    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* previous_;
    QPushButton* home_;
    QPushButton* next_;
    QLineEdit* search_;
    QLabel* found_;
    QListWidget* contents_;
    ManualBrowser* browser_;
    QString front_;
    std::vector<ManualPage> pages_;
};

}  // namespace

void Show_HelpWindow(QWidget* parent, const std::string& path) {
    auto* window = dynamic_cast<HelpWindow*>(
        parent->findChild<QDialog*>("helpWindow", Qt::FindDirectChildrenOnly));
    // A window of its own beside the main one, not a modal dialog: read while working.
    if (window == nullptr) window = new HelpWindow(parent);
    // The path's bytes as the file system has them.
    window->Open(QFile::decodeName(path.c_str()));
    window->show();
    window->raise();
    window->activateWindow();
}
