#pragma once

#include <QDialog>

#include <atomic>
#include <memory>

class QFormLayout;
class QLabel;
template <typename T> class QFutureWatcher;

namespace preview {

struct ReportProperties;

// The document's properties: its file, size, pages, the sizes its pages
// have, when it was made, how its pages are stored and its header's layout.
// The pages are measured on a worker; the dialog shows the rest at once and
// the sizes when they are known. Closing it stops the worker.
class DocumentPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // `fileName` is the saved report shown; `compressed` how its pages are
    // read.
    DocumentPropertiesDialog(QWidget* parent, const QString& fileName, bool compressed);
    ~DocumentPropertiesDialog() override;

    // Whether the pages have been measured.
    bool Measured() const;

private:
    void Show(const ReportProperties& properties);
    QLabel* Row(const QString& label, const char* name);

    QFormLayout* m_form;
    QLabel* m_file;
    QLabel* m_bytes;
    QLabel* m_pages;
    QLabel* m_sizes;
    QLabel* m_created;
    QLabel* m_compression;
    QLabel* m_header;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QFutureWatcher<std::shared_ptr<ReportProperties>>* m_worker;
};

} // namespace preview
