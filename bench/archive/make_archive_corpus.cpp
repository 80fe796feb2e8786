// make-archive-corpus FOLDER REPORTS PAGES [WORKERS]: writes the archive
// benchmarks' corpus (bench/archive/archive_corpus.h) into FOLDER: REPORTS
// reports of PAGES pages under FOLDER/reports (a hundred reports a folder),
// written by WORKERS processes (default 4), and FOLDER/words.tsv, each word
// of the corpus (folded as the index folds it) with the number of pages it
// is on, most frequent first. FOLDER/corpus.txt says what the corpus holds,
// so a benchmark can tell an existing corpus from a new one.

#include "bench/archive/archive_corpus.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReportFile(const std::string& folder, int report) {
    char name[64];
    std::snprintf(name, sizeof name, "/reports/%04d/report-%06d.qrp", report / 100, report);
    return folder + name;
}

int WritePart(int argc, char** argv, const std::string& folder, int reports, int pages, int worker,
              int workers) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    std::map<std::string, int> pagesWith;
    for (int report = worker; report < reports; report += workers) {
        std::string file = ReportFile(folder, report);
        fs::create_directories(fs::path(file).parent_path());
        archivebench::WriteCorpusReport(file, report, pages, pagesWith);
    }
    std::ofstream out(folder + "/words-" + std::to_string(worker) + ".tsv");
    for (const auto& [word, count] : pagesWith)
        out << word << '\t' << count << '\n';
    return out ? 0 : 1;
}

void MergeWords(const std::string& folder, int workers) {
    std::map<std::string, int64_t> pagesWith;
    for (int worker = 0; worker < workers; ++worker) {
        std::string part = folder + "/words-" + std::to_string(worker) + ".tsv";
        std::ifstream in(part);
        std::string word;
        int64_t count = 0;
        while (std::getline(in, word, '\t') && in >> count && in.ignore())
            pagesWith[word] += count;
        fs::remove(part);
    }
    std::vector<std::pair<std::string, int64_t>> sorted(pagesWith.begin(), pagesWith.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::ofstream out(folder + "/words.tsv");
    for (const auto& [word, count] : sorted)
        out << word << '\t' << count << '\n';
}

} // namespace

int main(int argc, char** argv) {
    int reports = argc > 3 ? std::atoi(argv[2]) : 0;
    int pages = argc > 3 ? std::atoi(argv[3]) : 0;
    int workers = argc > 4 ? std::atoi(argv[4]) : 4;
    if (reports < 1 || pages < 1 || workers < 1) {
        std::fprintf(stderr, "usage: make-archive-corpus FOLDER REPORTS PAGES [WORKERS]\n");
        return 2;
    }
    std::string folder = argv[1];
    fs::create_directories(folder);
    fs::remove(folder + "/corpus.txt");
    std::vector<pid_t> children;
    for (int worker = 0; worker < workers; ++worker) {
        pid_t child = fork();
        if (child == 0)
            _exit(WritePart(argc, argv, folder, reports, pages, worker, workers));
        children.push_back(child);
    }
    bool failed = false;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed) {
        std::fprintf(stderr, "make-archive-corpus: a worker failed\n");
        return 1;
    }
    MergeWords(folder, workers);
    std::ofstream(folder + "/corpus.txt") << reports << " reports of " << pages << " pages\n";
    return 0;
}
