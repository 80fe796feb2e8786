/*
 * Paints a row of sunken text panels across a status bar, without child widgets. Only the texts
 * change after construction, and painting and repainting both take their geometry from PanelRect,
 * so they agree.
 */
#include "app/status_bar.h"

#include <QPainter>
#include <qdrawutil.h>

namespace app {

namespace {
constexpr int PanelGap = 2;
constexpr int TextMargin = 2;
} // namespace

StatusBar::StatusBar(std::vector<Panel> panels, QWidget* parent)
    : QStatusBar(parent), m_panels(std::move(panels)) {
    setSizeGripEnabled(false);
}

QString StatusBar::PanelText(int index) const {
    if (index < 0 || index >= PanelCount())
        return {};
    return m_panels[size_t(index)].Text;
}

void StatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= PanelCount() || m_panels[size_t(index)].Text == text)
        return;
    m_panels[size_t(index)].Text = text;
    update(PanelRect(index));
}

// The index must be valid, as it isn't checked here. With widths 100 and 50 before the last panel
// in a bar 300 wide, the panels start at 0, 102 and 154, and the last is 146 wide.
QRect StatusBar::PanelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_panels[size_t(i)].Width + PanelGap;
    const bool last = index == PanelCount() - 1;
    const int width = last ? std::max(0, this->width() - left) : m_panels[size_t(index)].Width;
    return QRect(left, PanelGap, width, height() - PanelGap);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect rect = PanelRect(i);
        qDrawShadePanel(&painter, rect, palette(), true, 1);
        const QRect textRect = rect.adjusted(TextMargin, 1, -TextMargin, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        const Panel& panel = m_panels[size_t(i)];
        // Clipping keeps a long text out of the next panel; it is lifted again so that the next
        // frame is drawn whole.
        painter.setClipRect(textRect);
        painter.drawText(textRect, int(panel.Alignment | Qt::AlignVCenter) | Qt::TextSingleLine, panel.Text);
        painter.setClipping(false);
    }
}

} // namespace app
