#include "convert/converter.h"

#include "paths/names.h"
#include "paths/paths.h"

namespace kembro {
namespace {

constexpr ConverterInfo kConverters[] = {
    {kHelpCompiler, "default.hhp", ".chm", true},
    {kIsiloConverter, "isiloxc.ixl", ".pdb", false},
};

}  // namespace

const ConverterInfo* FindConverter(const std::string& converter) {
  for (const ConverterInfo& info : kConverters) {
    if (converter == info.fileName) return &info;
  }
  return nullptr;
}

std::string OutputBaseName(bool methodAll, const std::string& pageName, const std::string& textName,
                           const std::string& historyTitle) {
  if (methodAll) return NameWithoutExtension(pageName);
  if (!textName.empty()) return textName;
  return SanitizeName(historyTitle);
}

std::string HelpCompilerTitle(const std::string& historyTitle) {
  std::string title = historyTitle;
  for (char& c : title) {
    if (c == '"') c = '\'';
  }
  return title;
}

std::string ConverterCommandLine(const std::string& programFolder, const std::string& converter,
                                 const std::string& argumentText) {
  return "\"" + WithTrailingBackslash(programFolder) + converter + "\"" + argumentText;
}

}  // namespace kembro
