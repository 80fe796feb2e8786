/*
 * Turns a typed query into a tree of QueryNode in two passes. Lex cuts the string into tokens,
 * each with its character position, and refuses what is wrong within one token or too much in
 * total; Parser then walks the finished list by recursive descent, one method per level of
 * binding. The list closes with an End token, so the parser can look at the next token without a
 * bounds check. A fault in either pass leaves as a QueryError, so a caller gets a whole tree or
 * none.
 */
#include "archive/search_query.h"

#include "archive/word_tokens.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace archive {

namespace {

// Lex tests this after each token, before any parsing, so it also bounds the token list and the
// size of the tree. A total of 64 passes; 65 raises TooManyTerms.
constexpr size_t MaxTerms = 64;
// Each open parenthesis costs another round of recursion through Or, And, Not and Primary, so this
// bounds the stack they use.
constexpr size_t MaxNesting = 32;

struct Token {
    enum class Kind { Word, Phrase, Prefix, And, Or, Not, Open, Close, End };
    Kind kind;
    std::string text;
    size_t at; // 1-based character position, for messages
};

// The bytes that end a word. They are all ASCII, and the bytes of a multibyte UTF-8 character are
// 0x80 or above, so comparing byte by byte cannot cut a character in two.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(' || c == ')' || c == '"';
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The character (counted from 1) that the byte at `byte` of the UTF-8 query
// starts.
size_t CharacterAt(const std::string& query, size_t byte) {
    size_t characters = 1;
    // Continuation bytes have the form 10xxxxxx and are not counted. In "é(" the bytes are C3 A9
    // 28: asked about byte 2, C3 counts and A9 does not, which gives 2. Asked about query.size(),
    // the result is the position just after the last character.
    for (size_t i = 0; i < byte && i < query.size(); ++i)
        characters += (static_cast<unsigned char>(query[i]) & 0xC0) != 0x80;
    return characters;
}

// A word, phrase or prefix must hold something the index can find.
void CheckSearchable(const Token& token) {
    if (!HasWordCharacter(token.text))
        throw QueryError(QueryFault::NoWordCharacter,
                         Quoted(token.text) + " at character " + std::to_string(token.at) +
                             " has no letter or digit to search for",
                         token.text, token.at);
}

Token WordToken(std::string word, size_t at) {
    // Operators match as whole words in upper case; "and" and "AND*" go on to the checks below.
    if (word == "AND" || word == "OR" || word == "NOT")
        return {word == "AND"  ? Token::Kind::And
                : word == "OR" ? Token::Kind::Or
                               : Token::Kind::Not,
                word, at};
    size_t star = word.find('*');
    if (star == std::string::npos)
        return {Token::Kind::Word, word, at};
    // The star found is the first one, so a second is caught here too: in "statem**" the first is
    // at 6, and 6 + 1 is not the size, 8.
    if (star + 1 != word.size())
        throw QueryError(QueryFault::StarInsideWord,
                         "a * may only end a word (" + Quoted(word) + " at character " + std::to_string(at) +
                             ")",
                         word, at);
    // The node's text goes without the star; the message below puts it back to show the word as
    // typed.
    word.pop_back();
    Token prefix{Token::Kind::Prefix, word, at};
    if (!IsSingleWord(word))
        throw QueryError(QueryFault::PrefixNotWord,
                         "a prefix must be letters and digits only (" + Quoted(word + "*") +
                             " at character " + std::to_string(at) + ")",
                         word + "*", at);
    return prefix;
}

// What a token weighs against the cap: a phrase, or a word such as
// 12/07/2015, is as many terms as it has words.
size_t Terms(const Token& token) {
    if (token.kind != Token::Kind::Word && token.kind != Token::Kind::Phrase)
        return 1;
    // The floor of 1 keeps the total at least as large as the number of tokens, which is what lets
    // the cap bound the token list.
    return size_t(std::max<int64_t>(1, CountWords(token.text)));
}

std::vector<Token> Lex(const std::string& query) {
    std::vector<Token> tokens;
    size_t terms = 0, counted = 0;
    size_t i = 0;
    while (i < query.size()) {
        char c = query[i];
        size_t at = CharacterAt(query, i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '(' || c == ')') {
            tokens.push_back({c == '(' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c), at});
            ++i;
        } else if (c == '"') {
            // A phrase runs to the next quote whatever stands between, so parentheses, stars and
            // AND inside it are plain text, and a quote cannot be written within one.
            size_t close = query.find('"', i + 1);
            if (close == std::string::npos)
                throw QueryError(QueryFault::QuoteNotClosed,
                                 "the quote at character " + std::to_string(at) + " is not closed", "\"", at);
            tokens.push_back({Token::Kind::Phrase, query.substr(i + 1, close - i - 1), at});
            CheckSearchable(tokens.back());
            i = close + 1;
            if (i < query.size() && query[i] == '*') {
                const size_t star = CharacterAt(query, i);
                throw QueryError(QueryFault::PhrasePrefix,
                                 "a phrase cannot be a prefix (the * at character " + std::to_string(star) +
                                     ")",
                                 "*", star);
            }
        } else {
            size_t end = i;
            // A word also ends at a quote or parenthesis, so ab"cd" gives a Word and a Phrase side
            // by side, which the parser joins with AND.
            while (end < query.size() && !IsSeparator(query[end]))
                ++end;
            tokens.push_back(WordToken(query.substr(i, end - i), at));
            if (tokens.back().kind == Token::Kind::Word || tokens.back().kind == Token::Kind::Prefix)
                CheckSearchable(tokens.back());
            i = end;
        }
        // White space adds no token and so nothing to the total; otherwise the newest token is
        // weighed, once.
        terms += tokens.size() > counted ? Terms(tokens.back()) : 0;
        counted = tokens.size();
        if (terms > MaxTerms)
            throw QueryError(QueryFault::TooManyTerms,
                             "the query has more than " + std::to_string(MaxTerms) + " words and operators",
                             {}, 0, MaxTerms);
    }
    // End stands one past the last character: for "a AND" it is at 6, the position that EndsEarly
    // then reports.
    tokens.push_back({Token::Kind::End, "", CharacterAt(query, query.size())});
    return tokens;
}

