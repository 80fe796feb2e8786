/*
 * Sorts the command line into files and a page number in one pass; a bad page leaves a message in
 * error and the reading goes on, so the files after it are still collected.
 */
#include "app/viewer_arguments.h"

#include <QCoreApplication>

namespace app {

ViewerArguments ParseViewerArguments(const QStringList& arguments) {
    ViewerArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument != QStringLiteral("--page") && !argument.startsWith(QStringLiteral("--page="))) {
            parsed.files.append(argument);
            continue;
        }
        // "--page=5" carries its own value, "--page 5" takes the next argument and steps past it,
        // and a final "--page" gives an empty value, which toInt refuses.
        QString value = argument.contains('=')     ? argument.section('=', 1)
                        : i + 1 < arguments.size() ? arguments[++i]
                                                   : QString();
        bool ok = false;
        parsed.page = value.toInt(&ok);
        if (!ok || parsed.page < 1) {
            parsed.error = QCoreApplication::translate("app::ViewerArguments",
                                                       "--page takes a page number (1 or more), not \"%1\"")
                               .arg(value);
            parsed.page = 1;
        }
    }
    return parsed;
}

} // namespace app
