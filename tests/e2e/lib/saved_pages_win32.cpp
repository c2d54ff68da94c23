#include "lib/saved_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/record_names.h"
#include "platform/win32/file_system_win32.h"

namespace kembro::e2e {

std::string PageBody(int n) { return "<html><body>page " + std::to_string(n) + "</body></html>"; }
std::string PageUrl(int n) { return "http://example.com/page" + std::to_string(n); }

std::vector<std::string> Listing(const std::string& folder) {
  Win32FileSystem fs;
  std::vector<std::string> names;
  for (const FolderEntry& e : fs.List(folder).value_or(std::vector<FolderEntry>{})) {
    names.push_back(e.name + (e.isFolder ? "\\" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

std::string Href(const std::string& name) {
  std::string link;
  for (char c : name) link += c == ' ' ? std::string("%20") : std::string(1, c);
  return "<a href=\"" + link + "\"";
}

std::string Described(const std::string& name) {
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

void ExpectEveryPageOnce(const std::string& saved, const std::string& title, int pages) {
  Win32FileSystem fs;
  const std::string history = fs.ReadWhole(saved + "KembroHistory.html").value_or("");
  const std::string list = fs.ReadWhole(saved + "descript.ion").value_or("");
  std::map<int, std::string> savedAs;  // page number -> file name
  std::vector<std::string> others;
  for (const std::string& name : Listing(saved)) {
    if (name == kHistoryFileName || name == kIndexFileName || name == kDescriptionListName) continue;
    const std::string bytes = fs.ReadWhole(saved + name).value_or("");
    int page = 0;
    for (int n = 1; n <= pages && page == 0; ++n) {
      if (bytes == PageBody(n)) page = n;
    }
    if (page == 0 || savedAs.count(page) != 0 || name.rfind(title, 0) != 0) {
      others.push_back(name);
      continue;
    }
    savedAs[page] = name;
  }
  // The round's tally, for a failure to show at a glance.
  std::printf("%d pages: %zu saved, %zu history rows, %zu description lines, %zu other files\n", pages,
              savedAs.size(), Occurrences(history, "<tr><td>"), Occurrences(list, "\r\n"), others.size());
  EXPECT_EQ(others, std::vector<std::string>{}) << "files that are no page saved once";
  // The runs that wrote the history page wrote the index beside it.
  EXPECT_TRUE(fs.IsFile(saved + kIndexFileName)) << "no " << kIndexFileName << " beside the history page";
  EXPECT_EQ(savedAs.size(), static_cast<size_t>(pages)) << "pages saved";
  EXPECT_EQ(Occurrences(history, "<tr><td>"), static_cast<size_t>(pages)) << "history rows";
  EXPECT_EQ(Occurrences(list, "\r\n"), static_cast<size_t>(pages)) << "description lines";
  for (const auto& [page, name] : savedAs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Occurrences(history, Href(name)), 1u) << "its history row";
    EXPECT_EQ(Occurrences("\r\n" + list, "\r\n" + Described(name) + " " + PageUrl(page) + "\r\n"), 1u)
        << "its description line";
  }
}

}  // namespace kembro::e2e
