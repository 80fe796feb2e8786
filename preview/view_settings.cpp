/*
 * Reads and writes the continuous-view choice in an INI file, opening the settings anew for each
 * call; a key not yet written reads as false.
 */
#include "preview/view_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace preview {

namespace {
const char* const ContinuousKey = "view/continuous";

QSettings ViewSettingsFile() {
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/corvanta/view.conf"),
                     QSettings::IniFormat);
}
} // namespace

bool ContinuousViewChosen() {
    return ViewSettingsFile().value(ContinuousKey, false).toBool();
}

void ChooseContinuousView(bool continuous) {
    QSettings settings = ViewSettingsFile();
    settings.setValue(ContinuousKey, continuous);
    // Writes the change to disk before returning.
    settings.sync();
}

} // namespace preview
