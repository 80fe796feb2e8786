/*
 * Talks to the CUPS spooler over one connection per object, with a time limit on connecting and on
 * each wait for data. Requests to list queues or submit a file go through that connection, and a
 * timeout callback records in the object that a wait expired. When a request fails, that record
 * and the last CUPS status decide the wording of the EPrinter raised. Looking up a single queue
 * goes through the full listing.
 */
#include "platform/device/cups_server.h"

#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cups/cups.h>

namespace platform {
namespace {
// The timeout callback: each wait gives up at its first expiry.
int GiveUp(http_t*, void* timedOut) {
    *static_cast<bool*>(timedOut) = true;
    // Zero tells CUPS to give up; any other value would make it wait for another period.
    return 0;
}

// The texts are written in English and spoken in the language of the
// catalogue the program installed, if any.
QString Describe(const QString& what) {
    // Both values go in through one arg call, so a percent sign in the server name or the text is
    // not taken for a placeholder.
    return QCoreApplication::translate("platform::CupsServer", "the print spooler (%1) %2")
        .arg(CupsServer::Name(), what);
}

QString SilentFor() {
    return QCoreApplication::translate("platform::CupsServer", "does not answer (no reply within %1 s)")
        .arg(CupsServer::AnswerSeconds);
}

// Marked as not returning because Queue ends in this call without a return value of its own.
[[noreturn]] void Raise(const QString& message) {
    throw EPrinter(message.toStdString());
}

PrintQueue::State StateFor(int state) {
    switch (state) {
    case IPP_PSTATE_PROCESSING:
        return PrintQueue::State::Printing;
    case IPP_PSTATE_STOPPED:
        return PrintQueue::State::Stopped;
    default:
        return PrintQueue::State::Idle;
    }
}
} // namespace

QString CupsServer::Name() {
    const QString server = QString::fromLocal8Bit(cupsServer());
    // A leading slash means a local socket path, which has no port. A host is shown with it, as in
    // localhost:631.
    if (server.startsWith(QLatin1Char('/')))
        return server;
    return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

CupsServer::CupsServer() {
    // httpConnect2 returns null for both kinds of failure, so the time it took tells them apart.
    // With a limit of 10 s, a failure after 1 s reads as not running and one after 9 s as silent.
    QElapsedTimer waited;
    waited.start();
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          AnswerSeconds * 1000, nullptr);
    // Refused at once: nothing listens there. Given up: something does, or
    // the way there is lost.
    if (m_http == nullptr)
        Raise(Describe(waited.hasExpired(AnswerSeconds * 1000 / 2)
                           ? SilentFor()
                           : QCoreApplication::translate("platform::CupsServer", "is not running")));
    // CUPS keeps the address of m_timedOut, so this object must stay where it is while the
    // connection is open.
    httpSetTimeout(m_http, AnswerSeconds, GiveUp, &m_timedOut);
}

CupsServer::~CupsServer() {
    httpClose(m_http);
}

void CupsServer::Fail(const QString& subject, const QString& during) const {
    // Tested first because an expired wait also leaves a general error status behind, which would
    // otherwise be reported as the spooler having stopped answering.
    if (m_timedOut)
        Raise(Describe(
            QCoreApplication::translate("platform::CupsServer", "%1 while %2").arg(SilentFor(), during)));
    const ipp_status_t status = cupsLastError();
    // No answer at all: the spooler closed the connection or went away.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
        Raise(Describe(
            QCoreApplication::translate("platform::CupsServer", "stopped answering while %1").arg(during)));
    // The spooler did answer here, so its own explanation is passed on.
    Raise(Describe(QCoreApplication::translate("platform::CupsServer", "refused %1: %2")
                       .arg(subject, QString::fromUtf8(cupsLastErrorString()))));
}

std::vector<PrintQueue> CupsServer::Queues() {
    static const char* const Wanted[] = {"printer-name", "printer-state", "printer-is-accepting-jobs",
                                         "printer-make-and-model"};
    // cupsDoRequest frees the request whatever the outcome, so it is not deleted here. The
    // response belongs to this method.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(Wanted)), nullptr, Wanted);
    ipp_t* response = cupsDoRequest(m_http, request, "/");
    const ipp_status_t status = cupsLastError();
    std::vector<PrintQueue> queues;
    // Status codes up to this one mean success. An error can come with a response or without one,
    // and ippDelete accepts null.
    if (response == nullptr || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        // A spooler without queues says it found none.
        if (status == IPP_STATUS_ERROR_NOT_FOUND && !m_timedOut)
            return queues;
        Fail(QCoreApplication::translate("platform::CupsServer", "to list the printers"),
             QCoreApplication::translate("platform::CupsServer", "listing the printers"));
    }
    PrintQueue queue;
    // The response is one flat run of attributes, with a separator between printers. For A,
    // separator, B, end, the separator stores A and the final pass with a null attribute stores B,
    // which is why the loop tests for the end in its middle.
    for (ipp_attribute_t* attribute = ippFirstAttribute(response);; attribute = ippNextAttribute(response)) {
        const bool groupEnds = attribute == nullptr || ippGetGroupTag(attribute) != IPP_TAG_PRINTER;
        // The general attributes ahead of the first printer also lie outside the printer group;
        // the empty name keeps them from adding a blank queue.
        if (groupEnds && !queue.Name.isEmpty()) {
            queues.push_back(queue);
            queue = PrintQueue{};
        }
        if (attribute == nullptr)
            break;
        const char* name = ippGetName(attribute);
        // Separators have no name.
        if (name == nullptr)
            continue;
        const QByteArray key(name);
        if (key == "printer-name")
            queue.Name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        else if (key == "printer-make-and-model")
            queue.MakeAndModel = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        else if (key == "printer-state")
            queue.QueueState = StateFor(ippGetInteger(attribute, 0));
        else if (key == "printer-is-accepting-jobs")
            queue.AcceptingJobs = ippGetBoolean(attribute, 0) != 0;
    }
    // The strings in the response die with it; the queues hold converted copies.
    ippDelete(response);
    // A null name asks for the default destination, where a user's own default comes before the
    // server's.
    cups_dest_t* fallback = cupsGetNamedDest(m_http, nullptr, nullptr);
    if (fallback != nullptr) {
        const QString defaultName = QString::fromUtf8(fallback->name);
        for (PrintQueue& each : queues)
            each.IsDefault = each.Name == defaultName;
        cupsFreeDests(1, fallback);
    } else if (m_timedOut) {
        // Null without a timeout is no error: there is no default, and the queues go back with
        // none marked.
        Fail(QCoreApplication::translate("platform::CupsServer", "to name the default printer"),
             QCoreApplication::translate("platform::CupsServer", "naming the default printer"));
    }
    return queues;
}

PrintQueue CupsServer::Queue(const QString& name) {
    // Asks the spooler anew on each call and compares names exactly, including case.
    for (const PrintQueue& queue : Queues())
        if (queue.Name == name)
            return queue;
    Raise(Describe(
        QCoreApplication::translate("platform::CupsServer", "has no printer named \"%1\"").arg(name)));
}

int CupsServer::Submit(const QString& queue, const QString& fileName, const QString& title,
                       const std::vector<Option>& options) {
    // cupsAddOption needs a null list and a count of 0 to start with. It copies the strings and
    // returns the new count, which must be passed on to the next call and to the release.
    cups_option_t* list = nullptr;
    int count = 0;
    for (const Option& option : options)
        count = cupsAddOption(option.Name.constData(), option.Value.constData(), count, &list);
    const int job =
        cupsPrintFile2(m_http, queue.toUtf8().constData(), QFile::encodeName(fileName).constData(),
                       title.toUtf8().constData(), count, list);
    // Released before the result is tested, as Fail raises and would leave the list behind.
    cupsFreeOptions(count, list);
    // Job numbers start at 1, so 0 means that nothing was queued.
    if (job == 0)
        Fail(QCoreApplication::translate("platform::CupsServer", "the job for printer %1").arg(queue),
             QCoreApplication::translate("platform::CupsServer",
                                         "the job for printer %1 was sent; the job was not queued")
                 .arg(queue));
    return job;
}

} // namespace platform
