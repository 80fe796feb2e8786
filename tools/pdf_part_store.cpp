/*
 * Keeps one temporary file per worker in slots allocated up front, so workers can fill their own
 * slots without a lock. A worker calls WorkerFile, notes the position, writes its part and passes
 * that position to Finished; Read fetches parts back later.
 */
#include "tools/pdf_part_store.h"

#include "platform/exceptions.h"
#include "platform/temp_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace qrptool {

PdfPartStore::PdfPartStore(int workers)
    : m_files(size_t(std::max(workers, 1))), m_names(size_t(std::max(workers, 1))) {}

PdfPartStore::~PdfPartStore() = default;

QIODevice& PdfPartStore::WorkerFile(int worker) {
    auto& file = m_files.at(size_t(worker));
    if (!file) {
        std::string& name = m_names.at(size_t(worker));
        name = MakeTempFile("qrptool-pdf");
        // The open descriptor keeps the data reachable after the name is removed.
        int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        ::unlink(name.c_str());
        file = std::make_unique<QFile>();
        if (fd < 0 || !file->open(fd, QIODevice::ReadWrite, QFile::AutoCloseHandle)) {
            // QFile takes over the descriptor only when open succeeds, so a failure closes it
            // here.
            if (fd >= 0)
                ::close(fd);
            file.reset();
            throw EFCreateError(name);
        }
    }
    file->seek(file->size());
    return *file;
}

PdfPartStore::Part PdfPartStore::Finished(int worker, int64_t offset) {
    QFile& file = *m_files.at(size_t(worker));
    // Flushing first brings out delayed write errors; the position must then equal the file size.
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() != file.pos())
        throw EStreamError(Messages::Format(Messages::FileWrite, m_names.at(size_t(worker))));
    return {worker, offset, file.pos() - offset};
}

QByteArray PdfPartStore::Read(const Part& part) {
    QFile& file = *m_files.at(size_t(part.worker));
    QByteArray bytes;
    if (file.seek(part.offset))
        bytes = file.read(part.length);
    if (bytes.size() != part.length)
        throw EReadError();
    return bytes;
}

} // namespace qrptool
