#include "core/DateUtils.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace slingball {

std::string DateUtils::GetDateToday() {
    return GetDateTodayBeforeOrAfter(0);
}

std::string DateUtils::GetDateTodayBeforeOrAfter(int day) {
    std::time_t now = engine::Time::Now();
    std::tm local{};
    localtime_r(&now, &local);
    // Step by calendar days at noon, so a daylight-saving change cannot move the date.
    local.tm_mday += day;
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    std::time_t shifted = std::mktime(&local);
    std::tm result{};
    localtime_r(&shifted, &result);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", result.tm_year + 1900, result.tm_mon + 1,
                  result.tm_mday);
    return text;
}

}  // namespace slingball
