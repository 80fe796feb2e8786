/*
 * Shows a saved report's properties in a form of labels while a pool thread measures the file. The
 * constructor builds the rows, fills in the file name and starts ReadReportProperties. When the
 * watcher signals the end, the GUI thread either fills the other rows from the result or says that
 * the file could not be read. The dialog and the worker share one stop flag and the worker uses
 * nothing else of the dialog, so either may end first.
 */
#include "preview/document_properties_dialog.h"

#include "preview/report_properties.h"
#include "storage/ole_date.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace storage;

namespace preview {

namespace {
constexpr int MinimumWidth = 560;

// Numbers and dates in the viewer's language.
QLocale ViewerLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// A square page counts as portrait. Brazilian formatting has a decimal comma: 297 by 210 gives
// "297,0 × 210,0 mm, landscape".
QString SizeText(QSizeF mm) {
    const QLocale locale = ViewerLocale();
    const QString orientation = mm.width() > mm.height() ? DocumentPropertiesDialog::tr("landscape")
                                                         : DocumentPropertiesDialog::tr("portrait");
    return QStringLiteral("%1 × %2 mm, %3")
        .arg(locale.toString(mm.width(), 'f', 1), locale.toString(mm.height(), 'f', 1), orientation);
}

QString DateText(double oleDate) {
    // A date that cannot be converted and a stored 0 both read as not recorded.
    const std::optional<CivilTime> time = CivilFromOleDate(oleDate);
    if (!time || oleDate == 0)
        return DocumentPropertiesDialog::tr("not recorded");
    // The header holds a local time of no zone.
    return ViewerLocale().toString(QDate(time->year, time->month, time->day), QLocale::LongFormat) +
           QStringLiteral(", ") +
           QTime(time->hour, time->minute, time->second).toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(QWidget* parent, const QString& fileName, bool compressed)
    : QDialog(parent), m_stop(std::make_shared<std::atomic<bool>>(false)),
      m_worker(new QFutureWatcher<std::shared_ptr<ReportProperties>>(this)) {
    setObjectName(QStringLiteral("DocumentProperties"));
    setWindowTitle(tr("Document properties"));
    // Row adds to this form, so it must exist before the first call; it joins the dialog when the
    // outer layout takes it in below.
    m_form = new QFormLayout;
    m_file = Row(tr("File:"), "PropertyFile");
    m_bytes = Row(tr("Size:"), "PropertyBytes");
    m_pages = Row(tr("Pages:"), "PropertyPages");
    m_sizes = Row(tr("Page sizes:"), "PropertySizes");
    m_created = Row(tr("Created:"), "PropertyCreated");
    m_compression = Row(tr("Pages stored:"), "PropertyCompression");
    m_header = Row(tr("Header:"), "PropertyHeader");
    m_file->setText(fileName);
    m_sizes->setText(tr("measuring the pages…"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
    setMinimumWidth(MinimumWidth);

    connect(
        m_worker, &QFutureWatcher<std::shared_ptr<ReportProperties>>::finished, this,
        [this] {
            // A null pointer is how the worker reports a failed read.
            if (const auto properties = m_worker->result())
                Show(*properties);
            else
                m_sizes->setText(tr("the file could not be read"));
        });
    // The lambda captures copies and the shared flag, not the dialog itself, because it may still
    // be running after the dialog is destroyed.
    m_worker->setFuture(QtConcurrent::run([fileName, compressed, stop = m_stop]() {
        try {
            return std::make_shared<ReportProperties>(ReadReportProperties(fileName, compressed, *stop));
        } catch (const std::exception&) {
            // Caught here because QtConcurrent would otherwise carry the exception over and
            // rethrow it from result(), inside the finished handler.
            return std::shared_ptr<ReportProperties>();
        }
    }));
}

// The worker holds what it needs; told to stop, it ends on its own.
DocumentPropertiesDialog::~DocumentPropertiesDialog() {
    *m_stop = true;
    // The watcher is a child, deleted by the QObject base after this body. Disconnecting now keeps
    // the finished handler from running on a dialog that is already partly destroyed.
    m_worker->disconnect(this);
}

// Also true after a failed read, since it tells only that the worker has ended.
bool DocumentPropertiesDialog::Measured() const {
    return m_worker->isFinished();
}

QLabel* DocumentPropertiesDialog::Row(const QString& label, const char* name) {
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(MinimumWidth * 2 / 3);
    m_form->addRow(label, value);
    return value;
}

void DocumentPropertiesDialog::Show(const ReportProperties& properties) {
    const QLocale locale = ViewerLocale();
    m_bytes->setText(tr("%1 bytes").arg(locale.toString(properties.bytes)));
    m_pages->setText(locale.toString(properties.pages));
    QStringList sizes;
    // With a single size the page list would add nothing, so it is left out; with several, each
    // size gets its own line with its page ranges.
    for (const ReportProperties::SizeGroup& group : properties.sizes)
        sizes.append(properties.sizes.size() == 1
                         ? SizeText(group.sizeMm)
                         : tr("%1: pages %2").arg(SizeText(group.sizeMm), PageRanges(group.pages)));
    if (properties.unreadPages > 0)
        sizes.append(tr("%n page(s) could not be read", nullptr, properties.unreadPages));
    m_sizes->setText(sizes.join(QLatin1Char('\n')));
    adjustSize();
    m_created->setText(DateText(properties.header.CreatedAt));
    m_compression->setText(properties.header.CompressedFlag != 0 ? tr("compressed") : tr("not compressed"));
    m_header->setText(properties.header.Length == OldReportHeaderLength
                          ? tr("%1 bytes (older layout)").arg(properties.header.Length)
                          : tr("%1 bytes").arg(properties.header.Length));
}

} // namespace preview
