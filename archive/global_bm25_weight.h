#pragma once

// BM25 over several Xapian databases searched one by one, ranking as one
// Xapian::Database holding them all ranks with Xapian::BM25Weight: each
// database alone would weigh a term by its own share of pages and average
// page length, so this weight takes the average length of them all when
// made, and each term's weight over them all (Bm25TermWeight) as the scale
// of the term's query (OP_SCALE_WEIGHT, see ScaledByTermWeight); it keeps
// only what BM25 takes from the page: the times the term is on it and its
// length. The sums are then the same, to the last bit, as those of the
// database of them all.

#include <xapian.h>

#include <functional>
#include <optional>
#include <string>

namespace archive {

// BM25's parameters, those of SQLite's bm25(): k1, k2, k3, b, min_normlen.
Xapian::BM25Weight Bm25();

// The weight of a term on `pagesWithTerm` pages of `pages`, as BM25Weight
// gives it (without relevance feedback).
double Bm25TermWeight(Xapian::doccount pages, Xapian::doccount pagesWithTerm);

// query with each term's query scaled by termWeight(term); nothing when the
// query holds what cannot be scaled term by term (a wildcard, whose terms
// differ between databases).
std::optional<Xapian::Query> ScaledByTermWeight(const Xapian::Query& query,
                                                const std::function<double(const std::string&)>& termWeight);

class GlobalBm25Weight : public Xapian::Weight {
public:
    explicit GlobalBm25Weight(double averageLength);

    GlobalBm25Weight* clone() const override;
    void init(double factor) override;
    double get_sumpart(Xapian::termcount wdf, Xapian::termcount length,
                       Xapian::termcount uniqueTerms) const override;
    double get_maxpart() const override;
    double get_sumextra(Xapian::termcount length, Xapian::termcount uniqueTerms) const override;
    double get_maxextra() const override;

private:
    double m_averageLength;
    double m_termWeight = 0;
    double m_lengthFactor = 0;
};

} // namespace archive
