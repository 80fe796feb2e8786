// Clipping: rectangles, offsets, every region mode, clip paths, the
// meta-region and the clip's place in the saved state.
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

// Braced lists of words reject a negative int as a narrowing conversion; the cast keeps its two's
// complement bits.
uint32_t U(int v) {
    return uint32_t(v);
}

// EXTSELECTCLIPRGN with rectangles in reference-device pixels.
EmfWriter& SelectRegion(EmfWriter& w, uint32_t mode, std::vector<QRect> rects) {
    // The words are the region data's size, the combine mode, then a 32-byte region header with
    // the rectangle count and bounds. Each rectangle adds 16 bytes, so one gives a size of 48.
    std::vector<uint32_t> words = {
        uint32_t(32 + 16 * rects.size()), mode, 32, 1, uint32_t(rects.size()), 0, 0, 0, 100, 100};
    // QRect's right() and bottom() name the last pixel inside, while the record's edges lie one
    // past it: {10, 10, 20, 20} is written as 10, 10, 30, 30.
    for (const QRect& r : rects)
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            words.push_back(U(v));
    return w.Add(T::ExtSelectClipRgn, words);
}

// Points in `inked` must come out black and those in `blank` white once the test has filled the
// page through the clip.
struct ClipCase {
    const char* name;
    void (*clip)(EmfWriter&);
    std::vector<QPoint> inked, blank; // after filling the whole page black
};
QRV_ROW_PRINTS_NAME(ClipCase)

