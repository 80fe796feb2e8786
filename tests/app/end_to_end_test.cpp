// The viewer as a user drives it: the main window, F1, a file chosen in the
// open dialog, the preview of the report, paging, printing on the recording
// printer, saving through the preview's save dialog and closing, plus the
// error box of a file that cannot be shown, several reports at once, files
// named on the command line and files dropped on the main window.

#include "app/open_report.h"
#include "app/principal.h"
#include "app/report_host.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/preview/drawn_page.h"

#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

namespace {
const QString AppTitle = QStringLiteral("Corvanta - Visualizador de Relatórios");
} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPrincipal> m_principal;
    QTemporaryDir m_folder;

    QString FilePath(const QString& name) const { return m_folder.filePath(name); }

    TPrincipal& StartProgram() {
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        m_principal->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_principal.get())); }();
        return *m_principal;
    }

    // F1 on the main window (brought to the front first, as a preview may be
    // in front), then the modal windows answered by the steps.
    void PressF1(const QList<ModalStep>& steps) {
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        ModalScript script(steps);
        QTest::keyClick(m_principal.get(), Qt::Key_F1);
        QVERIFY2(script.Done(), "a modal window did not come up");
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(QStringLiteral("; "))));
    }

    QList<TQRMForm*> Hosts() const { return m_principal->findChildren<TQRMForm*>(); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        UseRecordingPrinters();
    }

    void cleanup() {
        CloseOpenPreviews();
        m_principal.reset();
    }

    // The whole road of one report, in the order a user takes it.
    void readPrintSaveClose() {
        const QString source = FilePath(QStringLiteral("vendas.qrp"));
        WriteSample(source, 3);
        StartProgram();
        QString dialogTitle;
        PressF1({TypeFileName(source, &dialogTitle)});
        QCOMPARE(dialogTitle, QStringLiteral("Abrir relatórios salvos"));

        // Page 1 in its own maximized preview, at 100 %.
        QCOMPARE(OpenPreviews().size(), 1);
        QPointer<TQRStandardPreview> preview = OpenPreviews().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), AppTitle);
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        QVERIFY(preview->parent() == nullptr);
        QPointer<TQRPrinter> printer = preview->ReportPrinter();
        QVERIFY(printer);
        QCOMPARE(printer->HostReport.data(), QRMForm->QRReport1);
        QCOMPARE(Hosts(), QList<TQRMForm*>{QRMForm.data()});
        QVERIFY(!QRMForm->isVisible());
        TQRPreview* control = preview->QRPreview;
        QCOMPARE(control->Zoom(), 100);
        QCOMPARE(control->PageNumber(), 1);
        QVERIFY(control->PageImage()->PageReady());
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 1 of 3"));
        QVERIFY(preview->Print->isEnabled());
        const QImage firstPage = previewtest::DrawnPage(*control->PageImage());
        QCOMPARE(DescriptorsOn(source), 1);

        // Page Down: page 2.
        QTest::keyClick(preview->windowHandle(), Qt::Key_PageDown);
        QCOMPARE(control->PageNumber(), 2);
        QCOMPARE(control->PageImage()->PageNumber(), 2);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 2 of 3"));
        QVERIFY(previewtest::DrawnPage(*control->PageImage()) != firstPage);

        // Print: one job of every page on the default printer, one copy, no name.
        QTest::mouseClick(preview->Print, Qt::LeftButton);
        const auto& device = dynamic_cast<const RecordingPrinter&>(printer->DevicePrinter());
        QCOMPARE(device.Jobs().size(), size_t(1));
        const RecordedJob& job = device.Jobs().front();
        QCOMPARE(job.Pages.size(), size_t(3));
        QVERIFY(job.Ended && !job.Aborted);
        QCOMPARE(job.Title, QString());
        QCOMPARE(job.Device, QStringLiteral("Recorder"));
        QCOMPARE(job.Mode.dmCopies, int16_t(1));

        // Save through the preview's save dialog: the same bytes.
        const QString copy = FilePath(QStringLiteral("copia.QRP"));
        {
            ModalScript script({TypeFileName(copy)});
            QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
            QVERIFY(script.Done());
        }
        QCOMPARE(FileBytes(copy), FileBytes(source));

        // Close: the printer is gone, the file is closed, the host is disposed of.
        QTest::mouseClick(preview->ExitButton, Qt::LeftButton);
        QVERIFY(!printer);
        QCOMPARE(DescriptorsOn(source), 0);
        QTRY_VERIFY(!preview);
        QTRY_VERIFY(Hosts().isEmpty());
        QVERIFY(m_principal->isVisible());
    }

    void cancelOpensNothing() {
        StartProgram();
        QString folder;
        PressF1({[&](QWidget* dialog) {
            folder = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
            Cancel()(dialog);
        }});
        QCOMPARE(folder, QDir::homePath());
        QVERIFY(Hosts().isEmpty());
        QVERIFY(OpenPreviews().isEmpty());
    }

    // A file that cannot be shown: the error box, no preview, the file let
    // go, and the main window goes on. The system's own messages stand as
    // they are; those the viewer adds are in Brazilian Portuguese, also when
    // a layer without Qt raises them.
    void errorBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "nada.qrp"
                                      << "Cannot open file %1.";
        QTest::newRow("compressed pages, header says plain") << "comprimido.qrp"
                                                             << "Metafile is not valid.";
        QTest::newRow("too short for a report") << "curto.qrp"
                                                << "Stream read error.";
        QTest::newRow("header gives a negative page count")
            << "negativo.qrp"
            << "O arquivo de relatório %1 está danificado: seu cabeçalho indica um número negativo de "
               "páginas (-3)";
    }

    void errorBox() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString path = FilePath(name);
        QFile::remove(path);
        if (name == QStringLiteral("comprimido.qrp"))
            WriteReport(path, RectL{0, 0, 21000, 29700}, true, false);
        if (name == QStringLiteral("curto.qrp"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        if (name == QStringLiteral("negativo.qrp")) {
            qrvtest::QrpRecipe report;
            report.pages = {qrvtest::BuildEmf()};
            report.pageTotal = -3;
            qrvtest::WriteFile(QFile::encodeName(path).toStdString(), qrvtest::BuildQrp(report));
        }
        StartProgram();
        BoxSeen box;
        PressF1({TypeFileName(path), PressOk(&box)});
        QCOMPARE(box.Text, QString(message).replace(QStringLiteral("%1"), path));
        QCOMPARE(box.Title, AppTitle);
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(OpenPreviews().isEmpty());
        QCOMPARE(DescriptorsOn(path), 0);
        QVERIFY(m_principal->isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A report whose header says its pages are compressed opens, and saving
    // it again keeps its bytes.
    void compressedReportOpensAndSavesAsItWas() {
        const QString source = FilePath(QStringLiteral("comprimido-ok.qrp"));
        WriteReport(source, RectL{0, 0, 21000, 29700}, true);
        StartProgram();
        PressF1({TypeFileName(source)});
        QCOMPARE(OpenPreviews().size(), 1);
        TQRStandardPreview* preview = OpenPreviews().constFirst();
        QVERIFY(preview->QRPreview->PageImage()->PageReady());
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 1 of 1"));
        const QString copy = FilePath(QStringLiteral("comprimido-copia.QRP"));
        {
            ModalScript script({TypeFileName(copy)});
            QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
            QVERIFY(script.Done());
        }
        QCOMPARE(FileBytes(copy), FileBytes(source));
    }

    // A second report while the first is open: its own host, printer and
    // preview; the dialog offers the last file again; closing one preview
    // lets go of its own file only.
    void twoReportsAtOnce() {
        const QString first = FilePath(QStringLiteral("primeiro.qrp"));
        const QString second = FilePath(QStringLiteral("segundo.qrp"));
        WriteSample(first, 2);
        WriteSample(second, 4);
        StartProgram();
        PressF1({TypeFileName(first)});
        QCOMPARE(OpenPreviews().size(), 1);
        TQRStandardPreview* firstPreview = OpenPreviews().constFirst();
        QStringList offered;
        PressF1({[&](QWidget* dialog) {
            offered = qobject_cast<QFileDialog*>(dialog)->selectedFiles();
            TypeFileName(second)(dialog);
        }});
        QCOMPARE(offered, QStringList{first});
        QList<TQRStandardPreview*> previews = OpenPreviews();
        QCOMPARE(previews.size(), 2);
        previews.removeOne(firstPreview);
        TQRStandardPreview* secondPreview = previews.constFirst();
        QCOMPARE(Hosts().size(), 2);
        QPointer<TQRPrinter> firstPrinter = firstPreview->ReportPrinter();
        QPointer<TQRPrinter> secondPrinter = secondPreview->ReportPrinter();
        QCOMPARE(firstPrinter->TotalPages(), 2);
        QCOMPARE(secondPrinter->TotalPages(), 4);
        QVERIFY(firstPrinter->HostReport != secondPrinter->HostReport);

        firstPreview->close();
        QVERIFY(!firstPrinter);
        QCOMPARE(DescriptorsOn(first), 0);
        QVERIFY(secondPrinter);
        QCOMPARE(DescriptorsOn(second), 1);
        QTest::keyClick(secondPreview->windowHandle(), Qt::Key_End);
        QCOMPARE(secondPreview->StatusPanel(1)->text(), QStringLiteral("Page 4 of 4"));
        QVERIFY(secondPreview->QRPreview->PageImage()->PageReady());
    }

    // The files named at start, relative ones from the current folder: each
    // in its own preview, in turn, and the error of one in the box between
    // them.
    void commandLineFiles() {
        WriteSample(FilePath(QStringLiteral("a.qrp")), 1);
        WriteSample(FilePath(QStringLiteral("b.qrp")), 2);
        const QString current = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        StartProgram();
        BoxSeen box;
        QList<int> pagesAtBox;
        ModalScript script({[&](QWidget* modal) {
            for (TQRStandardPreview* preview : OpenPreviews())
                pagesAtBox.append(preview->ReportPrinter()->TotalPages());
            PressOk (&box)(modal);
        }});
        QueueReportFiles(m_principal.get(), {QStringLiteral("a.qrp"), QStringLiteral("nada.qrp"),
                                             FilePath(QStringLiteral("b.qrp"))});
        QTRY_COMPARE(OpenPreviews().size(), 2);
        QDir::setCurrent(current);
        QVERIFY(script.Done());
        QCOMPARE(box.Text, QStringLiteral("Cannot open file %1.").arg(FilePath(QStringLiteral("nada.qrp"))));
        // In turn: the first report (1 page) before the box, the last one after it.
        QCOMPARE(pagesAtBox, QList<int>{1});
        QList<int> pages;
        for (TQRStandardPreview* preview : OpenPreviews())
            pages.append(preview->ReportPrinter()->TotalPages());
        std::sort(pages.begin(), pages.end());
        QCOMPARE(pages, (QList<int>{1, 2}));
    }

    // Dropped on the main window's empty area: the saved reports among the
    // files open; a drag of other files is refused.
    void droppedFiles_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("previews");
        QTest::newRow("one report") << QStringList{"vendas.QRP"} << true << 1;
        QTest::newRow("reports among other files")
            << QStringList{"leiame.txt", "vendas.QRP", "x.qrp"} << true << 2;
        QTest::newRow("no report") << QStringList{"leiame.txt"} << false << 0;
    }

    void droppedFiles() {
        QFETCH(QStringList, names);
        QFETCH(bool, accepted);
        QFETCH(int, previews);
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : names) {
            WriteSample(FilePath(name), 1);
            urls.append(QUrl::fromLocalFile(FilePath(name)));
        }
        data.setUrls(urls);
        StartProgram();
        QWidget* target = m_principal->ClientArea->viewport();
        const QPoint where = target->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        if (accepted) {
            QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
        }
        QTest::qWait(50);
        QTRY_COMPARE(OpenPreviews().size(), previews);
    }
};

QRV_APP_TEST_MAIN(EndToEndTest)

#include "end_to_end_test.moc"
