// The preview window's save, export and open commands through the real
// program: the save dialog starting at the report shown, the extension of
// the type chosen, no export written over the report shown, a long PDF
// export with its progress and cancel, and a report that will not load
// leaving the report shown at work.

#include "app/open_report.h"
#include "app/principal.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/recent_files.h"
#include "preview/standard_preview_interface.h"
#include "preview/viewer_state.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/preview/preview_fixture.h"

#include <QAction>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

namespace {
// Drives the preview window as a user would: each test writes reports into a fresh folder, opens
// one through the main window and then clicks, types or drops on the preview. Modal dialogs are
// answered by a ModalScript, whose steps must be set up before the click or key that brings the
// dialog up. Results are read from the window (status panel, page, zoom) and from the files left
// on disk. Reports in one test are given different page counts, so the status text tells which one
// is shown.
const QString PdfFilter = QStringLiteral("Arquivo PDF (*.PDF)");

// A file dialog step: the PDF type chosen, then the name typed.
ModalStep TypePdfName(const QString& fileName) {
    // The name is captured by value because the step runs later, when the dialog is up and
    // TypePdfName has long returned.
    return [fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        previewtest::ChooseFileType(dialog, PdfFilter);
        // Typed after the type is chosen, on the same dialog, so the name is completed under the
        // PDF type.
        TypeFileName(fileName)(modal);
    };
}

// Hidden files are listed too, so that a temporary with a leading dot cannot be overlooked when a
// test says what the folder may hold.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

// Each test gets its own folder from init() and, through Open(), its own main window. Tests that
// open a report twice close the first preview themselves, because Open() waits for exactly one.
class PreviewFilesTest : public QObject {
    Q_OBJECT

private:
    // Kept in the class so that the main window outlives Open() and lasts as long as the test
    // works with its preview.
    std::unique_ptr<TPrincipal> m_principal;
    // Replaced before each test, so names such as clientes.QRP can be used again without meeting
    // an earlier test's files.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString FilePath(const QString& name) const { return m_folder->filePath(name); }

    // The program with `report` open in its preview, as a report named at
    // start opens.
    TQRStandardPreview* Open(const QString& report) {
        // On a second call the new window is built before the assignment destroys the old one.
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        QueueReportFiles(m_principal.get(), {report});
        // The report is only queued by the call above, so the event loop has to run until its
        // preview appears. When the wait runs out the result is null, which callers must check
        // before they use it.
        if (!QTest::qWaitFor([] { return OpenPreviews().size() == 1; }))
            return nullptr;
        return OpenPreviews().constFirst();
    }

private slots:
    void initTestCase() {
        RegisterStandardPreview();
        UseRecordingPrinters();
    }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup() {
        // Previews are closed while the main window they were opened from still exists. Qt Test
        // runs this after a failed test as well, so a preview left open does not upset the count
        // in the next one.
        CloseOpenPreviews();
        m_principal.reset();
    }

