#include "archive/global_bm25_weight.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace archive {

namespace {

constexpr double K1 = 1.2, K2 = 0, K3 = 1, B = 0.75, MinNormalLength = 0;

} // namespace

Xapian::BM25Weight Bm25() {
    return Xapian::BM25Weight(K1, K2, K3, B, MinNormalLength);
}

// The steps and their order are BM25Weight's, so the result is the same
// number.
double Bm25TermWeight(Xapian::doccount pages, Xapian::doccount pagesWithTerm) {
    double weight = (pages - pagesWithTerm + 0.5) / (pagesWithTerm + 0.5);
    if (weight < 2)
        weight = weight * 0.5 + 1;
    return std::log(weight);
}

std::optional<Xapian::Query> ScaledByTermWeight(const Xapian::Query& query,
                                                const std::function<double(const std::string&)>& termWeight) {
    switch (query.get_type()) {
    case Xapian::Query::LEAF_TERM: {
        std::string term = *query.get_terms_begin();
        return Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, Xapian::Query(term), termWeight(term));
    }
    case Xapian::Query::LEAF_MATCH_NOTHING:
        return Xapian::Query::MatchNothing;
    case Xapian::Query::OP_AND:
    case Xapian::Query::OP_OR:
    case Xapian::Query::OP_AND_NOT:
        break;
    default:
        return std::nullopt;
    }
    std::vector<Xapian::Query> children;
    for (size_t i = 0; i < query.get_num_subqueries(); ++i) {
        std::optional<Xapian::Query> child = ScaledByTermWeight(query.get_subquery(i), termWeight);
        if (!child)
            return std::nullopt;
        children.push_back(*child);
    }
    return Xapian::Query(query.get_type(), children.begin(), children.end());
}

GlobalBm25Weight::GlobalBm25Weight(double averageLength) : m_averageLength(averageLength) {
    need_stat(WDF);
    need_stat(WDF_MAX);
    need_stat(WQF);
    need_stat(DOC_LENGTH);
    need_stat(DOC_LENGTH_MIN);
}

GlobalBm25Weight* GlobalBm25Weight::clone() const {
    return new GlobalBm25Weight(m_averageLength);
}

// factor is the term's weight (the scale of its query) where BM25Weight
// has log(weight) * factor.
void GlobalBm25Weight::init(double factor) {
    m_termWeight = factor;
    double wqf = get_wqf();
    m_termWeight *= (K3 + 1) * wqf / (K3 + wqf);
    m_termWeight *= K1 + 1;
    m_lengthFactor = m_averageLength != 0 ? 1 / m_averageLength : 0;
}

double GlobalBm25Weight::get_sumpart(Xapian::termcount wdf, Xapian::termcount length,
                                     Xapian::termcount) const {
    double normalLength = std::max(length * m_lengthFactor, MinNormalLength);
    double times = wdf;
    double denominator = K1 * (normalLength * B + (1 - B)) + times;
    return m_termWeight * (times / denominator);
}

// The page that weighs most is the shortest with the term the most times
// (a page is at least as long as the times it holds the term).
double GlobalBm25Weight::get_maxpart() const {
    double most = get_wdf_upper_bound();
    double normalLength =
        std::max(std::max<double>(most, get_doclength_lower_bound()) * m_lengthFactor, MinNormalLength);
    double denominator = K1 * (normalLength * B + (1 - B)) + most;
    return m_termWeight * (most / denominator);
}

double GlobalBm25Weight::get_sumextra(Xapian::termcount, Xapian::termcount) const {
    return 0; // k2 is 0
}

double GlobalBm25Weight::get_maxextra() const {
    return 0;
}

} // namespace archive
