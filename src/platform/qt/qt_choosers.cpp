#include "platform/qt/qt_choosers.h"

#include <cmath>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QVBoxLayout>

#include <cstring>
#include <string>
#include <utility>

#include "platform/message_box.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/widget_window.h"

namespace {

// "Graph file\0*.dat\0All\0*.*\0\0" as Qt filters "Graph file (*.dat)".
QStringList Qt_Filters(const char* filter) {
    QStringList filters;
    if (filter == nullptr) return filters;
    const char* p = filter;
    while (*p != '\0') {
        QString description = QString::fromUtf8(p);
        p += std::strlen(p) + 1;
        if (*p == '\0') break;
        QString patterns = QString::fromUtf8(p).replace(';', ' ');
        p += std::strlen(p) + 1;
        // A description that names its patterns already ("date files(*.dat)", "JPEG
        // files(*.JPG,*.JPEG)") gives that part up to the patterns Qt reads, so that each
        // pattern is named once.
        const int open = static_cast<int>(description.lastIndexOf('('));
        if (open > 0 && description.endsWith(')')) {
            const QStringList named = description.mid(open + 1, description.size() - open - 2)
                                          .split(QRegularExpression("[,; ]"), Qt::SkipEmptyParts);
            const QStringList own = patterns.split(' ', Qt::SkipEmptyParts);
            bool same = !named.isEmpty();
            for (const QString& pattern : named) {
                same = same && own.contains(pattern, Qt::CaseInsensitive);
            }
            if (same) description = description.left(open).trimmed();
        }
        filters << QString("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

void Run_Hook(HookProc hook, QWidget* dialog, LPARAM data) {
    if (hook == nullptr) return;
    WidgetWindow window(dialog);
    hook(&window, WM_INITDIALOG, 0, data);
}

int Store_Path(OPENFILENAMEA* ofn, const QString& chosen) {
    // The name as the file system spells it.
    const std::string path = QFile::encodeName(chosen).toStdString();
    if (ofn->lpstrFile == nullptr || path.size() + 1 > ofn->nMaxFile) {
        MessageBoxA(ofn->hwndOwner, "ファイル名が長すぎます", "file name", MB_OK);
        return 0;
    }
    Copy_ToBuffer(ofn->lpstrFile, ofn->nMaxFile, path.c_str());
    const std::string title = QFileInfo(chosen).fileName().toStdString();
    Copy_ToBuffer(ofn->lpstrFileTitle, ofn->nMaxFileTitle, title.c_str());
    return 1;
}

// The folder of the file last chosen in any file dialog: the next one starts there.
QString& Last_Folder() {
    static QString folder;
    return folder;
}

QMap<QString, QString>& Folders() {
    static QMap<QString, QString> folders;
    return folders;
}

std::function<QString()>& Document_Folder() {
    static std::function<QString()> folder;
    return folder;
}

// A dialog without a folder of its own: the document's, the last dialog's, the documents
// folder (never the folder the program happened to start in).
QString Start_Folder(const QString& caption) {
    if (Folders().contains(caption)) return Folders().value(caption);
    if (Document_Folder()) {
        QString document = Document_Folder()();
        if (!document.isEmpty() && QFileInfo(document).isDir()) return document;
    }
    if (!Last_Folder().isEmpty()) return Last_Folder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A label's text as a screen reader should say it: without its access key, whether written
// "(&F)" after the text or "&F" inside it.
QString Spoken_Label(QString text) {
    static const QRegularExpression key_in_brackets("\\(&.\\)");
    return text.remove(key_in_brackets).remove('&').trimmed();
}

// Qt's font dialog names only some of its controls for a screen reader. Under each label of
// its grid stand a box and a list: the box takes the label's text, the list that text and
// "の一覧"; a control with a label of its own takes that label's text, and the sample box the
// title of its group.
void Name_FontControls(QFontDialog* fonts) {
    auto unnamed = [](QWidget* widget) {
        return widget != nullptr && widget->accessibleName().isEmpty() &&
               (qobject_cast<QLineEdit*>(widget) != nullptr ||
                qobject_cast<QAbstractItemView*>(widget) != nullptr);
    };
    if (auto* grid = qobject_cast<QGridLayout*>(fonts->layout())) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            if (label == nullptr) continue;
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            const QString text = Spoken_Label(label->text());
            for (int below = row + 1; below <= row + 2; ++below) {
                QLayoutItem* item = grid->itemAtPosition(below, column);
                QWidget* widget = item != nullptr ? item->widget() : nullptr;
                if (!unnamed(widget)) continue;
                const bool list = qobject_cast<QAbstractItemView*>(widget) != nullptr;
                widget->setAccessibleName(list ? text + QString::fromUtf8("の一覧") : text);
            }
        }
    }
    for (QLabel* label : fonts->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy != nullptr && buddy->accessibleName().isEmpty()) {
            buddy->setAccessibleName(Spoken_Label(label->text()));
        }
    }
    for (QLineEdit* edit : fonts->findChildren<QLineEdit*>()) {
        auto* group = qobject_cast<QGroupBox*>(edit->parentWidget());
        if (group != nullptr && edit->accessibleName().isEmpty()) {
            edit->setAccessibleName(Spoken_Label(group->title()));
        }
    }
}

int File_Dialog(OPENFILENAMEA* ofn, bool save) {
    QFileDialog dialog(Owner_Widget(ofn->hwndOwner));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !(ofn->Flags & OFN_OVERWRITEPROMPT)) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (ofn->lpstrTitle) dialog.setWindowTitle(QString::fromUtf8(ofn->lpstrTitle));
    const QStringList filters = Qt_Filters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = ofn->nFilterIndex >= 1 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
        if (index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (ofn->lpstrDefExt) dialog.setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));
    // A name typed without an extension gets the chosen filter's own, not always the default
    // one ("graph" with the bitmap filter is graph.bmp).
    auto follow_filter = [&dialog, ofn](const QString& filter) {
        // The patterns are the last parenthesised part ("JPEG files (*.jpg *.jpeg)"): its
        // first extension.
        const int star = filter.indexOf("*.", filter.lastIndexOf('('));
        QString suffix;
        for (int i = star + 2; star >= 0 && i < filter.size(); ++i) {
            const QChar c = filter.at(i);
            if (c == ' ' || c == ')' || c == ';' || c == '*') break;
            suffix += c;
        }
        if (!suffix.isEmpty()) {
            dialog.setDefaultSuffix(suffix);
        } else if (ofn->lpstrDefExt) {
            dialog.setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));
        }
    };
    if (save && !filters.isEmpty()) {
        follow_filter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_filter);
    }
    const QString given = ofn->lpstrFile ? QString::fromUtf8(ofn->lpstrFile) : QString();
    // A bare name (or none) is looked for in the folder this dialog last used, or the one
    // any file dialog last used.
    const QString caption = dialog.windowTitle();
    const QString start = Start_Folder(caption);
    if (!given.contains('/') && !start.isEmpty()) dialog.setDirectory(start);
    if (!given.isEmpty()) dialog.selectFile(given);
    // A choice beside the name: a labelled list box on a row of its own under the filters.
    QComboBox* choice = nullptr;
    if (ofn->lpChoices != nullptr) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            choice = new QComboBox(&dialog);
            choice->setObjectName("choice");
            for (const char* const* item = ofn->lpChoices; *item != nullptr; ++item) {
                choice->addItem(QString::fromUtf8(*item));
            }
            choice->setCurrentIndex(ofn->nChoice);
            auto* label = new QLabel(
                QString::fromUtf8(ofn->lpstrChoiceLabel ? ofn->lpstrChoiceLabel : ""), &dialog);
            label->setBuddy(choice);
            choice->setAccessibleName(label->text());
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(choice, row, 1);
        }
    }
    const FocusReturn focus_back;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    if (choice != nullptr) ofn->nChoice = choice->currentIndex();
    Last_Folder() = QFileInfo(dialog.selectedFiles().first()).absolutePath();
    if (!caption.isEmpty()) Folders().insert(caption, Last_Folder());
    const int chosen_filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    ofn->nFilterIndex = chosen_filter >= 0 ? static_cast<DWORD>(chosen_filter + 1) : 1;
    return Store_Path(ofn, dialog.selectedFiles().first());
}

}  // namespace

