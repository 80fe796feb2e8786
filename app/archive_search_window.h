#pragma once

// The archive search window, reached from the main window's tools menu: a
// query in the archive's query language, answered as it is typed; each hit
// with its file, page, the passage with the words found in bold and a small
// picture of the page; a hit opens its page in a preview with the words
// marked and the find bar filled. The folders to index are chosen here and
// remembered (the list qrptool index --watch reads too); an index run goes on
// a worker with its progress shown (or that it waits for another qrptool
// index writing the index), and can be stopped.

#include "desktop/archive_hits.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace app {

class TArchiveSearch : public QWidget {
    Q_OBJECT

public:
    explicit TArchiveSearch(QWidget* owner);
    ~TArchiveSearch() override;

    // The controls, for the window's tests.
    QLineEdit* QueryField = nullptr;
    QLabel* CountLabel = nullptr;
    QListWidget* HitList = nullptr;
    QListWidget* FolderList = nullptr;
    QPushButton* AddFolder = nullptr;
    QPushButton* RemoveFolder = nullptr;
    QPushButton* IndexNow = nullptr;
    QPushButton* StopIndexing = nullptr;
    QProgressBar* IndexProgress = nullptr;
    QLabel* IndexStatus = nullptr;

    // Opens the hit in row `row` in a preview.
    void OpenHit(int row);

signals:
    // A search has shown its hits (or its error); an index run has ended.
    void SearchShown();
    void IndexingEnded();

private:
    void CreateSearchPart(QVBoxLayout* layout);
    void CreateFolderPart(QVBoxLayout* layout);
    void StartSearch();
    void ShowHits(int generation, std::vector<desktop::ArchiveHit> hits, const QString& error);
    void ShowPicture(int generation, int row, const QImage& picture);
    void ChooseFolder();
    void ForgetFolder();
    void SaveFolders();
    void StartIndexing();
    void ShowWaiting(const QString& index);
    void ShowIndexProgress(qint64 done, qint64 total);
    void EndIndexing(const QString& summary);
    void JoinIndexer();

    QTimer* m_typingPause = nullptr;
    int m_generation = 0; // of the search shown; a late answer to an older one is dropped
    std::vector<desktop::ArchiveHit> m_hits;
    std::thread m_indexer;
    std::atomic<bool> m_stopIndexing{false};
};

// The window the tools menu opened last.
inline QPointer<TArchiveSearch> ArchiveSearch;

} // namespace app
