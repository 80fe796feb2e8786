/*
 * Checks the state and coordinates the recorder writes, down to single fields. Each test records a
 * small drawing on its own 300 × 200 page, splits the bytes into records, picks those of one type
 * and reads fields at byte offsets. Offsets count from the start of a record, whose type and size
 * fill the first 8 bytes, so the first field is at 8. Counting the picked records matters as much
 * as their values, since state should not be written more often than needed.
 */
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"

#include <QPainterPath>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

using T = EmfRecordType;

std::vector<RecordView> RecordsOf(const TMetafile& page) {
    return SplitRecords(page.Bytes());
}

TEST(MappingRecords, LogicalUnitIsASixteenthOfAPixel) {
    // An empty drawing leaves the records that the canvas writes by itself; index 0 is the header,
    // so the mapping starts at 1.
    const TMetafile page = RecordPage(300, 200, [](QPainter&) {});
    const auto records = RecordsOf(page);
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[1].type, T::SetMapMode);
    EXPECT_EQ(records[1].U32(8), 8u); // MM_ANISOTROPIC
    EXPECT_EQ(records[2].type, T::SetWindowExtEx);
    // 300 * 16 = 4800 and 200 * 16 = 3200 logical units are mapped onto 300 × 200 pixels, which
    // makes a unit a sixteenth of a pixel.
    EXPECT_EQ(records[2].I32(8), 4800);
    EXPECT_EQ(records[2].I32(12), 3200);
    EXPECT_EQ(records[3].type, T::SetViewportExtEx);
    EXPECT_EQ(records[3].I32(8), 300);
    EXPECT_EQ(records[3].I32(12), 200);
}

TEST(ShapeRecords, CoordinatesAreInLogicalUnits) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.drawRect(QRectF(10.5, 20, 30.25, 40));
        p.drawLine(QPointF(1, 2), QPointF(3.5, 4));
    });
    const auto records = RecordsOf(page);
    const auto rects = OfType(records, T::Polygon16);
    ASSERT_EQ(rects.size(), 1u);
    // The 16 bytes from 8 hold the bounds, so the point count is at 24 and the points, two 16-bit
    // values each, start at 28.
    ASSERT_EQ(rects[0].U32(24), 4u);
    // Left is 10.5 * 16 = 168 and right (10.5 + 30.25) * 16 = 652; top is 320 and bottom 60 * 16 =
    // 960. A polygon closes itself, so the first corner is not repeated.
    const int16_t corners[] = {168, 320, 652, 320, 652, 960, 168, 960};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rects[0].I16(28 + 2 * i), corners[i]) << i;
    const auto lines = OfType(records, T::Polyline16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].U32(24), 2u);
    EXPECT_EQ(lines[0].I16(28), 16);
    EXPECT_EQ(lines[0].I16(30), 32);
    // 3.5 * 16 = 56: half pixels survive as whole logical units.
    EXPECT_EQ(lines[0].I16(32), 56);
    EXPECT_EQ(lines[0].I16(34), 64);
}

TEST(TransformRecords, WorldTransformScalesOnlyTheOffset) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.translate(10, 20);
        p.scale(2, 3);
        p.drawRect(0, 0, 5, 5);
        p.resetTransform();
        p.drawRect(0, 0, 5, 5);
    });
    const auto records = RecordsOf(page);
    const auto set = OfType(records, T::SetWorldTransform);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_FLOAT_EQ(set[0].F32(8), 2);
    EXPECT_FLOAT_EQ(set[0].F32(12), 0);
    EXPECT_FLOAT_EQ(set[0].F32(16), 0);
    EXPECT_FLOAT_EQ(set[0].F32(20), 3);
    // The offset is a distance in logical units: 10 * 16 = 160 and 20 * 16 = 320. The factors 2
    // and 3 map logical units to logical units and stay as they are.
    EXPECT_FLOAT_EQ(set[0].F32(24), 160);
    EXPECT_FLOAT_EQ(set[0].F32(28), 320);
    const auto reset = OfType(records, T::ModifyWorldTransform);
    ASSERT_EQ(reset.size(), 1u);
    // The mode follows the 24-byte matrix that starts at 8.
    EXPECT_EQ(reset[0].U32(32), 1u); // MWT_IDENTITY
}

TEST(TransformRecords, UnchangedTransformIsWrittenOnce) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.translate(5, 5);
        // Five lines under one translation; repeating the matrix for each would give five records.
        for (int i = 0; i < 5; ++i)
            p.drawLine(0, i, 10, i);
    });
    EXPECT_EQ(OfType(RecordsOf(page), T::SetWorldTransform).size(), 1u);
}

