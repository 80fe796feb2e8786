/*
 * Records small drawings and checks the pen, brush and object-handle records that come out. The
 * parameterised tests pair a Qt pen or brush with the field values its create record must hold,
 * read by byte offset. The ObjectTable tests instead count create, select and delete records over
 * a longer page, to check that objects are reused and that the table stays within its slots.
 */
#include "emf/recorder/gdi_object_selector.h"
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace emf;

namespace {

using T = EmfRecordType;

// A pen style is several parts OR-ed into one number. As the cases below show, caps are 0x000
// round, 0x100 square and 0x200 flat, and joins are 0x0000 round, 0x1000 bevel and 0x2000 miter.
constexpr uint32_t PsGeometric = 0x10000;
// Sits in the low bits in place of a ready-made dash style and means that the record lists its own
// dash lengths.
constexpr uint32_t PsUserStyle = 7;

std::vector<RecordView> RecordsOf(const TMetafile& page) {
    return SplitRecords(page.Bytes());
}

struct PenCase {
    std::string name;
    QPen pen;
    uint32_t style;
    // Geometric pens count in sixteenths of a user unit, so 2.5 becomes 40. Cosmetic pens hold a
    // plain 1.
    uint32_t width;
    // Alternating dash and gap lengths in the same sixteenths: pattern × pen width × 16, so 4 and
    // 2 at width 2 give 128 and 64. Below width 1 the pattern is scaled as if the pen were 1 wide:
    // the 0.5 pen expects 4 × 16 = 64, not 32. Empty for solid and cosmetic pens.
    std::vector<uint32_t> entries;
};
QRV_ROW_PRINTS_NAME(PenCase)

class PenRecord : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenRecord, CarriesStyleWidthColourAndDashes) {
    const PenCase& c = GetParam();
    const TMetafile page = RecordPage(200, 200, [&](QPainter& p) {
        p.setPen(c.pen);
        p.drawLine(10, 10, 100, 10);
    });
    const auto pens = OfType(RecordsOf(page), T::ExtCreatePen);
    // Stops the test here, since pens[0] does not exist when no pen was written.
    ASSERT_EQ(pens.size(), 1u);
    const RecordView& pen = pens[0];
    // The pen description starts at byte 28, after the record's type, size, handle and bitmap
    // fields. It runs style, width, brush style, colour, hatch, then the entry count at 48 and the
    // entries from 52.
    EXPECT_EQ(pen.U32(28), c.style) << std::hex << pen.U32(28);
    EXPECT_EQ(pen.U32(32), c.width);
    EXPECT_EQ(pen.U32(36), 0u); // BS_SOLID
    // GDI keeps red in the lowest byte, so the pen colour 0x12, 0x34, 0x56 reads back reversed.
    EXPECT_EQ(pen.U32(40), 0x00563412u);
    // Must hold before the loop, which would otherwise read past the end of a record with fewer
    // entries.
    ASSERT_EQ(pen.U32(48), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i)
        EXPECT_EQ(pen.U32(52 + 4 * i), c.entries[i]) << "entry " << i;
}

// Gives the pens one shared colour, the one PenRecord looks for. A width of 0 is cosmetic in Qt
// even when the flag is false, so the hairline cases leave it out.
QPen MakePen(qreal width, Qt::PenStyle style, Qt::PenCapStyle cap, Qt::PenJoinStyle join,
             bool cosmetic = false) {
    QPen pen(QColor(0x12, 0x34, 0x56), width, style, cap, join);
    pen.setCosmetic(cosmetic);
    return pen;
}

