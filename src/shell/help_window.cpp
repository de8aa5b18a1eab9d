// The manual in the program's own help window (see the header).
#include "shell/help_window.h"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The manual's pictures are screenshots wider than the window; its style sheet fits them to
// the page, which the text browser does not read, so they are scaled down here.
class ManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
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

}  // namespace

void Show_HelpWindow(QWidget* parent, const std::string& path) {
    auto* window = parent->findChild<QDialog*>("helpWindow", Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        // A window of its own beside the main one, not a modal dialog: read while working.
        window = new QDialog(parent, Qt::Window);
        window->setObjectName("helpWindow");
        window->setWindowTitle(QString::fromUtf8("説明書 — Plotari"));
        auto* browser = new ManualBrowser(window);
        browser->setObjectName("helpBrowser");
        browser->setAccessibleName(QString::fromUtf8("説明書"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        window->resize(800, 640);
    }
    auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
    // The path's bytes as the file system has them.
    browser->setSource(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    window->show();
    window->raise();
    window->activateWindow();
}
