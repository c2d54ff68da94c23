// Kembro's word tokenizer for FTS5 tables of saved pages' text (`tokenize = 'kembro'`):
// letters and digits of every script make words, case folded (Latin, Greek, Cyrillic and the
// rest that Unicode folds) with no letter lost to diacritic removal; full-width Latin letters and
// digits count as their ASCII forms; runs of Chinese, Japanese and Korean characters become
// overlapping pairs (the scheme is in cjk_runs.h). It is built on FTS5's own unicode61
// tokenizer (with remove_diacritics 0), which does the classification and the folding; the
// full-width forms are folded before it and the CJK runs split after it. Every token's byte
// offsets point into the text FTS5 passed in, so highlight() and snippet() mark the original.
// The pairs of a CJK run overlap (each pair's offsets cover its two characters), which FTS5's
// own highlight() and snippet() do not expect: one phrase matched comes out right, but two
// phrases matched at neighbouring pairs of one run ("東京 京都" on "東京都") repeat text, so a
// results page has to mark the matches itself, merging ranges that overlap.
#pragma once

struct sqlite3;
struct fts5_api;

namespace kembro {

inline constexpr char kWordTokenizerName[] = "kembro";

// The fts5_api of `connection`, owned by it, or null when it has no FTS5.
fts5_api* Fts5Api(sqlite3* connection);

// Makes the tokenizer known to FTS5 on `connection` under kWordTokenizerName. Returns false
// when the connection has no FTS5 or the registration fails. Tables created with it take no
// tokenizer options.
bool RegisterWordTokenizer(sqlite3* connection);

}  // namespace kembro
