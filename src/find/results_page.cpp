/*
 * Builds the HTML page of what a find matched and puts it in the quick-save folder.
 * ResultsPageHtml appends the whole page to one string and has AppendEntry add a block for each
 * page found, where AppendSnippet turns mark bytes into tags. WriteResultsPage then looks for a
 * name it may take, and IsOwnResultsPage tells it whether a file there is an earlier results page,
 * by the mark that ResultsPageHtml puts near the start. That place and the probed length have to
 * agree.
 */
#include "find/results_page.h"

#include <string_view>

#include "find/results_texts.h"
#include "paths/utf8.h"
#include "platform/file_helpers.h"
#include "records/history_page.h"
#include "records/html_escape.h"

namespace kembro {
namespace {

// The history page's colours and fonts (res/kembro_history.html) in CSS 2, for the page's
// header band, its query heading and a white box of entries.
constexpr std::string_view kStyleSheet =
    "<style type=\"text/css\">\r\n"
    "body {\r\n"
    "  margin: 0;\r\n"
    "  padding: 0;\r\n"
    "  background: #eef1f4;\r\n"
    "  color: #1d2733;\r\n"
    "  font: 15px/1.45 \"Segoe UI\", Tahoma, Verdana, Arial, Helvetica, sans-serif;\r\n"
    "}\r\n"
    "#header {\r\n"
    "  background: #24384f;\r\n"
    "  color: #ffffff;\r\n"
    "  padding: 14px 24px 13px;\r\n"
    "  border-bottom: 3px solid #e0812b;\r\n"
    "}\r\n"
    "#header h1 {\r\n"
    "  margin: 0;\r\n"
    "  font-size: 22px;\r\n"
    "  font-weight: normal;\r\n"
    "  letter-spacing: 1px;\r\n"
    "}\r\n"
    "#content {\r\n"
    "  max-width: 980px;\r\n"
    "  margin: 0 auto;\r\n"
    "  padding: 6px 24px 48px;\r\n"
    "}\r\n"
    "h2 {\r\n"
    "  margin: 28px 0 6px;\r\n"
    "  padding: 1px 0 1px 10px;\r\n"
    "  border-left: 4px solid #e0812b;\r\n"
    "  color: #24384f;\r\n"
    "  font-size: 16px;\r\n"
    "  font-weight: bold;\r\n"
    "}\r\n"
    "h2 .query {\r\n"
    "  color: #1d2733;\r\n"
    "  font-weight: normal;\r\n"
    "}\r\n"
    "p {\r\n"
    "  margin: 4px 0;\r\n"
    "}\r\n"
    "#rules {\r\n"
    "  margin-bottom: 14px;\r\n"
    "  color: #6b7887;\r\n"
    "  font-size: 13px;\r\n"
    "}\r\n"
    "#message {\r\n"
    "  margin: 14px 0;\r\n"
    "  padding: 10px 14px;\r\n"
    "  background: #ffffff;\r\n"
    "  border: 1px solid #d7dee6;\r\n"
    "  color: #24384f;\r\n"
    "  font-weight: bold;\r\n"
    "}\r\n"
    "#results {\r\n"
    "  background: #ffffff;\r\n"
    "  border: 1px solid #d7dee6;\r\n"
    "  border-radius: 4px;\r\n"
    "}\r\n"
    ".entry {\r\n"
    "  padding: 8px 14px;\r\n"
    "  word-wrap: break-word;\r\n"
    "}\r\n"
    ".entry + .entry {\r\n"
    "  border-top: 1px solid #e8ecf0;\r\n"
    "}\r\n"
    ".entry:hover {\r\n"
    "  background: #f6f9fc;\r\n"
    "}\r\n"
    "a, .gone {\r\n"
    "  color: #66778a;\r\n"
    "  font-size: 13px;\r\n"
    "  text-decoration: none;\r\n"
    "}\r\n"
    "a b, .gone b {\r\n"
    "  color: #0f5aa8;\r\n"
    "  font-size: 15px;\r\n"
    "}\r\n"
    "a:visited b {\r\n"
    "  color: #6a3f9e;\r\n"
    "}\r\n"
    "a:hover b {\r\n"
    "  text-decoration: underline;\r\n"
    "}\r\n"
    ".gone b {\r\n"
    "  color: #6b7887;\r\n"
    "}\r\n"
    ".missing {\r\n"
    "  margin-left: 6px;\r\n"
    "  padding: 0 5px;\r\n"
    "  background: #fdf5e2;\r\n"
    "  border: 1px solid #e0812b;\r\n"
    "  color: #8a4a12;\r\n"
    "  font-size: 12px;\r\n"
    "}\r\n"
    ".snippet {\r\n"
    "  margin-top: 3px;\r\n"
    "  font-size: 14px;\r\n"
    "}\r\n"
    "b.hit {\r\n"
    "  background: #fbe6c9;\r\n"
    "  color: #1d2733;\r\n"
    "}\r\n"
    ".when {\r\n"
    "  margin-top: 2px;\r\n"
    "  color: #8a96a3;\r\n"
    "  font: 12px Consolas, \"Lucida Console\", \"Courier New\", monospace;\r\n"
    "}\r\n"
    "/* The day as the history's headings show it, with a capital. */\r\n"
    ".when:first-letter {\r\n"
    "  text-transform: uppercase;\r\n"
    "}\r\n"
    "@media print {\r\n"
    "  body {\r\n"
    "    background: #ffffff;\r\n"
    "    color: #000000;\r\n"
    "    font-size: 10pt;\r\n"
    "  }\r\n"
    "  #header {\r\n"
    "    display: none;\r\n"
    "  }\r\n"
    "  #content {\r\n"
    "    max-width: none;\r\n"
    "    padding: 0;\r\n"
    "  }\r\n"
    "  #results {\r\n"
    "    border: 0;\r\n"
    "  }\r\n"
    "  .entry {\r\n"
    "    page-break-inside: avoid;\r\n"
    "  }\r\n"
    "}\r\n"
    "</style>\r\n";

// A text of the results as the page holds it: well-formed UTF-8, escaped.
std::string Shown(const std::string& text) { return EscapeHtmlText(ValidUtf8(text)); }

// A snippet as the page holds it: its text escaped, each stretch from kMarkBegin to the next
// kMarkEnd (or to the end) in a bold mark; a kMarkBegin inside a stretch and a kMarkEnd outside
// one are left out.
void AppendSnippet(std::string& out, const std::string& snippet) {
  // Repaired whole, before it is cut at the marks, so that both positions below count bytes of the
  // same text and the pieces need no repair of their own.
  const std::string text = ValidUtf8(snippet);
  bool open = false;
  size_t from = 0;
  // Runs one step past the last byte, where the text after the last mark is added; that step never
  // reads text[at].
  for (size_t at = 0; at <= text.size(); ++at) {
    const bool end = at == text.size();
    if (!end && text[at] != kMarkBegin && text[at] != kMarkEnd) continue;
    out += EscapeHtmlText(text.substr(from, at - from));
    // Steps over the mark byte, which is how a mark that changes nothing is dropped. With B and E
    // as the marks, aBbBcE gives a plain a, then b and c in one bold stretch.
    from = at + 1;
    if (end) break;
    if (text[at] == kMarkBegin && !open) {
      out += "<b class=\"hit\">";
      open = true;
    } else if (text[at] == kMarkEnd && open) {
      out += "</b>";
      open = false;
    }
  }
  // A stretch still open at the snippet's end is closed here, or the bold would run on into what
  // follows.
  if (open) out += "</b>";
}

// Adds one result to the end of `out`. `folder` must have been through ValidUtf8, as the saved
// path is before the link is made.
void AppendEntry(std::string& out, const FoundPage& page, const std::string& folder, const ResultsTexts& texts) {
  // FoundPage.title is the history's; an empty one gets the history's stand-in.
  const std::string title = ShownTitle(HistoryEntry{page.title, page.savedPath, "", false});
  // Already escaped here, while `title` stays raw until Shown takes it below; a second pass would
  // escape the & of an escape again.
  const std::string address = Shown(ShownAddress(page.address, page.title));
  out += "<div class=\"entry\">";
  if (page.fileMissing) {
    out += "<span class=\"gone\"><b>" + Shown(title) + "</b><span class=\"missing\">" + texts.fileMissing + "</span>";
    if (!address.empty()) out += "<br>" + address;
    out += "</span>\r\n";
  } else {
    out += "<a href=\"" + HistoryLink(ValidUtf8(page.savedPath), folder) + "\" target=\"_blank\"><b>" + Shown(title) + "</b>";
    if (!address.empty()) out += "<br>" + address;
    out += "</a>\r\n";
  }
  if (!page.snippet.empty()) {
    out += "<div class=\"snippet\">";
    AppendSnippet(out, page.snippet);
    out += "</div>\r\n";
  }
  out += "<div class=\"when\">" + Shown(page.day) + " " + Shown(page.time) + "</div></div>\r\n";
}

}  // namespace

std::string ResultsPageHtml(const ResultsPageFacts& facts) {
  const FindResults& results = facts.results;
  const ResultsTexts& texts = FindResultsTexts(facts.english);
  const std::string folder = ValidUtf8(facts.quickSaveFolder);

  std::string out;
  // An estimate, not a limit: escapes can outgrow it. One page with a path of 60 bytes, a title of
  // 20, an address of 40 and a snippet of 100 gives 4096 + 256 + 120 + 20 + 40 + 100 = 4632.
  size_t reserve = 4096;
  for (const FoundPage& page : results.pages) {
    reserve += 256 + page.savedPath.size() * 2 + page.title.size() + page.address.size() + page.snippet.size();
  }
  out.reserve(reserve);

  out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n";
  out += facts.english ? "<html lang=\"en\"><head>\r\n" : "<html lang=\"ru\"><head>\r\n";
  // Stands ahead of the style sheet, which alone is longer than the 512 bytes IsOwnResultsPage
  // looks at. Further down it would be missed, and WriteResultsPage would pass over its own
  // earlier pages and take a new name each time.
  out += kFindPageMark;
  out += "\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n";
  out += std::string("<title>") + texts.pageTitle + "</title>\r\n";
  out += kStyleSheet;
  out += "</head>\r\n<body>\r\n";
  out += std::string("<div id=\"header\"><h1>") + texts.pageTitle + "</h1></div>\r\n";
  out += "<div id=\"content\">\r\n";
  out += std::string("<h2 id=\"query\">") + texts.findLabel + " <span class=\"query\">" + Shown(results.query) +
         "</span></h2>\r\n";

  // A failed find or a query without words gets no count, which could read as a find that matched
  // nothing.
  const bool listed = !results.noWords && !results.failed;
  if (listed) {
    out += "<p id=\"summary\">" + EscapeHtmlText(FoundSummaryText(results.total, facts.elapsedMs, facts.english));
    // Compared as signed numbers, hence the cast. A total of 350 with 200 pages listed adds the
    // note; 200 of 200 does not.
    if (results.total > static_cast<int64_t>(results.pages.size())) {
      out += " <span id=\"shown\">" + EscapeHtmlText(ShownFirstText(results.pages.size(), facts.english)) + "</span>";
    }
    out += "</p>\r\n";
  }
  out += std::string("<p id=\"rules\">") + EscapeHtmlText(texts.rules) + "</p>\r\n";

  // The first case that holds wins, so a failure hides the other two. An empty list with a total
  // above 0 gets no message, since the one for none found would contradict the summary; the
  // results box is then empty.
  const char* message = results.failed    ? texts.failed
                        : results.noWords ? texts.noWords
                        : results.pages.empty() && results.total == 0 ? texts.noneFound
                                                                      : nullptr;
  if (message != nullptr) {
    // Added without EscapeHtmlText, unlike the rules above with their quotes, so these texts must
    // stay free of markup characters.
    out += std::string("<p id=\"message\">") + message + "</p>\r\n";
  } else {
    out += "<div id=\"results\">\r\n";
    for (const FoundPage& page : results.pages) AppendEntry(out, page, folder, texts);
    out += "</div>\r\n";
  }
  out += "</div></body></html>\r\n";
  return out;
}

bool IsOwnResultsPage(const std::string& bytes) {
  // The view avoids a copy of the file's bytes, and substr stops at the end of a shorter or empty
  // input.
  return std::string_view(bytes).substr(0, kOwnPageProbeBytes).find(kFindPageMark) != std::string_view::npos;
}

std::optional<std::string> WriteResultsPage(FileSystem& fs, const std::string& quickSaveFolder,
                                            const std::string& html) {
  const std::string first = quickSaveFolder + kFindPageName;
  for (unsigned n = 0; n < kFindPageNameTries; ++n) {
    const std::string path = NumberedFileName(first, n);
    // A name that nothing holds is taken at once. For one that is held, a check that fails or
    // cannot be made moves on to the next name.
    if (fs.Exists(path)) {
      if (!fs.IsFile(path)) continue;
      const std::optional<uint32_t> attributes = fs.Attributes(path);
      if (!attributes || (*attributes & attr::ReadOnly) != 0) continue;
      const std::optional<uint64_t> size = fs.Size(path);
      // Asked before ReadWhole, so that a larger file is never loaded; one of exactly 16,777,216
      // bytes still is.
      if (!size || *size > kOwnPageMaxBytes) continue;
      const std::optional<std::string> bytes = fs.ReadWhole(path);
      if (!bytes || !IsOwnResultsPage(*bytes)) continue;
    }
    // A failed write ends the search; the names after it are not tried.
    if (!SafeReplaceFile(fs, path, html)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}

}  // namespace kembro
