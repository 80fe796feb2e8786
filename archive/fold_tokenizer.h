#pragma once

namespace archive {

// The FTS5 tokenizer of the SQLite index, "corvanta_fold": the words of
// archive/word_tokens.h, folded as the document layer folds text for
// searching. Pages and queries go through it alike, and FTS5 keeps the byte
// range of each word in the original text, so snippets show the page's own
// spelling.

class SqliteDatabase;

inline constexpr const char* FoldTokenizerName = "corvanta_fold";

// Makes the tokenizer known to the connection (needed on every connection
// that reads or writes the index). Raises IndexError.
void RegisterFoldTokenizer(SqliteDatabase& db);

} // namespace archive
