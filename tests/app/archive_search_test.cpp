// The archive search window through the real program: the main window's F6,
// the folders remembered from the list qrptool index --watch reads, an index
// run started from the window (a real index file in a data folder of the
// test's own), a query typed, and a hit opened at its page with its words in
// the preview's find bar. Expected pages come from the document layer reading
// the same file.
#include "app/archive_search_window.h"
#include "app/principal.h"
#include "archive/chosen_folders.h"
#include "archive/index_write_lock.h"
#include "archive/open_store.h"
#include "document/report_document.h"
#include "document/word_search.h"
#include "preview/preview_control.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/app/unwritable_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <vector>

using namespace platform;
using namespace preview;
using namespace app;
using namespace road;

namespace {
const QString Word = QStringLiteral("SAO");

// An environment variable set for as long as the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable() { qputenv(m_name, m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
};

// Gives a SQLite database the schema version (user_version, in its header)
// a later program would have stored.
bool StoreSqliteVersion(const QString& file, quint32 version) {
    QFile database(file);
    if (!database.open(QIODevice::ReadWrite) || !database.seek(60))
        return false;
    const char bytes[4] = {char(version >> 24), char(version >> 16), char(version >> 8), char(version)};
    return database.write(bytes, 4) == 4;
}

// Rewrites a Xapian index's format file as a later program would write it.
bool StoreXapianFormatVersion(const QString& index, int version) {
    QFile format(index + QStringLiteral("/index-format"));
    if (!format.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = format.readAll();
    format.close();
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0)
        return false;
    text.replace(0, lineEnd, "corvanta archive index, Xapian, version " + QByteArray::number(version));
    return format.open(QIODevice::WriteOnly | QIODevice::Truncate) && format.write(text) == text.size();
}
} // namespace

class ArchiveSearchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_reports, m_report;
    std::unique_ptr<TPrincipal> m_principal;

    TArchiveSearch* OpenSearch() {
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        m_principal->activateWindow();
        if (!QTest::qWaitForWindowActive(m_principal.get()))
            return nullptr;
        QTest::keyClick(m_principal.get(), Qt::Key_F6);
        return ArchiveSearch.data();
    }

    // Indexes the chosen folders from the window, as a user would.
    static bool Index(TArchiveSearch* search) {
        QSignalSpy ended(search, &TArchiveSearch::IndexingEnded);
        search->IndexNow->click();
        return ended.wait(60000);
    }

    // The pages of the report holding the word, as the document finds them.
    std::set<int> PagesWithWord() const {
        auto report = document::ReportDocument::Open(QFile::encodeName(m_report).toStdString());
        std::set<int> pages;
        for (const document::WordHit& hit : document::SearchDocument(*report, {Word}).hits)
            pages.insert(hit.page);
        return pages;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toUtf8());
        RegisterStandardPreview();
        UseRecordingPrinters();
        m_reports = m_folder.filePath(QStringLiteral("reports"));
        QVERIFY(QDir().mkpath(m_reports));
        m_report = m_reports + QStringLiteral("/clientes.qrp");
        WriteSample(m_report, 6);
        archive::SaveChosenFolders({QFile::encodeName(m_reports).toStdString()});
    }

    void cleanup() {
        CloseOpenPreviews();
        if (ArchiveSearch)
            delete ArchiveSearch.data();
        m_principal.reset();
    }

    // The window shows the folders chosen before, indexes them on a worker
    // with the window alive, then answers a query typed in it.
    void indexesTheChosenFoldersAndAnswersAsTyped() {
        TArchiveSearch* search = OpenSearch();
        QVERIFY(search != nullptr && search->isVisible());
        QCOMPARE(search->FolderList->count(), 1);
        QCOMPARE(search->FolderList->item(0)->text(), m_reports);

        QSignalSpy ended(search, &TArchiveSearch::IndexingEnded);
        search->IndexNow->click();
        QVERIFY(!search->IndexNow->isEnabled());
        QVERIFY(ended.wait(60000));
        QVERIFY2(
            search->IndexStatus->text().startsWith(QStringLiteral("1 relatório(s) indexado(s) (6 páginas)")),
            qPrintable(search->IndexStatus->text()));

        const std::set<int> pages = PagesWithWord();
        QVERIFY(pages.size() >= 2);
        QSignalSpy shown(search, &TArchiveSearch::SearchShown);
        QTest::keyClicks(search->QueryField, Word.toLower());
        QTRY_COMPARE(search->HitList->count(), int(pages.size()));
        QCOMPARE(search->CountLabel->text(), QStringLiteral("%1 páginas encontradas").arg(pages.size()));
        std::set<int> listed;
        for (int row = 0; row < search->HitList->count(); ++row) {
            const QString text = search->HitList->item(row)->text();
            QVERIFY2(text.startsWith(m_report + QStringLiteral(", página ")), qPrintable(text));
            listed.insert(
                text.section(QStringLiteral(", página "), 1).section(QLatin1Char('\n'), 0, 0).toInt());
        }
        QCOMPARE(listed, pages);
        // Each hit gets a small picture of its page, drawn on a worker.
        QTRY_VERIFY(!search->HitList->item(0)->icon().isNull());
    }

    // A hit opens its page in a preview, its words in the find bar.
    void aHitOpensItsPageWithItsWordsFound() {
        TArchiveSearch* search = OpenSearch();
        QVERIFY(Index(search));
        QTest::keyClicks(search->QueryField, Word.toLower());
        QTRY_VERIFY(search->HitList->count() >= 2);
        const int row = search->HitList->count() - 1;
        const int page = search->HitList->item(row)
                             ->text()
                             .section(QStringLiteral(", página "), 1)
                             .section(QLatin1Char('\n'), 0, 0)
                             .toInt();
        search->OpenHit(row);
        QTRY_COMPARE(OpenPreviews().size(), 1);
        preview::TQRStandardPreview* preview = OpenPreviews().constFirst();
        QCOMPARE(preview->QRPreview->PageNumber(), page);
        auto* bar = preview->findChild<QWidget*>(QStringLiteral("FindBar"));
        QVERIFY(bar != nullptr && bar->isVisible());
        auto* field = bar->findChild<QLineEdit*>(QStringLiteral("FindField"));
        // The words as the page has them.
        QCOMPARE(field->text(), QStringLiteral("São"));
        // Once the words are found, the page shown is still the hit's.
        QTest::qWait(500);
        QCOMPARE(preview->QRPreview->PageNumber(), page);
    }

    // A query still being typed (an open quote) says what it lacks; a word
    // on no page says so.
    void saysWhatAQueryLacks() {
        TArchiveSearch* search = OpenSearch();
        QTest::keyClicks(search->QueryField, QStringLiteral("\"sao"));
        QTRY_VERIFY(search->CountLabel->text().startsWith(QStringLiteral("Pesquisa incompleta: ")));
        QCOMPARE(search->HitList->count(), 0);
        search->QueryField->clear();
        QTest::keyClicks(search->QueryField, QStringLiteral("zebra"));
        QTRY_COMPARE(search->CountLabel->text(), QStringLiteral("Nenhuma página encontrada"));
    }

    // While another qrptool index writes the index, "Index now" waits and
    // says so; "Stop" ends the wait, and once the other run is done a run
    // indexes.
    void indexingWaitsForAnotherRunUntilStopped() {
        TArchiveSearch* search = OpenSearch();
        QVERIFY(Index(search)); // the index is made
        const QString index = QFile::decodeName(QByteArray::fromStdString(archive::DefaultIndexFolder()));
        {
            const archive::IndexWriteLock other(archive::DefaultIndexFolder() + "/corvanta-index.lock",
                                                "other", {});
            QSignalSpy ended(search, &TArchiveSearch::IndexingEnded);
            search->IndexNow->click();
            QTRY_COMPARE(
                search->IndexStatus->text(),
                QStringLiteral("Aguardando outro qrptool index terminar com o índice %1…").arg(index));
            QVERIFY(search->IndexProgress->isVisible());
            QVERIFY(ended.isEmpty());
            search->StopIndexing->click();
            QVERIFY(ended.wait(10000));
            QCOMPARE(
                search->IndexStatus->text(),
                QStringLiteral("Não foi possível indexar no índice %1: outro qrptool index está gravando "
                               "este índice")
                    .arg(index));
            QVERIFY(search->IndexNow->isEnabled());
        }
        QVERIFY(Index(search));
        QVERIFY2(search->IndexStatus->text().startsWith(QStringLiteral("0 relatório(s) indexado(s)")),
                 qPrintable(search->IndexStatus->text()));
    }

    // What keeps a search from the index is said in Portuguese, naming the
    // index: none made yet, one that cannot be opened, one damaged.
    void saysInPortugueseWhyTheIndexCannotBeSearched_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("said");
        QTest::newRow("no index yet") << QString() << QStringLiteral("index.xapian")
                                      << QStringLiteral("ainda não há índice; indexe as pastas com "
                                                        "\"Indexar agora\"");
        QTest::newRow("shard missing") << QStringLiteral("index.xapian") << QStringLiteral("index.xapian")
                                       << QStringLiteral("não é possível abri-lo (");
        QTest::newRow("damaged") << QStringLiteral("index.sqlite") << QStringLiteral("index.sqlite")
                                 << QStringLiteral("o índice está danificado (");
    }
    void saysInPortugueseWhyTheIndexCannotBeSearched() {
        QFETCH(QString, made);
        QFETCH(QString, index);
        QFETCH(QString, said);
        QTemporaryDir data;
        const QString corvanta = data.filePath(QStringLiteral("corvanta"));
        QVERIFY(QDir().mkpath(corvanta));
        if (made == QStringLiteral("index.xapian")) {
            // A format file naming a shard that is not there.
            QVERIFY(QDir().mkpath(corvanta + QStringLiteral("/index.xapian")));
            QFile format(corvanta + QStringLiteral("/index.xapian/corvanta-index"));
            QVERIFY(format.open(QIODevice::WriteOnly));
            format.write("corvanta archive index, Xapian, version 1\nshard: shard-0\n");
        } else if (made == QStringLiteral("index.sqlite")) {
            // The older index's file, holding no database.
            QFile file(corvanta + QStringLiteral("/index.sqlite"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        TArchiveSearch* search = OpenSearch();
        QSignalSpy shown(search, &TArchiveSearch::SearchShown);
        QTest::keyClicks(search->QueryField, Word.toLower());
        const bool answered = shown.wait(10000);
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(answered);
        const QString lead =
            QStringLiteral("Não foi possível pesquisar no índice %1/%2: ").arg(corvanta, index);
        const QString text = search->CountLabel->text();
        QVERIFY2(text.startsWith(lead + said), qPrintable(text));
        QCOMPARE(search->HitList->count(), 0);
        // Said whole, on as many lines as it takes, not cut at the window's edge.
        QVERIFY2(search->CountLabel->minimumSizeHint().width() <= search->width(), qPrintable(text));
    }

    // What the archive tells apart is said in Portuguese, naming the index or
    // file: met searching, indexing from the window or saving the list of
    // folders. `named` is under the test's own folder, which holds the data
    // folder (data) and the configuration folder (config).
    void saysInPortugueseWhatFailed_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("said");
        const QString newer = QStringLiteral("o índice foi feito por uma versão mais nova do programa");
        QTest::newRow("searching an older program's index of a newer one")
            << QStringLiteral("newer SQLite index") << QStringLiteral("search")
            << QStringLiteral("data/corvanta/index.sqlite") << newer;
        QTest::newRow("searching an index of a newer program")
            << QStringLiteral("newer Xapian index") << QStringLiteral("search")
            << QStringLiteral("data/corvanta/index.xapian") << newer;
        QTest::newRow("indexing into an index of a newer program")
            << QStringLiteral("newer Xapian index") << QStringLiteral("index")
            << QStringLiteral("data/corvanta/index.xapian") << newer;
        QTest::newRow("indexing into a folder of other files")
            << QStringLiteral("other files in the index's folder") << QStringLiteral("index")
            << QStringLiteral("data/corvanta/index.xapian")
            << QStringLiteral("contém outros arquivos ou dados, não um índice");
        QTest::newRow("indexing where no folder can be made")
            << QStringLiteral("unwritable data folder") << QStringLiteral("index")
            << QStringLiteral("data/corvanta") << QStringLiteral("sem permissão de leitura ou gravação");
        QTest::newRow("indexing into shards where no file can be made")
            << QStringLiteral("unwritable shard folders") << QStringLiteral("index")
            << QStringLiteral("data/corvanta/index.xapian")
            << QStringLiteral("sem permissão de leitura ou gravação");
        QTest::newRow("indexing on a full disk")
            << QStringLiteral("format file on a full disk") << QStringLiteral("index")
            << QStringLiteral("data/corvanta/index.xapian") << QStringLiteral("o disco está cheio");
        QTest::newRow("saving the folders where no file can be made")
            << QStringLiteral("unwritable configuration folder") << QStringLiteral("save")
            << QStringLiteral("config/corvanta/archive-folders")
            << QStringLiteral("sem permissão de leitura ou gravação");
        QTest::newRow("saving the folders on a full disk")
            << QStringLiteral("list of folders on a full disk") << QStringLiteral("save")
            << QStringLiteral("config/corvanta/archive-folders") << QStringLiteral("o disco está cheio");
    }
    void saysInPortugueseWhatFailed() {
        QFETCH(QString, made);
        QFETCH(QString, task);
        QFETCH(QString, named);
        QFETCH(QString, said);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        const QString config = root.filePath(QStringLiteral("config"));
        const QString corvanta = data + QStringLiteral("/corvanta");
        const QString xapian = corvanta + QStringLiteral("/index.xapian");
        QVERIFY(QDir().mkpath(corvanta) && QDir().mkpath(config + QStringLiteral("/corvanta")));
        const ScopedVariable dataHome("XDG_DATA_HOME", data);
        const ScopedVariable configHome("XDG_CONFIG_HOME", config);
        // Two, so that a list is still written once one is removed.
        archive::SaveChosenFolders({QFile::encodeName(m_reports).toStdString(),
                                    QFile::encodeName(root.filePath(QStringLiteral("more"))).toStdString()});
        // The writes /dev/full takes fail as on a disk with no room left.
        const QString full = QStringLiteral("/dev/full");
        std::vector<std::unique_ptr<UnwritableFolder>> unwritable;
        if (made == QStringLiteral("newer SQLite index")) {
            const QString file = corvanta + QStringLiteral("/index.sqlite");
            archive::OpenIndexStore(QFile::encodeName(file).toStdString(), true);
            QVERIFY(StoreSqliteVersion(file, 99));
        } else if (made == QStringLiteral("newer Xapian index")) {
            archive::OpenIndexStore(QFile::encodeName(xapian).toStdString(), true);
            QVERIFY(StoreXapianFormatVersion(xapian, 3));
        } else if (made == QStringLiteral("other files in the index's folder")) {
            QVERIFY(QDir().mkpath(xapian));
            QFile notes(xapian + QStringLiteral("/notes.txt"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
        } else if (made == QStringLiteral("unwritable data folder")) {
            QVERIFY(QDir(corvanta).removeRecursively());
            unwritable.push_back(std::make_unique<UnwritableFolder>(data));
        } else if (made == QStringLiteral("unwritable shard folders")) {
            archive::OpenIndexStore(QFile::encodeName(xapian).toStdString(), true);
            for (const QString& shard : QDir(xapian).entryList({QStringLiteral("shard-*")}, QDir::Dirs))
                unwritable.push_back(std::make_unique<UnwritableFolder>(xapian + '/' + shard));
            QVERIFY(!unwritable.empty());
        } else if (made == QStringLiteral("format file on a full disk")) {
            QVERIFY(QDir().mkpath(xapian));
            QVERIFY(QFile::link(full, xapian + QStringLiteral("/index-format.new")));
        } else if (made == QStringLiteral("unwritable configuration folder")) {
            unwritable.push_back(std::make_unique<UnwritableFolder>(config + QStringLiteral("/corvanta")));
        } else if (made == QStringLiteral("list of folders on a full disk")) {
            QVERIFY(QFile::link(full, config + QStringLiteral("/corvanta/archive-folders.new")));
        }
        if (std::any_of(unwritable.begin(), unwritable.end(),
                        [](const auto& folder) { return !folder->Made(); }))
            QSKIP("the file system cannot keep files from being made in a folder");

        TArchiveSearch* search = OpenSearch();
        QVERIFY(search != nullptr);
        QString lead;
        QLabel* shown = search->IndexStatus;
        if (task == QStringLiteral("search")) {
            lead = QStringLiteral("Não foi possível pesquisar no índice %1: ");
            shown = search->CountLabel;
            QSignalSpy answered(search, &TArchiveSearch::SearchShown);
            search->QueryField->setText(Word.toLower());
            QVERIFY(answered.wait(10000));
        } else if (task == QStringLiteral("index")) {
            lead = QStringLiteral("Não foi possível indexar no índice %1: ");
            QVERIFY(Index(search));
        } else {
            lead = QStringLiteral("Não foi possível gravar a lista de pastas %1: ");
            search->FolderList->setCurrentRow(0);
            search->RemoveFolder->click();
        }
        QCOMPARE(shown->text(), lead.arg(root.filePath(named)) + said);
    }

    // A folder to index that is not there (a share not mounted, a folder
    // moved) is named after what the run did.
    void namesTheFoldersToIndexThatAreNotThere() {
        QTemporaryDir root;
        const QString gone = root.filePath(QStringLiteral("moved away"));
        const ScopedVariable dataHome("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        const ScopedVariable configHome("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        archive::SaveChosenFolders(
            {QFile::encodeName(m_reports).toStdString(), QFile::encodeName(gone).toStdString()});
        TArchiveSearch* search = OpenSearch();
        QVERIFY(search != nullptr);
        QVERIFY(Index(search));
        QCOMPARE(search->IndexStatus->text(),
                 QStringLiteral("1 relatório(s) indexado(s) (6 páginas), 0 sem mudança, 0 removido(s), 1 "
                                "problema(s); pasta(s) não encontrada(s): %1")
                     .arg(gone));
    }

    // What keeps a query typed from being searched is said in Portuguese,
    // naming the word and its character.
    void saysInPortugueseWhatIsWrongWithAQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("said");
        QTest::newRow("quote not closed")
            << QStringLiteral("\"sao")
            << QStringLiteral("Pesquisa incompleta: as aspas no caractere 1 não foram fechadas");
        QTest::newRow("parenthesis not closed")
            << QStringLiteral("(sao OR nota")
            << QStringLiteral("Pesquisa incompleta: o ( no caractere 1 não foi fechado");
        QTest::newRow("operator at the end")
            << QStringLiteral("sao AND")
            << QStringLiteral("Pesquisa incompleta: a pesquisa termina onde se esperava uma palavra");
        QTest::newRow("operator with nothing before it")
            << QStringLiteral("NOT sao")
            << QStringLiteral(
                   "Pesquisa não entendida: NOT no caractere 1 precisa de uma palavra ou frase antes e "
                   "depois");
        QTest::newRow("star inside a word")
            << QStringLiteral("st*ment")
            << QStringLiteral(
                   "Pesquisa não entendida: um * só pode vir no fim de uma palavra (\"st*ment\" no "
                   "caractere 1)");
        QTest::newRow("no letter or digit")
            << QStringLiteral("sao --")
            << QStringLiteral("Pesquisa não entendida: \"--\" no caractere 5 não tem letra nem dígito para "
                              "pesquisar");
        // Characters, not bytes, after accented letters.
        QTest::newRow("parenthesis closed after accented words")
            << QStringLiteral("ação )")
            << QStringLiteral("Pesquisa não entendida: o ) no caractere 6 não tem um ( antes");
    }
    void saysInPortugueseWhatIsWrongWithAQuery() {
        QFETCH(QString, query);
        QFETCH(QString, said);
        TArchiveSearch* search = OpenSearch();
        QVERIFY(search != nullptr);
        QSignalSpy answered(search, &TArchiveSearch::SearchShown);
        search->QueryField->setText(query);
        QVERIFY(answered.wait(10000));
        QCOMPARE(search->CountLabel->text(), said);
        QCOMPARE(search->HitList->count(), 0);
    }

    // A folder removed in the window is gone from the remembered list.
    void aFolderRemovedIsForgotten() {
        TArchiveSearch* search = OpenSearch();
        search->FolderList->setCurrentRow(0);
        search->RemoveFolder->click();
        QCOMPARE(search->FolderList->count(), 0);
        QVERIFY(archive::ChosenFolders().empty());
        archive::SaveChosenFolders({QFile::encodeName(m_reports).toStdString()});
    }
};

QRV_APP_TEST_MAIN(ArchiveSearchTest)

#include "archive_search_test.moc"
