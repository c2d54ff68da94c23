// The settings window's translatable texts: the built-in English and Russian texts of the seven
// keys, and how the settings file replaces them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/profile.h"
#include "ui/settings_window_layout.h"

namespace kembro {

inline constexpr char kEnglishSection[] = "English";    // the texts when English is chosen
inline constexpr char kLanguageSection[] = "Language";  // the texts otherwise
inline constexpr size_t kLanguageKeyCount = 7;

struct LanguageEntry {
  const char* key;      // the key in the active section
  Control control;      // the control that shows the text
  const char* english;  // built-in English text (ASCII)
  const char* russian;  // built-in Russian text (UTF-8)
  const char* appended;  // appended after reading, also to a text from the file, also to ""
};

// The seven keys: WriteHistory, WriteDescription, NewestAtTheTop, Cancel, ForPages, ForImages,
// OpenHistory.
const std::array<LanguageEntry, kLanguageKeyCount>& LanguageTable();

struct ControlText {
  Control control = Control::PagesLabel;
  std::string text;  // with its appended "." or ":"
  // The text holds Cyrillic letters, which the window shows in a font that has them (the
  // built-in Russian texts, or Russian texts from the file). Every text is UTF-8: the built-in
  // ones, and the texts from the file as the profile reads them.
  bool cyrillic = false;
};

// Whether `text` (UTF-8) holds a letter of the Cyrillic blocks (U+0400 to U+052F).
bool HasCyrillic(const std::string& text);

// The seven texts of the chosen language, in table order: each key read anew from `profile`,
// section "English" when `english`, else "Language", with the built-in text as its default (a
// key present with an empty value gives ""), then the key's appended text.
std::array<ControlText, kLanguageKeyCount> ReadLanguageTexts(Profile& profile, bool english);

}  // namespace kembro
