#include "ui/language_texts.h"

#include "paths/utf8.h"

namespace kembro {

bool HasCyrillic(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const char32_t code = NextUtf8Character(text, at);
    if (code >= 0x400 && code <= 0x52F) return true;
  }
  return false;
}

const std::array<LanguageEntry, kLanguageKeyCount>& LanguageTable() {
  // Every text in UTF-8 (the source file is UTF-8, as is every text of the program).
  static const std::array<LanguageEntry, kLanguageKeyCount> table = {{
      {"WriteHistory", Control::WriteHistoryBox, "Write down history of saving", "Вести историю сохранений", "."},
      {"WriteDescription", Control::WriteDescriptionBox, "Write address of page in descript.ion file",
       "Записывать адрес страницы в файл descript.ion", ""},
      {"NewestAtTheTop", Control::ReverseOrderBox, "Reverse order in KembroHistory (newest at the top)",
       "Добавлять новые записи в начало истории", ""},
      {"Cancel", Control::CancelButton, "Cancel", "Отмена", ""},
      {"ForPages", Control::PagesLabel, "Folder for quick saving of pages", "Папка для быстрого сохранения страниц",
       ":"},
      {"ForImages", Control::ImagesLabel, "Folder for quick saving of images",
       "Папка для быстрого сохранения изображений", ":"},
      {"OpenHistory", Control::OpenHistoryLink, "Open KembroHistory", "Открыть историю", ""},
  }};
  return table;
}

std::array<ControlText, kLanguageKeyCount> ReadLanguageTexts(Profile& profile, bool english) {
  const char* section = english ? kEnglishSection : kLanguageSection;
  std::array<ControlText, kLanguageKeyCount> texts;
  for (size_t i = 0; i < kLanguageKeyCount; ++i) {
    const LanguageEntry& entry = LanguageTable()[i];
    const std::string builtIn = english ? entry.english : entry.russian;
    const std::string read = profile.ReadText(section, entry.key, builtIn);
    texts[i].control = entry.control;
    texts[i].text = read + entry.appended;
    texts[i].cyrillic = HasCyrillic(texts[i].text);
  }
  return texts;
}

}  // namespace kembro
