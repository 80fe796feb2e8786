#pragma once

// What keeps a query typed in the archive search window from being searched,
// in the viewer's language: a query not finished yet (an open quote or
// parenthesis, an operator at its end) or one that cannot be understood,
// naming the word and the character where the trouble is.

#include <QString>

namespace archive {
class QueryError;
} // namespace archive

namespace app {

QString SearchQueryText(const archive::QueryError& error);

} // namespace app
