#pragma once

#include "platform/result.h"

#include <QRectF>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QPainter;
class QRawFont;

namespace emf {

class TMetafile;

// One thing that went wrong while a page played: what, where, in which record.
struct PlaybackProblem {
    platform::ErrorKind kind = platform::ErrorKind::Malformed;
    std::string what;
    uint64_t offset = 0;     // byte offset of the record in the page
    uint32_t recordType = 0; // EMR_* type, 0 when no record applies
};

// What playing (or parsing) a page did. A page with problems is still drawn
// as far as it can be; the caller may say "page 3: 2 records skipped".
struct PlaybackReport {
    static constexpr size_t MaxProblems = 8; // the first few are kept

    uint32_t recordsPlayed = 0;  // records understood (drawn, state changed or deliberately ignored)
    uint32_t recordsSkipped = 0; // records unknown, unsupported or bad, stepped over by size
    bool stoppedEarly = false;   // broken framing or a limit ended the page before its EOF record
    bool cancelled = false;      // the caller's cancel flag ended the page (stoppedEarly is set too)
    std::vector<PlaybackProblem> problems;

    bool Clean() const { return recordsSkipped == 0 && !stoppedEarly; }
    void Add(PlaybackProblem problem) {
        if (problems.size() < MaxProblems)
            problems.push_back(std::move(problem));
    }
};

// A string as the page places it, for callers that read a page's text (to
// extract or search it). Positions are in the painter's coordinates, like the
// target rectangle.
struct PlayedText {
    std::u32string text; // the decoded characters
    QPointF origin;      // the start of the first character's baseline
    QPointF end;         // the baseline's end, past the last advance
    double emHeight = 0; // the font's em height
    // Where each character's baseline starts, one per character of text, as
    // the page's advances place them.
    std::vector<QPointF> charOrigins;
};

// A string of characters as the player would draw it, for a caller that
// writes text as text (an SVG). Positions are in the painter's coordinates
// with its world transform as the player set it for the string.
struct PlacedString {
    std::u32string text;            // the decoded characters, or glyph indexes
    std::vector<QPointF> positions; // each character's baseline origin
    std::u16string face;            // the face the page asks for
    const QRawFont* font = nullptr; // the face drawn, at its pixel size
    uint32_t color = 0;             // the text colour, 0xAARRGGBB
    bool glyphIndexes = false;      // text holds glyph indexes (ETO_GLYPH_INDEX)
};

struct PlaybackOptions {
    // Called for each string the page draws, in record order, before it is
    // drawn. Strings of glyph indexes (ETO_GLYPH_INDEX) carry no characters
    // and are not passed on.
    std::function<void(const PlayedText&)> textRun;
    // When set, strings are handed to it in place of their glyphs (the
    // background and the lines under or through them are still drawn); a
    // string whose glyphs turn about their own origins comes one character
    // at a time.
    std::function<void(const PlacedString&)> drawString;
    // Read before each record; once it is true the page stops there, so
    // that a drawing nobody waits for any more ends soon. The flag may be set
    // from another thread.
    const std::atomic<bool>* cancel = nullptr;
};

// Stretch-draws a page: the picture frame of its header maps onto `target`
// (in the painter's current coordinates), as Windows plays an enhanced
// metafile into a rectangle. The painter's state is left as it was found.
PlaybackReport PlayMetafile(QPainter& painter, const QRectF& target, const TMetafile& page);
PlaybackReport PlayMetafile(QPainter& painter, const QRectF& target, const TMetafile& page,
                            const PlaybackOptions& options);

// The same for raw EMF bytes that have not been through TMetafile's checks;
// anything that is not an EMF header gives a report with stoppedEarly set and
// draws nothing.
PlaybackReport PlayEmfBytes(QPainter& painter, const QRectF& target, std::span<const uint8_t> bytes,
                            const PlaybackOptions& options = {});

// Walks and parses every record of the page without drawing (for measuring
// the parser on its own); the report counts records as playback would.
PlaybackReport ParseEmfRecords(std::span<const uint8_t> bytes);

} // namespace emf
