// The record steps of the page list: finding a page record by its links, and
// opening and closing the record of a page being appended.

#include "page_records.h"
#include "page_list.h"
#include "page_stream.h"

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
void TQRPageList::SeekPageRecord(int32_t pageNumber) {
    if (pageNumber == 1) {
        SeekFirstRecord();
        return;
    }
    TQRStream& stream = Stream();
    int32_t size = stream.Size();
    if (size < m_header.Length + RecordFieldsSize)
        throw EPageDamaged(pageNumber);
    if (pageNumber == m_storedPages) {
        SeekLastRecord();
        return;
    }
    if (stream.Position() >= size)
        SeekLastRecord();
    WalkTo(pageNumber);
}

// Checks that a whole record fits at start and returns its page number; the
// position is then just past the number.
int32_t TQRPageList::RecordNumberAt(int32_t start, int32_t streamSize, int32_t pageNumber) {
    if (start < m_header.Length || start > streamSize - RecordFieldsSize)
        throw EPageDamaged(pageNumber);
    TQRStream& stream = Stream();
    stream.Seek(start, soFromBeginning);
    return stream.ReadInt32();
}

// Walks the links from the record at the position to the record of
// pageNumber. Every step must land inside the stream on the record numbered
// one nearer, having moved by at least a whole record in the walk direction;
// so a walk never loops, never leaves the stream, and takes no more steps
// than records fit in the stream.
void TQRPageList::WalkTo(int32_t pageNumber) {
    TQRStream& stream = Stream();
    int32_t size = stream.Size();
    int32_t start = stream.Position();
    int32_t number = RecordNumberAt(start, size, pageNumber);
    int32_t maxSteps = (size - m_header.Length) / RecordFieldsSize;
    for (int32_t step = 0; number != pageNumber; ++step) {
        bool forward = pageNumber > number;
        if (step >= maxSteps || (!forward && start - 4 < m_header.Length))
            throw EPageDamaged(pageNumber);
        // Forward: the link after the page number; backward: the back link of
        // the record before, in the four bytes before this one.
        stream.Seek(forward ? start + 4 : start - 4, soFromBeginning);
        int32_t next = stream.ReadInt32();
        if (forward ? next < start + RecordFieldsSize : next > start - RecordFieldsSize)
            throw EPageDamaged(pageNumber);
        int32_t nextNumber = RecordNumberAt(next, size, pageNumber);
        if (nextNumber != (forward ? number + 1 : number - 1))
            throw EPageDamaged(pageNumber);
        start = next;
        number = nextNumber;
    }
    stream.Seek(start, soFromBeginning);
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
