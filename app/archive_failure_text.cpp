/*
 * Turns an exception from archive work into one translated sentence for the user.
 * ArchiveFailureText tells the exception's type, takes from it the index or file and the kind of
 * failure, has Detail word the cause and Lead put it behind the task that failed. Nothing is kept
 * between calls; the search window calls it from its workers as well as from the GUI thread.
 */
#include "app/archive_failure_text.h"

#include "archive/index_store.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <new>

namespace app {

namespace {

struct ArchiveFailureWords {
    // The macro gives this plain struct its own tr() context and ends in a private section, hence
    // the "public:" after it.
    Q_DECLARE_TR_FUNCTIONS(app::ArchiveFailure)

public:
    // An empty index picks the wording without a name. The two-argument arg() fills both places in
    // one pass, so a path that itself contains "%2" is left alone: Search, "/a/idx" and "the disk
    // is full" give "Could not search the index /a/idx: the disk is full".
    static QString Lead(ArchiveTask task, const QString& index, const QString& detail) {
        switch (task) {
        case ArchiveTask::Search:
            return index.isEmpty() ? tr("Could not search the archive: %1").arg(detail)
                                   : tr("Could not search the index %1: %2").arg(index, detail);
        case ArchiveTask::Index:
            return index.isEmpty() ? tr("Could not index: %1").arg(detail)
                                   : tr("Could not index into the index %1: %2").arg(index, detail);
        case ArchiveTask::SaveFolders:
            return index.isEmpty() ? tr("Could not save the list of folders: %1").arg(detail)
                                   : tr("Could not save the list of folders %1: %2").arg(index, detail);
        }
        return detail;
    }

    // `detail` is used for a damaged index, one that cannot be opened and an unexpected failure;
    // the other wordings drop it. Other breaks out of the switch to share the last return with
    // values outside the enum.
    static QString Detail(archive::IndexFailure failure, const QString& detail) {
        switch (failure) {
        case archive::IndexFailure::NoIndexYet:
            return tr("there is no index yet; index the folders with \"Index now\"");
        case archive::IndexFailure::Damaged:
            return tr("the index is damaged (%1)").arg(detail);
        case archive::IndexFailure::Busy:
            return tr("another qrptool index is writing this index");
        case archive::IndexFailure::CannotOpen:
            return tr("cannot open it (%1)").arg(detail);
        case archive::IndexFailure::NoPermission:
            return tr("no permission to read or write it");
        case archive::IndexFailure::DiskFull:
            return tr("the disk is full");
        case archive::IndexFailure::NewerVersion:
            return tr("the index was made by a newer version of the program");
        case archive::IndexFailure::OlderVersion:
            return tr("the index is of an older version; index the folders with \"Index now\"");
        case archive::IndexFailure::ChangingTooFast:
            return tr("the index is changing too fast to be read; try again");
        case archive::IndexFailure::NotAnIndex:
            return tr("it holds other files or data, not an index");
        case archive::IndexFailure::Other:
            break;
        }
        return tr("unexpected failure (%1)").arg(detail);
    }

    static QString OutOfMemory() { return tr("not enough memory"); }
};

// Names are raw bytes in the file system's encoding, so decodeName reads them rather than a fixed
// UTF-8 conversion.
QString Decoded(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

} // namespace

QString ArchiveFailureText(ArchiveTask task, const std::exception& failure) {
    if (const auto* error = dynamic_cast<const archive::IndexError*>(&failure))
        return ArchiveFailureWords::Lead(
            task, Decoded(error->Index()),
            ArchiveFailureWords::Detail(error->Failure(), QString::fromUtf8(error->Detail())));
    // A file the archive handles through the standard library.
    if (const auto* error = dynamic_cast<const std::filesystem::filesystem_error*>(&failure))
        return ArchiveFailureWords::Lead(
            task, Decoded(error->path1().string()),
            ArchiveFailureWords::Detail(archive::FailureOfErrno(error->code().value()),
                                        QString::fromStdString(error->code().message())));
    // No index belongs to this failure, so the empty name selects Lead's short wording.
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return ArchiveFailureWords::Lead(task, QString(), ArchiveFailureWords::OutOfMemory());
    return ArchiveFailureWords::Lead(
        task, QString(),
        ArchiveFailureWords::Detail(archive::IndexFailure::Other, QString::fromUtf8(failure.what())));
}

} // namespace app
