// Writes two history pages of the same saves, for the browser tests of "saved before" at a
// glance: make_repeated_saves <template file> <page> <page in reverse order>
// Nine saves of one address within a minute, an address saved on three days, one saved twice
// on one day and once the day after, and single saves among them; the last day is Tuesday
// 22.12.2026. The second page is written with ReverseOrder on (newest day and entry at the
// top). Each save goes through AddHistoryEntry with fixed clock texts; the titles are ANSI in
// code page 1251, converted as Windows would.
#include <cstdio>
#include <vector>

#include "page_maker.h"

namespace {

using kembro::web::Save;

constexpr char kNotes[] = "https://example.org/kembro/releases/2.4";
constexpr char kTrains[] = "https://trains.example.net/timetable?from=BER&to=HAM";
constexpr char kNews[] = "http://news.example.ru/";
constexpr char kNewsTitle[] = "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF";  // Новости дня

const std::vector<Save> kSaves = {
    {"Friday 11.12.2026", "07:45:30", "Train timetable (draft)", "C:\\Web\\Train timetable (draft).html", kTrains,
     false},
    {"Monday 21.12.2026", "08:30:00", kNewsTitle, "C:\\Web\\News.html", kNews, false},
    {"Monday 21.12.2026", "12:00:00", "Recipe: lemon drizzle cake", "C:\\Web\\Recipe_ lemon drizzle cake.mht",
     "http://cooking.example.org/lemon-drizzle-cake", false},
    {"Monday 21.12.2026", "18:00:01", "Train timetable", "C:\\Web\\Train timetable.html", kTrains, false},
    {"Monday 21.12.2026", "19:10:12", kNewsTitle, "C:\\Web\\News_1.html", kNews, false},
    {"Tuesday 22.12.2026", "07:55:00", kNewsTitle, "C:\\Web\\News_2.html", kNews, false},
    {"Tuesday 22.12.2026", "08:05:00", "Train timetable", "C:\\Web\\Train timetable_1.html", kTrains, false},
    {"Tuesday 22.12.2026", "09:18:02", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:09", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_1.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:15", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_2.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:21", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_3.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:25", "C++20 ranges explained", "C:\\Web\\C++20 ranges explained.html",
     "https://blog.example.dev/cpp20-ranges", false},
    {"Tuesday 22.12.2026", "09:18:30", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_4.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:36", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_5.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:41", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_6.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:47", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_7.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "09:18:55", "Kembro 2.4 release notes", "C:\\Web\\Kembro 2.4 release notes_8.html", kNotes,
     false},
    {"Tuesday 22.12.2026", "10:02:11", "Windows XP \x97 Wikipedia", "C:\\Web\\Windows XP - Wikipedia.html",
     "https://en.wikipedia.org/wiki/Windows_XP", false},
    {"Tuesday 22.12.2026", "11:00:00", "", "C:\\Web\\Docs\\invoice-2026-12.txt", "about:blank", false},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_repeated_saves <template> <page> <page in reverse order>\n");
    return 2;
  }
  char* inOrder[] = {argv[0], argv[1], argv[2]};
  if (int failed = kembro::web::WriteHistoryPage("make_repeated_saves", 3, inOrder, kSaves)) return failed;
  std::vector<Save> reversed = kSaves;
  for (Save& save : reversed) save.reverseOrder = true;
  char* inReverse[] = {argv[0], argv[1], argv[3]};
  return kembro::web::WriteHistoryPage("make_repeated_saves", 3, inReverse, reversed);
}
