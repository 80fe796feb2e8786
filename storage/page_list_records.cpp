// The record steps of the page list: finding a page record by its links, and
// opening and closing the record of a page being appended.

#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "storage/read_ahead.h"
#include "storage/record_fields.h"

#include "emf/format/byte_reader.h"

#include <cstdlib>

using namespace emf;
using namespace platform;

namespace storage {

void TQRPageList::SeekFirstRecord() {
    Stream().Seek(m_header.Length, soFromBeginning);
}

// The last four bytes of the stream hold the start of the last record.
void TQRPageList::SeekLastRecord() {
    TQRStream& stream = Stream();
    stream.Seek(-4, soFromEnd);
    stream.Seek(stream.ReadInt32(), soFromBeginning);
}

// Leaves the position at the start of the record of pageNumber (1 to
// StoredPages); the first and last pages are reached directly, others by
// walking from the current record, so reading pages in order never walks.
void TQRPageList::SeekPageRecord(int32_t pageNumber, int32_t streamSize) {
    if (pageNumber == 1) {
        SeekFirstRecord();
        return;
    }
    if (streamSize < m_header.Length + RecordFieldsSize)
        throw EPageDamaged(pageNumber);
    if (pageNumber == m_storedPages) {
        SeekLastRecord();
        return;
    }
    if (Stream().Position() >= streamSize)
        SeekLastRecord();
    ReadAhead reader(Stream());
    int32_t start = Stream().Position();
    WalkTo(reader, pageNumber, start, ReadRecordHead(reader, start, streamSize, pageNumber), streamSize);
}

void TQRPageList::CheckRecordFits(int32_t start, int32_t streamSize, int32_t pageNumber) const {
    if (start < m_header.Length || start > streamSize - RecordFieldsSize)
        throw EPageDamaged(pageNumber);
}

// Checks that a whole record fits at start and reads its head (for the first
// record, previousStart holds header bytes). The position is not moved.
TQRPageList::RecordHead TQRPageList::ReadRecordHead(ReadAhead& reader, int32_t start, int32_t streamSize,
                                                    int32_t pageNumber) {
    CheckRecordFits(start, streamSize, pageNumber);
    uint8_t bytes[12];
    reader.ReadAt(start - 4, bytes, 12);
    return {ReadI32At(bytes, 4), ReadI32At(bytes, 8), ReadI32At(bytes, 0)};
}

// Walks the links from the record at start, whose head is given, to the
// record of pageNumber, and leaves the position there. Every step must land
// inside the stream on the record numbered one nearer, having moved by at
// least a whole record in the walk direction; so a walk never loops, never
// leaves the stream, and takes no more steps than records fit in the stream.
// Standing on a record the index knows, the walk crosses the steps the index
// knows to be linked without reading them.
void TQRPageList::WalkTo(ReadAhead& reader, int32_t pageNumber, int32_t start, RecordHead head,
                         int32_t streamSize) {
    int32_t maxSteps = (streamSize - m_header.Length) / RecordFieldsSize;
    for (int32_t step = 0; head.number != pageNumber; ++step) {
        if (m_index.Start(head.number) == start) {
            int32_t known = m_index.LinkedRun(head.number, pageNumber);
            if (known != head.number) {
                start = *m_index.Start(known);
                head = ReadRecordHead(reader, start, streamSize, pageNumber);
                continue;
            }
        }
        bool forward = pageNumber > head.number;
        int32_t next = forward ? head.end : head.previousStart;
        bool advances = forward ? next >= start + RecordFieldsSize
                                : start > m_header.Length && next <= start - RecordFieldsSize;
        if (step >= maxSteps || !advances)
            throw EPageDamaged(pageNumber);
        RecordHead nextHead = ReadRecordHead(reader, next, streamSize, pageNumber);
        if (nextHead.number != (forward ? head.number + 1 : head.number - 1))
            throw EPageDamaged(pageNumber);
        NoteStep(head.number, start, head, nextHead.number, next, nextHead);
        start = next;
        head = nextHead;
    }
    Stream().Seek(start, soFromBeginning);
}

// Notes both records of a step and, when each links to the other, the link.
void TQRPageList::NoteStep(int32_t page, int32_t start, const RecordHead& head, int32_t nextPage,
                           int32_t next, const RecordHead& nextHead) {
    m_index.Note(page, start);
    m_index.Note(nextPage, next);
    bool forward = nextPage > page;
    int32_t lower = forward ? start : next, upper = forward ? next : start;
    const RecordHead& lowerHead = forward ? head : nextHead;
    const RecordHead& upperHead = forward ? nextHead : head;
    if (lowerHead.end == upper && upperHead.previousStart == lower)
        m_index.Link(std::min(page, nextPage), lower, upper);
}

// Starts the record of page StoredPages at the end of the stream, with a
// placeholder for the forward link (its own position).
void TQRPageList::OpenRecord() {
    TQRStream& stream = Stream();
    m_recordStart = stream.Seek(0, soFromEnd);
    stream.WriteInt32(m_storedPages);
    m_linkPosition = stream.Position();
    stream.WriteInt32(m_linkPosition);
}

// Ends the record: the back link, then the forward link filled in; the
// position is left at the new end.
void TQRPageList::CloseRecord() {
    TQRStream& stream = Stream();
    stream.WriteInt32(m_recordStart);
    int32_t end = stream.Position();
    stream.Seek(m_linkPosition, soFromBeginning);
    stream.WriteInt32(end);
    stream.Seek(end, soFromBeginning);
}

} // namespace storage
