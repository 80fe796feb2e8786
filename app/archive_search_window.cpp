/*
 * Runs archive searches and index runs off the GUI thread and shows their results in one window. A
 * pause in typing starts StartSearch, which parses the query and hands it to the thread pool; the
 * hits come back through ShowHits, which orders a picture for each row. An index run has a thread
 * of its own, m_indexer, and reports through ShowWaiting, ShowIndexProgress and finally
 * EndIndexing, which searches again. Workers do not touch the widgets: they queue calls to the GUI
 * thread. m_generation sorts out late search answers, and m_stopIndexing is the one member shared
 * with the index thread.
 */
#include "app/archive_search_window.h"

#include "app/archive_failure_text.h"
#include "app/open_report.h"
#include "app/search_query_text.h"
#include "archive/chosen_folders.h"
#include "archive/index_store.h"
#include "archive/indexer.h"
#include "archive/open_store.h"
#include "desktop/page_thumbnail.h"
#include "document/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace app {

namespace {

// A change of the text restarts this wait, so keys at 0, 100 and 200 ms lead to one search, at 450
// ms.
constexpr int TypingPauseMs = 250;
constexpr int ShownHits = 50;
constexpr int PictureSide = 72;

QString ShownPath(const desktop::ArchiveHit& hit) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(hit.path));
    // A path from another machine gets that machine's name in front, as in "server2:/reports/a",
    // since alone it would read as a local one.
    return hit.machine == archive::MachineName() ? path : QString::fromStdString(hit.machine) + ':' + path;
}

constexpr int HtmlRole = Qt::UserRole; // the hit's text with the words found in bold

// Draws a hit as its picture, then its file and page over its passage, the
// words found in bold.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text cleared, the style draws the background, selection and picture but not the
        // plain text, which would otherwise lie under the HTML drawn below.
        item.text.clear();
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        QTextDocument document;
        document.setDefaultFont(item.font);
        document.setHtml(index.data(HtmlRole).toString());
        document.setTextWidth(text.width());
        painter->save();
        // Centres the passage: 50 pixels of text in a rectangle 80 high start 15 down. A passage
        // taller than the rectangle starts at its top, so that the file and page stay in view.
        painter->translate(text.left(),
                           text.top() + std::max(0.0, (text.height() - document.size().height()) / 2));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = item.palette;
        if (item.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }
};

// What a run did, as the window says it.
QString RunSummary(const archive::IndexRunSummary& run) {
    QString text = TArchiveSearch::tr("%1 report(s) indexed (%2 pages), %3 unchanged, %4 removed")
                       .arg(run.indexed)
                       .arg(run.pages)
                       .arg(run.unchanged)
                       .arg(run.removed);
    // From here on a clause is added just when it has something to tell: one damaged report and no
    // problems add ", 1 damaged" and nothing more.
    if (!run.damaged.empty())
        text += TArchiveSearch::tr(", %1 damaged").arg(run.damaged.size());
    if (run.problems > 0)
        text += TArchiveSearch::tr(", %1 problem(s)").arg(run.problems);
    if (run.stopped)
        text += TArchiveSearch::tr(" (stopped)");
    if (!run.missingRoots.empty()) {
        QStringList folders;
        for (const std::string& folder : run.missingRoots)
            folders << QFile::decodeName(QByteArray::fromStdString(folder));
        text += TArchiveSearch::tr("; folder(s) not found: %1").arg(folders.join(QStringLiteral(", ")));
    }
    return text;
}

} // namespace

