// Text: EXTTEXTOUTW at the baseline with the font's own advances.
#include "emf/recorder/emf_paint_engine.h"

#include "emf/format/gdi.h"
#include "emf/recorder/emf_record_builder.h"
#include "emf/recorder/emf_shape_records.h"
#include "emf/recorder/text_advances.h"

#include <QPaintDevice>

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t EmrTextEnd =
    EmfRecordFixedSize(EmfRecordType::ExtTextOutW); // the string follows the fixed fields

std::vector<uint8_t> ExtTextOutRecord(const QRect& deviceBounds, const QPoint& reference, const QString& text,
                                      const std::vector<int32_t>& advances) {
    // The advances start on a four-byte boundary after the string: 3 characters take 6 bytes,
    // padded to 8. Align4() below must add the same padding, or this offset would miss them.
    const uint32_t dxOffset = EmrTextEnd + (uint32_t(text.size()) * 2 + 3) / 4 * 4;
    EmfRecordBuilder record(EmfRecordType::ExtTextOutW);
    record.Rect(deviceBounds.left(), deviceBounds.top(), deviceBounds.right(), deviceBounds.bottom());
    record.U32(uint32_t(gdi::GraphicsMode::Advanced))
        .F32(0)
        .F32(0); // scales apply only in the compatible mode
    record.I32(reference.x()).I32(reference.y());
    // The length counts UTF-16 units, so a surrogate pair counts as two. A player reads one
    // advance for each unit, so the advances must match this count.
    record.U32(uint32_t(text.size())).U32(EmrTextEnd);
    record.U32(0);             // options: no clipping or opaque box
    record.Rect(0, 0, -1, -1); // so no rectangle either
    record.U32(dxOffset);
    for (QChar c : text)
        record.U16(c.unicode());
    record.Align4();
    for (int32_t advance : advances)
        record.I32(advance);
    return std::move(record).Finish();
}

} // namespace

void EmfPaintEngine::WriteText(const QPointF& origin, const QTextItem& item) {
    const QTransform transform = state->transform();
    m_decorations.AddText(transform, origin, item);
    QFont font = item.font();
    // The item's render flags decide underline and strikeout, replacing whatever the font itself
    // says.
    font.setUnderline(item.renderFlags() & QTextItem::Underline);
    font.setStrikeOut(item.renderFlags() & QTextItem::StrikeOut);
    const QString text = item.text();
    // The clip goes before the transform because writing it resets the recorded transform to
    // identity.
    SyncClip();
    SyncTransform(transform);
    m_objects->Select(FontRecipe(font, m_geometry.pixelsPerInch));
    SyncTextColor(state->pen().color());
    // The origin lies on the baseline, so the box starts one ascent above it: a baseline at 100
    // with ascent 12 and descent 4 gives 88 to 104.
    const QRectF box(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    // For rotated text this is the upright box around the turned one, so the bounds still cover
    // it.
    const QRectF device = transform.mapRect(box);
    AddInk(device);
    const auto advances = TextAdvances(text, font, m_device, item.width());
    Append(ExtTextOutRecord(device.toAlignedRect(), ToLogical(origin), text, advances));
}

} // namespace emf
