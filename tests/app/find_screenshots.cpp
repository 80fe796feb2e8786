// Pictures of the preview's find bar with its hits marked, of a text
// selection, of the document's properties and of the toolbar's keyboard
// focus, on a real display, for a person to look at. Not a test.
//   find_screenshots <folder> <report.qrp> <word>
// Run under Xvfb: xvfb-run -s '-screen 0 1280x1024x24' find_screenshots ...

#include "app/application.h"
#include "app/open_report.h"
#include "app/principal.h"
#include "app/program_start.h"
#include "preview/page_text_commands.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview.h"
#include "preview/standard_preview_interface.h"
#include "preview/text_search.h"
#include "tests/app/screenshot_support.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace platform;
using namespace emf;
using namespace document;
using namespace printer;
using namespace preview;
using namespace app;

namespace {

// A left-button drag over the page image from `from` to `to`.
void Drag(QWidget* image, QPoint from, QPoint to) {
    QTest::mousePress(image, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(image, &move);
    QTest::mouseRelease(image, Qt::LeftButton, {}, to);
}

} // namespace

int main(int argc, char** argv) {
    Application application(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    RegisterStandardPreview();
    TPrincipal principal;
    ShowMainWindowAtStart(principal);
    QueueReportFiles(&principal, {QString::fromLocal8Bit(argv[2])});
    TQRStandardPreview* preview = WaitForPreview();
    if (preview == nullptr)
        return 1;
    // Xvfb has no window manager to carry out the maximized state.
    preview->setGeometry(preview->screen()->availableGeometry());
    preview->activateWindow();
    QTest::qWait(200);

    QTest::keyClick(preview->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    auto* tools = preview->findChild<PageTextCommands*>();
    QTest::keyClicks(preview->findChild<QLineEdit*>(QStringLiteral("FindField")),
                     QString::fromLocal8Bit(argv[3]));
    for (int i = 0; i < 200 && (tools->Search()->Hits().empty() || tools->Search()->Running()); ++i)
        QTest::qWait(50);
    QTest::keyClick(preview->windowHandle(), Qt::Key_F3);
    SaveScreen(folder + "/find-bar-hits.png");

    QTest::keyClick(preview->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(preview->windowHandle(), Qt::Key_Home);
    QWidget* image = preview->QRPreview->PageImage();
    Drag(image, QPoint(image->width() / 10, image->height() / 5),
         QPoint(image->width() * 6 / 10, image->height() * 3 / 10));
    SaveScreen(folder + "/selection.png");
    // What X11's primary selection holds now, as a middle click elsewhere
    // would paste it.
    std::printf("primary selection: %s\n",
                qPrintable(QApplication::clipboard()->text(QClipboard::Selection).left(80)));

    // The properties dialog is modal: its picture is taken while it is up.
    QTimer::singleShot(300, [folder] {
        QWidget* dialog = QApplication::activeModalWidget();
        for (int i = 0; i < 100 && dialog != nullptr &&
                        dialog->findChild<QLabel*>(QStringLiteral("PropertyPages"))->text().isEmpty();
             ++i)
            QTest::qWait(50);
        SaveScreen(folder + "/properties.png");
        if (dialog != nullptr)
            dialog->close();
    });
    QTest::keyClick(preview->windowHandle(), Qt::Key_Return, Qt::AltModifier);

    preview->activateWindow();
    QTest::qWait(200);
    preview->ZoomFit->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(preview->focusWidget(), Qt::Key_Tab);
    SaveScreen(folder + "/toolbar-focus.png");
    preview->close();
    return 0;
}
