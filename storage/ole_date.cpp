/*
 * Converts between calendar times and OLE dates by way of whole days counted from 1970, with
 * OleEpoch as the shift between the two day counts. The day and the time of day are handled apart,
 * because the fraction's sign follows the day's.
 */
#include "storage/ole_date.h"

#include <cmath>
#include <cstdint>

namespace storage {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years run from March, which puts the leap day last; January and February belong to the year
    // before.
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    // Months from March start at days 0, 31, 61, 92 and so on.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, CivilTime& out) {
    days += 719468;
    // The adjustment makes the division round down for negative days too.
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    out.day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    out.year = int(yearOfEra + era * 400 + (out.month <= 2));
}

const int64_t OleEpoch = DaysFromCivil(1899, 12, 30);
constexpr double MinOleDate = -657434.0; // 1 January 100
constexpr double MaxOleDate = 2958466.0; // 1 January 10000
constexpr int64_t SecondsPerDay = 86400;

} // namespace

double OleDateFromCivil(const CivilTime& time) {
    double days = double(DaysFromCivil(time.year, time.month, time.day) - OleEpoch);
    double fraction = double(time.hour * 3600 + time.minute * 60 + time.second) / SecondsPerDay;
    // 28 December 1899, 18:00 is day -2 with fraction 0.75, giving -2.75.
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<CivilTime> CivilFromOleDate(double date) {
    if (!std::isfinite(date) || date < MinOleDate || date >= MaxOleDate)
        return std::nullopt;
    double whole = std::trunc(date);
    auto days = static_cast<int64_t>(whole);
    int64_t seconds = std::llround(std::fabs(date - whole) * SecondsPerDay);
    // Rounding can fill the day: -1.999999 leaves 86399.9 seconds, which become 86400, so day -1
    // turns into day 0 at midnight.
    if (seconds == SecondsPerDay) {
        seconds = 0;
        ++days; // the next calendar day, also before the epoch
    }
    CivilTime out;
    CivilFromDays(days + OleEpoch, out);
    out.hour = int(seconds / 3600);
    out.minute = int(seconds / 60 % 60);
    out.second = int(seconds % 60);
    return out;
}

double LocalOleDate(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return OleDateFromCivil(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

} // namespace storage
