#pragma once

// KDE's KRunner over D-Bus (org.kde.krunner1): what is typed in KRunner or
// the Plasma search gives the report pages that hold it, each with the
// file's name and page and a line of its text; running one opens the viewer
// at that page.

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace desktop {

// One match as KRunner takes it: (sssida{sv}).
struct RunnerMatch {
    QString id, text, iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};
using RunnerMatches = QList<RunnerMatch>;

// One action a match offers: (sss).
struct RunnerAction {
    QString id, text, iconName;
};
using RunnerActions = QList<RunnerAction>;

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action);

class KRunnerRunner : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    explicit KRunnerRunner(std::function<void()> touched, QObject* parent = nullptr);

    static void RegisterTypes();

public slots:
    desktop::RunnerActions Actions();
    desktop::RunnerMatches Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    std::function<void()> m_touched;
};

} // namespace desktop

Q_DECLARE_METATYPE(desktop::RunnerMatch)
Q_DECLARE_METATYPE(desktop::RunnerAction)
