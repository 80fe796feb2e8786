#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The desktop calculators the calculator command knows, best first.
QStringList CalculatorPrograms();

// The first of CalculatorPrograms() found as an executable file in the
// folders of `searchPath` (a PATH value); empty when none is. Empty entries of
// the path are skipped, so the current folder is never searched.
QString FindCalculator(const QString& searchPath);

// Starts the calculator found on the process's PATH as a separate process,
// without a shell, and returns at once. Nothing happens when there is none or
// it fails to start.
void StartCalculator();

} // namespace app