QPen CustomDashPen() {
    QPen pen = MakePen(2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    // Setting a pattern also turns the solid style into Qt's custom dash style. The lengths are in
    // pen widths: at width 2, 0.5 gives 0.5 × 2 × 16 = 16.
    pen.setDashPattern({3, 1, 0.5, 1});
    return pen;
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PenRecord,
    ::testing::Values(
        // A zero width is Qt's hairline: GDI's cosmetic one-pixel pen.
        PenCase{"Hairline", MakePen(0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin), 0x0, 1, {}},
        PenCase{"CosmeticDashed", MakePen(0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin), 0x1, 1, {}},
        PenCase{"CosmeticDotted", MakePen(1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin, true), 0x2, 1, {}},
        // Qt's default pen: one pixel, square caps, bevel joins.
        PenCase{"DefaultGeometric",
                MakePen(1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
                PsGeometric | 0x100 | 0x1000,
                16,
                {}},
        PenCase{"WideFlatRound",
                MakePen(2.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin),
                PsGeometric | 0x200 | 0x0000,
                40,
                {}},
        PenCase{"RoundCapMiter",
                MakePen(3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin),
                PsGeometric | 0x000 | 0x2000,
                48,
                {}},
        // Dashes are in pen widths: Qt's dash is 4 on, 2 off.
        PenCase{"DashedGeometric",
                MakePen(2, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin),
                PsGeometric | PsUserStyle | 0x200 | 0x1000,
                32,
                {128, 64}},
        PenCase{"DashDotThin",
                MakePen(0.5, Qt::DashDotLine, Qt::FlatCap, Qt::BevelJoin),
                PsGeometric | PsUserStyle | 0x200 | 0x1000,
                8,
                {64, 32, 16, 32}},
        PenCase{"CustomDashes",
                CustomDashPen(),
                PsGeometric | PsUserStyle | 0x200 | 0x1000,
                32,
                {96, 32, 16, 32}},
        // A cosmetic pen wider than a pixel keeps its device width.
        PenCase{"WideCosmetic",
                MakePen(3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin, true),
                PsGeometric | 0x200 | 0x1000,
                48,
                {}}),
    [](const auto& info) { return info.param.name; });

// A geometric pen grows with the world transform, so a width meant in device pixels has to be
// divided by the scale first: 3 / 2 × 16 = 24.
TEST(PenRecord, WideCosmeticPenUnderAScaleKeepsItsDeviceWidth) {
    const TMetafile page = RecordPage(200, 200, [](QPainter& p) {
        p.scale(2, 2);
        p.setPen(MakePen(3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin, true));
        p.drawLine(10, 10, 50, 10);
    });
    const auto pens = OfType(RecordsOf(page), T::ExtCreatePen);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].U32(32), 24u); // 1.5 user units: 3 device pixels after the scale
}

TEST(PenRecord, MiterJoinSetsGdiMiterLimit) {
    const TMetafile page = RecordPage(200, 200, [](QPainter& p) {
        QPen pen = MakePen(4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(3);
        p.setPen(pen);
        p.drawRect(10, 10, 50, 50);
    });
    const auto limits = OfType(RecordsOf(page), T::SetMiterLimit);
    ASSERT_EQ(limits.size(), 1u);
    // Qt measures the limit from the join point and GDI over the whole length of the miter, so
    // Qt's 3 is GDI's 6.
    EXPECT_FLOAT_EQ(limits[0].F32(8), 6.0f);
}

struct BrushCase {
    std::string name;
    QBrush brush;
    // 0 is a solid brush and 2 a hatched one. The hatch number picks the pattern, 0 to 5, and is 0
    // for the solid brush.
    uint32_t style;
    uint32_t hatch;
};
QRV_ROW_PRINTS_NAME(BrushCase)

class BrushRecord : public ::testing::TestWithParam<BrushCase> {};

TEST_P(BrushRecord, CarriesStyleColourAndHatch) {
    const BrushCase& c = GetParam();
    // fillRect uses the brush it is given and leaves the painter's own pen and brush alone, so the
    // page should hold exactly one brush record.
    const TMetafile page = RecordPage(200, 200, [&](QPainter& p) { p.fillRect(10, 10, 50, 50, c.brush); });
    const auto brushes = OfType(RecordsOf(page), T::CreateBrushIndirect);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].U32(12), c.style);
    EXPECT_EQ(brushes[0].U32(16), 0x00CCBBAAu);
    EXPECT_EQ(brushes[0].U32(20), c.hatch);
}

// The three channels differ, so swapping red and blue would show up against 0x00CCBBAA.
const QColor BrushColor(0xAA, 0xBB, 0xCC);