const ClipCase ClipCases[] = {
    {"Intersect",
     [](EmfWriter& w) {
         // The right and bottom edges are exclusive, so (59, 59) is painted and (60, 60) is not.
         w.Add(T::IntersectClipRect, {20, 20, 60, 60});
     },
     {{30, 30}, {59, 59}},
     {{10, 10}, {60, 60}}},
    {"IntersectTwice",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {20, 20, 60, 60}).Add(T::IntersectClipRect, {40, 40, 80, 80});
     },
     {{50, 50}},
     {{30, 30}, {70, 70}}},
    {"Exclude",
     [](EmfWriter& w) {
         w.Add(T::ExcludeClipRect, {20, 20, 60, 60});
     },
     {{10, 10}, {70, 70}},
     {{30, 30}}},
    {"Offset",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {0, 0, 20, 20}).Add(T::OffsetClipRgn, {50, 50});
     },
     {{60, 60}},
     {{10, 10}}},
    {"OffsetsAddingUpPastTheIntegerRange", // 256 steps of 2^24: a wrapping sum would come back to 0
     [](EmfWriter& w) {
         // The first step already moves the clip off the page, and it must stay off. If the sum
         // wrapped, the clip would be back over the page and both points would be black.
         w.Add(T::IntersectClipRect, {0, 0, 100, 100});
         for (int i = 0; i < 256; ++i)
             w.Add(T::OffsetClipRgn, {1u << 24, 0});
     },
     {},
     {{10, 10}, {90, 90}}},
    {"ClipRectFollowsMapping",
     [](EmfWriter& w) {
         // With the window origin at -50, logical 0 falls on pixel 50, so the clip covers 50 to 70
         // in device pixels.
         w.Add(T::SetWindowOrgEx, {U(-50), U(-50)}).Add(T::IntersectClipRect, {0, 0, 20, 20});
     },
     {{60, 60}},
     {{10, 10}}},
    {"RegionCopy",
     [](EmfWriter& w) {
         SelectRegion(w, 5, {{10, 10, 20, 20}});
     },
     {{15, 15}},
     {{50, 50}}},
    {"RegionAnd",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {0, 0, 50, 50});
         SelectRegion(w, 1, {{30, 30, 40, 40}});
     },
     {{45, 45}},
     {{10, 10}, {60, 60}}},
    {"RegionOr",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {0, 0, 20, 20});
         SelectRegion(w, 2, {{60, 60, 20, 20}});
     },
     {{10, 10}, {70, 70}},
     {{40, 40}}},
    {"RegionXor",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {0, 0, 50, 50});
         SelectRegion(w, 3, {{25, 25, 50, 50}});
     },
     {{10, 10}, {60, 60}},
     {{30, 30}, {90, 90}}},
    {"RegionDiff",
     [](EmfWriter& w) {
         // The new region is taken out of the old clip, not the other way round: (60, 60) lies in
         // the new one alone and stays blank.
         w.Add(T::IntersectClipRect, {0, 0, 50, 50});
         SelectRegion(w, 4, {{25, 25, 50, 50}});
     },
     {{10, 10}},
     {{30, 30}, {60, 60}}},
    {"RegionCopyEmptyResets",
     [](EmfWriter& w) {
         // Copy mode with a region size of 0 removes the clip, so the whole page can be painted
         // again.
         w.Add(T::IntersectClipRect, {0, 0, 10, 10}).Add(T::ExtSelectClipRgn, {0, 5});
     },
     {{50, 50}},
     {}},
    {"ClipPath",
     [](EmfWriter& w) {
         w.Add(T::BeginPath, {})
             .Rect(0, 0, 100, 100, T::Ellipse)
             .Add(T::EndPath, {})
             .Add(T::SelectClipPath, {5});
     },
     {{50, 50}},
     {{3, 3}, {97, 97}}},
    {"MetaRegionStaysUnderNewClips",
     [](EmfWriter& w) {
         // The meta-region keeps the first square while later clips work on a fresh clip region.
         // Painting is limited to the overlap, 25 to 50; (60, 60) is inside the second clip but
         // still blank.
         w.Add(T::IntersectClipRect, {0, 0, 50, 50})
             .Add(T::SetMetaRgn, {})
             .Add(T::IntersectClipRect, {25, 25, 100, 100});
     },
     {{30, 30}},
     {{10, 10}, {60, 60}}},
    {"RestoreBringsBackTheClip",
     [](EmfWriter& w) {
         w.Add(T::IntersectClipRect, {0, 0, 50, 50})
             .Add(T::SaveDC, {})
             .Add(T::IntersectClipRect, {0, 0, 10, 10});
         // -1 names the most recently saved state, which brings back the 50-pixel clip; (30, 30)
         // lies outside the 10-pixel one set after the save.
         w.Add(T::RestoreDC, {U(-1)});
     },
     {{30, 30}},
     {{60, 60}}},
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, LimitsPainting) {
    EmfWriter w;
    GetParam().clip(w);
    // Resets the origin so the fill covers the whole page even after ClipRectFollowsMapping moved
    // it. The clip is already fixed in device pixels and doesn't move with it. The null pen keeps
    // an outline out of the result.
    w.Add(T::SetWindowOrgEx, {0, 0}).Select(Stock(8)).Select(Stock(4)).Rect(0, 0, 100, 100);
    QImage image = Render(w.Finish());
    for (QPoint p : GetParam().inked)
        EXPECT_TRUE(Near(image.pixel(p), Qt::black)) << p.x() << "," << p.y();
    for (QPoint p : GetParam().blank)
        EXPECT_TRUE(Near(image.pixel(p), Qt::white)) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Player, Clipping, ::testing::ValuesIn(ClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipWork, ManyClipRecordsStayBounded) {
    // 100,000 excluded cells would make a region of 100,000 rectangles, each
    // change copying it; the budget stops that and says so.
    EmfWriter w(QSize(1000, 1000));
    for (int i = 0; i < 100000; ++i) {
        // Cells are one pixel wide on a grid of 3, so they never touch and can't merge into larger
        // rectangles. The last one, i = 99999, is at (429, 948), still on the page.
        int x = (i % 316) * 3, y = (i / 316) * 3;
        w.Add(T::ExcludeClipRect, {U(x), U(y), U(x + 1), U(y + 1)});
    }
    w.Select(Stock(4)).Rect(0, 0, 1000, 1000);
    PlaybackReport report;
    Render(w.Finish(), QSize(1000, 1000), &report);
    // Must be an ASSERT: the next line reads the first problem, which an empty list doesn't have.
    ASSERT_FALSE(report.problems.empty());
    EXPECT_EQ(report.problems[0].kind, ErrorKind::Unsupported);
}

} // namespace
