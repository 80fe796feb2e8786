// The preview window's mouse and key additions: zoom in steps with Ctrl+wheel
// and Ctrl+plus/minus/0, the wheel across page ends, panning with the middle
// button, and going to a page with Ctrl+G.
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview.h"
#include "preview/zoom_steps.h"
#include "tests/preview/preview_fixture.h"
#include "tests/preview/shown_window.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

using previewtest::MakeDocument;

namespace {
using Window = previewtest::ShownWindow;

// Runs `drive` on the modal dialog once one is up. A key with a modifier lets
// events run when the modifier goes down, before the key itself, so the
// dialog is looked for until it comes.
void WhenDialogShows(std::function<void(QWidget*)> drive) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, drive] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            drive(modal);
        }
    });
    poll->start(10);
}
} // namespace

class PreviewToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previewtest::UseTestPlatform(); }

    void ZoomStepsStayInRange_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("next");
        QTest::newRow("up from a step") << 100 << 1 << 125;
        QTest::newRow("down from a step") << 100 << -1 << 75;
        QTest::newRow("up from between steps") << 91 << 1 << 100;
        QTest::newRow("down from between steps") << 91 << -1 << 75;
        QTest::newRow("up at the largest") << 2000 << 1 << 2000;
        QTest::newRow("down at the smallest") << 2 << -1 << 2;
        QTest::newRow("down from 3") << 3 << -1 << 2;
    }
    void ZoomStepsStayInRange() {
        QFETCH(int, zoom);
        QFETCH(int, direction);
        QFETCH(int, next);
        QCOMPARE(NextZoomStep(zoom, direction), next);
    }

    // Ctrl+wheel and the zoom keys change the zoom by steps, fixed, with the
    // three zoom buttons released.
    void ZoomByWheelAndKeys_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("zoom");
        QTest::newRow("Ctrl+wheel up") << "wheel+" << 100 << 125;
        QTest::newRow("Ctrl+wheel down") << "wheel-" << 100 << 75;
        QTest::newRow("Ctrl+plus") << "plus" << 91 << 100;
        QTest::newRow("Ctrl+equals") << "equal" << 100 << 125;
        QTest::newRow("Ctrl+minus") << "minus" << 91 << 75;
        QTest::newRow("Ctrl+0") << "zero" << 250 << 100;
        QTest::newRow("Ctrl+plus at the largest") << "plus" << 2000 << 2000;
    }
    void ZoomByWheelAndKeys() {
        QFETCH(QString, input);
        QFETCH(int, start);
        QFETCH(int, zoom);
        auto printer = MakeDocument(2);
        Window window(printer.get());
        window.Preview()->SetZoom(start);
        if (input == "wheel+" || input == "wheel-")
            window.Wheel(input == "wheel+" ? 120 : -120, Qt::ControlModifier);
        else
            window.Key(input == "plus"    ? Qt::Key_Plus
                       : input == "equal" ? Qt::Key_Equal
                       : input == "minus" ? Qt::Key_Minus
                                          : Qt::Key_0,
                       Qt::ControlModifier);
        QCOMPARE(window.Preview()->Zoom(), zoom);
        QCOMPARE(window.Preview()->ZoomMode(), TQRPreview::zmFixed);
        QCOMPARE(window.AnyZoomButtonPressed(), start == zoom);
        QCOMPARE(window.Preview()->PageNumber(), 1);
    }

    // Half notches (a fine wheel or a touchpad) add up to one step.
    void HalfNotchesAddUp() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        window.Wheel(60, Qt::ControlModifier);
        QCOMPARE(window.Preview()->Zoom(), 100);
        window.Wheel(60, Qt::ControlModifier);
        QCOMPARE(window.Preview()->Zoom(), 125);
    }

    // The point under the pointer stays under it.
    void WheelZoomKeepsThePointUnderThePointer() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        TQRPreviewImage* image = window.Preview()->PageImage();
        const QPoint centre = window.Preview()->viewport()->rect().center();
        const QPointF before = QPointF(centre - image->pos()) / image->width();
        window.Wheel(120, Qt::ControlModifier);
        window.Wheel(120, Qt::ControlModifier);
        QCOMPARE(window.Preview()->Zoom(), 150);
        const QPointF after = QPointF(centre - image->pos()) / image->width();
        QVERIFY2((after - before).manhattanLength() < 0.01, "the page slid under the pointer");
    }

    // The wheel scrolls within a page; once at the bottom the next turn goes
    // to the top of the next page, and at the top back to the bottom of the
    // previous page. First and last page stop there.
    void WheelGoesOnAcrossPageEnds() {
        auto printer = MakeDocument(3);
        Window window(printer.get());
        QVERIFY(window.Down()->maximum() > 0);
        window.Down()->setValue(window.Down()->maximum() - 1);
        window.Wheel(-120);
        QCOMPARE(window.Preview()->PageNumber(), 1);
        window.Down()->setValue(window.Down()->maximum());
        window.Wheel(-120);
        QCOMPARE(window.Preview()->PageNumber(), 2);
        QCOMPARE(window.Down()->value(), 0);
        QCOMPARE(window->StatusPanel(1)->text(), QString("Page 2 of 3"));
        window.Wheel(120);
        QCOMPARE(window.Preview()->PageNumber(), 1);
        QCOMPARE(window.Down()->value(), window.Down()->maximum());
        QCOMPARE(window->StatusPanel(1)->text(), QString("Page 1 of 3"));
        window.Down()->setValue(0);
        window.Wheel(120);
        QCOMPARE(window.Preview()->PageNumber(), 1);
        window.Preview()->SetPageNumber(3);
        window.Down()->setValue(window.Down()->maximum());
        window.Wheel(-120);
        QCOMPARE(window.Preview()->PageNumber(), 3);
    }

    void MiddleDragPansTheZoomedPage() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        window.Preview()->SetZoom(300);
        QWidget* viewport = window.Preview()->viewport();
        window.Preview()->horizontalScrollBar()->setValue(500);
        window.Down()->setValue(500);
        const QPoint start = viewport->rect().center();
        QTest::mousePress(viewport, Qt::MiddleButton, Qt::NoModifier, start);
        QMouseEvent move(QEvent::MouseMove, start + QPoint(-40, 70),
                         viewport->mapToGlobal(start + QPoint(-40, 70)), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::MiddleButton, Qt::NoModifier, start + QPoint(-40, 70));
        QCOMPARE(window.Preview()->horizontalScrollBar()->value(), 540);
        QCOMPARE(window.Down()->value(), 430);
        QCOMPARE(window.Preview()->Zoom(), 300);
    }

    // Ctrl+G takes a page number from 1 to the page count; the dialog's OK
    // stays disabled for anything else.
    void GoToPage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("page");
        QTest::newRow("a page") << "4" << true << 4;
        QTest::newRow("the last page") << "5" << true << 5;
        QTest::newRow("past the last") << "6" << false << 1;
        QTest::newRow("zero") << "0" << false << 1;
        QTest::newRow("empty") << "" << false << 1;
    }
    void GoToPage() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, page);
        auto printer = MakeDocument(5);
        Window window(printer.get());
        bool okEnabled = true;
        QString label;
        WhenDialogShows([&](QWidget* dialog) {
            label = dialog->findChild<QLabel*>()->text();
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("PageField"));
            field->clear();
            QTest::keyClicks(field, typed);
            okEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(field, Qt::Key_Return);
            if (dialog->isVisible())
                qobject_cast<QDialog*>(dialog)->reject();
        });
        window.Key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(label, QString("Page number (1 to 5):"));
        QCOMPARE(okEnabled, accepted);
        QCOMPARE(window.Preview()->PageNumber(), page);
        QCOMPARE(window->StatusPanel(1)->text(), QString("Page %1 of 5").arg(page));
    }

    // With nothing added open, Esc still closes the window.
    void EscStillCloses() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        QPointer<TQRStandardPreview> shown = window.operator->();
        window.Key(Qt::Key_Escape);
        QTRY_VERIFY(shown.isNull() || !shown->isVisible());
    }
};

QTEST_MAIN(PreviewToolsTest)

#include "preview_shortcuts_test.moc"
