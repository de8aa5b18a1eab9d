// The settings kept between runs, and the desktop's recently used list (see the header).
#include "shell/remembered.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

#include <unistd.h>

#include "shell/paper_state.h"

namespace {

// Each key names one value in the INI file; the folders group below holds one entry per file
// dialog, keyed by its title.
constexpr char kRecentKey[] = "documents/recent";
constexpr char kGeometryKey[] = "window/geometry";
constexpr char kResultsWidthKey[] = "window/results-width";
constexpr char kInputXKey[] = "input/x";
constexpr char kInputYKey[] = "input/y";
constexpr char kZoomKey[] = "view/zoom";
constexpr char kFoldersGroup[] = "folders";

// A whole number kept under key, when there is one.
bool Read_Int(const QSettings& settings, const char* key, int* value) {
    // toInt reports failure both for a missing key and for text that is not a whole number, and
    // *value is then left untouched, so the caller's starting value stays as the default: a stored
    // zoom of "abc" leaves kept_zoom at 100.
    bool ok = false;
    const int read = settings.value(key).toInt(&ok);
    if (ok) *value = read;
    return ok;
}

}  // namespace

QString Remembered::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/plotari/plotari.conf";
}

Remembered::Remembered(const QString& path) : path_(path) {
    QSettings settings(path_, QSettings::IniFormat);
    // A file that cannot be read or parsed: the defaults.
    if (settings.status() != QSettings::NoError) return;
    // The stored list is filtered in order: relative paths and repeats are dropped and reading
    // stops at kRecentCount, so a list of twelve distinct absolute paths keeps its first ten.
    const QStringList recent = settings.value(kRecentKey).toStringList();
    for (const QString& document : recent) {
        if (recent_.size() >= kRecentCount) break;
        if (QFileInfo(document).isAbsolute() && !recent_.contains(document)) recent_ << document;
    }
    main_geometry = settings.value(kGeometryKey).toByteArray();
    int x = 0, y = 0;
    // The place counts only when both halves read; && skips y when x is missing, and then
    // input_place keeps its default.
    has_input_place = Read_Int(settings, kInputXKey, &x) && Read_Int(settings, kInputYKey, &y);
    if (has_input_place) input_place = QPoint(x, y);
    int kept_zoom = 100;
    // A zoom outside MIN_ZOOM..MAX_ZOOM is ignored, leaving the member's 100.
    if (Read_Int(settings, kZoomKey, &kept_zoom) && kept_zoom >= MIN_ZOOM &&
        kept_zoom <= MAX_ZOOM) {
        zoom = kept_zoom;
    }
    int width = 0;
    // A width outside 100..10000 is ignored, so results_width stays 0, which means none was kept.
    if (Read_Int(settings, kResultsWidthKey, &width) && width >= 100 && width <= 10000) {
        results_width = width;
    }
    settings.beginGroup(kFoldersGroup);
    // Each child key is a dialog's title; a folder that is not an absolute path is dropped.
    for (const QString& title : settings.childKeys()) {
        const QString folder = settings.value(title).toString();
        if (QFileInfo(folder).isAbsolute()) folders.insert(title, folder);
    }
    settings.endGroup();
}

bool Remembered::Save() const {
    // With no path there is nowhere to write.
    if (path_.isEmpty()) return false;
    const QFileInfo target(path_);
    // A file the user may not write is left as it is.
    if (target.exists() && ::access(QFile::encodeName(path_).constData(), W_OK) != 0) {
        return false;
    }
    QDir().mkpath(target.absolutePath());
    // Written whole beside the old file, then put in its place: a damaged file is replaced,
    // never merged with, and a failed write leaves the old one.
    QTemporaryFile temp(target.absolutePath() + "/.plotari-XXXXXX.conf");
    // The temporary file must outlive this object to be renamed into place, and closing it at once
    // lets QSettings write it by name.
    temp.setAutoRemove(false);
    if (!temp.open()) return false;
    const QString written = temp.fileName();
    temp.close();
    bool ok = false;
    {
        // The block ends this QSettings before the rename, so nothing of it touches the file
        // afterwards.
        QSettings settings(written, QSettings::IniFormat);
        settings.setValue(kRecentKey, recent_);
        if (!main_geometry.isEmpty()) settings.setValue(kGeometryKey, main_geometry);
        if (has_input_place) {
            settings.setValue(kInputXKey, input_place.x());
            settings.setValue(kInputYKey, input_place.y());
        }
        settings.setValue(kZoomKey, zoom);
        // A width of 0 is not written, so the next run reads none and keeps 0.
        if (results_width > 0) settings.setValue(kResultsWidthKey, results_width);
        settings.beginGroup(kFoldersGroup);
        for (auto it = folders.begin(); it != folders.end(); ++it) {
            settings.setValue(it.key(), it.value());
        }
        settings.endGroup();
        // sync writes the file now, and status then tells whether that write failed.
        settings.sync();
        ok = settings.status() == QSettings::NoError;
    }
    // The temporary file sits in the target's folder, so rename replaces the old file in one step;
    // on any failure the temporary file is removed and the old file stays.
    if (!ok || ::rename(QFile::encodeName(written).constData(),
                        QFile::encodeName(path_).constData()) != 0) {
        QFile::remove(written);
        return false;
    }
    return true;
}