// Recursive descent over the tokens:
//   query := or END;  or := and {OR and};  and := not {[AND] not};
//   not := primary {NOT primary};  primary := WORD | PHRASE | PREFIX | ( or )
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    QueryNode Query() {
        if (Peek().kind == Token::Kind::End)
            throw QueryError(QueryFault::Empty, "the query is empty");
        // Or returns at the first token no level can use. Operands and operators are consumed
        // further down or raise an error there, so what remains is End or Close, and testing for
        // Close is enough to know that the whole query was read.
        QueryNode node = Or();
        if (Peek().kind == Token::Kind::Close)
            throw QueryError(QueryFault::CloseWithoutOpen,
                             "the ) at character " + std::to_string(Peek().at) + " has no ( before it", ")",
                             Peek().at);
        return node;
    }

private:
    const Token& Peek() const { return m_tokens[m_next]; }
    // The reference stays valid because m_tokens does not change after construction; Group relies
    // on this to name its open parenthesis after parsing what is inside.
    const Token& Take() { return m_tokens[m_next++]; }

    static bool StartsOperand(Token::Kind kind) {
        return kind == Token::Kind::Word || kind == Token::Kind::Phrase || kind == Token::Kind::Prefix ||
               kind == Token::Kind::Open;
    }

    // Gathers operands of one level into a flat node: "a b AND c" becomes one And with three
    // children. With implicit set, a token that starts an operand continues the list without a
    // separator. A lone operand is returned as it is, so And and Or nodes have at least two
    // children.
    QueryNode Joined(QueryNode::Kind kind, QueryNode first, Token::Kind separator, bool implicit,
                     QueryNode (Parser::*operand)()) {
        QueryNode joined{kind, "", {std::move(first)}};
        for (;;) {
            if (Peek().kind == separator)
                Take();
            else if (!implicit || !StartsOperand(Peek().kind))
                break;
            joined.children.push_back((this->*operand)());
        }
        return joined.children.size() == 1 ? std::move(joined.children.front()) : joined;
    }

    // The first operand is parsed as an argument, before Joined runs, so the tighter level gets
    // the tokens first: "a b OR c" becomes Or(And(a, b), c).
    QueryNode Or() { return Joined(QueryNode::Kind::Or, And(), Token::Kind::Or, false, &Parser::And); }
    QueryNode And() { return Joined(QueryNode::Kind::And, Not(), Token::Kind::And, true, &Parser::Not); }

    QueryNode Not() {
        QueryNode kept = Primary();
        // Groups from the left: "a NOT b NOT c" becomes Not(Not(a, b), c). The right side is a
        // single Primary, so "a NOT b c" takes away b alone and And then joins c.
        while (Peek().kind == Token::Kind::Not) {
            Take();
            kept = QueryNode{QueryNode::Kind::Not, "", {std::move(kept), Primary()}};
        }
        return kept;
    }

    QueryNode Primary() {
        const Token& token = Take();
        switch (token.kind) {
        case Token::Kind::Word:
            return {QueryNode::Kind::Word, token.text, {}};
        case Token::Kind::Phrase:
            return {QueryNode::Kind::Phrase, token.text, {}};
        case Token::Kind::Prefix:
            return {QueryNode::Kind::Prefix, token.text, {}};
        case Token::Kind::Open:
            return Group(token);
        case Token::Kind::End:
            throw QueryError(QueryFault::EndsEarly, "the query ends where a word was expected", {}, token.at);
        default:
            throw QueryError(QueryFault::OperatorAlone,
                             token.text + " at character " + std::to_string(token.at) +
                                 " needs a word or phrase before and after it",
                             token.text, token.at);
        }
    }

    QueryNode Group(const Token& open) {
        // Counts the groups open now, not those seen: 32 pass and the next one inside them raises.
        // A raise abandons the parser, so the count is lowered on the normal path alone.
        if (++m_depth > MaxNesting)
            throw QueryError(QueryFault::TooDeep,
                             "parentheses are nested more than " + std::to_string(MaxNesting) + " deep", {},
                             0, MaxNesting);
        if (Peek().kind == Token::Kind::Close)
            throw QueryError(QueryFault::EmptyParentheses,
                             "the parentheses at character " + std::to_string(open.at) + " hold nothing",
                             "()", open.at);
        QueryNode inner = Or();
        if (Peek().kind != Token::Kind::Close)
            throw QueryError(QueryFault::OpenNotClosed,
                             "the ( at character " + std::to_string(open.at) + " is not closed", "(",
                             open.at);
        Take();
        --m_depth;
        return inner;
    }

    std::vector<Token> m_tokens;
    size_t m_next = 0;
    size_t m_depth = 0;
};

} // namespace

QueryNode ParseSearchQuery(const std::string& query) {
    return Parser(Lex(query)).Query();
}

} // namespace archive
