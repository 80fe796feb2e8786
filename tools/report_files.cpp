/*
 * Opens, makes and writes report files for the commands, and turns exceptions raised on the way
 * into values or exit statuses. TryRun and TryFetch catch platform exceptions and std::bad_alloc
 * and hand back a ToolFailure without printing; Attempt, OpenOrFail and FetchOrFail build on them
 * and print the failure at once through Report. OpenReport, NewReport, LoadEmfFile and
 * WriteWholeFile let their exceptions pass, so a caller that wants a message runs them inside
 * Attempt or TryRun.
 */
#include "tools/report_files.h"

#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/replacing_file_stream.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "tools/standard_output_stream.h"

#include <algorithm>

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

int Attempt(const std::string& file, const std::function<void()>& action) {
    auto failure = TryRun(file, action);
    return failure ? failure->Report() : ExitOk;
}

std::optional<ToolFailure> TryRun(const std::string& file, const std::function<void()>& action) {
    // Just these two types become a failure; anything else thrown by action passes on to the
    // caller.
    try {
        action();
    } catch (const Exception& error) {
        return ToolFailure{file, error.what()};
    } catch (const std::bad_alloc&) {
        return ToolFailure{file, "out of memory"};
    }
    return std::nullopt;
}

std::unique_ptr<TQRPageList> OpenReport(const std::string& fileName, CompressedOption compressed) {
    auto list = std::make_unique<TQRPageList>();
    list->ReadReportFile(fileName);
    // Auto takes its answer from the header, so the file has to be read before this choice; Yes
    // and No override the flag, so Yes on a header flag of 0 still gives true.
    bool compress = compressed == CompressedOption::Auto ? list->FileHeader().CompressedFlag != 0
                                                         : compressed == CompressedOption::Yes;
    list->SetCompressPages(compress);
    return list;
}

std::optional<bool> CompressedOverride(CompressedOption compressed) {
    if (compressed == CompressedOption::Auto)
        return std::nullopt;
    // Auto has already returned, so false here means No.
    return compressed == CompressedOption::Yes;
}

int OpenOrFail(const std::string& file, CompressedOption compressed,
               std::unique_ptr<ReportDocument>& document) {
    // document is assigned once Open has returned, so after a failure it still holds what it held
    // before.
    return Attempt(
        file, [&] { document = ReportDocument::Open(file, CompressedOverride(compressed)); });
}

std::optional<ToolFailure> TryFetch(ReportDocument& document, const std::string& file, int32_t pageNumber,
                                    std::unique_ptr<TMetafile>& page) {
    std::string where = "page " + std::to_string(pageNumber) + ": ";
    try {
        page = document.Page(pageNumber);
    } catch (const EPageDamaged& error) {
        return ToolFailure{file, error.what()}; // the message names the page
    } catch (const Exception& error) {
        return ToolFailure{file, where + error.what()};
    } catch (const std::bad_alloc&) {
        return ToolFailure{file, where + "out of memory"};
    }
    // No error was raised but there is no page either: asking for page 9 of 3 gives "there is no
    // page 9 (the report has 3 pages)".
    if (!page)
        return ToolFailure{file, "there is no page " + std::to_string(pageNumber) + " (the report has " +
                                     std::to_string(document.PageCount()) + " pages)"};
    return std::nullopt;
}

std::string DamageMessage(const PageDamage& damage) {
    if (damage.first == damage.last)
        return damage.message;
    // A run wraps the message of the damage: pages 4 to 6 with the message X give "pages 4-6
    // cannot be read (X)".
    return "pages " + std::to_string(damage.first) + "-" + std::to_string(damage.last) + " cannot be read (" +
           damage.message + ")";
}

std::string RecordsBeyondMessage(int32_t pageCount, int32_t recordsBeyond) {
    return "damaged: the header counts " + std::to_string(pageCount) + " pages but " +
           std::to_string(recordsBeyond) + " more page records follow";
}

int FetchOrFail(ReportDocument& document, const std::string& file, int32_t pageNumber,
                std::unique_ptr<TMetafile>& page) {
    auto failure = TryFetch(document, file, pageNumber, page);
    return failure ? failure->Report() : ExitOk;
}

std::unique_ptr<TQRPageList> NewReport(bool compress) {
    auto list = std::make_unique<TQRPageList>();
    list->SetCompressPages(compress);
    list->SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    return list;
}

TMetafile LoadEmfFile(const std::string& fileName) {
    auto file = TFileStream::OpenRead(fileName);
    TMetafile metafile;
    metafile.LoadFromStream(*file);
    return metafile;
}

void WriteWholeFile(const std::string& fileName, std::span<const uint8_t> bytes) {
    if (fileName == StandardOutput) {
        // In pieces: a stream's counts are 32-bit.
        StandardOutputStream out;
        // 1 GiB fits an int32_t count. 2.5 GiB goes out as 1, 1 and 0.5 GiB, std::min giving the
        // last piece its shorter length; empty bytes write nothing.
        constexpr size_t Piece = size_t(1) << 30;
        for (size_t at = 0; at < bytes.size(); at += Piece)
            out.WriteBuffer(bytes.data() + at, int32_t(std::min(Piece, bytes.size() - at)));
        return;
    }
    ReplacingFileStream file(fileName);
    if (file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()))
        throw EStreamError(Messages::Format(Messages::FileWrite, fileName));
    // Must stay last: a short write throws above, so an incomplete file does not take the place of
    // fileName.
    file.Commit();
}

} // namespace qrptool