void Remembered::AddRecent(const QString& path) {
    // Paths are kept absolute, so one document reached by two relative paths is listed once.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent_.removeAll(absolute);
    // An existing entry moves to the front; adding an eleventh new path drops the oldest from the
    // end.
    recent_.prepend(absolute);
    while (recent_.size() > kRecentCount) recent_.removeLast();
}

// The match is on the exact string, not made absolute, so the path must be given as Recent() holds
// it.
void Remembered::RemoveRecent(const QString& path) { recent_.removeAll(path); }

namespace {

constexpr char kBookmarkNs[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr char kMimeNs[] = "http://www.freedesktop.org/standards/shared-mime-info";

// Writes one complete bookmark, with all three times set to now and a use count of 1, for a single
// document.
void Write_Bookmark(QXmlStreamWriter* xml, const QString& href, const QString& now) {
    xml->writeStartElement("bookmark");
    xml->writeAttribute("href", href);
    xml->writeAttribute("added", now);
    xml->writeAttribute("modified", now);
    xml->writeAttribute("visited", now);
    xml->writeStartElement("info");
    xml->writeStartElement("metadata");
    xml->writeAttribute("owner", "http://freedesktop.org");
    xml->writeEmptyElement(kMimeNs, "mime-type");
    xml->writeAttribute("type", "application/x-plotari-graph");
    xml->writeStartElement(kBookmarkNs, "applications");
    xml->writeEmptyElement(kBookmarkNs, "application");
    xml->writeAttribute("name", "Plotari");
    xml->writeAttribute("exec", "'plotari %u'");
    xml->writeAttribute("modified", now);
    xml->writeAttribute("count", "1");
    xml->writeEndElement();  // applications
    xml->writeEndElement();  // metadata
    xml->writeEndElement();  // info
    xml->writeEndElement();  // bookmark
}

}  // namespace

bool Add_ToDesktopRecent(const QString& path) {
    const QString list = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         "/recently-used.xbel";
    // The file URL is fully encoded so that it compares equal, as a string, with the href that an
    // earlier run wrote.
    const QString href =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QByteArray old;
    QFile existing(list);
    if (existing.exists()) {
        // A list that exists but cannot be read is not replaced.
        if (!existing.open(QIODevice::ReadOnly)) return false;
        old = existing.readAll();
        existing.close();
    }
    QByteArray written;
    QXmlStreamWriter xml(&written);
    xml.setAutoFormatting(true);
    if (old.isEmpty()) {
        xml.writeStartDocument();
        xml.writeStartElement("xbel");
        xml.writeAttribute("version", "1.0");
        xml.writeNamespace(kBookmarkNs, "bookmark");
        xml.writeNamespace(kMimeNs, "mime");
        Write_Bookmark(&xml, href, now);
        xml.writeEndElement();
        xml.writeEndDocument();
    } else {
        // Every other entry is copied as it is; ours goes last, replacing an older one.
        QXmlStreamReader reader(old);
        bool in_xbel = false, added = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.hasError()) return false;
            if (reader.isStartElement() && reader.name() == QLatin1String("xbel")) in_xbel = true;
            // An older bookmark for the same document is skipped with all its children; the new
            // one replaces it.
            if (in_xbel && reader.isStartElement() && reader.name() == QLatin1String("bookmark") &&
                reader.attributes().value("href") == href) {
                reader.skipCurrentElement();
                continue;
            }
            // The new bookmark goes just before the closing xbel tag, which writeCurrentToken then
            // copies.
            if (reader.isEndElement() && reader.name() == QLatin1String("xbel")) {
                Write_Bookmark(&xml, href, now);
                added = true;
            }
            if (reader.tokenType() == QXmlStreamReader::Characters && reader.isWhitespace()) {
                continue;  // the writer lays the list out again
            }
            xml.writeCurrentToken(reader);
        }
        // A document with no closing xbel tag, or one that fails to parse, is never written back.
        if (reader.hasError() || !added) return false;
    }
    QDir().mkpath(QFileInfo(list).absolutePath());
    // QSaveFile writes beside the list and puts it in place only on commit, so a failed write
    // leaves the old list.
    QSaveFile out(list);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(written);
    return out.commit();
}
