#pragma once

#include <ctime>
#include <optional>

namespace storage {

// OLE Automation dates, as the header of a saved report stores its creation
// time: days since 30 December 1899, the fraction being the time of day.
// Before that day the whole part counts back while the fraction still counts
// forward (-1.25 is 29 December 1899, 06:00).

struct CivilTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

double OleDateFromCivil(const CivilTime& time);
// To the nearest second; none for values that are not finite or lie outside
// the years 100 to 9999, which no OLE date can name.
std::optional<CivilTime> CivilFromOleDate(double date);
// The local date and time of the given moment (now by default).
double LocalOleDate(std::time_t moment = std::time(nullptr));

} // namespace storage
