#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace printer {

class TQRPrinter;

// An export format's filter object, made for one export with the target file
// name; the host's export handler fills in the report printer and itself.
class ExportFilter {
public:
    explicit ExportFilter(QString fileName) : FileName(std::move(fileName)) {}
    virtual ~ExportFilter() = default;

    QString FileName;
    bool Active = false;
    TQRPrinter* ReportPrinter = nullptr;
    QObject* HostReport = nullptr;

    // Writes the report printer's document to FileName in this format; the
    // export handler calls it. Raises an error naming the file on failure.
    // A filter of no particular format writes nothing.
    virtual void Export(TQRPrinter&) {}
};

// One export format offered by the save dialog.
struct ExportFilterEntry {
    // Makes the filter object for a target file.
    std::function<std::unique_ptr<ExportFilter>(const QString& fileName)> FilterClass;
    QString Description;
    QString Extension; // without the dot
};

// The process-wide list of export formats beside the saved-report format:
// PDF.
class TQRExportFilterLibrary {
public:
    TQRExportFilterLibrary();

    const std::vector<ExportFilterEntry>& FilterEntries() const { return m_entries; }
    // The save dialog's filter text: the saved-report format first, then
    // each entry in list order.
    QString BuildSaveFilter() const;

private:
    std::vector<ExportFilterEntry> m_entries;
};

TQRExportFilterLibrary& ExportFilters();

} // namespace printer
