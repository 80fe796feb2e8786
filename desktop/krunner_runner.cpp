/*
 * Answers KRunner's requests from the archive index and defines how its structures travel over
 * D-Bus. Match turns hits into matches whose identifiers carry path and page, so Run can open the
 * page with nothing kept between the calls. The types must be registered before D-Bus can carry
 * the replies that hold them.
 */
#include "desktop/krunner_runner.h"

#include "desktop/archive_hits.h"
#include "desktop/report_opener.h"

#include <QDBusMetaType>

namespace desktop {

namespace {

constexpr int ShownHits = 20;
constexpr int PossibleMatch = 30; // KRunner's match types: a result among others
const char* const Icon = "com.example.corvanta.Viewer";

} // namespace

// The order of the fields is the wire format, so it must stay the same here and in the reading
// operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match) {
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

KRunnerRunner::KRunnerRunner(std::function<void()> touched, QObject* parent)
    : QObject(parent), m_touched(std::move(touched)) {}

void KRunnerRunner::RegisterTypes() {
    // The lists are registered besides their elements because Match and Actions return lists.
    qDBusRegisterMetaType<RunnerMatch>();
    qDBusRegisterMetaType<RunnerMatches>();
    qDBusRegisterMetaType<RunnerAction>();
    qDBusRegisterMetaType<RunnerActions>();
}

RunnerActions KRunnerRunner::Actions() {
    m_touched();
    // No actions are offered, and Run accordingly ignores the action's identifier.
    return {};
}

RunnerMatches KRunnerRunner::Match(const QString& query) {
    m_touched();
    // Empty parts are dropped, so after a trailing space the last word still counts as half typed.
    const std::vector<ArchiveHit> hits =
        SearchArchive(query.split(QLatin1Char(' '), Qt::SkipEmptyParts), ShownHits);
    RunnerMatches matches;
    for (size_t i = 0; i < hits.size(); ++i) {
        const ArchiveHit& hit = hits[i];
        // Relevance falls with rank and stays above 0: three hits get 1.0, 0.75 and 0.5.
        matches.push_back({HitId(hit.path, hit.page),
                           tr("%1, page %2").arg(ShownFileName(hit.path)).arg(hit.page),
                           QString::fromLatin1(Icon),
                           PossibleMatch,
                           1.0 - double(i) / double(hits.size() + 1),
                           {{QStringLiteral("subtext"), PlainSnippet(hit)}}});
    }
    return matches;
}

void KRunnerRunner::Run(const QString& matchId, const QString&) {
    m_touched();
    if (const auto parsed = ParseHitId(matchId))
        OpenReportPage(parsed->first, parsed->second);
}

} // namespace desktop
