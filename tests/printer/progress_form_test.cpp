/*
 * Checks the progress window together with a real report printer on a recording device. The two
 * are linked both ways: the printer posts progress to the form, and the form reads the percentage
 * from the printer and passes a cancel back. Posted messages arrive when the queue is pumped, so a
 * test pumps it before looking at the gauge or text.
 */
#include "preview/progress_form.h"

#include "platform/app_services.h"
#include "printer/report_printer.h"
#include "tests/printer/printer_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

namespace {
class ProgressForm : public testing::Test {
protected:
    // Comes first because the printer takes its device from here when constructed, and it must
    // outlive both printer and form.
    RecordingDevices devices;
    TQRPrinter printer;
    TQRProgressForm form;

    void SetUp() override {
        form.ReportPrinter = &printer;
        printer.PreviewClient = &form;
    }
};

TEST_F(ProgressForm, WindowAsStored) {
    EXPECT_EQ(form.windowTitle(), "Imprimindo...");
    EXPECT_EQ(form.size(), QSize(149, 97));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    struct Item {
        const char* name;
        QRect geometry;
    };
    for (const Item& item : {Item{"Gauge", QRect(16, 18, 114, 16)}, Item{"Info", QRect(0, 44, 145, 13)},
                             Item{"CancelButton", QRect(36, 60, 75, 25)}}) {
        const auto* child = form.findChild<QWidget*>(QString::fromLatin1(item.name));
        // Ends the test at once, since the next line dereferences the pointer.
        ASSERT_NE(child, nullptr) << item.name;
        EXPECT_EQ(child->geometry(), item.geometry) << item.name;
    }
    EXPECT_EQ(form.CancelButton->text(), "&Cancelar");
    EXPECT_EQ(form.Gauge->minimum(), 0);
    EXPECT_EQ(form.Gauge->maximum(), 100);
    EXPECT_TRUE(form.Info->text().isEmpty());
    EXPECT_EQ(form.Info->alignment(), Qt::AlignCenter);
}

class ProgressSteps : public ProgressForm, public testing::WithParamInterface<int> {};

// Each notification reads the printer's current percentage; only multiples
// of 5 are shown.
TEST_P(ProgressSteps, OnlyMultiplesOfFiveAreShown) {
    // Gives the window a known value to keep when the next step is not shown: after 35, a step to
    // 99 leaves 35, while 45 replaces it.
    printer.SetProgressPercent(35);
    // Must run before the second step. The form reads the percentage on delivery, so an
    // undelivered first message would find the later value and 35 would not be shown.
    ProcessPendingMessages();
    const int percent = GetParam();
    printer.SetProgressPercent(percent);
    ProcessPendingMessages();
    const bool shown = percent % 5 == 0;
    EXPECT_EQ(form.Gauge->value(), shown ? percent : 35);
    EXPECT_EQ(form.Info->text(), QStringLiteral("%1%  Completed").arg(shown ? percent : 35));
}

INSTANTIATE_TEST_SUITE_P(Percent, ProgressSteps, testing::Values(0, 1, 4, 5, 6, 9, 10, 45, 99, 100));

TEST_F(ProgressForm, CompletedTextAtOneHundred) {
    printer.SetProgressPercent(100);
    ProcessPendingMessages();
    EXPECT_EQ(form.Info->text(), QString::fromLatin1("100%  Completed"));
}

TEST_F(ProgressForm, CancelButtonCancelsThePrinter) {
    printer.StartDocument();
    form.CancelButton->click();
    EXPECT_TRUE(printer.CancelRequested());
    // Ends the document started above before the fixture is torn down.
    printer.AbandonDocument();
}
} // namespace
