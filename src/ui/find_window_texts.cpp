#include "ui/find_window_texts.h"

#include "ui/index_progress.h"
#include "ui/language_texts.h"

namespace kembro {
namespace {

// The settings window's Cancel entry, whose key and texts the Find window shares.
const LanguageEntry& SharedCancel() {
  for (const LanguageEntry& entry : LanguageTable()) {
    if (entry.control == Control::CancelButton) return entry;
  }
  return LanguageTable()[0];  // not reached: the table has its Cancel row
}

}  // namespace

const std::array<FindLanguageEntry, kFindLanguageKeyCount>& FindLanguageTable() {
  // Every text in UTF-8 (the source file is UTF-8, as is every text of the program).
  static const std::array<FindLanguageEntry, kFindLanguageKeyCount> table = {{
      {"FindWords", FindControl::QueryLabel, "Find saved pages with the words:",
       "Найти сохранённые страницы со словами:"},
      {"NewestFirst", FindControl::NewestFirstButton, "Newest first", "Сначала новые"},
      {"BestMatch", FindControl::BestMatchButton, "Best match first", "Сначала лучшие совпадения"},
      {"FindButton", FindControl::FindButton, "Find", "Найти"},
      {"RebuildButton", FindControl::RebuildButton, "Rebuild index", "Перестроить индекс"},
      {SharedCancel().key, FindControl::CancelButton, SharedCancel().english, SharedCancel().russian},
  }};
  return table;
}

std::array<FindControlText, kFindLanguageKeyCount> ReadFindWindowTexts(Profile& profile, bool english) {
  const char* section = english ? kEnglishSection : kLanguageSection;
  std::array<FindControlText, kFindLanguageKeyCount> texts;
  for (size_t i = 0; i < kFindLanguageKeyCount; ++i) {
    const FindLanguageEntry& entry = FindLanguageTable()[i];
    texts[i].control = entry.control;
    texts[i].text = profile.ReadText(section, entry.key, english ? entry.english : entry.russian);
    texts[i].cyrillic = HasCyrillic(texts[i].text);
  }
  return texts;
}

std::string FindCountsLine(bool english, const IndexCounts& counts) {
  if (english) {
    return "Pages in the index: " + GroupedDigits(counts.pages, ",") + "; pending: " +
           GroupedDigits(counts.pending, ",") + "; missing: " + GroupedDigits(counts.missing, ",");
  }
  const char* const space = "\xC2\xA0";  // a no-break space between groups
  return "Страниц в индексе: " + GroupedDigits(counts.pages, space) + "; ожидают: " +
         GroupedDigits(counts.pending, space) + "; нет файла: " + GroupedDigits(counts.missing, space);
}

}  // namespace kembro
