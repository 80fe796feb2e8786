#pragma once

// The viewer's command line: corvanta-viewer [--page N] [REPORT...]. Each
// report named opens in a preview of its own, at page N when given (the last
// page when the report is shorter).

#include <QString>
#include <QStringList>

namespace app {

struct ViewerArguments {
    QStringList files;
    int page = 1;
    QString error; // what is wrong with the command line, if anything
};

// Reads the arguments after the program's name.
ViewerArguments ParseViewerArguments(const QStringList& arguments);

} // namespace app
