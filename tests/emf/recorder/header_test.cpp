/*
 * Checks the metafile header against the page it describes. RecordedHeader splits the recorded
 * bytes and works out the counts, sizes and handles again from the records themselves. InkBounds
 * compares the header's bounding box with rectangles worked out by hand for simple fills.
 */
#include "emf/format/emf_header.h"
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"
#include "tests/support/row_name.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace platform;
using namespace emf;

namespace {

struct HeaderCase {
    std::string name;
    // A std::function, so that lambdas and the named drawing function fit in the same table.
    std::function<void(QPainter&)> draw;
};
QRV_ROW_PRINTS_NAME(HeaderCase)

void DrawMuchWithManyPens(QPainter& painter) {
    // Asks for 30 different pens, 30 brushes and 7 font sizes (6 to 12), far more than the 13
    // handles allowed below, so slots have to be reused. Widths run from 0 to 4, which mixes
    // cosmetic and geometric pens.
    for (int i = 0; i < 30; ++i) {
        painter.setPen(QPen(QColor(i * 8, 0, 0), i % 5));
        painter.setBrush(QColor(0, i * 8, 0));
        painter.drawRect(i * 10, i * 5, 40, 20);
        painter.setFont(QFont("DejaVu Sans", 6 + i % 7));
        painter.drawText(i * 3, 300 + i * 10, QString("line %1").arg(i));
    }
}

class RecordedHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RecordedHeader, IsConsistentWithTheRecords) {
    const TMetafile page = RecordPage(400, 600, GetParam().draw);
    const auto bytes = page.Bytes();
    // Has to pass before the next lines, which take the parsed header without checking for an
    // error and later use the last record.
    ASSERT_TRUE(ValidateEmf(bytes).Ok());
    const EmfHeader header = ParseEmfHeader(bytes).Value();
    const auto records = SplitRecords(bytes);

    // 108 bytes is the long form of the header, whose last fields are the device size in
    // micrometres.
    EXPECT_EQ(header.recordSize, 108u);
    EXPECT_EQ(header.version, 0x10000u);
    EXPECT_EQ(header.totalBytes, bytes.size());
    EXPECT_EQ(header.recordCount, records.size());
    EXPECT_EQ(header.paletteEntries, 0u);
    EXPECT_EQ(header.descriptionChars, 0u);
    EXPECT_TRUE(header.hasMicrometers);

    // nHandles: one past the largest object index created.
    uint32_t largest = 0;
    for (const RecordView& record : records)
        if (record.type == EmfRecordType::ExtCreatePen || record.type == EmfRecordType::CreateBrushIndirect ||
            record.type == EmfRecordType::ExtCreateFontIndirectW ||
            record.type == EmfRecordType::CreateDIBPatternBrushPt)
            largest = std::max(largest, record.U32(8));
    EXPECT_EQ(header.handleCount, largest + 1);
    EXPECT_LE(header.handleCount, 13) << "the object table stays small";

    // Every selected or deleted handle is a stock object or one in the table.
    for (const RecordView& record : records)
        if (record.type == EmfRecordType::SelectObject || record.type == EmfRecordType::DeleteObject) {
            const uint32_t handle = record.U32(8);
            EXPECT_TRUE((handle & 0x80000000u) || (handle >= 1 && handle < header.handleCount)) << handle;
        }

    // With no palette the end record is 20 bytes: type, size, a palette count of 0 at byte 8, an
    // offset, and its own size again at byte 16.
    const RecordView& eof = records.back();
    ASSERT_EQ(eof.type, EmfRecordType::Eof);
    EXPECT_EQ(eof.bytes.size(), 20u);
    EXPECT_EQ(eof.U32(8), 0u);
    EXPECT_EQ(eof.U32(16), 20u);
}

INSTANTIATE_TEST_SUITE_P(Drawings, RecordedHeader,
                         ::testing::Values(HeaderCase{"Empty", [](QPainter&) {}},
                                           HeaderCase{"OneLine",
                                                      [](QPainter& p) { p.drawLine(1, 2, 30, 40); }},
                                           HeaderCase{"ManyPensBrushesAndFonts", DrawMuchWithManyPens}),
                         [](const auto& info) { return info.param.name; });

struct BoundsCase {
    std::string name;
    std::function<void(QPainter&)> draw;
    // Right and bottom are the last pixels touched, not one past them: a 30 × 40 fill at (10, 20)
    // ends at 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59. A page without ink has right and bottom at
    // -1, one less than left and top, which makes its size zero.
    RectL bounds;
};
QRV_ROW_PRINTS_NAME(BoundsCase)

class InkBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(InkBounds, CoverWhatWasDrawnInInclusiveDevicePixels) {
    const TMetafile page = RecordPage(400, 300, GetParam().draw);
    const RectL& bounds = page.Header().bounds;
    const RectL& expected = GetParam().bounds;
    EXPECT_EQ(bounds.left, expected.left);
    EXPECT_EQ(bounds.top, expected.top);
    EXPECT_EQ(bounds.right, expected.right);
    EXPECT_EQ(bounds.bottom, expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Drawings, InkBounds,
                         ::testing::Values(BoundsCase{"NothingDrawn", [](QPainter&) {}, {0, 0, -1, -1}},
                                           BoundsCase{
                                               "FilledRect",
                                               [](QPainter& p) { p.fillRect(10, 20, 30, 40, Qt::red); },
                                               {10, 20, 39, 59}},
                                           BoundsCase{"TranslatedFill",
                                                      [](QPainter& p) {
                                                          // Bounds are in device pixels, so the move counts: a
                                                          // fill at the origin is reported from (100, 50).
                                                          p.translate(100, 50);
                                                          p.fillRect(0, 0, 10, 10, Qt::red);
                                                      },
                                                      {100, 50, 109, 59}},
                                           BoundsCase{"ClippedFill",
                                                      [](QPainter& p) {
                                                          // The clip trims the bounds as well. Unclipped, the
                                                          // fill would reach pixel 119; the last pixel inside
                                                          // the clip is 49.
                                                          p.setClipRect(0, 0, 50, 50);
                                                          p.fillRect(20, 20, 100, 100, Qt::red);
                                                      },
                                                      {20, 20, 49, 49}},
                                           BoundsCase{"TwoShapes",
                                                      [](QPainter& p) {
                                                          // Bounds are the union of both fills: left and top
                                                          // come from this one, right and bottom from the
                                                          // next, 200 + 10 - 1 = 209 and 100 + 10 - 1 = 109.
                                                          p.fillRect(5, 6, 10, 10, Qt::red);
                                                          p.fillRect(200, 100, 10, 10, Qt::blue);
                                                      },
                                                      {5, 6, 209, 109}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