QMap<QString, QString> Dialog_Folders() { return Folders(); }

void Set_DialogFolders(const QMap<QString, QString>& folders) {
    Folders() = folders;
    Last_Folder().clear();
}

void Set_DocumentFolder(std::function<QString()> document_folder) {
    Document_Folder() = std::move(document_folder);
}

int QtChoosers::OpenFileName(OPENFILENAMEA* ofn) { return File_Dialog(ofn, false); }

int QtChoosers::SaveFileName(OPENFILENAMEA* ofn) { return File_Dialog(ofn, true); }

int QtChoosers::ChooseFont(tagCHOOSEFONTA* cf) {
    tagLOGFONTA original;
    if (cf->lpLogFont) original = *cf->lpLogFont;
    const QFont start = Qt_Font(original);
    // The chooser lists installed families and sizes in points: show the family the face
    // name is drawn with, at its size in points on the 96-dpi screen.
    const QString drawn_family = QFontInfo(start).family();
    QFont shown = start;
    shown.setFamily(drawn_family);
    if (start.pixelSize() > 0) shown.setPointSizeF(start.pixelSize() * 72.0 / 96.0);

    QDialog dialog(Owner_Widget(cf->hwndOwner));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(shown, &dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    Name_FontControls(fonts);
    layout->addWidget(fonts);
    // Escape or Enter in the embedded chooser ends the whole dialog (else it would only hide
    // the font lists and leave the buttons).
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    // The text colour is chosen with the font.
    QColor color = Qt_Color(cf->rgbColors);
    auto* color_button = new QPushButton(QString::fromUtf8("色..."), &dialog);
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(48, 20);
    auto show_color = [&] {
        swatch->setStyleSheet(
            QString("background-color: %1; border: 1px solid gray;").arg(color.name()));
    };
    show_color();
    QObject::connect(color_button, &QPushButton::clicked, &dialog, [&] {
        QColor picked =
            QColorDialog::getColor(color, &dialog, QString(), QColorDialog::DontUseNativeDialog);
        if (picked.isValid()) {
            color = picked;
            show_color();
        }
    });
    auto* color_row = new QHBoxLayout;
    color_row->addWidget(color_button);
    color_row->addWidget(swatch);
    color_row->addStretch();
    layout->addLayout(color_row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    Run_Hook(cf->lpfnHook, &dialog, reinterpret_cast<LPARAM>(cf));

    const FocusReturn focus_back;
    if (dialog.exec() != QDialog::Accepted) return 0;
    QFont chosen = fonts->currentFont();
    if (chosen.pointSizeF() > 0) chosen.setPixelSize(qRound(chosen.pointSizeF() * 96.0 / 72.0));
    tagLOGFONTA result = LogFont_Of(chosen, 96);
    // Keep what the chooser does not show: direction, and the stored face name when the
    // chosen family is the one that name is drawn with.
    result.lfEscapement = original.lfEscapement;
    result.lfOrientation = original.lfOrientation;
    result.lfCharSet = original.lfCharSet;
    result.lfOutPrecision = original.lfOutPrecision;
    result.lfClipPrecision = original.lfClipPrecision;
    result.lfQuality = original.lfQuality;
    result.lfPitchAndFamily = original.lfPitchAndFamily;
    if (chosen.family() == drawn_family) {
        std::memcpy(result.lfFaceName, original.lfFaceName, sizeof result.lfFaceName);
    }
    if (cf->lpLogFont) *cf->lpLogFont = result;
    const double points = chosen.pixelSize() * 72.0 / 96.0;
    cf->iPointSize = static_cast<int>(std::lround(points * 10.0));
    cf->rgbColors = Colorref_Of(color);
    return 1;
}

int QtChoosers::ChooseColor(tagCHOOSECOLORA* cc) {
    if (cc->lpCustColors) {
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
            QColorDialog::setCustomColor(i, Qt_Color(cc->lpCustColors[i]));
        }
    }
    QColorDialog dialog(Qt_Color(cc->rgbResult), Owner_Widget(cc->hwndOwner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    Run_Hook(cc->lpfnHook, &dialog, reinterpret_cast<LPARAM>(cc));
    const FocusReturn focus_back;
    const int accepted = dialog.exec() == QDialog::Accepted;
    if (cc->lpCustColors) {
        // The custom colours the user defined are kept even when the choice is cancelled.
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
            cc->lpCustColors[i] = Colorref_Of(QColorDialog::customColor(i));
        }
    }
    if (!accepted) return 0;
    cc->rgbResult = Colorref_Of(dialog.selectedColor());
    return 1;
}
