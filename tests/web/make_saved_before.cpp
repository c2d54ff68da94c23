// Writes a history page whose saves repeat some page addresses, for the browser tests of
// "saved before": make_saved_before <template file> <output file>
// Each save goes through AddHistoryEntry with fixed clock texts (the last day is Wednesday
// 20.03.2024), over days inside and outside the last week; the titles are ANSI in code page
// 1251, converted as Windows would.
#include <vector>

#include "page_maker.h"

namespace {

using kembro::web::Save;

const std::vector<Save> kSaves = {
    {"Tuesday 20.02.2024", "07:15:00", "Release notes", "C:\\Web\\Release notes.html",
     "https://example.org/releases?v=2&lang=en", false},
    {"Friday 01.03.2024", "09:12:40", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin.html",
     "http://weather.example.com/berlin", false},
    {"Friday 01.03.2024", "10:00:00", "Weather in Berlin (print)", "C:\\Web\\Weather in Berlin (print).html",
     "http://weather.example.com/berlin/print", false},
    {"Wednesday 13.03.2024", "11:30:00", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin_1.html",
     "http://weather.example.com/berlin", false},
    {"Wednesday 13.03.2024", "12:45:10", "Release notes (again)", "C:\\Web\\Release notes_1.html",
     "https://example.org/releases?v=2&lang=en", false},
    {"Thursday 14.03.2024", "08:05:19", "WEATHER", "C:\\Web\\WEATHER.html", "http://Weather.Example.com/Berlin", false},
    {"Monday 18.03.2024", "10:02:11", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin_2.html",
     "http://weather.example.com/berlin", false},
    {"Monday 18.03.2024", "16:21:08", "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF",
     "C:\\Web\\\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF.html", "http://news.example.ru/", false},
    {"Wednesday 20.03.2024", "08:30:00", "\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF",
     "C:\\Web\\\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF_1.html", "http://news.example.ru/", false},
    {"Wednesday 20.03.2024", "09:00:00", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin_3.html",
     "http://weather.example.com/berlin", false},
    {"Wednesday 20.03.2024", "10:30:00", "Weather forecast for Berlin", "C:\\Web\\Weather forecast for Berlin_4.html",
     "http://weather.example.com/berlin", false},
    {"Wednesday 20.03.2024", "11:00:00", "Budget 100%", "C:\\Web\\Budget 100%.html", "Budget 100%", false},
    {"Wednesday 20.03.2024", "11:30:00", "Budget 100%", "C:\\Web\\Budget 100%_1.html", "Budget 100%", false},
    {"Wednesday 20.03.2024", "12:00:05", "Choosing between <vector> and <list>",
     "C:\\Web\\Choosing between _vector_ and _list_.html", "https://blog.example.dev/containers?sort=<new>", false},
    {"Wednesday 20.03.2024", "13:00:00", "Containers, once more", "C:\\Web\\Containers, once more.html",
     "https://blog.example.dev/containers?sort=<new>", false},
};

}  // namespace

int main(int argc, char** argv) { return kembro::web::WriteHistoryPage("make_saved_before", argc, argv, kSaves); }
