// The order in which the user's locale writes a short date, in the classic
// numbering: 0 month-day-year, 1 day-month-year, 2 year-month-day,
// 3 month-year-day, 4 day-year-month, 5 year-day-month; -1 unknown.
#pragma once

#include <optional>
#include <string_view>

namespace kiv::platform {

// The order of the locale named by the environment (LC_ALL, LC_TIME, LANG),
// unless a test has pinned one.
int SystemDateOrder();

// Pins the order (tests); nothing returns to the locale's.
void SetDateOrder(std::optional<int> order);

// The order of a strftime date format such as "%d/%m/%Y"; -1 when it does not
// hold day, month and year once each.
int DateOrderFromFormat(std::string_view format);

}  // namespace kiv::platform
