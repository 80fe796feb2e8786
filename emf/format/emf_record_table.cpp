/*
 * Turns the record list into a table built at compile time and uses it to check single records. A
 * type number indexes the table directly; the entry found gives the least size and a checker that
 * runs the parse function and keeps only its success or error. ParseEmfRecord tests the size
 * before it calls the checker.
 */
#include "emf/format/emf_record_table.h"

#include <array>
#include <type_traits>
#include <utility>

using namespace platform;

namespace emf {

namespace {

// Checks a record with the parse function and drops the parsed value.
template <auto Parse> constexpr Status (*Checker())(const EmfRecord&) {
    // The branch is chosen at compile time, so no call through nullptr is ever compiled for
    // Unparsed types.
    if constexpr (std::is_null_pointer_v<decltype(Parse)>) {
        return nullptr;
    } else {
        return [](const EmfRecord& record) -> Status {
            auto parsed = Parse(record);
            return parsed ? Ok() : Status(parsed.ReleaseError());
        };
    }
}

constexpr uint32_t TableSize = 128;

// Indexed by record type; `first` is false for numbers outside the list.
constexpr std::array<std::pair<bool, EmfRecordEntry>, TableSize> MakeTable() {
    // Slots start out false, so numbers the list skips, such as 69 and 107, stay unknown.
    std::array<std::pair<bool, EmfRecordEntry>, TableSize> table{};
#define QRV_EMF_RECORD_ENTRY(name, value, size, parse)                                                       \
    table[value] = {true, {size, Checker<EmfRecordParser<EmfRecordType::name>::Parse>()}};
    QRV_ENUMERATE_EMF_RECORDS(QRV_EMF_RECORD_ENTRY)
#undef QRV_EMF_RECORD_ENTRY
    return table;
}

// Being constexpr, it fails to compile if a listed number reaches TableSize.
constexpr auto Table = MakeTable();

} // namespace

const EmfRecordEntry* FindEmfRecordEntry(uint32_t type) {
    if (type >= TableSize || !Table[type].first)
        return nullptr;
    return &Table[type].second;
}

Status ParseEmfRecord(const EmfRecord& record) {
    const EmfRecordEntry* entry = FindEmfRecordEntry(record.type);
    if (!entry || !entry->parse)
        return MakeError(ErrorKind::Unsupported, "record type not read", record.offset, record.type);
    // Keeps a record too short for its fixed fields from reaching the parse function.
    if (record.data.size() < entry->fixedSize)
        return MakeError(ErrorKind::Truncated, "record shorter than its type needs", record.offset,
                         record.type);
    return entry->parse(record);
}

} // namespace emf
