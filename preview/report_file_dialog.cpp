#include "preview/report_file_dialog.h"

#include <QFileDialog>

namespace preview {

QStringList QtNameFilters(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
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

std::optional<ChosenFile> RunReportFileDialog(QWidget* parent, const ReportFileDialogSetup& setup) {
    QFileDialog dialog(parent, setup.title);
    dialog.setOptions(setup.kind == FileDialogKind::Save
                          ? QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite
                          : QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(setup.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(setup.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(setup.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    return ChosenFile{dialog.selectedFiles().constFirst(), index < 0 ? 1 : static_cast<int>(index) + 1};
}

} // namespace preview
