#pragma once

#include "platform/exceptions.h"

#include <cstdint>
#include <string>

namespace storage {

// A page of a saved report that cannot be reached by its record links, or
// whose record does not hold together: "Page 7 is missing or damaged".
class EPageDamaged : public platform::EStreamError {
public:
    explicit EPageDamaged(int32_t pageNumber)
        : platform::EStreamError(
              platform::Messages::Format(platform::Messages::PageDamaged, std::to_string(pageNumber))),
          m_pageNumber(pageNumber) {}
    int32_t PageNumber() const { return m_pageNumber; }

private:
    int32_t m_pageNumber;
};

} // namespace storage
