// The record files a run of Kembro leaves in a quick-save folder, as the end-to-end checks of
// a folder's files expect them. The index of saved pages, KembroIndex.db, is a record file of
// the quick-save folder as the history page is: a run writes it beside the history page in the
// same step as each entry it adds there, so it stands exactly where a run wrote a history page,
// and nowhere else (not with History off, not beside a history page that could not be written,
// not in a folder a save went to that is not the quick-save folder). SQLite's journal stands
// only during a transaction and a damaged index is moved aside only when one was there, so
// neither is ever expected: a listing that holds one fails its comparison. The results page of
// a find, KembroFind.html, is a record file of the quick-save folder too, but only a find writes
// it, never a save: no listing of a save's files holds one.
#pragma once

#include <string>
#include <vector>

namespace kembro::e2e {

// The index's path beside the history page at `historyPath` (any path ending in the history
// page's name, with or without a folder before it).
std::string IndexBeside(const std::string& historyPath);

// `files`, paths of a listing ("Saved\KembroHistory.html", "KembroHistory.html"), with the index
// beside each history page among them; sorted bytewise, as the listings are. Every history page
// in `files` is one the run recorded a save in; a page that was there before and that the run
// did not write brings no index, and is the caller's to leave out.
std::vector<std::string> WithIndexBesideHistory(std::vector<std::string> files);

}  // namespace kembro::e2e
