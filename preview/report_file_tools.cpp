/*
 * Ties the preview window to the file its report came from. The constructor builds the reload bar,
 * the properties action and the watcher, and installs itself as the window's event filter to
 * receive drops. The window's ReportFileChanged signal leads to Watch, which moves the watcher to
 * the new file; a change on disk leads to FileChanged, which shows the bar, and its button to
 * Reload. All the objects are children of the window or of one another, so Qt frees them with it.
 */
#include "preview/report_file_tools.h"

#include "platform/app_services.h"
#include "preview/document_properties_dialog.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// The first local report file among what is dragged; empty for none.
QString ReportFileIn(const QMimeData* data) {
    // Judges by the suffix alone, without looking at the file: from a.txt, b.QRP and c.qrp it
    // picks b.QRP. Remote URLs are passed over.
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".qrp"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}
} // namespace

ReportFileTools::ReportFileTools(TQRStandardPreview* window)
    : QObject(window), m_window(window), m_watcher(new QFileSystemWatcher(this)),
      m_reloadBar(new QWidget(window)) {
    m_reloadBar->setObjectName(QStringLiteral("ReloadBar"));
    m_reloadBar->setAutoFillBackground(true);
    m_reloadBar->setBackgroundRole(QPalette::ToolTipBase);
    m_reloadText = new QLabel(m_reloadBar);
    m_reloadText->setForegroundRole(QPalette::ToolTipText);
    auto* reload = new QPushButton(tr("&Reload"), m_reloadBar);
    reload->setObjectName(QStringLiteral("ReloadButton"));
    auto* close = new QToolButton(m_reloadBar);
    close->setObjectName(QStringLiteral("ReloadBarClose"));
    close->setIcon(window->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Keep the report as it is shown"));
    close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(m_reloadBar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_reloadText, 1);
    layout->addWidget(reload);
    layout->addWidget(close);
    // Stays hidden until FileChanged has a text to show in it.
    m_reloadBar->hide();
    // Over the page, under the toolbar.
    if (auto* column = qobject_cast<QVBoxLayout*>(window->layout()))
        column->insertWidget(column->indexOf(window->QRPreview), m_reloadBar);
    connect(reload, &QPushButton::clicked, this, [this] { RunGuarded([&] { Reload(); }); });
    connect(close, &QToolButton::clicked, m_reloadBar, &QWidget::hide);

    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ReportFileTools::FileChanged);
    connect(window, &TQRStandardPreview::ReportFileChanged, this, &ReportFileTools::Watch);
    // The signal tells only of later changes, so a report the window already shows is picked up
    // here.
    Watch(window->ReportFileName());

    auto* properties = new QAction(tr("Document properties…"), window);
    properties->setObjectName(QStringLiteral("PropertiesAction"));
    // Qt has separate codes for the main Enter key (Key_Return) and the one on the keypad
    // (Key_Enter).
    properties->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    connect(properties, &QAction::triggered, this, [this] { RunGuarded([&] { ShowProperties(); }); });
    window->addAction(properties);

    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

// Starts afresh for the report now shown: a bar about the previous file is hidden and its path
// dropped, so at most one file is watched. An empty or missing name leaves none.
void ReportFileTools::Watch(const QString& fileName) {
    m_reloadBar->hide();
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!fileName.isEmpty() && QFileInfo::exists(fileName))
        m_watcher->addPath(fileName);
}

// A file replaced by another (saved through a new file and renamed) leaves
// the watch list; the new one is watched again.
void ReportFileTools::FileChanged(const QString& fileName) {
    // A notice about a file the window no longer shows must not raise the bar over another report.
    if (fileName != m_window->ReportFileName())
        return;
    if (!m_watcher->files().contains(fileName) && QFileInfo::exists(fileName))
        m_watcher->addPath(fileName);
    m_reloadText->setText(
        QFileInfo::exists(fileName)
            ? tr("The report %1 has changed on disk.").arg(QFileInfo(fileName).fileName())
            : tr("The report %1 is no longer on disk.").arg(QFileInfo(fileName).fileName()));
    m_reloadBar->show();
}

void ReportFileTools::Reload() {
    m_reloadBar->hide();
    // The page number is read before the load begins, as an argument, so the report reopens where
    // the user was.
    m_window->LoadFile(m_window->ReportFileName(), m_window->QRPreview->PageNumber());
}

void ReportFileTools::ShowProperties() {
    const TQRPrinter* printer = m_window->ReportPrinter();
    if (printer == nullptr || m_window->ReportFileName().isEmpty())
        return;
    // The printer's compression setting goes along so that the dialog reads the pages the same way
    // as the viewer.
    DocumentPropertiesDialog dialog(m_window, m_window->ReportFileName(), printer->Compression());
    dialog.exec();
}

// Returning true keeps the event from the window, false lets it through. The watched object is not
// checked, because this filter is installed on the window alone.
bool ReportFileTools::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!ReportFileIn(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        // Consumed even when nothing suits; the drag is then simply not accepted here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString fileName = ReportFileIn(drop->mimeData());
        if (fileName.isEmpty())
            return false;
        // The name is captured by value, since the mime data belongs to the event. The window is
        // the context of the queued call, so Qt discards the call if the window is destroyed
        // first.
        drop->acceptProposedAction();
        // After the drop has ended: a load may show an error box.
        QMetaObject::invokeMethod(
            m_window, [window = m_window, fileName] { RunGuarded([&] { window->LoadFile(fileName); }); },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

} // namespace preview