TEST(ClipRecords, RectangleClipIsAnIntersectionInDeviceUnits) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.translate(100, 0);
        p.setClipRect(QRectF(10, 10, 50, 20));
        p.drawLine(0, 0, 100, 100);
    });
    const auto records = RecordsOf(page);
    const auto clips = OfType(records, T::IntersectClipRect);
    ASSERT_EQ(clips.size(), 1u);
    // The translation is already applied: left is 10 + 100 = 110 pixels and right 110 + 50 = 160,
    // while top and bottom stay 10 and 30.
    EXPECT_EQ(clips[0].I32(8), 110 * 16);
    EXPECT_EQ(clips[0].I32(12), 10 * 16);
    EXPECT_EQ(clips[0].I32(16), 160 * 16);
    EXPECT_EQ(clips[0].I32(20), 30 * 16);
    // The clip is written under the identity, the line under the translation.
    const auto types = TypesOf(records);
    const auto clipAt = std::find(types.begin(), types.end(), T::IntersectClipRect);
    const auto transformAt = std::find(types.begin(), types.end(), T::SetWorldTransform);
    EXPECT_LT(clipAt, transformAt);
}

TEST(ClipRecords, IntersectedClipsAreCombinedAndRestoreResetsThem) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.save();
        // Both clips are set before the first line is drawn, so just their common part, 50 to 100
        // pixels or 800 to 1600 units, is expected. restore() then drops it, and the second line
        // needs the default clip back.
        p.setClipRect(0, 0, 100, 100);
        p.setClipRect(50, 50, 100, 100, Qt::IntersectClip);
        p.drawLine(0, 0, 200, 200);
        p.restore();
        p.drawLine(0, 0, 200, 200);
    });
    const auto records = RecordsOf(page);
    const auto clips = OfType(records, T::IntersectClipRect);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].I32(8), 800);
    EXPECT_EQ(clips[0].I32(16), 1600);
    const auto resets = OfType(records, T::ExtSelectClipRgn);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].U32(8), 0u);  // no region data
    EXPECT_EQ(resets[0].U32(12), 5u); // RGN_COPY: back to the default clip
}

TEST(ClipRecords, DisjointClipLetsNothingThrough) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        p.setClipRect(0, 0, 10, 10);
        p.setClipRect(50, 50, 10, 10, Qt::IntersectClip);
        p.drawLine(0, 0, 200, 200);
    });
    const auto clips = OfType(RecordsOf(page), T::IntersectClipRect);
    ASSERT_EQ(clips.size(), 1u);
    // The clips cover 0 to 10 and 50 to 60 and share nothing. That still has to be written, as
    // without a clip record the line would be drawn in full.
    EXPECT_GT(clips[0].I32(8), clips[0].I32(16)); // an empty rectangle
}

TEST(ClipRecords, NonRectangularClipIsAClipPath) {
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(0, 0);
        triangle.lineTo(100, 0);
        triangle.lineTo(0, 100);
        triangle.closeSubpath();
        p.setClipPath(triangle);
        // The fill covers the triangle's whole bounding square, so the slanted edge decides what
        // is seen; a clip to the bounding rectangle would not do.
        p.fillRect(0, 0, 100, 100, Qt::red);
    });
    const auto records = RecordsOf(page);
    const auto select = OfType(records, T::SelectClipPath);
    ASSERT_EQ(select.size(), 1u);
    EXPECT_EQ(select[0].U32(8), 5u); // RGN_COPY
    EXPECT_TRUE(OfType(records, T::IntersectClipRect).empty());
}

TEST(PreambleRecords, TransparentBackgroundAndBaselineTextAreSetOnce) {
    // QPainter draws opaque backgrounds itself: GDI's must never show.
    const TMetafile page = RecordPage(300, 200, [](QPainter& p) {
        // Dashes, a hatched brush and text are the cases where GDI's background mode has an
        // effect, so each is drawn with QPainter in opaque mode.
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        p.drawLine(0, 10, 100, 10);
        p.fillRect(0, 20, 50, 50, QBrush(Qt::red, Qt::CrossPattern));
        p.drawText(10, 50, "x");
    });
    const auto records = RecordsOf(page);
    const auto modes = OfType(records, T::SetBkMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].U32(8), 1u); // TRANSPARENT
    const auto aligns = OfType(records, T::SetTextAlign);
    ASSERT_EQ(aligns.size(), 1u);
    // drawText takes the baseline as y, while GDI aligns to the top of the text by default;
    // without this record text would sit too low.
    EXPECT_EQ(aligns[0].U32(8), 0x18u); // TA_BASELINE | TA_LEFT
}

} // namespace
