#pragma once

#include <QObject>

class QFileSystemWatcher;
class QLabel;
class QWidget;

namespace preview {

class TQRStandardPreview;

// The saved report as a file: a report file dropped on the window is shown
// in it; the file shown changed on disk raises a bar over the page that
// offers to load it again (at the page shown); the document's properties
// open from Alt+Enter or the page's context menu ("PropertiesAction").
class ReportFileTools : public QObject {
    Q_OBJECT

public:
    explicit ReportFileTools(TQRStandardPreview* window);

    QWidget* ReloadBar() const { return m_reloadBar; }
    void Reload();
    void ShowProperties();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(const QString& fileName);
    void FileChanged(const QString& fileName);

    TQRStandardPreview* m_window;
    QFileSystemWatcher* m_watcher;
    QWidget* m_reloadBar;
    QLabel* m_reloadText;
};

} // namespace preview
