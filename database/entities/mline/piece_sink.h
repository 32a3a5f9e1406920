#pragma once

#include <span>

#include "database/core/entity_impl.h"

/// The graphics markers of the pieces of a multiline, and the filters that are no markers.
namespace KxDbMlineMarker {

inline constexpr int kFirstElement = 1;
inline constexpr int kFirstMiter = 33;  ///< The square caps are the miters of the end vertices.
inline constexpr int kStartArc = -1;    ///< Inner arcs count down from the outer one.
inline constexpr int kEndArc = -32;
inline constexpr int kFill = -48;

inline constexpr int kAllPieces = 0;
inline constexpr int kElementsOnly = -80;
/// These ask for one element, or for the path, without its gaps.
inline constexpr int kFirstWholeElement = 17;
inline constexpr int kLastWholeElement = 32;
inline constexpr int kWholePath = -64;

}  // namespace KxDbMlineMarker

/// Takes the pieces of a multiline as separate lines and arcs.
struct KxDbMlinePieceSink {
    KxDbImpEntity::EntitySet& output;
    int filter = KxDbMlineMarker::kAllPieces;

    // Of the piece being made. A null id leaves that property unset.
    uint16_t colorIndex = KxDb::kColorByLayer;
    KxDbObjectId linetype = {};
    KxDbObjectId layer = {};
    int marker = 0;

    void addLines(std::span<const KxGePoint3d> points);
    void addArc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
                double startAngle, double sweep);

private:
    bool wantsPiece() const { return filter == KxDbMlineMarker::kAllPieces || filter == marker; }
    void add(std::unique_ptr<KxDbEntity> piece);
};
