#include "convert/converter_project.h"

#include <cstdint>
#include <initializer_list>

#include "convert/staging.h"
#include "paths/paths.h"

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

// The code point of the UTF-8 sequence at `text[i]`, advancing `i` past it; U+FFFD for a byte
// that starts no well-formed sequence (it alone is passed).
uint32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t point = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return point;
}

}  // namespace

std::string ProjectLineTitle(const std::string& historyTitle) {
  std::string title = historyTitle;
  for (char& c : title) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return title;
}

ConverterProject BuildHelpProject(const std::string& stagingFolder, const std::string& documentPath,
                                  const std::string& historyTitle, const std::string& chmOptions,
                                  const std::string& stagedFiles) {
  ConverterProject project;
  project.projectPath = WithTrailingBackslash(stagingFolder) + "default.hhp";
  project.projectText =
      JoinLines({"[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=" + documentPath,
                 "Default window=main", "Default topic=index.htm", "[WINDOWS]",
                 "main=" + Quoted(ProjectLineTitle(historyTitle)) + ",,," + Quoted("index.htm") + ",,,,,," +
                     chmOptions,
                 "[FILES]"}) +
      stagedFiles;
  project.argumentText = " " + Quoted(project.projectPath);
  return project;
}

std::string XmlCharacterData(const std::string& text, Codepage& codepage) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // A double-byte code page may use ASCII bytes as trail bytes, so the whole text is converted
  // at once and read as UTF-8, never byte by byte.
  const std::string utf8 = ascii ? text : codepage.AnsiToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      out += "&#" + std::to_string(NextCodePoint(utf8, i)) + ";";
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
                                const std::string& historyTitle, const std::string& isiloOptions,
                                Codepage& codepage) {
  ConverterProject project;
  project.projectPath = WithTrailingBackslash(stagingFolder) + "isiloxc.ixl";
  project.projectText = JoinLines({
      "<?xml version=\"1.0\"?>",
      "<iSiloXDocumentList>",
      "<iSiloXDocument>",
      "<Source>",
      "<Sources>",
      "<Path>" + XmlCharacterData(StagedPagePath(stagingFolder), codepage) + "</Path>",
      "</Sources>",
      "</Source>",
      "<Destination>",
      "<Title>" + XmlCharacterData(historyTitle, codepage) + "</Title>",
      "<Files>",
      "<Path>" + XmlCharacterData(documentPath, codepage) + "</Path>",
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
