#pragma once

// PDF parts drawn by the render workers, kept on disk until they are joined,
// so that memory does not grow with the report: each worker writes its parts
// one after another into a temporary file of its own, which is unlinked as
// soon as it is open (nothing is left in the temporary folder however the
// process ends), and a part is known by its worker, offset and length.

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

class QFile;
class QIODevice;

namespace qrptool {

class PdfPartStore {
public:
    struct Part {
        int worker = -1;
        int64_t offset = 0, length = 0;
    };

    explicit PdfPartStore(int workers);
    ~PdfPartStore();
    PdfPartStore(const PdfPartStore&) = delete;
    PdfPartStore& operator=(const PdfPartStore&) = delete;

    // The worker's file, positioned at its end for the next part; only that
    // worker may use it. Raises "Cannot create file %s".
    QIODevice& WorkerFile(int worker);
    // The part the worker wrote since `offset`; raises "Cannot write file %s"
    // when the file did not take all of it (a full disk).
    Part Finished(int worker, int64_t offset);
    // The bytes of a part, once no worker writes any more.
    QByteArray Read(const Part& part);

private:
    std::vector<std::unique_ptr<QFile>> m_files;
    std::vector<std::string> m_names; // for messages: the files are already unlinked
};

} // namespace qrptool
