#pragma once

#include <string>

namespace slingball {

// Local dates as "yyyy-MM-dd" texts, from the wall clock the game sees (engine::Time::Now).
class DateUtils {
public:
    static std::string GetDateToday();
    // The local date `day` days from today (negative for the past).
    static std::string GetDateTodayBeforeOrAfter(int day);
};

}  // namespace slingball
