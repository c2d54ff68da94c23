// The Find window's translatable texts: the built-in English and Russian texts of its keys, read
// from the settings file as the settings window's are (language_texts.h), and the line of the
// index's counts, which is built in.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "find/index_store.h"
#include "platform/profile.h"
#include "ui/find_window_layout.h"

namespace kembro {

inline constexpr size_t kFindLanguageKeyCount = 6;

struct FindLanguageEntry {
  const char* key;      // the key in the active section ("English" or "Language")
  FindControl control;  // the control that shows the text
  const char* english;  // built-in English text (ASCII)
  const char* russian;  // built-in Russian text (UTF-8)
};

// The six keys: FindWords, NewestFirst, BestMatch, FindButton, RebuildButton, Cancel. Cancel is
// the settings window's own key, with its texts (LanguageTable), shared by both windows.
const std::array<FindLanguageEntry, kFindLanguageKeyCount>& FindLanguageTable();

struct FindControlText {
  FindControl control = FindControl::QueryLabel;
  std::string text;  // UTF-8
  bool cyrillic = false;  // holds Cyrillic letters: shown in the window font's Cyrillic form
};

// The six texts of the chosen language, in table order: each key read anew from `profile`,
// section "English" when `english`, else "Language", with the built-in text as its default (a
// key present with an empty value gives ""). Nothing is appended.
std::array<FindControlText, kFindLanguageKeyCount> ReadFindWindowTexts(Profile& profile, bool english);

// "Pages in the index: 1,234; pending: 5; missing: 2", or in Russian "Страниц в индексе: 1 234;
// ожидают: 5; нет файла: 2", the numbers grouped in threes as IndexProgressLine groups them (a
// comma; a no-break space in Russian). Negative counts show as 0.
std::string FindCountsLine(bool english, const IndexCounts& counts);

}  // namespace kembro