TArchiveSearch::TArchiveSearch(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("ArchiveSearch"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Search the archive"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    CreateSearchPart(layout);
    CreateFolderPart(layout);
}

TArchiveSearch::~TArchiveSearch() {
    // The index thread reads m_stopIndexing, a member of this window, so it must have ended before
    // the members go; destroying a std::thread that is still joinable would also end the program.
    // Raising the flag first keeps the join from waiting for the whole run. Messages the thread
    // has already queued find their QPointer null and do nothing.
    m_stopIndexing = true;
    JoinIndexer();
}

void TArchiveSearch::CreateSearchPart(QVBoxLayout* layout) {
    auto* label = new QLabel(tr("&Search:"), this);
    QueryField = new QLineEdit(this);
    QueryField->setObjectName(QStringLiteral("QueryField"));
    QueryField->setPlaceholderText(tr("words, \"phrases\", prefix*, AND, OR, NOT"));
    QueryField->setClearButtonEnabled(true);
    label->setBuddy(QueryField);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(QueryField, 1);
    layout->addLayout(row);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CountLabel->setWordWrap(true); // a failure names its index and what failed
    layout->addWidget(CountLabel);
    HitList = new QListWidget(this);
    HitList->setObjectName(QStringLiteral("HitList"));
    HitList->setIconSize(QSize(PictureSide, PictureSide));
    HitList->setWordWrap(true);
    HitList->setUniformItemSizes(false);
    HitList->setItemDelegate(new HitDelegate(HitList));
    layout->addWidget(HitList, 1);

    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMs);
    connect(QueryField, &QLineEdit::textChanged, m_typingPause, qOverload<>(&QTimer::start));
    connect(m_typingPause, &QTimer::timeout, this, &TArchiveSearch::StartSearch);
    connect(
        QueryField, &QLineEdit::returnPressed, this,
        [this] {
            if (HitList->count() > 0)
                OpenHit(HitList->currentRow() < 0 ? 0 : HitList->currentRow());
        });
    connect(HitList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenHit(HitList->row(item)); });
}

void TArchiveSearch::CreateFolderPart(QVBoxLayout* layout) {
    layout->addWidget(new QLabel(tr("Indexed folders:"), this));
    FolderList = new QListWidget(this);
    FolderList->setObjectName(QStringLiteral("FolderList"));
    FolderList->setMaximumHeight(90);
    for (const std::string& folder : archive::ChosenFolders())
        FolderList->addItem(QFile::decodeName(QByteArray::fromStdString(folder)));
    layout->addWidget(FolderList);

    AddFolder = new QPushButton(tr("&Add folder…"), this);
    RemoveFolder = new QPushButton(tr("&Remove folder"), this);
    IndexNow = new QPushButton(tr("&Index now"), this);
    StopIndexing = new QPushButton(tr("S&top"), this);
    StopIndexing->setEnabled(false);
    IndexProgress = new QProgressBar(this);
    IndexProgress->hide();
    IndexStatus = new QLabel(this);
    IndexStatus->setObjectName(QStringLiteral("IndexStatus"));
    IndexStatus->setWordWrap(true);
    auto* row = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{AddFolder, RemoveFolder, IndexNow, StopIndexing})
        row->addWidget(widget);
    row->addWidget(IndexProgress, 1);
    layout->addLayout(row);
    layout->addWidget(IndexStatus);

    connect(AddFolder, &QPushButton::clicked, this, &TArchiveSearch::ChooseFolder);
    connect(RemoveFolder, &QPushButton::clicked, this, &TArchiveSearch::ForgetFolder);
    connect(IndexNow, &QPushButton::clicked, this, &TArchiveSearch::StartIndexing);
    // This just raises the flag; the buttons change back in EndIndexing, once the thread has
    // finished.
    connect(StopIndexing, &QPushButton::clicked, this, [this] { m_stopIndexing = true; });
}

void TArchiveSearch::StartSearch() {
    // The number is taken before the early returns, so an empty or wrongly written query also
    // outdates answers still on their way. An earlier search is not cancelled; ShowHits drops its
    // answer.
    const int generation = ++m_generation;
    const QString text = QueryField->text().trimmed();
    if (text.isEmpty()) {
        ShowHits(generation, {}, QString());
        return;
    }
    archive::QueryNode query;
    try {
        query = archive::ParseSearchQuery(text.toStdString());
    } catch (const archive::QueryError& error) {
        ShowHits(generation, {}, SearchQueryText(error));
        return;
    }
    const QPointer<TArchiveSearch> window(this);
    // The worker gets copies and a QPointer instead of `this`, as the window may be closed while
    // it searches. The answer is queued to qApp, not to the window, and the pointer is tested
    // there on the GUI thread, where the window is also destroyed, so it cannot vanish between
    // test and call.
    QThreadPool::globalInstance()->start([window, generation, query] {
        std::vector<desktop::ArchiveHit> hits;
        QString error;
        try {
            hits = desktop::SearchArchive(query, ShownHits);
        } catch (const std::exception& failure) {
            error = ArchiveFailureText(ArchiveTask::Search, failure);
        }
        QMetaObject::invokeMethod(
            qApp,
            [window, generation, hits = std::move(hits), error]() mutable {
                if (window)
                    window->ShowHits(generation, std::move(hits), error);
            },
            Qt::QueuedConnection);
    });
}

