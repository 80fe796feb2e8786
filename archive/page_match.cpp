/*
 * Tests a parsed query against one page's text and cuts a marked passage from it. PageQuery
 * compiles the query tree once: a word, phrase or prefix becomes a Term in m_terms and its node
 * keeps the term's index, so a vector of flags in the same order tells Evaluate what the text
 * holds. MayMatch walks the same tree with a pair filter in place of the text and can only rule a
 * page out. MarkedPassage does not use PageQuery: it lists the page's words and compares each with
 * the words sought.
 */
#include "archive/page_match.h"

#include "archive/index_store.h"
#include "archive/pair_filter.h"
#include "archive/word_tokens.h"
#include "archive/xapian_terms.h"

#include <algorithm>

namespace archive {

namespace {

// The folded form is for comparing only; start and end (one past the last byte) are offsets into
// the text as written, so a passage shows the page's own spelling.
struct PageWord {
    std::string folded;
    size_t start, end;
};

std::vector<PageWord> PageWords(std::string_view text) {
    std::vector<PageWord> words;
    ForEachWord(text, [&](std::string_view folded, size_t start, size_t end) {
        words.push_back({std::string(folded), start, end});
        return true;
    });
    return words;
}

// The words the query looks for: every word, phrase and prefix but those NOT
// takes away. Prefixes end in '*'.
void SoughtWords(const QueryNode& query, std::vector<std::string>& sought) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        for (std::string& word : QueryWords(query.text))
            sought.push_back(std::move(word));
        return;
    case QueryNode::Kind::Prefix:
        // Relies on the prefix holding at least one word: at(0) throws std::out_of_range
        // otherwise. Words after the first are ignored, as in PageQuery::Compile.
        sought.push_back(QueryWords(query.text).at(0) + "*");
        return;
    case QueryNode::Kind::Not:
        // The second child is what NOT takes away, so its words are never marked.
        SoughtWords(query.children[0], sought);
        return;
    default:
        for (const QueryNode& child : query.children)
            SoughtWords(child, sought);
    }
}

bool IsSought(const std::string& word, const std::vector<std::string>& sought) {
    // With "rep*" sought, "report" counts and "rap" does not. Words are judged one by one, so a
    // word of a phrase is marked even where the rest of the phrase does not follow it.
    return std::any_of(
        sought.begin(), sought.end(),
        [&](const std::string& s) {
            return s.ends_with('*') ? word.starts_with(std::string_view(s).substr(0, s.size() - 1))
                                    : word == s;
        });
}

} // namespace

std::vector<std::string> QueryWords(const std::string& text) {
    std::vector<std::string> words;
    ForEachWord(text, [&](std::string_view folded, size_t, size_t) {
        words.emplace_back(folded);
        return true;
    });
    return words;
}

// Compiles the query on each call; to test many pages, keep one PageQuery and call Matches on it.
bool PageMatches(const QueryNode& query, std::string_view text) {
    return PageQuery(query).Matches(text);
}

std::string MarkedPassage(const QueryNode& query, std::string_view text, size_t words) {
    std::vector<PageWord> page = PageWords(text);
    if (page.empty())
        return {};
    std::vector<std::string> sought;
    SoughtWords(query, sought);
    std::vector<bool> marked(page.size());
    for (size_t i = 0; i < page.size(); ++i)
        marked[i] = IsSought(page[i].folded, sought);
    // The window of `words` words that holds the most marked ones, earliest first.
    size_t span = std::min(words, page.size());
    // A sliding count: each step adds the word entering the window and drops the one leaving it.
    // With marks 0 0 1 1 0 and a span of 2, the count first reaches 2 at i = 3, so best = 3 + 1 -
    // 2 = 2. The strict > keeps the earliest of equal windows, and best stays 0 when nothing is
    // marked.
    size_t best = 0, bestCount = 0, count = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        count += marked[i];
        if (i >= span)
            count -= marked[i - span];
        if (i + 1 >= span && count > bestCount) {
            bestCount = count;
            best = i + 1 - span;
        }
    }
    size_t last = best + span - 1;
    std::string passage = best > 0 ? "…" : "";
    size_t at = page[best].start;
    for (size_t i = best; i <= last; ++i) {
        // Copies what stands between two words unchanged. As at begins at the first word's start,
        // nothing before that word is added, nor anything after the last word.
        passage += text.substr(at, page[i].start - at);
        std::string_view word = text.substr(page[i].start, page[i].end - page[i].start);
        passage += marked[i] ? HitStart + std::string(word) + HitEnd : std::string(word);
        at = page[i].end;
    }
    return passage + (last + 1 < page.size() ? "…" : "");
}

