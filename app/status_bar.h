#pragma once

#include <QStatusBar>
#include <QString>

#include <vector>

namespace app {

// A status bar of fixed-width panels, each with its own text and alignment;
// the last panel stretches to the right edge of the bar.
class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    struct Panel {
        QString Text;
        int Width = 50;
        Qt::Alignment Alignment = Qt::AlignLeft;
    };

    StatusBar(std::vector<Panel> panels, QWidget* parent);

    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    // The panel's rectangle in the bar's coordinates.
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Panel> m_panels;
};

} // namespace app