void TArchiveSearch::ShowHits(int generation, std::vector<desktop::ArchiveHit> hits, const QString& error) {
    if (generation != m_generation)
        return;
    // m_hits and the list are replaced together, because a list row serves as the index of its hit
    // in OpenHit.
    m_hits = std::move(hits);
    HitList->clear();
    // A count that reaches ShownHits means the search may have been cut off there: 49 hits read
    // "49 pages found", 50 read "The 50 most relevant pages".
    if (!error.isEmpty())
        CountLabel->setText(error);
    else if (QueryField->text().trimmed().isEmpty())
        CountLabel->clear();
    else if (m_hits.empty())
        CountLabel->setText(tr("No page found"));
    else if (m_hits.size() == 1)
        CountLabel->setText(tr("1 page found"));
    else
        CountLabel->setText(m_hits.size() < size_t(ShownHits)
                                ? tr("%1 pages found").arg(m_hits.size())
                                : tr("The %1 most relevant pages").arg(ShownHits));
    for (size_t row = 0; row < m_hits.size(); ++row) {
        const desktop::ArchiveHit& hit = m_hits[row];
        auto* item = new QListWidgetItem(
            tr("%1, page %2\n%3").arg(ShownPath(hit)).arg(hit.page).arg(desktop::PlainSnippet(hit)), HitList);
        // The path goes into HTML, so it is escaped; a folder named "A<b>" would otherwise be read
        // as markup.
        item->setData(HtmlRole, tr("%1, page %2").arg(ShownPath(hit).toHtmlEscaped()).arg(hit.page) +
                                    QStringLiteral("<br>") + desktop::HtmlSnippet(hit));
        // The height, 72 + 8 = 80, is fixed before the picture exists, so rows do not jump when it
        // arrives.
        item->setSizeHint(QSize(0, PictureSide + 8));
        const QPointer<TArchiveSearch> window(this);
        // A picture is a pool job of its own: the texts show at once and the pictures follow in
        // whatever order they finish. Row and generation travel along to say where each belongs.
        QThreadPool::globalInstance()->start([window, generation, row = int(row), path = hit.path,
                                              page = hit.page] {
            QImage picture;
            try {
                const std::unique_ptr<document::ReportDocument> report = document::ReportDocument::Open(path);
                picture = desktop::PageThumbnail(*report, page, PictureSide);
            } catch (const std::exception&) {
                return; // a report moved or damaged since it was indexed: no picture
            }
            QMetaObject::invokeMethod(
                qApp,
                [window, generation, row, picture] {
                    if (window)
                        window->ShowPicture(generation, row, picture);
                },
                Qt::QueuedConnection);
        });
    }
    if (HitList->count() > 0)
        HitList->setCurrentRow(0);
    emit SearchShown();
}

void TArchiveSearch::ShowPicture(int generation, int row, const QImage& picture) {
    // After a newer search this row holds another hit, and the generation keeps the old picture
    // off it. The worker delivers a QImage because a QPixmap belongs to the GUI thread, where it
    // is made here.
    if (generation == m_generation && row < HitList->count())
        HitList->item(row)->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void TArchiveSearch::OpenHit(int row) {
    if (row < 0 || size_t(row) >= m_hits.size())
        return;
    const desktop::ArchiveHit& hit = m_hits[size_t(row)];
    OpenReportAtHit(parentWidget(), QFile::decodeName(QByteArray::fromStdString(hit.path)), hit.page,
                    desktop::FoundWords(hit).join(QLatin1Char(' ')));
}

void TArchiveSearch::ChooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Folder of reports"), QDir::homePath());
    // Cancelling the dialog gives an empty path; a folder already listed is not added twice.
    if (folder.isEmpty() || !FolderList->findItems(folder, Qt::MatchExactly).isEmpty())
        return;
    FolderList->addItem(folder);
    SaveFolders();
}

void TArchiveSearch::ForgetFolder() {
    // Deleting an item also takes it out of the list. With no current item this deletes null,
    // which does nothing, and the list is saved unchanged.
    delete FolderList->currentItem();
    SaveFolders();
}

