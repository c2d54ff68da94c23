#include "ui/index_progress.h"

namespace kembro {

std::string GroupedDigits(int64_t number, const char* separator) {
  std::string digits = std::to_string(number < 0 ? 0 : number);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

IndexProgressTexts IndexProgressTextsFor(bool english) {
  if (english) return {"Cancel", "Reading the history page..."};
  return {"\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0",  // Отмена
          "\xD0\xA7\xD1\x82\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 \xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD0\xB8\xD0\xB8..."};  // Чтение истории...
}

std::string IndexProgressLine(bool english, int64_t done, int64_t total) {
  if (english) return "Indexed " + GroupedDigits(done, ",") + " of " + GroupedDigits(total, ",") + " saved pages";
  // "Проиндексировано N из M сохранённых страниц", the groups split by a no-break space.
  return "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB8\xD0\xBD\xD0\xB4\xD0\xB5\xD0\xBA\xD1\x81\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE " +
         GroupedDigits(done, "\xC2\xA0") + " \xD0\xB8\xD0\xB7 " + GroupedDigits(total, "\xC2\xA0") +
         " \xD1\x81\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD1\x91\xD0\xBD\xD0\xBD\xD1\x8B\xD1\x85 \xD1\x81\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86";
}

}  // namespace kembro
