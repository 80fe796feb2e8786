/*
 * Keeps page, zoom and mode per file in one JSON object. RememberView reads the whole set,
 * replaces one entry, trims the set and writes it all back; RememberedView reads it and checks the
 * values before handing them out. Both use Key for the entry name, so they agree on the file.
 */
#include "preview/viewer_state.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace preview {

namespace {
// The most files remembered; the least recently shown go first.
constexpr qsizetype MaxFiles = 500;
constexpr int MaxZoom = 2000;

// A symbolic link and its target share one entry. The canonical path is empty for a file that does
// not exist, hence the absolute one as a fallback.
QString Key(const QString& fileName) {
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(fileName).absoluteFilePath() : canonical;
}

QJsonObject ReadStates() {
    QFile file(ViewerStateFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is bounded; content that is cut short or malformed does not parse and counts as
    // nothing remembered.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(16 * 1024 * 1024));
    return document.isObject() ? document.object().value(QStringLiteral("files")).toObject() : QJsonObject();
}

// An entry without a "used" time counts as 0 and so goes before the dated ones.
void DropOldest(QJsonObject& files) {
    while (files.size() > MaxFiles) {
        auto oldest = files.begin();
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.value().toObject().value(QStringLiteral("used")).toDouble() <
                oldest.value().toObject().value(QStringLiteral("used")).toDouble())
                oldest = it;
        files.erase(oldest);
    }
}
} // namespace

QString ViewerStateFile() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is treated as if the variable were unset.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/corvanta/viewer-state.json");
}

std::optional<FileViewState> RememberedView(const QString& fileName) {
    const QJsonValue entry = ReadStates().value(Key(fileName));
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject state = entry.toObject();
    FileViewState view;
    // The defaults lie outside the accepted ranges, so a missing or non-numeric field fails the
    // check below. Mode uses -1 because 0 is a valid mode.
    view.page = state.value(QStringLiteral("page")).toInt(0);
    view.zoom = state.value(QStringLiteral("zoom")).toInt(0);
    view.zoomMode = state.value(QStringLiteral("mode")).toInt(-1);
    if (view.page < 1 || view.zoom < 1 || view.zoom > MaxZoom || view.zoomMode < 0 || view.zoomMode > 2)
        return std::nullopt;
    return view;
}

void RememberView(const QString& fileName, const FileViewState& view) {
    QJsonObject files = ReadStates();
    files.insert(Key(fileName),
                 QJsonObject{{QStringLiteral("page"), view.page},
                             {QStringLiteral("zoom"), view.zoom},
                             {QStringLiteral("mode"), view.zoomMode},
                             {QStringLiteral("used"), double(QDateTime::currentMSecsSinceEpoch())}});
    DropOldest(files);
    const QString target = ViewerStateFile();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return;
    // The data goes to a temporary file that commit renames over the target, so a failed write
    // leaves the old states in place.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace preview