void TArchiveSearch::SaveFolders() {
    std::vector<std::string> folders;
    for (int i = 0; i < FolderList->count(); ++i)
        folders.push_back(QFile::encodeName(FolderList->item(i)->text()).toStdString());
    try {
        archive::SaveChosenFolders(folders);
    } catch (const archive::IndexError& error) {
        IndexStatus->setText(ArchiveFailureText(ArchiveTask::SaveFolders, error));
    }
}

void TArchiveSearch::StartIndexing() {
    // m_indexer stays joinable from its start until EndIndexing joins it, which keeps a second run
    // out; assigning to a joinable std::thread would end the program.
    if (m_indexer.joinable() || FolderList->count() == 0)
        return;
    archive::IndexRunOptions options;
    for (int i = 0; i < FolderList->count(); ++i)
        options.roots.push_back(QFile::encodeName(FolderList->item(i)->text()).toStdString());
    // Half the processor's threads, at least one: 8 give 4, while 1, or 0 when the number is
    // unknown, gives 1.
    options.workers = std::max(1, int(std::thread::hardware_concurrency()) / 2);
    const QPointer<TArchiveSearch> window(this);
    options.progress = [window](int64_t done, int64_t total) {
        QMetaObject::invokeMethod(
            qApp,
            [window, done, total] {
                if (window)
                    window->ShowIndexProgress(done, total);
            },
            Qt::QueuedConnection);
    };
    archive::WriteWait wait;
    wait.stop = &m_stopIndexing;
    wait.waiting = [window](const std::string& index) {
        QMetaObject::invokeMethod(
            qApp,
            [window, index = QFile::decodeName(QByteArray::fromStdString(index))] {
                if (window)
                    window->ShowWaiting(index);
            },
            Qt::QueuedConnection);
    };
    // Cleared before the thread starts, so that a stop asked of the previous run does not end this
    // one.
    m_stopIndexing = false;
    IndexNow->setEnabled(false);
    StopIndexing->setEnabled(true);
    // An empty range shows a busy bar until ShowIndexProgress has a total and sets a real one.
    IndexProgress->setRange(0, 0);
    IndexProgress->show();
    IndexStatus->setText(tr("Indexing…"));
    // `this` is captured for m_stopIndexing, which stays valid because the destructor joins the
    // thread. The folders were copied into `options` beforehand, since the list widget may be read
    // on the GUI thread only.
    m_indexer = std::thread([this, window, options, wait] {
        QString summary;
        try {
            const std::unique_ptr<archive::IndexStore> store = archive::OpenIndexStore("", true, wait);
            const archive::IndexRunSummary run = archive::IndexFolders(*store, options, m_stopIndexing);
            store->RecordRun(run.Describe());
            summary = RunSummary(run);
        } catch (const std::exception& error) {
            summary = ArchiveFailureText(ArchiveTask::Index, error);
        }
        QMetaObject::invokeMethod(
            qApp,
            [window, summary] {
                if (window)
                    window->EndIndexing(summary);
            },
            Qt::QueuedConnection);
    });
}

void TArchiveSearch::ShowWaiting(const QString& index) {
    IndexStatus->setText(tr("Waiting for another qrptool index to finish with the index %1…").arg(index));
}

void TArchiveSearch::ShowIndexProgress(qint64 done, qint64 total) {
    if (total <= 0)
        return;
    IndexProgress->setRange(0, 1000);
    // The bar takes int and the counts are 64-bit, so progress is scaled to thousandths: 300 of
    // 1200 gives 250.
    IndexProgress->setValue(int(done * 1000 / total));
    IndexStatus->setText(tr("Indexing: %1 of %2 pages").arg(done).arg(total));
}

void TArchiveSearch::EndIndexing(const QString& summary) {
    // Queuing this call was the thread's last step, so the join is short; it also makes m_indexer
    // free for the next StartIndexing. The search below lets the current query see the new index.
    // With a query in the field its hits arrive later, after IndexingEnded.
    JoinIndexer();
    IndexProgress->hide();
    IndexNow->setEnabled(true);
    StopIndexing->setEnabled(false);
    IndexStatus->setText(summary);
    StartSearch();
    emit IndexingEnded();
}

void TArchiveSearch::JoinIndexer() {
    // Joining a thread that was not started or is already joined would throw; the test lets the
    // destructor call this in either case.
    if (m_indexer.joinable())
        m_indexer.join();
}

} // namespace app
