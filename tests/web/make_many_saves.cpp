// Writes a history page of many saves, for the browser test of the reading after load in
// slices: make_many_saves <template file> <output file>
// 420 saves over six days of 70: every third save repeats the address of a save elsewhere on
// the page (before or after it, on its own day or another), so that the page holds more than a
// hundred addresses saved more than once, some of them three times or more; every fiftieth
// save has no address. Each save goes through AddHistoryEntry with fixed clock texts.
#include <cstdio>
#include <string>
#include <vector>

#include "page_maker.h"

namespace {

using kembro::web::Save;

constexpr int kDays = 6;
constexpr int kPerDay = 70;

// The texts of every save, kept alive for the Saves that point into them.
struct Texts {
  std::string date, time, title, savedPath, address;
};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::vector<Texts> ManySaves() {
  static const char* const kDayNames[kDays] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  std::vector<Texts> texts;
  for (int n = 0; n < kDays * kPerDay; ++n) {
    const int day = n / kPerDay;
    const int i = n % kPerDay;
    // A repeat takes the address of a save whose number is a multiple of 3: never a repeat.
    const int page = n % 3 == 2 ? 3 * ((n * 7) % 130) : n;
    Texts t;
    t.date = std::string(kDayNames[day]) + " " + TwoDigits(4 + day) + ".03.2024";
    t.time = TwoDigits(8 + i / 60) + ":" + TwoDigits(i % 60) + ":" + TwoDigits(n % 60);
    t.title = "Article " + std::to_string(n) + " on page " + std::to_string(page);
    t.savedPath = "C:\\Web\\Article " + std::to_string(n) + ".html";
    t.address = n % 50 == 49 ? "" : "https://example.org/" + std::to_string(page % 11) + "/article-" + std::to_string(page);
    texts.push_back(t);
  }
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Texts> texts = ManySaves();
  std::vector<Save> saves;
  for (const Texts& t : texts) {
    saves.push_back({t.date.c_str(), t.time.c_str(), t.title.c_str(), t.savedPath.c_str(), t.address.c_str(), false});
  }
  return kembro::web::WriteHistoryPage("make_many_saves", argc, argv, saves);
}
