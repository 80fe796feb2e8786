/*
 * Runs one EMF page through a record walk, either to draw it or only to parse it, and gathers the
 * outcome in a PlaybackReport. Both ways parse the header first, and a header that fails ends the
 * work with a single problem in the report. Otherwise a shared loop hands each record to a
 * callback, whose answer decides which counter goes up. The loop and the callback write to the
 * same report, so problems stand in the order they were met.
 */
#include "emf/player/emf_player.h"

#include "emf/format/emf_record_table.h"
#include "emf/format/emf_record_walker.h"
#include "emf/format/metafile.h"
#include "emf/player/emf_playback.h"

#include <QPainter>

using namespace platform;

namespace emf {

namespace {

// Walks the records; `visit` plays or parses one and says whether it was
// understood. Broken framing ends the walk and is reported; so does the
// caller's cancel flag.
template <typename Visit>
void WalkRecords(std::span<const uint8_t> bytes, PlaybackReport& report, Visit visit,
                 const std::atomic<bool>* cancel = nullptr) {
    EmfRecordWalker walker(bytes);
    bool sawEof = false;
    while (true) {
        // Relaxed order is enough because the flag guards no other data. The test comes before the
        // record is read, so a flag set beforehand leaves both counters at 0.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            report.cancelled = report.stoppedEarly = true;
            return;
        }
        auto next = walker.Next();
        if (!next) {
            const ParseError& error = next.Error();
            report.Add({error.kind, error.what, error.offset, error.recordType});
            report.stoppedEarly = true;
            return;
        }
        if (!*next)
            break;
        const EmfRecord& record = **next;
        // Overwritten for each record, so after the loop it tells whether the last one was the EOF
        // record.
        sawEof = record.type == EmfEofRecordType;
        if (visit(record))
            ++report.recordsPlayed;
        else
            ++report.recordsSkipped;
    }
    if (!sawEof) {
        report.Add({ErrorKind::Truncated, "page ends without an EOF record", bytes.size(), 0});
        report.stoppedEarly = true;
    }
}

// The header's own variable block must lie inside it; the page still plays.
void CheckHeader(const EmfHeader& header, PlaybackReport& report) {
    // Summed in 64 bits so that large header fields cannot wrap. Characters take two bytes: offset
    // 100 with 20 characters ends at 140, which is reported if the record size is 108.
    uint64_t end = uint64_t(header.descriptionOffset) + 2ull * header.descriptionChars;
    if (header.descriptionChars > 0 && end > header.recordSize)
        report.Add({ErrorKind::Malformed, "header description outside the header", 64, EmfHeaderRecordType});
}

PlaybackReport NotAnEmf(const ParseError& error) {
    PlaybackReport report;
    report.stoppedEarly = true;
    report.Add({error.kind, error.what, error.offset, error.recordType});
    return report;
}

} // namespace

PlaybackReport PlayEmfBytes(QPainter& painter, const QRectF& target, std::span<const uint8_t> bytes,
                            const PlaybackOptions& options) {
    auto header = ParseEmfHeader(bytes);
    if (!header)
        return NotAnEmf(header.Error());
    PlaybackReport report;
    CheckHeader(*header, report);
    // With nowhere to draw, no record is walked and stoppedEarly stays false, so Clean() is true.
    if (!painter.isActive() || target.isEmpty())
        return report;
    // The playback keeps a reference to the report and a pointer to the options, so both must
    // outlive it.
    EmfPlayback playback(painter, target, *header, report);
    playback.SetOptions(&options);
    WalkRecords(
        bytes, report, [&](const EmfRecord& record) { return playback.Play(record); }, options.cancel);
    return report;
}

PlaybackReport PlayMetafile(QPainter& painter, const QRectF& target, const TMetafile& page) {
    return PlayEmfBytes(painter, target, page.Bytes());
}

PlaybackReport PlayMetafile(QPainter& painter, const QRectF& target, const TMetafile& page,
                            const PlaybackOptions& options) {
    return PlayEmfBytes(painter, target, page.Bytes(), options);
}

PlaybackReport ParseEmfRecords(std::span<const uint8_t> bytes) {
    auto header = ParseEmfHeader(bytes);
    if (!header)
        return NotAnEmf(header.Error());
    PlaybackReport report;
    CheckHeader(*header, report);
    WalkRecords(bytes, report, [&](const EmfRecord& record) {
        const EmfRecordEntry* entry = FindEmfRecordEntry(record.type);
        // The size is checked before the parser runs. A record failing here is only counted as
        // skipped, while a failed parse also adds a problem.
        bool known = entry && entry->parse && record.data.size() >= entry->fixedSize;
        if (known) {
            Status status = entry->parse(record);
            if (status)
                return true;
            report.Add({status.Error().kind, status.Error().what, record.offset, record.type});
        }
        return false;
    });
    return report;
}

} // namespace emf
