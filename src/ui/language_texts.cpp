#include "ui/language_texts.h"

namespace kembro {

const std::array<LanguageEntry, kLanguageKeyCount>& LanguageTable() {
  // The Russian texts in Windows-1251, written out byte by byte:
  // "Вести историю сохранений", "Записывать адрес страницы в файл descript.ion",
  // "Добавлять новые записи в начало истории", "Отмена", "Папка для быстрого сохранения страниц",
  // "Папка для быстрого сохранения изображений", "Открыть историю".
  static const std::array<LanguageEntry, kLanguageKeyCount> table = {{
      {"WriteHistory", Control::WriteHistoryBox, "Write down history of saving",
       "\xc2\xe5\xf1\xf2\xe8\x20\xe8\xf1\xf2\xee\xf0\xe8\xfe\x20\xf1\xee\xf5\xf0\xe0\xed\xe5\xed\xe8\xe9", "."},
      {"WriteDescription", Control::WriteDescriptionBox, "Write address of page in descript.ion file",
       "\xc7\xe0\xef\xe8\xf1\xfb\xe2\xe0\xf2\xfc\x20\xe0\xe4\xf0\xe5\xf1\x20\xf1\xf2\xf0\xe0\xed\xe8\xf6\xfb\x20\xe2"
       "\x20\xf4\xe0\xe9\xeb\x20"
       "descript.ion",
       ""},
      {"NewestAtTheTop", Control::ReverseOrderBox, "Reverse order in KembroHistory (newest at the top)",
       "\xc4\xee\xe1\xe0\xe2\xeb\xff\xf2\xfc\x20\xed\xee\xe2\xfb\xe5\x20\xe7\xe0\xef\xe8\xf1\xe8\x20\xe2\x20\xed\xe0"
       "\xf7\xe0\xeb\xee\x20\xe8\xf1\xf2\xee\xf0\xe8\xe8",
       ""},
      {"Cancel", Control::CancelButton, "Cancel", "\xce\xf2\xec\xe5\xed\xe0", ""},
      {"ForPages", Control::PagesLabel, "Folder for quick saving of pages",
       "\xcf\xe0\xef\xea\xe0\x20\xe4\xeb\xff\x20\xe1\xfb\xf1\xf2\xf0\xee\xe3\xee\x20\xf1\xee\xf5\xf0\xe0\xed\xe5\xed"
       "\xe8\xff\x20\xf1\xf2\xf0\xe0\xed\xe8\xf6",
       ":"},
      {"ForImages", Control::ImagesLabel, "Folder for quick saving of images",
       "\xcf\xe0\xef\xea\xe0\x20\xe4\xeb\xff\x20\xe1\xfb\xf1\xf2\xf0\xee\xe3\xee\x20\xf1\xee\xf5\xf0\xe0\xed\xe5\xed"
       "\xe8\xff\x20\xe8\xe7\xee\xe1\xf0\xe0\xe6\xe5\xed\xe8\xe9",
       ":"},
      {"OpenHistory", Control::OpenHistoryLink, "Open KembroHistory",
       "\xce\xf2\xea\xf0\xfb\xf2\xfc\x20\xe8\xf1\xf2\xee\xf0\xe8\xfe", ""},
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
    texts[i].windows1251 = !english && read == builtIn;
  }
  return texts;
}

}  // namespace kembro
