#pragma once

#include <QString>
#include <QStringList>

class QMimeData;
class QWidget;

namespace app {

// Opens a saved report in a preview window of its own, as the open command
// does once a file has been chosen: a new hidden report host window owned by
// `owner` (the global QRMForm), its host report's printer prepared and loaded
// with the file at `path` (its pages read compressed when the file's header
// says so), the preview opened modeless, and the pending messages processed
// so that the preview is painted. Errors of loading (a missing file, a file
// that is not a saved report) reach the caller; no preview opens then. A page
// other than 1 is then shown (the last one when the report is shorter).
void OpenReportFile(QWidget* owner, const QString& path, int page = 1);

// Opens the report as OpenReportFile does, at `page`, with the preview's find
// bar open on `words`, so that they are marked where the page shows them.
void OpenReportAtHit(QWidget* owner, const QString& path, int page, const QString& words);

// Opens the files as OpenReportFile does, from the message loop and one at a
// time: each waits until the one before has opened or its error box has been
// answered. The error of one file is shown in the application's error box and
// the files after it still open. Used for the files named on the command line
// and those dropped on the main window. Relative names are taken from the
// current folder at the time of the call. Each opens at `page`.
void QueueReportFiles(QWidget* owner, const QStringList& paths, int page = 1);

// The saved-report files among dragged or dropped data: local files whose
// name ends in .qrp, in any case.
QStringList ReportFilesIn(const QMimeData* data);

} // namespace app
