#include "find/history_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kembro {
namespace {

TEST(ListsNewestFirst, TellsTheOrderByTheTimesInADayAndTheDatesOfTheDays) {
  struct Case {
    const char* name;
    std::vector<RecordedEntry> entries;  // day and time only
    bool newestFirst;
  };
  const std::string mon = "Monday 04.03.2024";
  const std::string tue = "Tuesday 05.03.2024";
  const std::string jan = "Montag 01.01.2025";
  const Case cases[] = {
      {"no rows", {}, false},
      {"one row", {{mon, "10:00:00"}}, false},
      {"rising times", {{mon, "09:00:00"}, {mon, "10:00:00"}, {mon, "10:00:01"}}, false},
      {"falling times", {{mon, "10:00:01"}, {mon, "10:00:00"}, {mon, "09:00:00"}}, true},
      {"rows of one second", {{mon, "10:00:00"}, {mon, "10:00:00"}}, false},
      {"one row a day, rising dates", {{mon, "23:00:00"}, {tue, "01:00:00"}, {jan, "00:30:00"}}, false},
      {"one row a day, falling dates", {{jan, "00:30:00"}, {tue, "01:00:00"}, {mon, "23:00:00"}}, true},
      // The times of two days say nothing of each other: 01:00 on Tuesday is after 23:00 on Monday.
      {"newest on top across a day", {{tue, "01:00:00"}, {tue, "00:30:00"}, {mon, "23:00:00"}}, true},
      {"headings without a date", {{"today", "10:00:00"}, {"yesterday", "11:00:00"}}, false},
      {"times of another form", {{mon, "10.00"}, {mon, "9.00"}}, false},
      // A page whose setting changed on the way: the most of it.
      {"mostly newest on top",
       {{tue, "12:00:00"}, {tue, "11:00:00"}, {tue, "10:00:00"}, {mon, "08:00:00"}, {mon, "09:00:00"}},
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(ListsNewestFirst(c.entries), c.newestFirst) << c.name;
}

}  // namespace
}  // namespace kembro
