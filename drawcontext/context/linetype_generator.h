#pragma once

// Turns a continuous path into the dashes, dots and gaps of a linetype, and places the shapes and
// texts of complex linetypes at dash ends. A primitive begins a path with its length, hands its
// straight segments in path order to walkSegment for each viewport, and ends it. The pattern state
// lives in a record per viewport, so one path gets a pattern scaled for each viewport, and the
// pattern runs on across the vertices of a path.

#include <cstdint>
#include <unordered_map>

#include "database/include/object_id.h"
#include "geometry/foundation/matrix3d.h"

class KxGiViewport;
class KxGixImpContext;
struct KxGixViewportSet;

/// The pattern of a linetype and where a path stands in it.
struct KxGixLinetypeRecord {
    static constexpr int kMaximumDashes = 12;
    static constexpr int kTextPoolSize = 256;

    enum ElementFlag : int16_t { kUcsOriented = 1, kHasText = 2, kHasShape = 4 };
    /// Current-dash values outside the pattern.
    static constexpr int16_t kLeadingPart = -1;
    static constexpr int16_t kTrailingPart = -2;

    int8_t continuous = 1;
    int8_t dotsOnly = 0;
    char alignment = 'A';
    uint8_t dashCount = 0;
    double patternLength = 0;
    double dashLength[kMaximumDashes] = {};
    KxDbObjectId shapeStyle[kMaximumDashes];
    int16_t shapeNumber[kMaximumDashes] = {};
    double xOffset[kMaximumDashes] = {};
    double yOffset[kMaximumDashes] = {};
    double shapeScale[kMaximumDashes] = {};
    double rotation[kMaximumDashes] = {};
    int16_t elementFlags[kMaximumDashes] = {};
    char textPool[kTextPoolSize] = {};
    int32_t wholePatterns = 0;
    double startOffset = 0;
    int16_t currentDash = 0;
    double consumed = 0;
    double totalLength = 0;
    double segmentStart = 0;
    double walked = 0;
    int32_t complex = 0;
    KxDbObjectId linetype;
    /// The linetype cannot be drawn as a pattern: it is drawn continuous.
    bool isUnusable = true;
};

/// Draws one piece of a segment: from `start` to `end`, a dot when they are equal.
using KxGixPieceEmitter = void (*)(const KxGePoint3d& start, const KxGePoint3d& end,
                                   KxGixLinetypeRecord& record, int16_t viewportId,
                                   KxGixImpContext& context, int32_t extrusionFlag, void* segment);

class KxGixLinetypeGenerator {
public:
    KxGixLinetypeGenerator();

    /// Makes the pattern of the linetype the current one. Answers eNotThatKindOfClass, or the
    /// open's status, for a record that is no linetype; the pattern is then continuous.
    Ozra::ErrorStatus loadLinetype(KxDbObjectId linetype);
    /// Forgets the patterns, for a new drawing.
    void clearCache();

    /// Answers the number of viewports of the set in which the path is dashed.
    int begin(double totalLength, double startDistance, char alignmentOverride,
              KxDbObjectId linetype, KxGixImpContext& context, KxGixViewportSet& set);
    int setupViewport(double totalLength, double startDistance, char alignmentOverride,
                      KxDbObjectId linetype, KxGixImpContext& context, KxGiViewport& viewport,
                      KxGixLinetypeRecord& record);
    /// The segment's points are in world coordinates.
    void walkSegment(const KxGePoint3d& start, const KxGePoint3d& end, KxGixLinetypeRecord& record,
                     KxGixPieceEmitter emitter, int16_t viewportId, KxGixImpContext& context,
                     int32_t extrusionFlag, void* segment);
    void end(KxDbObjectId linetype, KxGixImpContext& context, KxGixViewportSet& set);

    bool isActive() const { return m_active; }

private:
    void walkAligned(const KxGePoint3d& start, const KxGePoint3d& end, KxGixLinetypeRecord& record,
                     KxGixPieceEmitter emitter, int16_t viewportId, KxGixImpContext& context,
                     int32_t extrusionFlag, void* segment);
    void computeSegmentFrame(const KxGePoint3d& start, const KxGePoint3d& end,
                             KxGixImpContext& context);
    void placeElement(int dash, const KxGePoint3d& at, const KxGixLinetypeRecord& record,
                      KxGixImpContext& context);

    KxGixLinetypeRecord m_current;
    std::unordered_map<KxDbObjectId, KxGixLinetypeRecord> m_cache;
    bool m_active = true;
    KxGeMatrix3d m_segmentFrame;
    bool m_isFrameValid = false;
    double m_segmentAngle = 0;
    int32_t m_secondFlag = 0;
};
