#pragma once

#include "tools/tool_command.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TMetafile;
class TQRPageList;

// The pages of a file given to a command: a saved report, or a bare EMF
// (recognised by an EMF header at offset 0), which is one page. Each source
// holds its own read-only stream, so threads may each open one on the same
// file.
class PageSource {
public:
    // Raises what opening the report or loading the EMF raises.
    PageSource(const std::string& fileName, CompressedOption compressed);
    ~PageSource();
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    int32_t PageCount() const;
    // A new metafile with the page, or nullptr outside 1..PageCount. Raises
    // the page list's errors for a page that cannot be read.
    std::unique_ptr<TMetafile> Fetch(int32_t pageNumber);
    // The report's creation time as an OLE date; 0 for a bare EMF.
    double CreatedAt() const;
    // The most pages the file can hold: one more than its size allows, so
    // that a header claiming more still has its first missing page reported.
    int32_t PlausiblePageCount() const;

    // Whether the file starts with an EMF header record.
    static bool IsBareEmf(const std::string& fileName);

private:
    std::unique_ptr<TQRPageList> m_list;
    std::unique_ptr<TMetafile> m_emf;
};

struct ToolFailure;

// Fetches page pageNumber of source into page, or says why it cannot:
// "FILE: page N: MESSAGE", or that there is no such page.
std::optional<ToolFailure> TryFetch(PageSource& source, const std::string& file, int32_t pageNumber,
                                    std::unique_ptr<TMetafile>& page);
// Fetches page pageNumber of source into page; on failure reports it against
// file ("qrptool: FILE: page N: MESSAGE", or that there is no such page) and
// returns ExitFailure.
int FetchOrFail(PageSource& source, const std::string& file, int32_t pageNumber,
                std::unique_ptr<TMetafile>& page);
// Opens file as a page source, or reports why not.
int OpenOrFail(const std::string& file, CompressedOption compressed, std::unique_ptr<PageSource>& source);
