/*
 * Runs Qt's file dialog from a Windows-style description of it. QtNameFilters turns the filter
 * string into Qt's list, keeping its order, and RunReportFileDialog uses positions in that list
 * both to pick the default extension and to report the chosen type.
 */
#include "preview/report_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace preview {

QStringList QtNameFilters(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps through whole pairs; a last description without a pattern is dropped. "A
    // (*.a)|*.a|B|*.b;*.c" gives "A (*.a)" and "B (*.b *.c)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))) {
            filters.append(description);
        } else {
            filters.append(description + QStringLiteral(" (") +
                           QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
        }
    }
    return filters;
}

QString FilterExtension(const QString& nameFilter) {
    // The extension must be followed by a space or the closing bracket: "(*.b *.c)" gives "b",
    // while "(*.*)" gives nothing.
    static const QRegularExpression firstPattern(QStringLiteral(R"(\(\*\.([^ ;*?()]+)[ )])"));
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::optional<ChosenFile> RunReportFileDialog(QWidget* parent, const ReportFileDialogSetup& setup) {
    QFileDialog dialog(parent, setup.title);
    dialog.setOptions(setup.kind == FileDialogKind::Save
                          ? QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite
                          : QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(setup.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    // AnyFile lets a name that does not exist be returned, also when opening.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(setup.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(setup.defaultExtension);
    // The type the user chooses gives the extension of a bare name.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // The first type, at index 0, and a filter not found, at -1, both take the caller's
        // default extension.
        dialog.setDefaultSuffix(filters.indexOf(filter) <= 0 ? setup.defaultExtension
                                                             : FilterExtension(filter));
    });
    if (!setup.startFile.isEmpty()) {
        const QFileInfo start(setup.startFile);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Turns the 0-based position into the 1-based index; a filter not in the list counts as the
    // first.
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    return ChosenFile{dialog.selectedFiles().constFirst(), index < 0 ? 1 : static_cast<int>(index) + 1};
}

} // namespace preview
