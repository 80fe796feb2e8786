// qrptool printers: one line per print queue, "NAME: STATE, MAKE AND MODEL",
// the system's default marked with "*" (the others with a blank); the state
// is idle, printing or stopped, or rejecting when the queue refuses new jobs.
// A spooler that is down or silent is exit 1 with what failed. What the
// spooler gives (names, models, its messages) is shown escaped.

#include "platform/device/cups_server.h"
#include "platform/exceptions.h"
#include "tools/report_files.h"
#include "tools/shown_text.h"
#include "tools/tool_command.h"

#include <iostream>

namespace qrptool {

namespace {

const char* StateName(const platform::PrintQueue& queue) {
    if (!queue.AcceptingJobs)
        return "rejecting";
    switch (queue.QueueState) {
    case platform::PrintQueue::State::Idle:
        return "idle";
    case platform::PrintQueue::State::Printing:
        return "printing";
    case platform::PrintQueue::State::Stopped:
        break;
    }
    return "stopped";
}

} // namespace

int RunPrinters(const ToolArgs&) {
    std::vector<platform::PrintQueue> queues;
    try {
        queues = platform::CupsServer().Queues();
    } catch (const platform::EPrinter& error) {
        return Complain(error.what(), ExitFailure);
    }
    if (queues.empty())
        std::cerr << "qrptool: no printer is installed\n";
    for (const platform::PrintQueue& queue : queues) {
        const QString model =
            queue.MakeAndModel.isEmpty() ? QStringLiteral("unknown make and model") : queue.MakeAndModel;
        std::cout << (queue.IsDefault ? "* " : "  ") << ShownText(queue.Name.toStdString()) << ": "
                  << StateName(queue) << ", " << ShownText(model.toStdString()) << "\n";
    }
    return ExitOk;
}

} // namespace qrptool
