/*
 * Answers GNOME Shell's search requests from the archive index. A search returns identifiers and
 * keeps their hits in m_hits, from which the later request for metas takes the snippets. Path and
 * page are read back from the identifier itself, so titles and activation need no kept hit. Every
 * slot reports to m_touched before it does its work.
 */
#include "desktop/gnome_search_provider.h"

#include "desktop/report_opener.h"

#include <QDBusMetaType>

namespace desktop {

namespace {

constexpr int ShownHits = 10; // the shell shows a few per provider
const char* const Icon = "com.example.corvanta.Viewer";

} // namespace

GnomeSearchProvider::GnomeSearchProvider(std::function<void()> touched, QObject* parent)
    : QObject(parent), m_touched(std::move(touched)) {}

// Without this, QtDBus could not marshal the list of maps that GetResultMetas returns.
void GnomeSearchProvider::RegisterTypes() {
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchProvider::Search(const QStringList& terms) {
    m_touched();
    m_hits.clear();
    QStringList ids;
    for (ArchiveHit& hit : SearchArchive(terms, ShownHits)) {
        // The identifier is built first because the move below takes the hit's strings away.
        const QString id = HitId(hit.path, hit.page);
        ids.push_back(id);
        m_hits.insert(id, std::move(hit));
    }
    return ids;
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms) {
    return Search(terms);
}

// The narrower search is asked afresh: a half-typed word may now be whole.
QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList&, const QStringList& terms) {
    return Search(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers) {
    m_touched();
    QList<QVariantMap> metas;
    for (const QString& id : identifiers) {
        const auto parsed = ParseHitId(id);
        // An identifier that does not parse is left out, so the reply may be shorter than the
        // request.
        if (!parsed)
            continue;
        const auto [path, page] = *parsed;
        // An identifier no longer in m_hits gets a default hit, hence an empty description.
        const ArchiveHit hit = m_hits.value(id);
        metas.push_back({{QStringLiteral("id"), id},
                         {QStringLiteral("name"), tr("%1, page %2").arg(ShownFileName(path)).arg(page)},
                         {QStringLiteral("description"), PlainSnippet(hit)},
                         {QStringLiteral("gicon"), QString::fromLatin1(Icon)}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList&, uint) {
    m_touched();
    if (const auto parsed = ParseHitId(identifier))
        OpenReportPage(parsed->first, parsed->second);
}

void GnomeSearchProvider::LaunchSearch(const QStringList&, uint) {
    m_touched();
    OpenViewer();
}

} // namespace desktop
