/*
 * Turns the user's query into an FTS5 match expression. MatchQueryOf runs each parsed term through
 * the connection's own tokenizer, keeps those that yield a token, and joins them with Fts5Query.
 */
#include "find/query_words.h"

#include <sqlite3.h>

#include <vector>

#include "find/find_query.h"
#include "find/word_tokenizer.h"

namespace kembro {
namespace {

// An instance of the connection's Kembro tokenizer, deleted with its owner.
class QueryTokenizer {
 public:
  // Any failure leaves instance_ null, which Ready reports and the destructor checks.
  explicit QueryTokenizer(sqlite3* connection) {
    fts5_api* api = Fts5Api(connection);
    void* userData = nullptr;
    if (api == nullptr || api->xFindTokenizer(api, kWordTokenizerName, &userData, &tokenizer_) != SQLITE_OK) return;
    if (tokenizer_.xCreate(userData, nullptr, 0, &instance_) != SQLITE_OK) instance_ = nullptr;
  }
  ~QueryTokenizer() {
    if (instance_ != nullptr) tokenizer_.xDelete(instance_);
  }
  QueryTokenizer(const QueryTokenizer&) = delete;
  QueryTokenizer& operator=(const QueryTokenizer&) = delete;

  bool Ready() const { return instance_ != nullptr; }

  // Whether `text` holds a token in query mode; nothing when the tokenizer fails. Stops at the
  // first token.
  std::optional<bool> HoldsWord(const std::string& text) const {
    bool found = false;
    const auto onToken = [](void* context, int, const char*, int, int, int) {
      *static_cast<bool*>(context) = true;
      // A value other than SQLITE_OK makes the tokenizer stop, as one token is enough.
      return SQLITE_DONE;
    };
    const int rc = tokenizer_.xTokenize(instance_, &found, FTS5_TOKENIZE_QUERY, text.data(),
                                        static_cast<int>(text.size()), onToken);
    // SQLITE_DONE with a token found is the callback's own early stop, not a failure.
    if (rc != SQLITE_OK && !(rc == SQLITE_DONE && found)) return std::nullopt;
    return found;
  }

 private:
  fts5_tokenizer tokenizer_{};
  Fts5Tokenizer* instance_ = nullptr;
};

}  // namespace

std::optional<std::string> MatchQueryOf(sqlite3* connection, std::string_view query) {
  const QueryTokenizer tokenizer(connection);
  if (!tokenizer.Ready()) return std::nullopt;
  std::vector<QueryTerm> terms;
  for (QueryTerm& term : ReadFindQuery(query)) {
    const std::optional<bool> holdsWord = tokenizer.HoldsWord(term.text);
    // A tokenizer failure gives up the whole query, so that it is not mistaken for a term without
    // words.
    if (!holdsWord) return std::nullopt;
    if (*holdsWord) terms.push_back(std::move(term));
  }
  return Fts5Query(terms);
}

}  // namespace kembro
