/*
 * Holds the page's fixed wording in two languages and writes its numbers the way each does.
 * FindResultsTexts picks the language, and the two sentence builders join its words with numbers
 * that Grouped has split into threes. They return plain text, which the caller escapes.
 */
#include "find/results_texts.h"

namespace kembro {
namespace {

// Filled by position, so the order must be that of ResultsTexts; as the fields share one type, two
// swapped texts would still compile.
constexpr ResultsTexts kEnglish = {
    "Kembro: found pages",
    "Find:",
    "Pages found:",
    "s",
    "Shown: the first ",
    ".",
    "Every word must match; \"two words\" is a phrase; word* finds words that begin so; a single "
    "Chinese, Japanese or Korean character finds the words it begins.",
    "The query holds no word to find.",
    "No saved page holds every word.",
    "file missing",
    "The index of saved pages could not be read.",
};

constexpr ResultsTexts kRussian = {
    "Kembro: найденные страницы",
    "Поиск:",
    "Найдено страниц:",
    "с",
    "Показаны первые ",
    ".",
    "Должны совпасть все слова; \"два слова\" — фраза; слово* находит слова, которые так "
    "начинаются; один китайский, японский или корейский иероглиф находит слова, которые с него "
    "начинаются.",
    "В запросе нет слов для поиска.",
    "Ни на одной сохранённой странице нет всех этих слов.",
    "файла нет",
    "Индекс сохранённых страниц не удалось прочитать.",
};

// The digits of `n`, grouped in threes with `separator`.
std::string Grouped(uint64_t n, char separator) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: in 12345 three are left at index 2, which gives 12,345. The
    // test of `i` keeps 123 from starting with a separator.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(separator);
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

const ResultsTexts& FindResultsTexts(bool english) { return english ? kEnglish : kRussian; }

std::string GroupedNumber(int64_t n, bool english) {
  // The magnitude taken in unsigned arithmetic, so that the most negative number has one too.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return (n < 0 ? "-" : "") + Grouped(magnitude, english ? ',' : ' ');
}

std::string SecondsText(uint32_t ms, bool english) {
  // Widened before the 5 is added, so the largest `ms` does not wrap. 995 ms gives 1000 / 10 = 100
  // hundredths, so the rounding carries into the seconds as 1.00.
  const uint64_t hundredths = (static_cast<uint64_t>(ms) + 5) / 10;
  const unsigned fraction = static_cast<unsigned>(hundredths % 100);
  std::string out = Grouped(hundredths / 100, english ? ',' : ' ');
  out.push_back(english ? '.' : ',');
  // Tens and units are written apart, so that 4 hundredths come out as 04.
  out.push_back(static_cast<char>('0' + fraction / 10));
  out.push_back(static_cast<char>('0' + fraction % 10));
  return out;
}

std::string FoundSummaryText(int64_t total, uint32_t elapsedMs, bool english) {
  const ResultsTexts& texts = FindResultsTexts(english);
  return std::string(texts.pagesFound) + " " + GroupedNumber(total, english) + " (" +
         SecondsText(elapsedMs, english) + " " + texts.seconds + ")";
}

std::string ShownFirstText(size_t listed, bool english) {
  const ResultsTexts& texts = FindResultsTexts(english);
  // The blank before the number is part of the text here, while FoundSummaryText adds its own.
  return texts.shownFirstBefore + GroupedNumber(static_cast<int64_t>(listed), english) + texts.shownFirstAfter;
}

}  // namespace kembro
