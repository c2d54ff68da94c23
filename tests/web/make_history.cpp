// Writes a history page the way Kembro does over several days, for the browser tests:
// make_history <template file> <output file>
// Each save goes through AddHistoryEntry with fixed clock texts (the last day is Wednesday
// 20.03.2024); the titles are ANSI in code page 1251, converted as Windows does (MemoryCodepage).
#include <vector>

#include "page_maker.h"

namespace {

using kembro::web::Save;

const std::vector<Save> kSaves = {
    {"Friday 01.03.2024", "09:12:40", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin.html",
     "http://weather.example.com/berlin", false},
    {"Friday 01.03.2024", "18:47:03", "Recipe: lemon drizzle cake", "C:\\Web\\Recipe_ lemon drizzle cake.mht",
     "http://cooking.example.org/lemon-drizzle-cake", false},
    {"Wednesday 13.03.2024", "11:30:00", "Opera (web browser) \x97 Wikipedia",
     "C:\\Web\\en.wikipedia.org\\Opera (web browser) - Wikipedia.html",
     "https://en.wikipedia.org/wiki/Opera_(web_browser)", false},
    {"Thursday 14.03.2024", "08:05:19", "Train timetable", "C:\\Web\\Train timetable.html",
     "https://trains.example.net/timetable?from=BER&to=HAM", false},
    {"Thursday 14.03.2024", "21:14:55", "C++20 ranges explained", "C:\\Web\\C++20 ranges explained.html",
     "https://blog.example.dev/cpp20-ranges", false},
    {"Monday 18.03.2024", "10:02:11", "Windows XP \x97 Wikipedia", "C:\\Web\\Windows XP - Wikipedia.html",
     "https://en.wikipedia.org/wiki/Windows_XP", false},
    {"Monday 18.03.2024", "10:40:37", "sunset.jpg (Holiday pictures)", "D:\\Pictures\\Holiday 2024\\sunset.jpg",
     "http://photos.example.com/album/holiday", false},
    {"Monday 18.03.2024", "16:21:08", "", "C:\\Web\\Docs #3\\invoice-2024-03.txt", "about:blank", false},
    {"Wednesday 20.03.2024", "08:30:00", "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF",
     "C:\\Web\\\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF.html", "http://news.example.ru/", false},
    {"Wednesday 20.03.2024", "09:15:42", "Choosing between <vector> and <list>",
     "C:\\Web\\Choosing between _vector_ and _list_.html",
     "https://blog.example.dev/containers?sort=<new>", false},
    {"Wednesday 20.03.2024", "12:00:05", "Budget 100%", "C:\\Web\\Budget 100%.html", "Budget 100%", false},
    {"Wednesday 20.03.2024", "13:45:59", "ignored in method all", "C:\\Web\\opera-download-page.html",
     "https://www.opera.com/download", true},
};

}  // namespace

int main(int argc, char** argv) { return kembro::web::WriteHistoryPage("make_history", argc, argv, kSaves); }
