#pragma once

// What the qrptool commands that read reports share: opening and making
// reports through the page list, reading and writing single files, and
// reporting their failures as "qrptool: FILE: MESSAGE" (tool_command.h).

#include "tools/tool_command.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace document {
class ReportDocument;
}
namespace storage {
struct PageDamage;
}
namespace emf {
class TMetafile;
}
namespace storage {
class TQRPageList;
}

namespace qrptool {

// Runs action; an error it raises is reported against file (ExitFailure).
int Attempt(const std::string& file, const std::function<void()>& action);

// A failure kept for later (work on other threads reports in order at the end).
struct ToolFailure {
    std::string file;
    std::string message;
    int Report() const { return Fail(file, message); }
};
// Runs action; an error it raises comes back as a failure against file.
std::optional<ToolFailure> TryRun(const std::string& file, const std::function<void()>& action);

// A report read from a file, its pages decoded as the option says.
std::unique_ptr<storage::TQRPageList> OpenReport(const std::string& fileName, CompressedOption compressed);
// The option as the document takes it: nothing for "auto".
std::optional<bool> CompressedOverride(CompressedOption compressed);
// Opens file as a document (a report or a bare EMF), or reports why not.
int OpenOrFail(const std::string& file, CompressedOption compressed,
               std::unique_ptr<document::ReportDocument>& document);
// Fetches page pageNumber of document into page, or says why it cannot:
// "FILE: page N: MESSAGE", or that there is no such page.
std::optional<ToolFailure> TryFetch(document::ReportDocument& document, const std::string& file,
                                    int32_t pageNumber, std::unique_ptr<emf::TMetafile>& page);
// "page N: WHY" for one page; "pages A-B cannot be read (WHY)" for a run.
std::string DamageMessage(const storage::PageDamage& damage);
// What a report with page records beyond its header's count is told.
std::string RecordsBeyondMessage(int32_t pageCount, int32_t recordsBeyond);
// As TryFetch, the failure reported at once (ExitFailure).
int FetchOrFail(document::ReportDocument& document, const std::string& file, int32_t pageNumber,
                std::unique_ptr<emf::TMetafile>& page);
// An empty report being produced in a fresh page stream.
std::unique_ptr<storage::TQRPageList> NewReport(bool compress);

emf::TMetafile LoadEmfFile(const std::string& fileName);
// Writes a file through a temporary one that replaces it when complete;
// StandardOutput writes to stdout.
void WriteWholeFile(const std::string& fileName, std::span<const uint8_t> bytes);

} // namespace qrptool
