/*
 * Connects the program's word splitter to SQLite's FTS5 through C callbacks. RegisterFoldTokenizer
 * gets the FTS5 interface from the connection and registers three functions under the tokenizer's
 * name; FTS5 then calls Tokenize with a text and gets the words back folded, with their byte
 * ranges in the original.
 */
#include "archive/fold_tokenizer.h"

#include "archive/sqlite_database.h"
#include "archive/word_tokens.h"

#include <sqlite3.h>

namespace archive {

namespace {

// The tokenizer keeps no state: one static object stands for every instance.
Fts5Tokenizer* const Instance = reinterpret_cast<Fts5Tokenizer*>(const_cast<char*>(FoldTokenizerName));

// The tokenizer takes no options, so any argument is an error. The pointer handed out is only a
// mark; nothing here reads through it.
int Create(void*, const char**, int argc, Fts5Tokenizer** tokenizer) {
    if (argc != 0)
        return SQLITE_ERROR;
    *tokenizer = Instance;
    return SQLITE_OK;
}

void Delete(Fts5Tokenizer*) {}

int Tokenize(Fts5Tokenizer*, void* context, int, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
    if (length <= 0)
        return SQLITE_OK;
    int rc = SQLITE_OK;
    // A result other than SQLITE_OK from the callback stops the walk and is returned to FTS5.
    ForEachWord(std::string_view(text, size_t(length)),
                [&](std::string_view folded, size_t start, size_t end) {
                    rc = token(context, 0, folded.data(), int(folded.size()), int(start), int(end));
                    return rc == SQLITE_OK;
                });
    return rc;
}

fts5_api* Fts5Api(SqliteDatabase& db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        db.Fail("this SQLite has no full-text search (FTS5)");
    // The fts5() function writes the address of its interface through the bound pointer; if it
    // doesn't, api stays null and RegisterFoldTokenizer raises the error.
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

} // namespace

void RegisterFoldTokenizer(SqliteDatabase& db) {
    static fts5_tokenizer tokenizer = {Create, Delete, Tokenize};
    fts5_api* api = Fts5Api(db);
    if (!api || api->xCreateTokenizer(api, FoldTokenizerName, nullptr, &tokenizer, nullptr) != SQLITE_OK)
        throw IndexError(db.FileName(), "cannot set up full-text search (FTS5)");
}

} // namespace archive
