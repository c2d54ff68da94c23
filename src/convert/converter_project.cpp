#include "convert/converter_project.h"

#include <cstdint>
#include <initializer_list>

#include "convert/staging.h"
#include "paths/paths.h"
#include "paths/utf8.h"

namespace kembro {
namespace {

std::string JoinLines(std::initializer_list<std::string> lines) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string ProjectLineTitle(const std::string& historyTitle) {
  std::string title = historyTitle;
  for (char& c : title) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return title;
}

std::string ProjectFileBytes(const ConverterProject& project, Codepage& codepage) {
  return codepage.Utf8ToAnsi(project.projectText);
}

void NameProjectByFileName(ConverterProject& project) {
  const std::string quotedPath = Quoted(project.projectPath);
  std::string& arguments = project.argumentText;
  if (arguments.ends_with(quotedPath)) {
    arguments.replace(arguments.size() - quotedPath.size(), quotedPath.size(), Quoted(FileNamePart(project.projectPath)));
  }
}

ConverterProject BuildHelpProject(const std::string& stagingFolder, const std::string& compiledFile,
                                  const std::string& historyTitle, const std::string& chmOptions,
                                  const std::string& stagedFiles) {
  ConverterProject project;
  project.projectPath = WithTrailingBackslash(stagingFolder) + "default.hhp";
  project.projectText =
      JoinLines({"[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=" + compiledFile,
                 "Default window=main", "Default topic=index.htm", "[WINDOWS]",
                 "main=" + Quoted(ProjectLineTitle(historyTitle)) + ",,," + Quoted("index.htm") + ",,,,,," +
                     chmOptions,
                 "[FILES]"}) +
      stagedFiles;
  project.argumentText = " " + Quoted(project.projectPath);
  return project;
}

std::string XmlCharacterData(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const char32_t code = NextUtf8Character(text, i);
      out += "&#" + std::to_string(code == kMalformedUtf8 ? 0xFFFDu : static_cast<uint32_t>(code)) + ";";
      continue;
    }
    ++i;
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c < 0x20 && c != '\t') {
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

ConverterProject BuildIsiloList(const std::string& stagingFolder, const std::string& documentPath,
                                const std::string& historyTitle, const std::string& isiloOptions) {
  ConverterProject project;
  project.projectPath = WithTrailingBackslash(stagingFolder) + "isiloxc.ixl";
  project.projectText = JoinLines({
      "<?xml version=\"1.0\"?>",
      "<iSiloXDocumentList>",
      "<iSiloXDocument>",
      "<Source>",
      "<Sources>",
      "<Path>" + XmlCharacterData(StagedPagePath(stagingFolder)) + "</Path>",
      "</Sources>",
      "</Source>",
      "<Destination>",
      "<Title>" + XmlCharacterData(historyTitle) + "</Title>",
      "<Files>",
      "<Path>" + XmlCharacterData(documentPath) + "</Path>",
      "</Files>",
      "</Destination>",
      isiloOptions,
      "</iSiloXDocument>",
      "</iSiloXDocumentList>",
  });
  project.argumentText = " -x " + Quoted(project.projectPath);
  return project;
}

}  // namespace kembro