    // The save dialog opens in the report's folder with the report's name.
    void saveDialogStartsAtTheReport() {
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 2);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        QString folder, name;
        // The step only notes what the dialog offers and rejects it, so nothing is saved. The
        // values are kept outside the lambda and compared once the dialog has gone.
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            folder = dialog->directory().absolutePath();
            // The name field of Qt's own file dialog, found by the object name Qt gives it; a
            // native dialog would have no such child.
            name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        }});
        QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(folder, QFileInfo(report).absolutePath());
        QCOMPARE(name, QStringLiteral("clientes.QRP"));
    }

    // With the PDF type chosen, a name typed without an extension gets the
    // PDF's; a name that is the report shown is refused with a message and
    // the report stays as it was.
    void exportNeverReplacesTheReport_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name") << "clientes"
                                   << "clientes.PDF";
        // An empty second column marks the row in which the export must be refused; the test
        // chooses its steps and its checks by it.
        QTest::newRow("the report's own name") << "clientes.QRP" << QString();
    }
    void exportNeverReplacesTheReport() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 3);
        const QByteArray before = FileBytes(report);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        // Declared before the script, since the PressOk step keeps a pointer to it.
        BoxSeen box;
        QList<ModalStep> steps{TypePdfName(FilePath(typed))};
        // The message is expected only after the refused name. For "clientes" the file dialog is
        // the sole step.
        if (written.isEmpty())
            steps.append(PressOk(&box));
        ModalScript script(steps);
        QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        // Compared with the bytes read before the preview opened, in both rows: even the
        // successful export must leave its source alone.
        QCOMPARE(FileBytes(report), before);
        if (written.isEmpty()) {
            QVERIFY2(box.Text.contains(report), qPrintable(box.Text));
            // The refused export must not have gone to some other name either, so the report has
            // to be the folder's only file.
            QCOMPARE(FilesIn(m_folder->path()), QStringList{QStringLiteral("clientes.QRP")});
        } else {
            // The name on disk must be clientes.PDF, with the extension in the filter's capitals,
            // and its content must begin as a PDF does.
            QVERIFY(FileBytes(FilePath(written)).startsWith("%PDF"));
        }
    }

    // A PDF export of pages that take long to draw shows its progress while
    // the interface goes on; cancelled, it leaves no file, not even a
    // temporary, and the report stays at work.
    void longExportShowsProgressAndCancels() {
        const QString report = FilePath(QStringLiteral("pesado.QRP"));
        // Heavy pages, four of them, keep the export busy long enough for the progress dialog to
        // appear and be watched.
        previewtest::WriteReport(report, 4, previewtest::PageContent::Heavy);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        bool sawProgress = false;
        int ticksWhileExporting = 0;
        // Two steps in order: the file dialog that starts the export, then the progress dialog
        // that the export itself brings up.
        ModalScript script({TypePdfName(FilePath(QStringLiteral("pesado.PDF"))), [&](QWidget* modal) {
                                auto* progress = qobject_cast<QProgressDialog*>(modal);
                                QVERIFY(progress != nullptr);
                                sawProgress = true;
                                // Ticks are counted from the moment the dialog is up, so those
                                // from opening the report and choosing the file do not help. With
                                // a 10 ms timer, 300 ms give about 30 ticks; the check below asks
                                // for 10, which leaves room for a slow machine but not for a
                                // blocked interface thread.
                                const int shownAt = ticks;
                                QTest::qWait(300);
                                ticksWhileExporting = ticks - shownAt;
                                // The progress dialog's push button is its cancel button.
                                progress->findChild<QPushButton*>()->click();
                            }});
        QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(sawProgress);
        QVERIFY(ticksWhileExporting >= 10);
        // Neither pesado.PDF nor a hidden partial file may remain beside the report.
        QCOMPARE(FilesIn(m_folder->path()), QStringList{QStringLiteral("pesado.QRP")});
        QVERIFY(preview->Print->isEnabled());
        QCOMPARE(preview->ReportPrinter()->TotalPages(), 4);
    }

    // A report that will not load: a box says what failed on which file,
    // and the report shown goes on as before: the page, its status, the
    // page buttons, save.
    void failedLoadKeepsTheReportShown_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("too short for a report") << "short";
        QTest::newRow("page is not a metafile") << "garbage";
        // Written by the same WriteReport call that open_once_test.cpp uses for a report
        // OpenReportFile does show; here it goes through the preview's load button, which is
        // expected to end in a message.
        QTest::newRow("compressed pages") << "compressed";
    }
    void failedLoadKeepsTheReportShown() {
        QFETCH(QString, kind);
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 5);
        const QString bad = FilePath(QStringLiteral("ruim.QRP"));
        if (kind == QStringLiteral("short")) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("QRP");
        } else if (kind == QStringLiteral("garbage")) {
            // A well-formed report file around a page of 400 pattern bytes, so the failure comes
            // from the page and not from the file's layout.
            qrvtest::QrpRecipe recipe;
            recipe.pages = {qrvtest::PatternBytes(400, 7)};
            qrvtest::WriteFile(QFile::encodeName(bad).toStdString(), qrvtest::BuildQrp(recipe));
        } else {
            WriteReport(bad, RectL{0, 0, 21000, 29700}, true);
        }
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        // Two clicks lead from page 1 to page 3. Had the report stayed on its first page, a failed
        // load that went back to the start would go unnoticed.
        QTest::mouseClick(preview->ToolButton2, Qt::LeftButton);
        QTest::mouseClick(preview->ToolButton2, Qt::LeftButton);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 3 of 5"));

        BoxSeen box;
        {
            // The script lives in its own block so that it is gone before the save script further
            // down is set up.
            ModalScript script({TypeFileName(bad), PressOk(&box)});
            QTest::mouseClick(preview->LoadReport, Qt::LeftButton);
            QVERIFY(script.Done());
        }
        QVERIFY2(box.Text.contains(bad), qPrintable(box.Text));

        // The page number alone could survive while the drawing was lost, so the metafile is
        // checked as well.
        QCOMPARE(preview->QRPreview->PageNumber(), 3);
        QVERIFY(preview->QRPreview->PageImage()->PageMetafile() != nullptr);
        // Moving on to "Page 4 of 5" shows that the page count and the pages themselves still come
        // from the first report.
        QTest::mouseClick(preview->ToolButton2, Qt::LeftButton);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 4 of 5"));
        QVERIFY(preview->QRPreview->PageImage()->PageMetafile() != nullptr);
        QVERIFY(preview->Print->isEnabled());
        const QString copy = FilePath(QStringLiteral("copia.QRP"));
        ModalScript save({TypeFileName(copy)});
        QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
        QVERIFY(save.Done());
        // A copy equal byte for byte shows that saving still reads the report shown, not the file
        // that failed.
        QCOMPARE(FileBytes(copy), FileBytes(report));
    }

    // A report file dropped on the window is shown in it.
    void droppedFileIsShown() {
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 5);
        const QString dropped = FilePath(QStringLiteral("outro.qrp"));
        WriteSample(dropped, 3);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        // The events hold only a pointer to this data, so it must outlive both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        const QPoint at = preview->rect().center();
        // The events are sent straight to the window, with no real drag behind them. The enter
        // event goes first, as Qt offers a drop only to a widget that accepted the drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(preview, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(preview, &drop);
        QVERIFY(drop.isAccepted());
        // Waited for, so the load may finish after the drop event has returned. Three pages
        // instead of five tell the dropped report from the first.
        QTRY_COMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 1 of 3"));
        QCOMPARE(preview->ReportFileName(), dropped);
    }

    // The file shown replaced on disk: a bar offers to load it again, which
    // keeps the page shown.
    void changedFileOffersReload() {
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 5);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        // Leaves page 1, so that keeping the page can be told from starting again at the first.
        QTest::mouseClick(preview->ToolButton2, Qt::LeftButton);
        auto* bar = preview->findChild<QWidget*>(QStringLiteral("ReloadBar"));
        QVERIFY(bar != nullptr && !bar->isVisible());
        const QString newer = FilePath(QStringLiteral("novo.QRP"));
        WriteSample(newer, 4);
        // QFile::rename does not overwrite an existing file, so the old report is removed first.
        // The path then names a different file with four pages instead of five.
        QVERIFY(QFile::remove(report) && QFile::rename(newer, report));
        // News of the change on disk arrives through the event loop, so the bar cannot be expected
        // at once.
        QTRY_VERIFY(bar->isVisible());
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("ReloadButton")), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        // The 2 is the page kept from before, the 4 is the count of the new file.
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 2 of 4"));
    }

    // Alt+Enter shows the document's properties: its pages, their size, its
    // header's layout.
    void documentProperties() {
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 5);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        QMap<QString, QString> shown;
        ModalScript script({[&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("DocumentProperties"));
            // The page count may be filled in after the dialog is up, so the labels are read only
            // once it says 5.
            QTRY_VERIFY(modal->findChild<QLabel*>(QStringLiteral("PropertyPages"))->text() == "5");
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->objectName().startsWith(QStringLiteral("Property")))
                    shown[label->objectName()] = label->text();
            // Ends the dialog; the labels go with it, which is why their texts were copied into
            // the map.
            qobject_cast<QDialog*>(modal)->reject();
        }});
        // Sent to the native window, so the key takes the path of a real one and can reach a
        // shortcut.
        QTest::keyClick(preview->windowHandle(), Qt::Key_Return, Qt::AltModifier);
        QTRY_VERIFY(script.Done());
        QCOMPARE(shown["PropertyFile"], report);
        // Only the digits are compared, since the size may be grouped or followed by words: a text
        // such as "12.345 bytes" becomes "12345".
        QCOMPARE(shown["PropertyBytes"].remove(QRegularExpression("[^0-9]")),
                 QString::number(QFileInfo(report).size()));
        QVERIFY2(shown["PropertySizes"].contains(QStringLiteral("297")), qPrintable(shown["PropertySizes"]));
        QVERIFY(shown["PropertyHeader"].contains(QStringLiteral("128")));
        QVERIFY(!shown["PropertyCreated"].isEmpty());
    }

    // A report opens again at the page and zoom it was left at, also
    // through another name for the same file; the state is kept under
    // $XDG_STATE_HOME.
    void remembersPageAndZoom() {
        QTemporaryDir state;
        // Set before the report is opened, so the state is written to and read from a temporary
        // folder and not the user's own.
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 5);
        TQRStandardPreview* preview = Open(report);
        QVERIFY(preview != nullptr);
        // Neither value is what a fresh preview would be expected to start with, so finding both
        // again means they were restored.
        preview->QRPreview->SetPageNumber(3);
        preview->QRPreview->SetZoom(150);
        preview->close();
        // The state file is looked for only after the preview has gone, so that whatever closing
        // it writes has been written.
        QTRY_VERIFY(OpenPreviews().isEmpty());
        QVERIFY(QFile::exists(state.filePath(QStringLiteral("corvanta/viewer-state.json"))));
        const QString link = FilePath(QStringLiteral("atalho.QRP"));
        // On Linux this makes a symbolic link. The state was saved while the report was open as
        // clientes.QRP, so finding it through atalho.QRP needs both names to lead to the same
        // entry.
        QVERIFY(QFile::link(report, link));
        preview = Open(link);
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->QRPreview->PageNumber(), 3);
        QCOMPARE(preview->QRPreview->Zoom(), 150);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 3 of 5"));
        // A restored zoom of 150 is a fixed one, so the fit-to-width button must not claim to be
        // in force.
        QVERIFY(!preview->ZoomToWidth->isChecked());
        qunsetenv("XDG_STATE_HOME");
    }

    // The report shown goes on the desktop's list of recent files, beside
    // what other programs put there; shown again, its entry counts it. A
    // list that is not XBEL is left as it is.
    void recentFilesList() {
        QTemporaryDir data;
        // Set before the first opening, so the program works on the list in this folder and leaves
        // the user's own list alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString list = data.filePath(QStringLiteral("recently-used.xbel"));
        // An entry of another program, with a count of 4, there before the report is opened. It
        // has to come through both rewrites of the list.
        const QByteArray other =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
            " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<bookmark href=\"file:///tmp/carta.odt\" added=\"2026-01-01T10:00:00.000000Z\""
            " modified=\"2026-01-01T10:00:00.000000Z\" visited=\"2026-01-01T10:00:00.000000Z\">"
            "<info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/x-odt\"/>"
            "<bookmark:applications><bookmark:application name=\"writer\" exec=\"'writer %u'\""
            " modified=\"2026-01-01T10:00:00.000000Z\" count=\"4\"/></bookmark:applications>"
            "</metadata></info></bookmark>\n</xbel>\n";
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(other);
        }
        const QString report = FilePath(QStringLiteral("clientes.QRP"));
        WriteSample(report, 2);
        // Closed between the rounds because Open() waits for exactly one preview. The second round
        // must find the entry of the first and raise its count.
        for (int time = 1; time <= 2; ++time) {
            QVERIFY(Open(report) != nullptr);
            CloseOpenPreviews();
        }
        QDomDocument document;
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The second argument turns on namespace handling, without which the elementsByTagNameNS
        // lookups below would find nothing.
        QVERIFY(document.setContent(&file, true));
        // Keyed by address, so the order of the entries in the file does not matter.
        QMap<QString, QDomElement> marks;
        for (QDomElement mark = document.documentElement().firstChildElement(QStringLiteral("bookmark"));
             !mark.isNull(); mark = mark.nextSiblingElement(QStringLiteral("bookmark")))
            marks[mark.attribute(QStringLiteral("href"))] = mark;
        QCOMPARE(marks.size(), 2);
        const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
        const auto application = [&](const QDomElement& mark) {
            return mark.elementsByTagNameNS(bookmarkNs, QStringLiteral("application")).item(0).toElement();
        };
        // Still 4: opening a report must not touch the counts of other programs. The report's own
        // entry below stands at 2, one for each round.
        QCOMPARE(application(marks["file:///tmp/carta.odt"]).attribute(QStringLiteral("count")),
                 QStringLiteral("4"));
        // The list names files by URL, so the path is turned into one to find its entry.
        const QDomElement ours = marks[QUrl::fromLocalFile(report).toString()];
        QVERIFY(!ours.isNull());
        QCOMPARE(application(ours).attribute(QStringLiteral("name")), QStringLiteral("corvanta-viewer"));
        QCOMPARE(application(ours).attribute(QStringLiteral("count")), QStringLiteral("2"));
        QCOMPARE(
            ours.elementsByTagNameNS(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"),
                                     QStringLiteral("mime-type"))
                .item(0)
                .toElement()
                .attribute(QStringLiteral("type")),
            QStringLiteral("application/x-corvanta-report"));
        file.close();

        // Truncated, so the valid list is gone and the text below is the whole file. It is closed
        // before the report opens, so the text is on disk by then.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a list");
        file.close();
        // The report must still open when its entry cannot be added to the list.
        QVERIFY(Open(report) != nullptr);
        QCOMPARE(FileBytes(list), QByteArray("not a list"));
        qunsetenv("XDG_DATA_HOME");
    }
};

QRV_APP_TEST_MAIN(PreviewFilesTest)
#include "preview_files_test.moc"
