/*
 * Turns a type number into its enumerator's spelling through a switch generated from the record
 * list; the returned strings are literals and need no freeing.
 */
#include "emf/format/emf_records.h"

namespace emf {

const char* EmfRecordName(uint32_t type) {
    switch (static_cast<EmfRecordType>(type)) {
#define QRV_EMF_NAME_ENTRY(name, value, size, parse)                                                         \
    case EmfRecordType::name:                                                                                \
        return #name;
        QRV_ENUMERATE_EMF_RECORDS(QRV_EMF_NAME_ENTRY)
#undef QRV_EMF_NAME_ENTRY
    }
    return nullptr;
}

} // namespace emf
