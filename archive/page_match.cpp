#include "archive/page_match.h"

#include "archive/pair_filter.h"
#include "archive/word_tokens.h"
#include "archive/xapian_terms.h"

#include <algorithm>

namespace archive {

std::vector<PageWord> PageWords(std::string_view text) {
    std::vector<PageWord> words;
    ForEachWord(text, [&](std::string_view folded, size_t start, size_t end) {
        words.push_back({std::string(folded), start, end});
        return true;
    });
    return words;
}

PageQuery::PageQuery(const QueryNode& query) : m_root(Compile(query, true)) {}

PageQuery::Node PageQuery::Compile(const QueryNode& query, bool wanted) {
    Node node{query.kind, 0, {}};
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
    case QueryNode::Kind::Prefix: {
        Term term{{}, query.kind == QueryNode::Kind::Prefix};
        ForEachWord(query.text, [&](std::string_view folded, size_t, size_t) {
            term.words.emplace_back(folded);
            return !term.prefix;
        });
        node.term = m_terms.size();
        m_longest = std::max(m_longest, term.words.size());
        m_terms.push_back(std::move(term));
        m_wanted.push_back(wanted);
        return node;
    }
    default:
        m_takesAway = m_takesAway || query.kind == QueryNode::Kind::Not;
        for (size_t i = 0; i < query.children.size(); ++i)
            node.children.push_back(
                Compile(query.children[i], wanted && !(query.kind == QueryNode::Kind::Not && i > 0)));
        return node;
    }
}

bool PageQuery::HasPhrase() const {
    return std::any_of(
        m_terms.begin(), m_terms.end(), [](const Term& term) { return term.words.size() > 1; });
}

bool PageQuery::At(const std::vector<PageWord>& words, size_t at, const Term& term) const {
    if (term.words.empty() || at + term.words.size() > words.size())
        return false;
    for (size_t i = 0; i < term.words.size(); ++i) {
        const std::string& word = words[at + i].folded;
        if (term.prefix ? !word.starts_with(term.words[i]) : word != term.words[i])
            return false;
    }
    return true;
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
    for (size_t i = 0; !term.prefix && i + 1 < term.words.size(); ++i)
        if (!MayHoldPair(pairFilter, WordTerm(term.words[i]), WordTerm(term.words[i + 1])))
            return false;
    return true;
}

bool PageQuery::MayMatch(std::string_view pairFilter) const {
    return MayHold(m_root, pairFilter);
}

bool PageQuery::Matches(std::string_view text) const {
    std::vector<std::string> recent(m_longest); // the last words read, in a ring
    size_t read = 0;
    std::vector<bool> found(m_terms.size());
    bool answered = false;
    auto endsHere = [&](const Term& term) {
        size_t count = term.words.size();
        if (count == 0 || count > read)
            return false;
        for (size_t i = 0; i < count; ++i) {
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
        bool more = false;
        for (size_t term = 0; term < m_terms.size(); ++term)
            if (!found[term] && endsHere(m_terms[term]))
                found[term] = more = true;
        // Without NOT, what is answered stays answered.
        answered = more && !m_takesAway && Evaluate(m_root, found);
    }
    return answered || Evaluate(m_root, found);
}

std::vector<PageQuery::Found> PageQuery::FindAll(const std::vector<PageWord>& words) const {
    std::vector<Found> found;
    for (size_t at = 0; at < words.size(); ++at)
        for (size_t term = 0; term < m_terms.size(); ++term)
            if (m_wanted[term] && At(words, at, m_terms[term])) {
                found.push_back({at, m_terms[term].words.size(), term});
                break;
            }
    return found;
}

} // namespace archive
