#pragma once

#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

#include <cstddef>

namespace emf {

// The format layer's view of the record list: for each type, its fixed size
// and its parse function.

// Marks a type of the list that is known but not read.
inline constexpr std::nullptr_t Unparsed = nullptr;

// The parse function of a record type, as the list gives it (Unparsed or a
// function returning Result<record struct>).
template <EmfRecordType Type> struct EmfRecordParser;
#define QRV_EMF_PARSER_ENTRY(name, value, size, parse)                                                       \
    template <> struct EmfRecordParser<EmfRecordType::name> { static constexpr auto Parse = parse; };
QRV_ENUMERATE_EMF_RECORDS(QRV_EMF_PARSER_ENTRY)
#undef QRV_EMF_PARSER_ENTRY

struct EmfRecordEntry {
    uint32_t fixedSize = 8;
    platform::Status (*parse)(const EmfRecord&) = nullptr; // nullptr: known but not read
};

// The entry of a record type, or nullptr when the type is not in the list.
const EmfRecordEntry* FindEmfRecordEntry(uint32_t type);

// Parses one sliced record by its type, checking its fixed size first. Types
// outside the list or not read are Unsupported.
platform::Status ParseEmfRecord(const EmfRecord& record);

} // namespace emf
