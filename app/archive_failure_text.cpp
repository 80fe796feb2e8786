#include "app/archive_failure_text.h"

#include "archive/index_store.h"

#include <QCoreApplication>
#include <QFile>

namespace app {

namespace {

struct ArchiveFailureWords {
    Q_DECLARE_TR_FUNCTIONS(app::ArchiveFailure)

public:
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

    static QString Detail(const archive::IndexError& error) {
        const QString detail = QString::fromUtf8(error.Detail());
        switch (error.Failure()) {
        case archive::IndexFailure::NoIndexYet:
            return tr("there is no index yet; index the folders with \"Index now\"");
        case archive::IndexFailure::Damaged:
            return tr("the index is damaged (%1)").arg(detail);
        case archive::IndexFailure::Busy:
            return tr("another qrptool index is writing this index");
        case archive::IndexFailure::CannotOpen:
            return tr("cannot open it (%1)").arg(detail);
        case archive::IndexFailure::Other:
            break;
        }
        return detail;
    }
};

} // namespace

QString ArchiveFailureText(ArchiveTask task, const std::exception& failure) {
    if (const auto* error = dynamic_cast<const archive::IndexError*>(&failure))
        return ArchiveFailureWords::Lead(task, QFile::decodeName(QByteArray::fromStdString(error->Index())),
                                         ArchiveFailureWords::Detail(*error));
    return ArchiveFailureWords::Lead(task, QString(), QString::fromUtf8(failure.what()));
}

} // namespace app
