/*
 * Words a search query error for the user in the language of the installed translation.
 * SearchQueryText passes the error to a helper class, which picks a sentence by the kind of fault,
 * fills in the word, position or limit, and puts it into one of two frames: not finished, or not
 * understood.
 */
#include "app/search_query_text.h"

#include "archive/search_query.h"

#include <QCoreApplication>

namespace app {

namespace {

struct SearchQueryWords {
    // Gives this plain struct a tr() of its own without QObject. Translations are looked up under
    // the quoted context, so renaming it loses them. The macro ends in a private section, hence
    // the "public:" after it.
    Q_DECLARE_TR_FUNCTIONS(app::SearchQueryFault)

public:
    static QString Text(const archive::QueryError& error) {
        const QString text = QString::fromUtf8(error.Text());
        const qulonglong at = error.At(), limit = error.Limit();
        // There is no default case, so a compiler can warn when a new fault has no sentence.
        switch (error.Fault()) {
        case archive::QueryFault::QuoteNotClosed:
            // The frame "not finished" is for queries that further typing can complete; the
            // remaining faults need a correction.
            return Unfinished(tr("the quote at character %1 is not closed").arg(at));
        case archive::QueryFault::OpenNotClosed:
            return Unfinished(tr("the ( at character %1 is not closed").arg(at));
        case archive::QueryFault::EndsEarly:
            return Unfinished(tr("the query ends where a word was expected"));
        case archive::QueryFault::Empty:
            return NotUnderstood(tr("the query is empty"));
        case archive::QueryFault::NoWordCharacter:
            return NotUnderstood(
                tr("\"%1\" at character %2 has no letter or digit to search for").arg(text).arg(at));
        case archive::QueryFault::StarInsideWord:
            return NotUnderstood(tr("a * may only end a word (\"%1\" at character %2)").arg(text).arg(at));
        case archive::QueryFault::PrefixNotWord:
            return NotUnderstood(
                tr("a prefix must be letters and digits only (\"%1\" at character %2)").arg(text).arg(at));
        case archive::QueryFault::PhrasePrefix:
            return NotUnderstood(tr("a phrase cannot be a prefix (the * at character %1)").arg(at));
        case archive::QueryFault::TooManyTerms:
            return NotUnderstood(tr("the query has more than %1 words and operators").arg(limit));
        case archive::QueryFault::OperatorAlone:
            return NotUnderstood(
                tr("%1 at character %2 needs a word or phrase before and after it").arg(text).arg(at));
        case archive::QueryFault::CloseWithoutOpen:
            return NotUnderstood(tr("the ) at character %1 has no ( before it").arg(at));
        case archive::QueryFault::EmptyParentheses:
            return NotUnderstood(tr("the parentheses at character %1 hold nothing").arg(at));
        case archive::QueryFault::TooDeep:
            return NotUnderstood(tr("parentheses are nested more than %1 deep").arg(limit));
        }
        // Reached by a fault value not listed above: the error's own text is shown untranslated
        // inside the translated frame.
        return NotUnderstood(QString::fromUtf8(error.what()));
    }

private:
    // The detail arrives already translated, so each message is put together from two translated
    // strings.
    static QString Unfinished(const QString& what) { return tr("Query not finished: %1").arg(what); }
    static QString NotUnderstood(const QString& what) { return tr("Query not understood: %1").arg(what); }
};

} // namespace

QString SearchQueryText(const archive::QueryError& error) {
    return SearchQueryWords::Text(error);
}

} // namespace app
