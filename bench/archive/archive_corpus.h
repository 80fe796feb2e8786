#pragma once

// The archive benchmarks' corpus: reports of distinct text-heavy pages, as an
// office's archive holds them: ledgers, invoice registers and statements in
// Portuguese and English, with dates, document numbers, amounts (1.234,56),
// tax IDs (12.345.678/0001-90), accented names and cities (Fortaleza/CE),
// and descriptions drawn from a vocabulary of 60,000 words with a Zipf skew
// (a few words on most pages, most words rare). Pages are drawn with the
// project's recorder and saved with its storage, as a report program saves
// them; every report and page differs from every other.

#include <map>
#include <string>
#include <vector>

namespace archivebench {

// The words of the corpus, most frequent first.
const std::vector<std::string>& CorpusVocabulary();

// The lines of page `page` (1-based) of report `report` (0-based) of
// `pageCount` pages: the same for the same arguments.
std::vector<std::string> CorpusPageLines(int report, int page, int pageCount);

// Writes report `report` of pageCount pages to fileName, and adds to
// pagesWith, for each word (folded as the index folds it), the pages it is on.
void WriteCorpusReport(const std::string& fileName, int report, int pageCount,
                       std::map<std::string, int>& pagesWith);

} // namespace archivebench
