#pragma once

// The points at which an interactive editor would react to the database. This library has none,
// and its other folders rely on the answers that stand here.

#include <cstddef>
#include <cstdint>

#include "database/include/id_arrays.h"

class KxDbDwgFiler;
class KxDbObject;
class KxDbStub;

// The user, and messages.
inline bool kxdbUserBreak() {
    return false;
}
inline bool kxdbMessagesWanted() {
    return false;
}
inline bool kxdbEchoMessagesHook() {
    return false;
}
inline void kxdbAlertBox(const char* /*text*/) {}
inline void kxdbMissingFontHook(bool /*flag*/) {}

// The editor's state.
inline bool kxdbHostEditFlag() {
    return false;
}
inline bool kxdbIsPaperSpaceCurrent() {
    return false;
}
inline int kxdbCurrentTableIndex(int /*tableKind*/) {
    return 0;
}
inline KxDbObjectId kxdbCurDwgRootBlockId() {
    return {};
}
inline const char* kxdbHostCurrentDrawingName() {
    return nullptr;
}
inline const char* kxdbUserArrowBlockName(int /*arrowKind*/) {
    return nullptr;
}
inline void* kxdbCodePageHostObject() {
    return nullptr;
}
inline bool kxrxUnloadQueryHook() {
    return false;
}
inline int kxdbModelerHostCallback() {
    return 0;
}
inline bool kxdbPrinterDeviceQuery(const char* /*name*/, char* /*buffer*/, int /*capacity*/,
                                   int /*value*/) {
    return true;
}

// Undo.
inline void kxdbSaveVarForUndo(int /*kind*/, const void* /*value*/, std::size_t /*size*/,
                               int /*count*/) {}
inline void kxdbUndoRecordHook(const void* /*object*/ = nullptr) {}
inline KxDbDwgFiler* kxdbHostUndoObject(int /*code*/, bool /*isCurrentDrawing*/) {
    return nullptr;
}

// Changes to the drawing.
inline void kxdbSetDrawingChanged(bool /*changed*/) {}
inline void kxdbCurDwgClearedHook() {}
inline void kxdbCurDwgClearedHook2() {}
inline void kxdbCurDwgObjectModified(const void* /*object*/) {}
inline void kxdbR12ReadDoneHook() {}
inline void kxdbRecomputeDimHook() {}
inline void kxdbDimBlockRecomputedHook() {}
inline int kxdbTextTransformHook(double /*size*/) {
    return 0;
}
inline void kxdbFcfModifiedHook(const void* /*frame*/) {}
inline void kxdbSolidsSetupHook(int /*flag*/) {}
inline void kxdbSolidsSetupDoneHook() {}
inline void kxdbEntityUnlinkedHook(const void* /*entity*/) {}
inline void kxdbCoordsChangedHook() {}
inline void kxdbLayerCacheRebuiltHook(const void* /*cache*/) {}
inline void kxdbWblockHostHook(int /*flag*/) {}
/// Asked to carry out a curve operation (code 1: an offset by the distance) on the implementation
/// of a curve; a curve it makes goes to `result`. This library makes none.
inline void kxdbCurveOpHook(int /*code*/, const void* /*implementation*/, void** /*result*/,
                            double /*distance*/) {}
inline void kxdbRequestRegenAll() {}

/// Asked for the object of a stub whose object a host keeps outside the drawing file. A host that
/// gives one answers non-zero; this library has no such host, so the stub stays without object.
inline int kxdbPagedObjectHook(const KxDbStub* /*stub*/, KxDbObject*& object) {
    object = nullptr;
    return 0;
}

inline Ozra::ErrorStatus kxdbLoadLinetypeFromFileHook(const char* /*name*/, const char* /*file*/,
                                                      KxDbObjectId& /*loaded*/, KxDbDatabase*) {
    return Ozra::eNotSupported;
}

/// The object to record as a hatch loop's source in place of the entity.
inline KxDbObjectId kxdbHatchBoundaryHook(KxDbObjectId /*entity*/) {
    return {};
}

