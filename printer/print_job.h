#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace emf {
class TMetafile;
}
namespace platform {
class TPrinter;
}

namespace printer {

class TPrinterSettings;

// One print job of held pages on the report printer's device: the settings
// go into the device mode, the pages from first to last are each stretched
// over the printable area, and the job is ended, also when a page fails
// (the error then reaches the caller). Copies are the driver's business.
// Pages the size of page 1 print on the settings' paper; a page of another
// size or orientation on paper of its own size and orientation.
class PrintJob {
public:
    // Fetches page n, or none when the document has no such page (its sheet
    // stays empty).
    using PageSource = std::function<std::unique_ptr<emf::TMetafile>(int32_t)>;

    PrintJob(platform::TPrinter& device, TPrinterSettings& settings)
        : m_device(device), m_settings(settings) {}

    // Prints pages first..last. Between pages the application processes its
    // pending messages; when `cancelled` then says so, the job is aborted
    // after that page.
    void Run(const QString& title, int64_t first, int64_t last, const PageSource& pages,
             const std::function<bool()>& cancelled);

private:
    void PrintRange(int64_t first, int64_t last, const PageSource& pages,
                    const std::function<bool()>& cancelled);
    void PrintPage(const emf::TMetafile* page);
    void EndIfPrinting();

    platform::TPrinter& m_device;
    TPrinterSettings& m_settings;
};

} // namespace printer