INSTANTIATE_TEST_SUITE_P(
    Brushes, BrushRecord,
    ::testing::Values(BrushCase{"Solid", QBrush(BrushColor), 0, 0},
                      BrushCase{"Horizontal", QBrush(BrushColor, Qt::HorPattern), 2, 0},
                      BrushCase{"Vertical", QBrush(BrushColor, Qt::VerPattern), 2, 1},
                      BrushCase{"ForwardDiagonal", QBrush(BrushColor, Qt::FDiagPattern), 2, 2},
                      BrushCase{"BackwardDiagonal", QBrush(BrushColor, Qt::BDiagPattern), 2, 3},
                      BrushCase{"Cross", QBrush(BrushColor, Qt::CrossPattern), 2, 4},
                      BrushCase{"DiagonalCross", QBrush(BrushColor, Qt::DiagCrossPattern), 2, 5}),
    [](const auto& info) { return info.param.name; });

TEST(BrushRecord, NoBrushSelectsTheStockNullBrush) {
    const TMetafile page = RecordPage(200, 200, [](QPainter& p) { p.drawRect(10, 10, 50, 50); });
    bool nullBrushSelected = false;
    // A handle with the high bit set names a stock object, which needs no create record and takes
    // no table slot; 0x80000005 is the null brush. The page selects a pen as well, so one match
    // among the selects is enough.
    for (const RecordView& record : OfType(RecordsOf(page), T::SelectObject))
        nullBrushSelected = nullBrushSelected || record.U32(8) == 0x80000005u;
    EXPECT_TRUE(nullBrushSelected);
    EXPECT_TRUE(OfType(RecordsOf(page), T::CreateBrushIndirect).empty());
}

TEST(ObjectTable, UnchangedObjectsAreReusedNotRecreated) {
    const TMetafile page = RecordPage(400, 400, [](QPainter& p) {
        for (int i = 0; i < 20; ++i) {
            // The pens alternate, so remembering just the last one would create 20 pens. Both have
            // to stay in the table for the count to remain at 2.
            p.setPen(QPen(i % 2 ? Qt::red : Qt::blue, 2));
            p.setBrush(Qt::yellow);
            p.drawRect(i * 10, i * 10, 30, 30);
        }
    });
    const auto records = RecordsOf(page);
    EXPECT_EQ(OfType(records, T::ExtCreatePen).size(), 2u);
    EXPECT_EQ(OfType(records, T::CreateBrushIndirect).size(), 1u);
    EXPECT_TRUE(OfType(records, T::DeleteObject).empty());
    EXPECT_EQ(page.Header().handleCount, 4); // two pens, one brush, slot 0
}

TEST(ObjectTable, ReplacedObjectsAreDeletedAndTheirSlotsReused) {
    constexpr int PenCount = 25;
    const TMetafile page = RecordPage(400, 400, [](QPainter& p) {
        for (int i = 0; i < PenCount; ++i) {
            // Colour and width both change with i, so no two pens are equal and each needs a
            // create record of its own.
            p.setPen(QPen(QColor(i, 0, 0), 1 + i));
            p.drawLine(0, i * 10, 100, i * 10);
        }
    });
    const auto records = RecordsOf(page);
    EXPECT_EQ(OfType(records, T::ExtCreatePen).size(), size_t(PenCount));
    // Once the pen slots are full, each further pen pushes out one older pen. Pens still in the
    // table at the end of the page get no delete record, hence the subtraction.
    EXPECT_EQ(OfType(records, T::DeleteObject).size(), PenCount - GdiObjectSelector::ObjectsPerKind);
    EXPECT_EQ(page.Header().handleCount, int(GdiObjectSelector::ObjectsPerKind) + 1);
    // No object is deleted while selected: each delete names a pen that is
    // not the one selected last.
    uint32_t selected = 0;
    // Walks the records in playback order, so that selected holds the latest selection when a
    // delete comes up. It starts at 0, the reserved slot that created objects do not use.
    for (const RecordView& record : records) {
        if (record.type == T::SelectObject)
            selected = record.U32(8);
        EXPECT_FALSE(record.type == T::DeleteObject && record.U32(8) == selected);
    }
}

} // namespace
