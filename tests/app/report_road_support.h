#pragma once

// Helpers for tests that take a saved report down the viewer's road: sample
// files, the recording printer in place of the system's printing, the open
// preview windows, the descriptors held on a file, and a script that answers
// the modal windows (file dialogs, error boxes) as a user would.

#include "app/principal.h"
#include "platform/app_services.h"
#include "platform/device/application_printer.h"
#include "platform/device/recording_printer.h"
#include "preview/standard_preview.h"
#include "samples/sample_report_file.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace road {

// The recording printer double as the application's printer and as the
// device of every report printer made from now on.
inline void UseRecordingPrinters() {
    platform::SetApplicationPrinter(std::make_unique<platform::RecordingPrinter>());
    platform::SetDevicePrinterFactory([] { return std::make_unique<platform::RecordingPrinter>(); });
}

// The sample customer report (A4 pages recorded at 96 pixels per inch).
inline void WriteSample(const QString& fileName, int pages) {
    WriteSampleReportFile(QFile::encodeName(fileName).toStdString(), pages, 96);
}

// A saved report of one page of the given frame (hundredths of a
// millimetre), stored uncompressed or compressed; the header says how,
// unless told otherwise.
inline void WriteReport(const QString& fileName, emf::RectL frame, bool compress, bool flagCompressed) {
    qrvtest::QrpRecipe qrp;
    qrvtest::EmfRecipe page;
    page.frame = frame;
    // The reference device is the screen, so that the page measures as it
    // would have been recorded there.
    page.devicePixels = {794, 1123};
    page.deviceMillimeters = {210, 297};
    qrp.pages = {qrvtest::BuildEmf(page)};
    qrp.compress = compress;
    qrp.compressedFlag = flagCompressed ? 1 : 0;
    qrvtest::WriteFile(QFile::encodeName(fileName).toStdString(), qrvtest::BuildQrp(qrp));
}

inline void WriteReport(const QString& fileName, emf::RectL frame, bool compress) {
    WriteReport(fileName, frame, compress, compress);
}

inline QByteArray FileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many of this process's open descriptors refer to the file.
inline int DescriptorsOn(const QString& fileName) {
    const QString target = QFileInfo(fileName).canonicalFilePath();
    if (target.isEmpty())
        return 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& entry :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(descriptors.filePath(entry)) == target)
            ++count;
    return count;
}

// The preview windows on screen, oldest first.
inline QList<preview::TQRStandardPreview*> OpenPreviews() {
    QList<preview::TQRStandardPreview*> previews;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<preview::TQRStandardPreview*>(window);
        if (preview != nullptr && preview->isVisible())
            previews.append(preview);
    }
    return previews;
}

// Closes every preview window and waits until they are gone.
inline void CloseOpenPreviews() {
    for (preview::TQRStandardPreview* preview : OpenPreviews())
        preview->close();
    QTRY_VERIFY(OpenPreviews().isEmpty());
}

using ModalStep = std::function<void(QWidget* modal)>;

// Answers the modal windows that come up while it lives, one step each, in
// order. A modal window that comes up after the last step is closed and
// counted, so that a test never hangs on a window it did not expect.
class ModalScript {
public:
    explicit ModalScript(QList<ModalStep> steps) : m_steps(std::move(steps)) {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start();
    }

    bool Done() const { return m_steps.isEmpty(); }
    // Titles of the modal windows that came up unexpected.
    const QStringList& Unexpected() const { return m_unexpected; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            m_answered.clear();
            return;
        }
        if (modal == m_answered)
            return;
        m_answered = modal;
        if (m_steps.isEmpty()) {
            m_unexpected.append(modal->windowTitle() + QStringLiteral(": ") +
                                (qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text()
                                                                   : modal->objectName()));
            modal->close();
            return;
        }
        const ModalStep step = m_steps.takeFirst();
        const QPointer<QWidget> guard(modal);
        step(modal);
        // A step that failed half-way leaves its window up: close it.
        if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard)
            guard->close();
    }

    QList<ModalStep> m_steps;
    QStringList m_unexpected;
    QPointer<QWidget> m_answered;
    QTimer m_poll;
};

// A file dialog step: the user types the full name and presses Enter.
inline ModalStep TypeFileName(const QString& fileName, QString* title = nullptr) {
    return [fileName, title](QWidget* modal) {
        QVERIFY(qobject_cast<QFileDialog*>(modal) != nullptr);
        if (title != nullptr)
            *title = modal->windowTitle();
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        // With the focus in the name box, as after typing, the typed name
        // replaces the file the dialog offered.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(fileName);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// A new main window shown, then the report opened through F1 as a user opens
// it: the preview window, or null when the window or the preview did not
// come up.
inline preview::TQRStandardPreview* OpenWithF1(std::unique_ptr<app::TPrincipal>& principal,
                                               const QString& fileName) {
    principal = std::make_unique<app::TPrincipal>();
    principal->show();
    principal->activateWindow();
    if (!QTest::qWaitForWindowActive(principal.get()))
        return nullptr;
    ModalScript script({TypeFileName(fileName)});
    QTest::keyClick(principal.get(), Qt::Key_F1);
    if (!script.Done() || OpenPreviews().size() != 1)
        return nullptr;
    return OpenPreviews().constFirst();
}

// A file dialog step: the user cancels.
inline ModalStep Cancel() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->reject();
    };
}

// What an error box showed.
struct BoxSeen {
    QString Text;
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// A message box step: records the box and presses OK.
inline ModalStep PressOk(BoxSeen* seen) {
    return [seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        *seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        QTest::keyClick(box, Qt::Key_Return);
    };
}

} // namespace road
