/*
 * Decides from neighbouring rows whether a history page runs newest first. ListsNewestFirst
 * compares each row with the one above it, by TimeKey within a day and by DateKey across days, and
 * weighs the falls against the rises.
 */
#include "find/history_order.h"

#include <optional>
#include <string_view>

namespace kembro {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// "HH:mm:ss" as the text that compares as the time does; nothing for another form.
std::optional<std::string_view> TimeKey(std::string_view time) {
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
  if (!AllDigits(time.substr(0, 2)) || !AllDigits(time.substr(3, 2)) || !AllDigits(time.substr(6, 2))) {
    return std::nullopt;
  }
  return time;
}

// The date "dd.MM.yyyy" that ends a day heading, as yyyyMMdd; nothing when none ends it.
std::optional<int> DateKey(std::string_view day) {
  while (!day.empty() && (day.back() == ' ' || day.back() == '\t')) day.remove_suffix(1);
  if (day.size() < 10) return std::nullopt;
  const std::string_view date = day.substr(day.size() - 10);
  if (date[2] != '.' || date[5] != '.') return std::nullopt;
  const std::string_view dd = date.substr(0, 2), mm = date.substr(3, 2), yyyy = date.substr(6, 4);
  if (!AllDigits(dd) || !AllDigits(mm) || !AllDigits(yyyy)) return std::nullopt;
  const auto number = [](std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
  };
  // 05.11.2023 becomes 20230000 + 1100 + 5 = 20231105, so a later date is a larger number.
  return number(yyyy) * 10000 + number(mm) * 100 + number(dd);
}

}  // namespace

bool ListsNewestFirst(const std::vector<RecordedEntry>& entries) {
  long rises = 0;
  long falls = 0;
  const auto count = [&](auto earlier, auto later) {
    // A pair with an unreadable key, or with equal keys, tells nothing of the order and is not
    // counted.
    if (!earlier || !later || *earlier == *later) return;
    ++(*later > *earlier ? rises : falls);
  };
  for (size_t i = 1; i < entries.size(); ++i) {
    const RecordedEntry& above = entries[i - 1];
    const RecordedEntry& below = entries[i];
    if (above.day == below.day) {
      count(TimeKey(above.time), TimeKey(below.time));
    } else {
      count(DateKey(above.day), DateKey(below.day));
    }
  }
  // The majority decides, so a stray row does not turn the result: 12:00:00, 11:00:00, 11:30:00,
  // 10:00:00 in one day give two falls and one rise, hence true. A tie gives false.
  return falls > rises;
}

}  // namespace kembro
