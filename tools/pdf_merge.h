#pragma once

// Joins PDF documents that QPdfWriter wrote into one, so that the pages of a
// report can be drawn into several documents at once (one painter each) and
// still come out as one file. Only Qt's own layout is accepted: a classic
// cross-reference table, the document information as object 1, the catalog
// as object 2 and the page tree as object 3 with every page a direct kid.
// Each part's other objects are copied in order, renumbered after the parts
// before it; the result depends only on the parts, never on which thread
// wrote them. The parts are read one at a time and the joined file is
// written as it is made, so only one part is ever held in memory.

#include <QByteArray>

#include <functional>
#include <string>

namespace platform {
class TStream;
}

namespace qrptool {

// Writes the join of parts 0..partCount-1, each given by readPart, to target.
// creationDate: "D:YYYYMMDDHHmmSS" for /CreationDate, or empty for none.
// Raises EQRError when a part is not in the expected layout, and what
// readPart and the target raise.
void WritePdfFromParts(size_t partCount, const std::function<QByteArray(size_t)>& readPart,
                       const std::string& creationDate, platform::TStream& target);

// The PDF date of an OLE date (days since 30 December 1899, local time), or
// empty when it is 0 or not a valid date.
std::string PdfDateFromOle(double oleDate);

} // namespace qrptool