// Compile fills m_terms, m_longest and m_takesAway while m_root is being initialized, so those
// members must stay declared before m_root; otherwise their own initializers would run later and
// wipe what it stored.
PageQuery::PageQuery(const QueryNode& query) : m_root(Compile(query)) {}

PageQuery::Node PageQuery::Compile(const QueryNode& query) {
    Node node{query.kind, 0, {}};
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
    case QueryNode::Kind::Prefix: {
        Term term{{}, query.kind == QueryNode::Kind::Prefix};
        ForEachWord(query.text, [&](std::string_view folded, size_t, size_t) {
            term.words.emplace_back(folded);
            // Returning false ends the walk, so a prefix term keeps its first word only.
            return !term.prefix;
        });
        // The index is taken before the push, so it is the new term's place in m_terms and in the
        // found flags of Matches.
        node.term = m_terms.size();
        m_longest = std::max(m_longest, term.words.size());
        m_terms.push_back(std::move(term));
        return node;
    }
    default:
        m_takesAway = m_takesAway || query.kind == QueryNode::Kind::Not;
        for (size_t i = 0; i < query.children.size(); ++i)
            node.children.push_back(Compile(query.children[i]));
        return node;
    }
}

bool PageQuery::HasPhrase() const {
    return std::any_of(
        m_terms.begin(), m_terms.end(), [](const Term& term) { return term.words.size() > 1; });
}

bool PageQuery::Evaluate(const Node& node, const std::vector<bool>& found) const {
    switch (node.kind) {
    case QueryNode::Kind::And:
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const Node& child) { return Evaluate(child, found); });
    case QueryNode::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const Node& child) { return Evaluate(child, found); });
    case QueryNode::Kind::Not:
        // A term can go from not found to found as the text is read, so this answer may turn from
        // true to false; Matches therefore does not stop early when the query has a NOT.
        return Evaluate(node.children[0], found) && !Evaluate(node.children[1], found);
    default:
        return found[node.term];
    }
}

bool PageQuery::MayHold(const Node& node, std::string_view pairFilter) const {
    switch (node.kind) {
    case QueryNode::Kind::And:
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const Node& child) { return MayHold(child, pairFilter); });
    case QueryNode::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const Node& child) { return MayHold(child, pairFilter); });
    case QueryNode::Kind::Not:
        return MayHold(node.children[0], pairFilter); // what NOT takes away may not be there
    default:
        break;
    }
    const Term& term = m_terms[node.term];
    // Tests each neighbouring pair: for "a b c" that is (a, b) and (b, c), and one missing pair
    // rules the phrase out. Single words and prefixes have no pair to test and pass.
    for (size_t i = 0; !term.prefix && i + 1 < term.words.size(); ++i)
        if (!MayHoldPair(pairFilter, WordTerm(term.words[i]), WordTerm(term.words[i + 1])))
            return false;
    return true;
}

bool PageQuery::MayMatch(std::string_view pairFilter) const {
    return MayHold(m_root, pairFilter);
}

bool PageQuery::Matches(std::string_view text) const {
    // Holds m_longest words, enough for the longest term to be compared whole; m_longest starts at
    // 1, so the modulo below never divides by zero.
    std::vector<std::string> recent(m_longest); // the last words read, in a ring
    size_t read = 0;
    std::vector<bool> found(m_terms.size());
    bool answered = false;
    auto endsHere = [&](const Term& term) {
        size_t count = term.words.size();
        // A term without words is never found, and a phrase cannot end here before as many words
        // as it has were read.
        if (count == 0 || count > read)
            return false;
        for (size_t i = 0; i < count; ++i) {
            // With m_longest 3, 5 words read and a phrase of 2, this looks at slots 3 % 3 = 0 and
            // 4 % 3 = 1, which hold the fourth and fifth words.
            const std::string& word = recent[(read - count + i) % m_longest];
            if (term.prefix ? !word.starts_with(term.words[i]) : word != term.words[i])
                return false;
        }
        return true;
    };
    WordReader reader(text);
    std::string_view folded;
    size_t start = 0, end = 0;
    while (!answered && reader.Next(folded, start, end)) {
        recent[read++ % m_longest] = folded;
        // The tree is evaluated again only after a word that completed a new term, as nothing else
        // can change the answer.
        bool more = false;
        for (size_t term = 0; term < m_terms.size(); ++term)
            if (!found[term] && endsHere(m_terms[term]))
                found[term] = more = true;
        // Without NOT, what is answered stays answered.
        answered = more && !m_takesAway && Evaluate(m_root, found);
    }
    // Decides for queries with a NOT, which need the whole text, and for those still unanswered at
    // its end.
    return answered || Evaluate(m_root, found);
}

} // namespace archive
