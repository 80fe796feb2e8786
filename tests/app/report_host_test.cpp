// The report host: the printer PrepareReportPrinter hands over, what a load
// keeps of it, the handling of the preview's closing message, the host's end,
// and the program's end with previews still open.

#include "app/open_report.h"
#include "app/principal.h"
#include "app/program_end.h"
#include "app/report_host.h"
#include "platform/window_messages.h"
#include "preview/preview_control.h"
#include "preview/standard_preview_interface.h"
#include "storage/page_list.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"

#include <QTemporaryDir>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

Q_DECLARE_METATYPE(RectL)
Q_DECLARE_METATYPE(TQRPaperSize)
Q_DECLARE_METATYPE(TPrinterOrientation)

class ReportHostTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString Sample(int pages) {
        const QString path = m_folder.filePath(QStringLiteral("sample-%1.qrp").arg(pages));
        if (!QFile::exists(path))
            WriteSample(path, pages);
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        UseRecordingPrinters();
    }

    void cleanup() { CloseOpenPreviews(); }

    void hostWindow() {
        QWidget owner;
        TQRMForm form(&owner);
        QCOMPARE(form.objectName(), QStringLiteral("QRMForm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("QRMForm"));
        QCOMPARE(form.parentWidget(), &owner);
        QCOMPARE(form.QRReport1->objectName(), QStringLiteral("QRReport1"));
        QCOMPARE(form.QRReport1->QRPrinter(), nullptr);
        owner.show();
        QVERIFY(!form.isVisible());
    }

    // A finished throw-away document with the host's design settings, and
    // no handler the viewer would not want called.
    void preparedPrinter() {
        TQRReport report(nullptr);
        report.PrepareReportPrinter();
        TQRPrinter* printer = report.QRPrinter();
        QVERIFY(printer != nullptr);
        QCOMPARE(printer->State(), PrinterState::Complete);
        QCOMPARE(printer->OutputTarget, OutputTarget::ToMetafile);
        QCOMPARE(printer->HostReport.data(), &report);
        QCOMPARE(printer->DocumentTitle, QString());
        QVERIFY(printer->FromFile);
        QVERIFY(printer->PreviewClient.isNull());
        QVERIFY(!printer->PreviewRequested && !printer->PrintSetupRequested && !printer->ExportRequested);
        QVERIFY(!printer->Pages().CompressPages());
        QCOMPARE(printer->PaperSize(), TQRPaperSize::Letter);
        QCOMPARE(printer->Orientation(), poPortrait);
        QCOMPARE(printer->DeviceSettings().Copies(), 1);
        QCOMPARE(printer->DeviceSettings().OutputBin(), TQRBin::Auto);
        QCOMPARE(printer->FirstPage, 0);
        QCOMPARE(printer->LastPage, 0);
    }

    // The paper of the first page replaces Letter portrait when the table
    // knows it; the other settings stay.
    void loadKeepsSettings_data() {
        QTest::addColumn<RectL>("frame");
        QTest::addColumn<TQRPaperSize>("paper");
        QTest::addColumn<TPrinterOrientation>("orientation");
        QTest::newRow("A4 upright") << RectL{0, 0, 21000, 29700} << TQRPaperSize::A4 << poPortrait;
        QTest::newRow("A4 turned") << RectL{0, 0, 29700, 21000} << TQRPaperSize::A4 << poLandscape;
        QTest::newRow("no known size") << RectL{0, 0, 12300, 7700} << TQRPaperSize::Letter << poPortrait;
    }

    void loadKeepsSettings() {
        QFETCH(RectL, frame);
        QFETCH(TQRPaperSize, paper);
        QFETCH(TPrinterOrientation, orientation);
        const QString path = m_folder.filePath(QStringLiteral("paper.qrp"));
        WriteReport(path, frame, false);
        TQRReport report(nullptr);
        report.PrepareReportPrinter();
        TQRPrinter* printer = report.QRPrinter();
        printer->LoadReportFile(path);
        QCOMPARE(printer->PaperSize(), paper);
        QCOMPARE(printer->Orientation(), orientation);
        QCOMPARE(printer->TotalPages(), 1);
        QCOMPARE(printer->DocumentTitle, QString());
        QCOMPARE(printer->DeviceSettings().Copies(), 1);
        QVERIFY(printer->FromFile);
        QVERIFY(!printer->Pages().CompressPages());
    }

    // The closing message ends the host's own printer (its preview marked
    // closed first, which raises AfterPreview) and nothing else.
    void previewClosing_data() {
        QTest::addColumn<QString>("about");
        QTest::addColumn<bool>("released");
        QTest::newRow("its own printer") << "own" << true;
        QTest::newRow("another printer") << "other" << false;
        QTest::newRow("no printer") << "none" << false;
    }

    void previewClosing() {
        QFETCH(QString, about);
        QFETCH(bool, released);
        QPointer<TQRMForm> form = new TQRMForm(nullptr);
        TQRReport* report = form->QRReport1;
        report->PrepareReportPrinter();
        QPointer<TQRPrinter> printer = report->QRPrinter();
        printer->LoadReportFile(Sample(2));
        printer->SetPreviewOpen(true);
        QList<QObject*> afterPreview;
        report->AfterPreview = [&](QObject* sender) { afterPreview.append(sender); };
        TQRReport other(nullptr);
        other.PrepareReportPrinter();
        TQRPrinter* subject = about == QStringLiteral("own")     ? printer.data()
                              : about == QStringLiteral("other") ? other.QRPrinter()
                                                                 : nullptr;

        QCOMPARE(DescriptorsOn(Sample(2)), 1);
        SendMessage(report, WM_QR_PREVIEWCLOSING, 0, reinterpret_cast<LPARAM>(subject));
        QCOMPARE(printer.isNull(), released);
        QCOMPARE(report->QRPrinter() == nullptr, released);
        QCOMPARE(afterPreview, released ? QList<QObject*>{subject} : QList<QObject*>{});
        QCOMPARE(DescriptorsOn(Sample(2)), released ? 0 : 1);
        QVERIFY(other.QRPrinter() != nullptr);
        // A host whose preview has closed is disposed of.
        QTRY_COMPARE(form.isNull(), released);
        delete form.data();
    }

    // Closing the preview while it prints: the printer lives until the print
    // has returned, then goes, and the file is closed.
    void closeWhilePrinting() {
        QWidget owner;
        OpenReportFile(&owner, Sample(3));
        QCOMPARE(OpenPreviews().size(), 1);
        QPointer<TQRStandardPreview> preview = OpenPreviews().constFirst();
        QPointer<TQRPrinter> printer = preview->ReportPrinter();
        QTimer::singleShot(0, preview, [preview] { preview->close(); });
        preview->PrintClick();
        QVERIFY(!printer);
        QCOMPARE(DescriptorsOn(Sample(3)), 0);
    }

    // The host goes with the main window and takes its printer with it; the
    // preview then shows nothing and holds nothing.
    void hostEndsWithMainWindow() {
        auto owner = std::make_unique<QWidget>();
        OpenReportFile(owner.get(), Sample(2));
        QPointer<TQRStandardPreview> preview = OpenPreviews().constFirst();
        QPointer<TQRPrinter> printer = preview->ReportPrinter();
        owner.reset();
        QVERIFY(!printer);
        QCOMPARE(DescriptorsOn(Sample(2)), 0);
        QVERIFY(preview);
        QCOMPARE(preview->QRPreview->ReportPrinter(), nullptr);
        preview->close();
    }

    // Closing the main window ends the program even with previews open; the
    // previews and the printers go at the end.
    void closingMainWindowEndsProgram() {
        auto principal = std::make_unique<TPrincipal>();
        principal->show();
        EndProgramWithMainWindow(*principal);
        OpenReportFile(principal.get(), Sample(2));
        QPointer<TQRPrinter> printer = OpenPreviews().constFirst()->ReportPrinter();
        QTimer::singleShot(0, principal.get(), [&] { principal->close(); });
        QObject watchdog;
        QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        DestroyPreviewWindows();
        QVERIFY(OpenPreviews().isEmpty());
        QVERIFY(printer);
        principal.reset();
        QVERIFY(!printer);
        QCOMPARE(DescriptorsOn(Sample(2)), 0);
    }
};

QRV_APP_TEST_MAIN(ReportHostTest)

#include "report_host_test.moc"
