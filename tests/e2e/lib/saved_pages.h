// What the suites of many saves at one moment check afterwards: the pages they hand over
// (numbered, each with a body and an address of its own), and a quick-save folder holding
// every one of them once, with one history row and one description line each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kembro::e2e {

// Page n's body and address.
std::string PageBody(int n);
std::string PageUrl(int n);

// The names of a folder's entries (folders end in "\"), sorted; none for a missing folder.
std::vector<std::string> Listing(const std::string& folder);
// How often `what` stands in `text`, not overlapping.
size_t Occurrences(const std::string& text, const std::string& what);
// The history link of a file saved directly in the quick-save folder.
std::string Href(const std::string& name);
// The saved page's name as the description list writes it.
std::string Described(const std::string& name);

// Every page of 1 .. pages saved once in `saved` (a quick-save folder, ending in "\") under a
// name of its own that begins with `title`, one history row and one description line for
// each, and beside them the history page, its index (lib/record_files.h) and the list alone.
// Prints the tally of the round, and reports each difference as a test failure.
void ExpectEveryPageOnce(const std::string& saved, const std::string& title, int pages);

}  // namespace kembro::e2e
