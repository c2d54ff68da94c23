#include "find/word_tokenizer.h"

#include <sqlite3.h>

#include <new>
#include <string_view>

#include "find/cjk_runs.h"
#include "find/full_width.h"
#include "find/sqlite_handles.h"

namespace kembro {
namespace {

using TokenCallback = int (*)(void* context, int tokenFlags, const char* token, int tokenSize, int start, int end);

// The tokenizer of one FTS5 table: owns the unicode61 instance it is built on.
class WordTokenizer {
 public:
  WordTokenizer(const fts5_tokenizer& base, Fts5Tokenizer* baseInstance) : base_(base), baseInstance_(baseInstance) {}
  ~WordTokenizer() { base_.xDelete(baseInstance_); }
  WordTokenizer(const WordTokenizer&) = delete;
  WordTokenizer& operator=(const WordTokenizer&) = delete;

  int Tokenize(void* context, int flags, const char* text, int size, TokenCallback emit) const;

 private:
  fts5_tokenizer base_;
  Fts5Tokenizer* baseInstance_;
};

// What the unicode61 callback needs to hand a token on.
struct TokenizeCall {
  const FoldedText& folded;
  TokenUse use;
  void* context;
  TokenCallback emit;
};

// unicode61's token (start and end are offsets into the folded text), split and handed on
// with offsets into the original.
int OnBaseToken(void* callContext, int tokenFlags, const char* token, int tokenSize, int start, int end) {
  const TokenizeCall& call = *static_cast<const TokenizeCall*>(callContext);
  try {
    const std::string_view source = std::string_view(call.folded.text).substr(start, end - start);
    for (const WordPiece& piece : SplitCjkRuns(std::string_view(token, tokenSize), source, call.use)) {
      const size_t pieceStart = call.folded.OriginalOffset(start + piece.sourceBegin);
      const size_t pieceEnd = call.folded.OriginalOffset(start + piece.sourceEnd);
      const int rc = call.emit(call.context, tokenFlags, token + piece.begin, static_cast<int>(piece.end - piece.begin),
                               static_cast<int>(pieceStart), static_cast<int>(pieceEnd));
      if (rc != SQLITE_OK) return rc;
      tokenFlags = 0;  // only the first piece stands where unicode61's token stood
    }
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
  return SQLITE_OK;
}

int WordTokenizer::Tokenize(void* context, int flags, const char* text, int size, TokenCallback emit) const {
  try {
    const FoldedText folded = FoldFullWidth(std::string_view(text, size > 0 ? size : 0));
    TokenizeCall call{folded, (flags & FTS5_TOKENIZE_QUERY) ? TokenUse::kQuery : TokenUse::kDocument, context, emit};
    return base_.xTokenize(baseInstance_, &call, flags, folded.text.data(), static_cast<int>(folded.text.size()),
                           OnBaseToken);
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
}

// FTS5's side of the tokenizer. The user data of xCreate is the fts5_api it was registered on.
int CreateWordTokenizer(void* userData, const char** /*args*/, int argCount, Fts5Tokenizer** out) {
  *out = nullptr;
  if (argCount != 0) return SQLITE_ERROR;
  auto* api = static_cast<fts5_api*>(userData);
  void* baseUserData = nullptr;
  fts5_tokenizer base{};
  int rc = api->xFindTokenizer(api, "unicode61", &baseUserData, &base);
  if (rc != SQLITE_OK) return rc;
  // Diacritics kept: with their removal, letters such as "й" would meet "и".
  const char* baseArgs[] = {"remove_diacritics", "0"};
  Fts5Tokenizer* baseInstance = nullptr;
  rc = base.xCreate(baseUserData, baseArgs, 2, &baseInstance);
  if (rc != SQLITE_OK) return rc;
  auto* tokenizer = new (std::nothrow) WordTokenizer(base, baseInstance);
  if (tokenizer == nullptr) {
    base.xDelete(baseInstance);
    return SQLITE_NOMEM;
  }
  *out = reinterpret_cast<Fts5Tokenizer*>(tokenizer);
  return SQLITE_OK;
}

void DeleteWordTokenizer(Fts5Tokenizer* instance) { delete reinterpret_cast<WordTokenizer*>(instance); }

int TokenizeWords(Fts5Tokenizer* instance, void* context, int flags, const char* text, int size, TokenCallback emit) {
  return reinterpret_cast<const WordTokenizer*>(instance)->Tokenize(context, flags, text, size, emit);
}

}  // namespace

fts5_api* Fts5Api(sqlite3* connection) {
  fts5_api* api = nullptr;
  const SqliteStatement statement = PrepareSqlite(connection, "SELECT fts5(?1)");
  if (!statement) return nullptr;
  sqlite3_bind_pointer(statement.get(), 1, &api, "fts5_api_ptr", nullptr);
  sqlite3_step(statement.get());
  return api;
}

bool RegisterWordTokenizer(sqlite3* connection) {
  fts5_api* api = Fts5Api(connection);
  if (api == nullptr || api->iVersion < 2) return false;
  fts5_tokenizer tokenizer{CreateWordTokenizer, DeleteWordTokenizer, TokenizeWords};
  return api->xCreateTokenizer(api, kWordTokenizerName, api, &tokenizer, nullptr) == SQLITE_OK;
}

}  // namespace kembro
