#pragma once

// GNOME Shell's search over D-Bus (org.gnome.Shell.SearchProvider2): the
// shell sends what is typed in its search field and shows the report pages
// that hold it, each as the file's name and page with a line of its text;
// choosing one opens the viewer at that page.

#include "desktop/archive_hits.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace desktop {

class GnomeSearchProvider : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    // touched is called on every request (the service's idle clock).
    explicit GnomeSearchProvider(std::function<void()> touched, QObject* parent = nullptr);

    // The types the interface sends, known to D-Bus; call before registering.
    static void RegisterTypes();

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    QStringList Search(const QStringList& terms);

    std::function<void()> m_touched;
    QHash<QString, ArchiveHit> m_hits; // the last results, for their metas
};

} // namespace desktop
