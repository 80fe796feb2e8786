/*
 * Records a report in the desktop's shared XBEL list of recent files. AddRecentFile locates the
 * list, reads it into a DOM tree, has MarkUsed find or create the report's bookmark there, and
 * writes the whole tree back. A failure before the writing ends the call silently with the list as
 * it was. QDomElement is a handle on a shared node, so the helpers change the document itself
 * although they pass elements by value.
 */
#include "preview/recent_files.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace preview {

namespace {
const QString BookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString MimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString ReportMimeType = QStringLiteral("application/x-corvanta-report");
const QString ApplicationName = QStringLiteral("corvanta-viewer");
const QString ApplicationExec = QStringLiteral("'corvanta-viewer %u'");
// Files larger than this are not a list anyone keeps.
constexpr qint64 MaxListBytes = 32 * 1024 * 1024;

QString Now() {
    // Milliseconds are padded to three digits and followed by a literal 000, so 7 ms is written as
    // .007000.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

QDomDocument EmptyList() {
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("xmlns:bookmark"), BookmarkNs);
    root.setAttribute(QStringLiteral("xmlns:mime"), MimeNs);
    document.appendChild(root);
    return document;
}

// The list as it stands, an empty one when there is none; false when the
// file is there but is not a list.
bool ReadList(const QString& path, QDomDocument& document) {
    QFile file(path);
    if (!file.exists()) {
        document = EmptyList();
        return true;
    }
    // A list of exactly 32 MiB is still read; a larger one, or one that cannot be opened, makes
    // the caller give up without writing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxListBytes)
        return false;
    // Namespace processing (true) is needed by Child, which compares namespaceURI and localName of
    // the parsed elements.
    if (!document.setContent(&file, true))
        return false;
    return document.documentElement().tagName() == QStringLiteral("xbel");
}

// Finds the child by namespace and local name, so an entry written with another prefix is still
// recognised; the qualified name serves only when the element has to be made.
QDomElement Child(QDomElement parent, const QString& ns, const QString& localName, const QString& qualified) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.namespaceURI() == ns && child.localName() == localName)
            return child;
    QDomElement made = parent.ownerDocument().createElementNS(ns, qualified);
    parent.appendChild(made);
    return made;
}

QDomElement PlainChild(QDomElement parent, const QString& name) {
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        child = parent.ownerDocument().createElement(name);
        parent.appendChild(child);
    }
    return child;
}

// Compares href as exact text, so callers must pass it in the same encoded form each time. Only a
// new bookmark gets "added"; an existing one keeps its first date.
QDomElement Bookmark(QDomDocument& document, const QString& href, const QString& now) {
    QDomElement root = document.documentElement();
    for (QDomElement mark = root.firstChildElement(QStringLiteral("bookmark")); !mark.isNull();
         mark = mark.nextSiblingElement(QStringLiteral("bookmark")))
        if (mark.attribute(QStringLiteral("href")) == href)
            return mark;
    QDomElement mark = document.createElement(QStringLiteral("bookmark"));
    mark.setAttribute(QStringLiteral("href"), href);
    mark.setAttribute(QStringLiteral("added"), now);
    root.appendChild(mark);
    return mark;
}

void MarkUsed(QDomDocument& document, const QString& href) {
    const QString now = Now();
    QDomElement mark = Bookmark(document, href, now);
    mark.setAttribute(QStringLiteral("modified"), now);
    mark.setAttribute(QStringLiteral("visited"), now);
    QDomElement metadata = PlainChild(PlainChild(mark, QStringLiteral("info")), QStringLiteral("metadata"));
    metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    Child(metadata, MimeNs, QStringLiteral("mime-type"), QStringLiteral("mime:mime-type"))
        .setAttribute(QStringLiteral("type"), ReportMimeType);
    QDomElement applications =
        Child(metadata, BookmarkNs, QStringLiteral("applications"), QStringLiteral("bookmark:applications"));
    // Entries of other applications under the same bookmark are left alone; name and exec are
    // written only when the viewer's own entry is made.
    QDomElement application;
    for (QDomElement app = applications.firstChildElement(); !app.isNull(); app = app.nextSiblingElement())
        if (app.localName() == QStringLiteral("application") &&
            app.attribute(QStringLiteral("name")) == ApplicationName)
            application = app;
    if (application.isNull()) {
        application = document.createElementNS(BookmarkNs, QStringLiteral("bookmark:application"));
        application.setAttribute(QStringLiteral("name"), ApplicationName);
        application.setAttribute(QStringLiteral("exec"), ApplicationExec);
        applications.appendChild(application);
    }
    application.setAttribute(QStringLiteral("modified"), now);
    // A missing count reads as 0, so a new entry gets 1 and an entry with 4 gets 5.
    application.setAttribute(QStringLiteral("count"),
                             application.attribute(QStringLiteral("count")).toInt() + 1);
}
} // namespace

QString RecentFilesList() {
    // A relative value such as "data" is ignored like an empty one, as it would depend on the
    // current directory.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/recently-used.xbel");
}

void AddRecentFile(const QString& fileName) {
    const QString path = RecentFilesList();
    QDomDocument document;
    if (!ReadList(path, document))
        return;
    MarkUsed(document,
             QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // QSaveFile writes to a temporary file and puts it in the list's place only on commit, so
    // readers find either the old list or the new one whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(document.toByteArray(2));
    file.commit();
}

} // namespace preview
