#pragma once

#include <QObject>
#include <QString>

namespace preview {

class TQRStandardPreview;

// Keeps the preview window's memory of files: a saved report shown opens at
// the page, zoom and zoom mode it was last left at, and goes on the
// desktop's list of recent files; the state is written when the window
// leaves the file (another report loaded, the window closed). See
// viewer_state.h and recent_files.h.
class ViewStateKeeper : public QObject {
    Q_OBJECT

public:
    explicit ViewStateKeeper(TQRStandardPreview* window);

private:
    void Shown(const QString& fileName);
    void Remember();

    TQRStandardPreview* m_window;
    QString m_fileName;
};

} // namespace preview
