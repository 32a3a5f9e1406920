/*
 * Lays the pattern of a line type along a path of known length, as pieces that join end to end.
 * Both ways of fitting it ask suits() first, and an empty answer tells the caller to draw the path
 * plain. That check also keeps the laying loop finite. cutAtChords then splits the pieces for a
 * path made of equal straight chords.
 */
#include "viewengine/model/vectors/dashes.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tarvos {
namespace {

constexpr double kContinuousDash = 2e9;
constexpr double kMaxRepeats = 10000;
constexpr double kEndTolerance = 0.00001;

// The count is held to the size of the array, so a damaged one cannot lead to reading past it.
std::span<const double> dashesOf(const DwgLtype& ltype) {
    return std::span(ltype.dashes).first(std::clamp<int>(ltype.dashCount, 0, DWG_MAX_DASHES));
}

bool suits(const DwgLtype* ltype, double length) {
    // Written as a negation so that a length that is not a number is refused too.
    if (!isDashed(ltype) || !(ltype->patternLength > 0 && length >= ltype->patternLength))
        return false;
    // The dashes of a damaged pattern need not add up to its length.
    double period = 0;
    for (const double dash : dashesOf(*ltype)) period += std::abs(dash);
    // A period of 0 makes the quotient infinite and is refused, so layDashes always moves forward.
    return std::isfinite(period) && length / period <= kMaxRepeats &&
           length / ltype->patternLength <= kMaxRepeats;
}

/// Lays dashes from the start until one ends beyond `limit`; that one is cut or drawn out to
/// `length`.
Dashes layDashes(const DwgLtype& ltype, double stretch, double firstLength, double limit,
                 double length) {
    const std::span<const double> dashes = dashesOf(ltype);
    Dashes pieces;
    double from = 0;
    for (std::size_t index = 0;; index = (index + 1) % dashes.size()) {
        const double size = pieces.empty() ? firstLength : std::abs(dashes[index]) * stretch;
        // The place in the pattern decides between dash and gap, not the sign of the value.
        const Pen pen = index % 2 != 0 ? Pen::Up : size == 0 ? Pen::Dot : Pen::Down;
        const bool isLast = from + size > limit || from + size >= length;
        pieces.push_back({from, isLast ? length : from + size, pen});
        if (isLast) return pieces;
        from += size;
    }
}

}  // namespace

bool isDashed(const DwgLtype* ltype) {
    if (!ltype || ltype->dashCount <= 0) return false;
    return ltype->dashCount > 1 || ltype->dashes[0] != kContinuousDash;
}

// With dashes 2 and -2, pattern 4 and length 10, the leftover is 1 at each end and the end dash 2:
// dashes at 0-2, 4-6 and 8-10.
Dashes centredDashes(const DwgLtype* ltype, double length) {
    if (!suits(ltype, length)) return {};
    const double repeats = length / ltype->patternLength;
    const double leftover = (repeats - std::trunc(repeats)) * ltype->patternLength / 2;
    const double endDash = std::abs(ltype->dashes[0]) / 2 + leftover;
    // The tolerance keeps a gap that ends right at the last dash from being taken for the last
    // piece through rounding.
    Dashes pieces = layDashes(*ltype, 1, endDash, length + kEndTolerance - endDash, length);
    if (endDash > 0) pieces.back().pen = Pen::Down;
    return pieces;
}

Dashes fittedDashes(const DwgLtype* ltype, double length) {
    if (!suits(ltype, length)) return {};
    const double repeats = length / ltype->patternLength;
    // Length 10 with a pattern of 4 holds 2 whole repeats, so everything is stretched by 1.25.
    const double stretch = repeats / std::trunc(repeats);
    const double almostAll = length * (1 - kEndTolerance / kMaxRepeats);
    return layDashes(*ltype, stretch, std::abs(ltype->dashes[0]) * stretch, almostAll, length);
}

// With chord 3, a piece 0-7 becomes 0-3, 3-6 and 6-7. The count of chords carries over between
// pieces, which must come in order, and `chord` must be above 0 or the loop would not end.
Dashes cutAtChords(const Dashes& pieces, double chord) {
    Dashes cut;
    int chordsPassed = 0;
    for (DashPiece piece : pieces) {
        for (; (chordsPassed + 1) * chord < piece.to; ++chordsPassed) {
            const double corner = (chordsPassed + 1) * chord;
            if (corner > piece.from) cut.push_back({piece.from, corner, piece.pen});
            piece.from = std::max(piece.from, corner);
        }
        cut.push_back(piece);
    }
    return cut;
}

}  // namespace tarvos
