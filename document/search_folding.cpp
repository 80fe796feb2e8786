/*
 * Folds by compatibility decomposition, which also turns the ligature ﬁ into fi, so positions in
 * the result need not match the input's.
 */
#include "document/search_folding.h"

namespace document {

QString FoldForSearch(const QString& text) {
    QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark())
            folded += c;
    return folded.toCaseFolded();
}

} // namespace document