/// The hatch loop around an entity whose outline only a host could compute.
inline Ozra::ErrorStatus kxdbHatchLoopFromText(const KxDbEntity*, const KxGeVector3d& /*normal*/,
                                               KxGeIntArray& /*edgeTypes*/,
                                               KxGeVoidPointerArray& /*edges*/) {
    return Ozra::eNotSupported;
}
inline constexpr auto& kxdbHatchLoopFromShape = kxdbHatchLoopFromText;
inline constexpr auto& kxdbHatchLoopFromFcf = kxdbHatchLoopFromText;

/// The same for an entity that may give several loops.
inline Ozra::ErrorStatus kxdbHatchLoopFromBlockRef(
    const KxDbEntity*, const KxGeVector3d& /*normal*/, KxGeIntArray& /*loopCounts*/,
    KxGeIntArray& /*loopTypes*/, KxGeIntArray& /*edgeTypes*/, KxGeVoidPointerArray& /*edges*/) {
    return Ozra::eNotSupported;
}
inline constexpr auto& kxdbHatchLoopFromMline = kxdbHatchLoopFromBlockRef;
inline constexpr auto& kxdbHatchLoopFromDimension = kxdbHatchLoopFromBlockRef;

// Dragging.
inline void kxedUnZapDrginsert(int /*flag*/) {}
inline void kxedDrgpreset(...) {}
inline void kxedXrefDrgpreset(...) {}

// Output to the host's display.
inline void kxdbDisplayNewEntity(const KxDbEntity* /*entity*/) {}
inline void kxdbDisplayVector(const KxGePoint3d& /*from*/, const KxGePoint3d& /*to*/) {}
inline void kxdbDisplayPolygon(const KxGePoint3d* /*points*/, int /*count*/,
                               const std::uint8_t* /*edgeFlags*/) {}
inline void kxdbDisplayClippedPolygon(const KxGePoint3d* /*points*/, int /*count*/,
                                      const std::uint8_t* /*edgeFlags*/) {}
inline void kxgiHostEmitHook() {}
inline void kxgiHostPointHook(const KxGePoint3d& /*point*/) {}
inline void kxgiHostPointPairHook(const KxGePoint3d& /*first*/, const KxGePoint3d& /*second*/) {}
inline void kxgiHostLengthHook(double /*length*/) {}
inline int kxgiHostPolylineHook(const KxGePoint3d* /*points*/, int /*count*/,
                                const double* /*widths*/, const int* /*colors*/) {
    return 0;
}

// The host's views.
/// The kind of regeneration for a render mode.
inline int kxgiHostTraitsHook(int /*renderMode*/) {
    return 0;
}
/// Whether the host has a further viewport.
inline bool kxgiHostNextViewport() {
    return false;
}
/// Whether to keep a segment, whose two points a host may move.
inline bool kxgiHostClipTest(KxGePoint3d* /*segment*/) {
    return true;
}
inline void kxgiHostClipDone() {}
/// An answer above 1 would say that `normal` holds the normal of the polygon.
inline int kxgiHostProjectPoint(int /*count*/, const KxGePoint3d* /*vertices*/, int /*flags*/,
                                double* /*normal*/) {
    return 1;
}
inline void kxgiHostUnprojectPoint(const KxGePoint3d* /*vertices*/, const double* /*normal*/,
                                   double* /*plane*/) {}

/// Would let a host rewrite each plain run of a text. None is ever installed.
class KxDbTextFilter {
public:
    enum Result { kAbort = -1, kUnchanged = 0, kReplaced = 1 };

    Result filterRun(char* /*run*/) { return kUnchanged; }
};

/// Counts the steps of reading or writing a drawing, and shows nothing.
class KxDbProgressMeter {
public:
    void start(const char* /*caption*/) {}
    void advance() {}
    void stop() {}

    void step() {
        if (++count > threshold) advance();
    }

    std::int64_t limit = 0;
    std::int64_t count = 0;
    std::int64_t threshold = 0;
};

inline KxDbProgressMeter kxdbProgressMeter;
