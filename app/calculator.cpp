/*
 * Looks for a known desktop calculator by program name and starts it detached; StartCalculator
 * passes FindCalculator the process's PATH, and an unset or empty one leads to no start.
 */
#include "app/calculator.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace app {

QStringList CalculatorPrograms() {
    return {QStringLiteral("gnome-calculator"),
            QStringLiteral("kcalc"),
            QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),
            QStringLiteral("qalculate-qt"),
            QStringLiteral("mate-calc"),
            QStringLiteral("xcalc")};
}

QString FindCalculator(const QString& searchPath) {
    const QStringList folders = searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // With no folders findExecutable would search the process's PATH instead.
    if (folders.isEmpty())
        return {};
    // Programs form the outer loop, so rank beats folder order: with xcalc in the first folder and
    // kcalc in the second, kcalc is chosen.
    for (const QString& program : CalculatorPrograms()) {
        const QString path = QStandardPaths::findExecutable(program, folders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void StartCalculator() {
    const QString calculator = FindCalculator(qEnvironmentVariable("PATH"));
    if (!calculator.isEmpty())
        QProcess::startDetached(calculator, {});
}

} // namespace app
