// The preview window's file dialogs: Windows filters in Qt's form, the
// dialog's settings, what it hands back, and lower-case files listed.
#include "preview/report_file_dialog.h"
#include "tests/preview/preview_fixture.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace platform;
using namespace printer;
using namespace preview;

namespace {
// Runs `drive` on the file dialog once it is up.
void WhenDialogShows(std::function<void(QFileDialog*)> drive) {
    // A failed cast ends only this lambda, so `drive` never gets a null dialog.
    previewtest::WhenModalShows([drive](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        drive(dialog);
    });
}

void Touch(const QString& fileName) {
    // Opening for writing creates the empty file, and the destructor closes it.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class ReportFileDialogTest : public QObject {
    Q_OBJECT

private slots:
    void WindowsFiltersBecomeQtFilters_data();
    void WindowsFiltersBecomeQtFilters();
    void SaveDialogSettingsAndChoice();
    void OpenDialogHandsBackNamesThatDoNotExist();
    void CancelGivesNothing();
    void PatternsMatchWithoutRegardToCase();
};

void ReportFileDialogTest::WindowsFiltersBecomeQtFilters_data() {
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QStringList>("qt");
    // A description that already shows its pattern is kept as it stands, here and in the next row,
    // where no blank comes before the bracket.
    QTest::newRow("open filter") << "Report file (*.QRP)|*.QRP" << QStringList{"Report file (*.QRP)"};
    QTest::newRow("save filter, no blank") << "Report file(*.QRP)|*.QRP" << QStringList{"Report file(*.QRP)"};
    // Without a pattern in the description, one is added from the second half of the pair.
    QTest::newRow("bare description") << "Report file|*.QRP" << QStringList{"Report file (*.QRP)"};
    // Windows parts patterns with a semicolon, Qt with a blank.
    QTest::newRow("several patterns") << "Pictures|*.png;*.jpg" << QStringList{"Pictures (*.png *.jpg)"};
    QTest::newRow("two entries") << "Report file(*.QRP)|*.QRP|Text (*.txt)|*.txt"
                                 << QStringList{"Report file(*.QRP)", "Text (*.txt)"};
    // Descriptions and patterns come in pairs, so the third part has no partner and is dropped.
    QTest::newRow("dangling description") << "Report file|*.QRP|Other" << QStringList{"Report file (*.QRP)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void ReportFileDialogTest::WindowsFiltersBecomeQtFilters() {
    QFETCH(QString, windows);
    QFETCH(QStringList, qt);
    QCOMPARE(QtNameFilters(windows), qt);
}

// No overwrite prompt, the extension of the type chosen added to a bare
// name (the default extension for the first type), and the chosen filter
// counted from 1.
void ReportFileDialogTest::SaveDialogSettingsAndChoice() {
    QTemporaryDir folder;
    Touch(folder.filePath("old.QRP"));
    WhenDialogShows([&](QFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Save report"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->options(), QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        QCOMPARE(dialog->nameFilters(), (QStringList{"Report file(*.QRP)", "Text (*.txt)"}));
        QCOMPARE(dialog->defaultSuffix(), QString("QRP"));
        previewtest::ChooseFileType(dialog, "Text (*.txt)");
        dialog->setDirectory(folder.path());
        previewtest::TypeFileName(dialog, "old");
    });
    const auto chosen = RunReportFileDialog(
        nullptr,
        {FileDialogKind::Save, "Save report", "Report file(*.QRP)|*.QRP|Text (*.txt)|*.txt", "QRP", {}});
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->fileName, folder.filePath("old.txt"));
    QCOMPARE(chosen->filterIndex, 2);
}

// As the Windows open dialog without "file must exist": the caller decides
// what to say about a name that is not there.
void ReportFileDialogTest::OpenDialogHandsBackNamesThatDoNotExist() {
    QTemporaryDir folder;
    WhenDialogShows([&](QFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Load report"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->options(), QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog->nameFilters(), QStringList{"Report file (*.QRP)"});
        QCOMPARE(dialog->defaultSuffix(), QString());
        dialog->setDirectory(folder.path());
        previewtest::TypeFileName(dialog, "missing.QRP");
    });
    const auto chosen = RunReportFileDialog(
        nullptr, {FileDialogKind::Open, "Load report", "Report file (*.QRP)|*.QRP", "", {}});
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->fileName, folder.filePath("missing.QRP"));
    QCOMPARE(chosen->filterIndex, 1);
}

void ReportFileDialogTest::CancelGivesNothing() {
    WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(
        !RunReportFileDialog(nullptr, {FileDialogKind::Open, "Load report", "Report file|*.QRP", "", {}}));
}

// Reports saved on other systems often carry a lower-case extension.
void ReportFileDialogTest::PatternsMatchWithoutRegardToCase() {
    QTemporaryDir folder;
    Touch(folder.filePath("lower.qrp"));
    Touch(folder.filePath("UPPER.QRP"));
    Touch(folder.filePath("other.txt"));
    QStringList listed;
    WhenDialogShows([&](QFileDialog* dialog) {
        dialog->setDirectory(folder.path());
        // The folder is read on another thread and its rows arrive in
        // batches; what did arrive is compared below.
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        static_cast<void>(
            QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000));
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            listed.append(view->model()->index(row, 0, root).data().toString());
        dialog->reject();
    });
    RunReportFileDialog(nullptr, {FileDialogKind::Open, "Load report", "Report file (*.QRP)|*.QRP", "", {}});
    listed.sort();
    QCOMPARE(listed, (QStringList{"UPPER.QRP", "lower.qrp"}));
}

QTEST_MAIN(ReportFileDialogTest)

#include "report_file_dialog_test.moc"
