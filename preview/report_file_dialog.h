#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace preview {

// The open and save dialogs of the preview window: Qt's own file dialog (the
// same on every desktop, and reachable by tests), set up as the Windows common
// dialogs were: no overwrite prompt when saving, and a typed name that does
// not exist is handed back when opening (the caller says so to the user).
// A name typed without an extension gets the chosen type's.

enum class FileDialogKind { Open, Save };

struct ReportFileDialogSetup {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    // Windows form: "description|pattern" pairs joined by "|"; several
    // patterns in one entry are separated by ";".
    QString filter;
    // Added (with its dot) to a typed name that has no extension while the
    // first type is chosen; another type chosen adds its own pattern's.
    // Empty for none.
    QString defaultExtension;
    // The dialog opens in this file's folder with its name; empty for Qt's
    // own choice.
    QString startFile;
};

struct ChosenFile {
    QString fileName;
    int filterIndex = 1; // 1-based, as the Windows dialogs count
};

// Qt's name filters for a Windows filter: "desc|*.a;*.b" becomes
// "desc (*.a *.b)", and a description that already ends with its pattern in
// brackets is kept as it stands. Qt's dialog matches the patterns without
// regard to case, so *.QRP also shows report.qrp.
QStringList QtNameFilters(const QString& windowsFilter);

// The extension a Qt name filter's first pattern gives ("PDF" for
// "PDF file (*.PDF)"); empty when that pattern is not one extension.
QString FilterExtension(const QString& nameFilter);

// Runs the dialog modally over `parent`; nothing when the user cancels.
std::optional<ChosenFile> RunReportFileDialog(QWidget* parent, const ReportFileDialogSetup& setup);

} // namespace preview
