// The texts of the results page of a find (results_page.h), in English and Russian, and the
// numbers it shows as each language writes them. Every text is UTF-8 and holds no markup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kembro {

struct ResultsTexts {
  const char* pageTitle;   // the page's title and its header band
  const char* findLabel;   // before the query
  const char* pagesFound;  // before the number of pages found
  const char* seconds;     // after the search's time
  // Before and after the number of pages listed, when fewer are listed than found.
  const char* shownFirstBefore;
  const char* shownFirstAfter;
  const char* rules;       // the query rules, one line
  const char* noWords;     // the query held no word to find
  const char* noneFound;   // no page holds every word
  const char* fileMissing; // in place of the link of a page whose file is gone
  const char* failed;      // the index could not be read
};

// The texts of the page in English, or else in Russian.
const ResultsTexts& FindResultsTexts(bool english);

// `n` in decimal, its digits grouped in threes from the right: "12,345" in English,
// "12 345" (a plain blank) in Russian; a minus sign before a negative number.
std::string GroupedNumber(int64_t n, bool english);

// `ms` milliseconds as seconds with two decimals, rounded half up, the whole seconds grouped
// as GroupedNumber groups them: "0.04" / "0,04", "1,234.57" / "1 234,57".
std::string SecondsText(uint32_t ms, bool english);

// "Pages found: 12 (0.04 s)" / "Найдено страниц: 12 (0,04 с)".
std::string FoundSummaryText(int64_t total, uint32_t elapsedMs, bool english);

// "Shown: the first 200." / "Показаны первые 200.".
std::string ShownFirstText(size_t listed, bool english);

}  // namespace kembro
