/*
 * Gives each numbered function of the modeler module a typed object that is called like an
 * ordinary function. A call asks `kxdbModelerResolve` for the address, casts it to the declared
 * signature and passes the arguments on; without an address it answers a substitute value. The
 * cast checks nothing, so the number and signature declared here must agree exactly with what the
 * module exports. Some entries take callbacks without a context argument, and their callers keep
 * the stream's state in variables of their own.
 */
#pragma once

// The entries of the modeler module, as both sides see them. The module exports the entry with
// the number 3 as the C function "Func_003", of the type `decltype(deleteEntity)::Function`.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "database/include/id_arrays.h"
#include "database/solids/inline_ptr_array.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/values.h"

class KxDbCurveIntersectionList;
class KxDbDwgFiler;
class KxDbExtents;
class KxDbSubentId;
class KxGiViewportDraw;
class KxGiWorldDraw;

/// The address of an entry, after loading and starting the module if need be. Null when the
/// module or the entry is missing, which is reported on the console.
void* kxdbModelerResolve(int number);

namespace KxModeler {

/// A body, face, edge, display cache or subentity map of the kernel.
using Handle = void*;
using List = KxDbInlinePtrArray;
using Status = Ozra::ErrorStatus;
using Point = KxGePoint3d;
using Vector = KxGeVector3d;

// Sizes the address table in binding.cpp, which is indexed by number without a range check. An
// entry with a higher number needs this raised first.
inline constexpr int kLastEntry = 205;

/// Calls the entry with that number. Without one it answers `kMissing`; a status is a failure.
template <int kNumber, class Signature, int kMissing = 0>
struct Entry;

// Splits the signature into result and arguments, so that one declaration yields both the call
// operator and the `Function` type for the cast. Reference parameters stay references, and the
// module writes straight into the caller's variables.
template <int kNumber, int kMissing, class Result, class... Arguments>
struct Entry<kNumber, Result(Arguments...), kMissing> {
    using Function = Result(Arguments...);

    // When the address is null, output arguments keep the values they had before the call. Callers
    // have to check the answer or initialise those variables.
    Result operator()(Arguments... arguments) const {
        void* address = kxdbModelerResolve(kNumber);
        if (address) return reinterpret_cast<Function*>(address)(arguments...);

        // A status needs its own branch: it is an enumeration and not arithmetic, so it would
        // otherwise fall through to `Result()`, the enumerator with the value zero.
        if constexpr (std::is_same_v<Result, Status>) {
            return Ozra::eGeneralModelingFailure;
        } else if constexpr (std::is_arithmetic_v<Result>) {
            // Covers `bool` too: a predicate answers false and a count 0 unless the entry names
            // another value. With `kMissing` at -1, a `double` entry answers -1.0.
            return static_cast<Result>(kMissing);
        } else {
            // A handle comes back null here, and a `void` entry simply returns.
            return Result();
        }
    }
};

// What the library offers the module. The two stream functions answer false after a failure.
// A read that answers false takes nothing: the text form of `restoreStream` runs to the end of
// the stream and finds that end with ever shorter reads.
using Print = int(const char* format, ...);
using Fatal = void(const char* format, ...);
using UserBreak = int();
using TempName = const char*();
using SaveBodies = Status(KxDbDwgFiler* filer, const List& bodies);
using RestoreBodies = Status(KxDbDwgFiler* filer, List& bodies);
using WriteBytes = bool(const void* bytes, size_t count);
using ReadBytes = bool(void* bytes, size_t count);

// The life of the kernel.
inline constexpr Entry<1, int()> getDeleteBulletins;
inline constexpr Entry<2, int(int)> setDeleteBulletins;
inline constexpr Entry<4, int()> deleteBulletins;
// `kxdbModelerShutdown` uses only the type of this object and looks the address up itself, so that
// stopping never starts the kernel.
inline constexpr Entry<5, int(bool fully)> stop;
// Goes through the usual lookup. Shutdown therefore marks the kernel as running around its last
// call of this entry.
inline constexpr Entry<6, int()> queryState;
// Called by `kxdbModelerLoad` through its type alone. Calling the object on a stopped kernel would
// start it once by the lookup and once more by the call.
inline constexpr Entry<7, int()> start;
inline constexpr Entry<12, double(), -1> resolution;
// The registrations run from 187 to 193, and binding.cpp names both ends of that range. A
// registration added elsewhere in the numbering has to be reflected there.
inline constexpr Entry<187, Status(Print*)> registerPrint;
inline constexpr Entry<188, Status(Fatal*)> registerFatal;
inline constexpr Entry<189, Status(UserBreak*)> registerUserBreak;
inline constexpr Entry<190, Status(TempName*)> registerTempName;
inline constexpr Entry<191, Status(SaveBodies*)> registerSaveBodies;
inline constexpr Entry<192, Status(RestoreBodies*)> registerRestoreBodies;
// Takes addresses and not values, so the module sees later changes without a new call. The three
// `int32_t` variables are open to writing by the module, while the others are const for it.
inline constexpr Entry<193, Status(const int* splframe, const double* facetres,
                                   int32_t* suppressMessages, int32_t* quitting,
                                   int32_t* interruptReported, const int* dispSilh)>
    registerVariables;

// Saving.
inline constexpr Entry<32, Status(const char* path, bool asText, const List&)> saveFile;
inline constexpr Entry<35, Status(const char* path, bool asText, List&)> restoreFile;
/// With `asText`, the stream holds the same text as the file of `saveFile`, and nothing else;
/// without, the kernel's binary form, which reads no byte beyond its own.
inline constexpr Entry<69, Status(WriteBytes*, bool asText, const List&)> saveStream;
// The callback receives only a buffer and a count. The caller has to store the source where the
// callback can find it before making this call, which rules out overlapping calls that share that
// place.
inline constexpr Entry<70, Status(ReadBytes*, bool asText, List&)> restoreStream;
// A setting of the kernel and not an argument of one save. `kxdbModelerDxfOut` therefore sets it
// for its text and puts the default back afterwards.
inline constexpr Entry<204, int(int version)> setSaveVersion;
// False has two meanings: the version is refused, or the module could not be asked.
inline constexpr Entry<205, bool(int version)> acceptsSaveVersion;

// Bodies and their parts.
inline constexpr Entry<3, Status(Handle)> deleteEntity;
// The area comes back through the reference and counts only with eOk.
inline constexpr Entry<8, Status(Handle, double&)> bodyArea;
// A false answer is no proof that the body is open, since a missing module gives the same. This
// holds for the other predicates as well.
inline constexpr Entry<9, bool(Handle, bool thoroughly)> isSolid;
inline constexpr Entry<20, bool(Handle)> isRegion;
inline constexpr Entry<23, Status(Handle, const KxGeMatrix3d&)> transform;
inline constexpr Entry<28, Status(Handle, Point& origin, Vector& normal)> regionPlane;
inline constexpr Entry<31, bool(Handle)> isBody;
inline constexpr Entry<34, Status(Handle, int color, bool replace)> setColor;
inline constexpr Entry<40, Status(Handle)> makeTwoDimensional;
inline constexpr Entry<41, Status(Handle, double&)> regionPerimeter;
// Without the module `copy` is left alone, so set it to null before the call if it is looked at
// after a failure.
inline constexpr Entry<47, Status(Handle, Handle& copy)> copyEntity;
inline constexpr Entry<90, Status(Handle)> removeColors;
inline constexpr Entry<91, Status(Handle, List& pieces)> explode;
inline constexpr Entry<94, bool(Handle)> isUnowned;
inline constexpr Entry<97, bool(Handle)> hasColors;
inline constexpr Entry<98, Status(Handle, KxDbExtents&)> extents;
inline constexpr Entry<99, Status(Handle, int& color)> getColor;
inline constexpr Entry<100, Status(Handle, KxGiWorldDraw*, int color, Handle cache, Handle map)>
    draw;
inline constexpr Entry<101, Status(Handle, KxGiViewportDraw*, int color, Handle cache)>
    drawSilhouette;
inline constexpr Entry<102, Status(Handle edge, List&, bool append)> facesOfEdge;
inline constexpr Entry<103, Status(Handle face, List&, bool append)> edgesOfFace;
inline constexpr Entry<127, Status(Handle face, Handle& body)> bodyFromFace;
inline constexpr Entry<128, bool(Handle)> isFace;
inline constexpr Entry<202, Status(Handle, KxDbIntArray& loopSizes, KxDbIntArray& isOuter,
                                   KxDbIntArray& isReversed, List& edges)>
    regionBoundary;

// Display caches and subentity maps.
inline constexpr Entry<73, Handle(Handle source)> newCache;
inline constexpr Entry<74, Status(Handle source, Handle& target)> copyCache;
inline constexpr Entry<75, Status(Handle&)> deleteCache;
// Reads through the kernel the data that `kxdbModelerSkipCache` walks field by field when there is
// no modeler. A change to the stored layout has to be made on both sides.
inline constexpr Entry<76, Status(Handle, KxDbDwgFiler*)> readCache;
inline constexpr Entry<77, Status(Handle, KxDbDwgFiler*, bool isWanted)> writeCache;
inline constexpr Entry<78, Status(Handle, int color)> setCacheColor;
inline constexpr Entry<79, Status(Handle)> emptyCache;
inline constexpr Entry<89, Status(Handle, const KxGeMatrix3d&, int option)> transformCache;
// The numbers need not follow the order of declaration: 81 stands after 89 here. The number alone
// selects the entry.
inline constexpr Entry<81, Handle(Handle source)> newMap;
inline constexpr Entry<82, Status(Handle source, Handle& target)> copyMap;
inline constexpr Entry<83, Status(Handle&)> deleteMap;
inline constexpr Entry<84, Status(Handle)> emptyMap;

/// Delete a display cache or a subentity map. Whatever the module answers, the handle is cleared
/// and the answer is eOk.
inline Status deleteDisplayCache(Handle& cache) {
    // The status is dropped on purpose: a failure must not leave the caller with a handle that it
    // would try to delete again.
    deleteCache(cache);
    cache = nullptr;
    return Ozra::eOk;
}
inline Status deleteSubentityMap(Handle& map) {
    // Like any other entry, this one may load the module first. If that fails, the handle is still
    // cleared below.
    deleteMap(map);
    map = nullptr;
    return Ozra::eOk;
}
inline constexpr Entry<85, Status(Handle map, Handle body, Handle, KxDbSubentId&)> subentIdOf;
// Runs opposite to `subentIdOf`, from an id to a handle. Null may also mean that the module is
// missing.
inline constexpr Entry<86, Handle(Handle map, Handle body, const KxDbSubentId&)> subentOf;
inline constexpr Entry<87, Status(Handle map, Handle body, int marker)> updateMarker;
inline constexpr Entry<88, Status(Handle map, Handle body, int marker, KxDbSubentId&)>
    subentIdOfMarker;

// Curves of any kind.
inline constexpr Entry<43, int(Handle, const Point&, const Point&, KxDbCurveIntersectionList&,
                               const Vector* normal)>
    intersectLine;
// Reports failure by its status, so `composite` is meaningful only after eOk.
inline constexpr Entry<92, Status(Handle, Handle& composite, bool consume)> toComposite;
// With no result to test, a missing module shows only in `foot` and `param` staying unchanged.
// Initialise them before the call; the same goes for the other `void` entries with outputs.
inline constexpr Entry<95, void(Handle, const Point&, Point& foot, double& param, bool normalOnly)>
    closestPoint;
inline constexpr Entry<143, void(Handle, double& start, double& end)> curveParams;
inline constexpr Entry<158, int(Handle, const Point& center, const Vector& normal,
                                const Vector& reference, double radius, double start, double end,
                                KxDbCurveIntersectionList&)>
    intersectArc;
inline constexpr Entry<161, Status(Handle, double&, Point&, Handle, double&, Point&,
                                   const Vector& normal)>
    closestApproach;
inline constexpr Entry<162, void(Handle, double from, double to, Point&, Point&)> curveBounds;
inline constexpr Entry<164, int(Handle, Handle, KxDbCurveIntersectionList&)> intersectCurves;
inline constexpr Entry<168,
                       Status(Handle, Point&, Vector&, double& radius, double& start, double& end)>
    arcData;
// The two vectors are passed by pointer while the point is a reference, so the point must always
// be supplied.
inline constexpr Entry<170, void(Handle, double, Point&, Vector* first, Vector* second)> evaluate;
inline constexpr Entry<174, bool(Handle)> isCircularArc;
inline constexpr Entry<175, bool(Handle)> isSpline;
inline constexpr Entry<176, bool(Handle)> isEllipse;
inline constexpr Entry<177, bool(Handle)> isLinear;
inline constexpr Entry<178, Status(Handle, Point&, Vector&, double& radius)> circleData;
inline constexpr Entry<179, bool(Handle)> isCircle;
inline constexpr Entry<180, Status(Handle, Point& start, Point& end)> lineData;
inline constexpr Entry<181, Status(Handle, double, const Vector& normal, Handle& offset)>
    offsetCurve;
inline constexpr Entry<182, int(Handle, double datum, double length, double&)> paramAtDistance;
// Answers -1 without the module, because 0 could be taken for the length of a degenerate curve.
inline constexpr Entry<183, double(Handle, double from, double to), -1> curveLength;
// Unlike `curveLength`, this answers 0 without the module, which cannot be told from a curve that
// encloses nothing.
inline constexpr Entry<184, double(Handle, bool closed)> curveArea;
inline constexpr Entry<201, int(Handle, int option, bool& several, Handle&)> makeComposite;

// Ellipses.
inline constexpr Entry<135, void(Handle, Point&, Vector& normal, Vector& majorAxis, double& ratio,
                                 double& start, double& end)>
    ellipseDefinition;
inline constexpr Entry<137, double(Handle)> radiusRatio;
// A handle passed by reference may be replaced by the module. Pass the variable that owns the
// object and not a copy of it; other entries taking `Handle&` need the same care.
inline constexpr Entry<138, void(Handle&, double)> setRadiusRatio;
inline constexpr Entry<139, Status(Handle&, double start, double end)> setEllipseParams;
// Has the same outputs as `ellipseDefinition`, but its status tells the caller whether they were
// filled.
inline constexpr Entry<167, Status(Handle, Point&, Vector& normal, Vector& majorAxis, double& ratio,
                                   double& start, double& end)>
    ellipseData;
inline constexpr Entry<171, void(Handle, Vector&)> minorAxis;
// A null handle has to be expected, since that is the answer without a module.
inline constexpr Entry<172, Handle(const Point&, const Vector& normal, const Vector& majorAxis,
                                   double ratio, double start, double end, int option)>
    newEllipse;
inline constexpr Entry<194, void(Handle&)> normalizeRadiusRatio;

// Splines. An `int` is positive after success.
inline constexpr Entry<55, int(Handle&, int order)> elevateOrder;
// The substitute value 0 is not positive, so a missing module reads as a failure here and in the
// other `int` entries of this group.
inline constexpr Entry<56, int(Handle)> controlPointCount;
inline constexpr Entry<57, int(Handle, int index, Point&)> controlPoint;
inline constexpr Entry<58, int(Handle&, int index, const Point&)> setControlPoint;
inline constexpr Entry<59, int(Handle)> fitPointCount;
inline constexpr Entry<60, int(Handle, int index, Point&)> fitPoint;
inline constexpr Entry<61, int(Handle, double&)> fitTolerance;
inline constexpr Entry<62, int(Handle&)> reinterpolate;
inline constexpr Entry<63, int(Handle, double)> setFitTolerance;
inline constexpr Entry<64, int(Handle, Vector&, Vector&)> fitTangents;
inline constexpr Entry<65, int(Handle, const Vector&, const Vector&)> setFitTangents;
inline constexpr Entry<66, bool(Handle)> hasFitData;
inline constexpr Entry<67, int(Handle, KxGePoint3dArray&, double& tolerance, bool& hasTangents,
                               Vector&, Vector&)>
    fitData;
inline constexpr Entry<140, Handle(const KxGePoint3dArray&, int order, double tolerance,
                                   const Vector&, const Vector&)>
    newFittedSpline;
inline constexpr Entry<141, int(Handle)> purgeFitData;
inline constexpr Entry<142, int(Handle)> updateFitData;
inline constexpr Entry<144, void(Handle&, bool atEnd, double param)> trimSpline;
inline constexpr Entry<146,
                       void(Handle, int& degree, bool& rational, bool& periodic, KxGePoint3dArray&,
                            KxGeDoubleArray& knots, KxGeDoubleArray& weights)>
    splineDefinition;
inline constexpr Entry<147, Handle(int degree, bool rational, bool closed, bool periodic,
                                   const KxGePoint3dArray&, const KxGeDoubleArray& knots,
                                   const KxGeDoubleArray& weights, double pointTolerance,
                                   double knotTolerance)>
    newSpline;
inline constexpr Entry<148, Handle(const Point&, const Vector& normal, const Vector& majorAxis,
                                   double ratio, double start, double end)>
    newEllipticSpline;
inline constexpr Entry<149, int(Handle&, int index, double)> setWeight;
inline constexpr Entry<150, int(Handle&, double param)> insertKnot;
inline constexpr Entry<151, int(Handle, Handle, Handle& joined)> joinSplines;
inline constexpr Entry<152, bool(Handle)> isPeriodic;
inline constexpr Entry<154, int(Handle)> order;
// Answers 0 without the module, so a zero must not be used as a divisor unchecked.
inline constexpr Entry<157, double(Handle, int index)> weight;
inline constexpr Entry<163, Handle(Handle wire, bool consume, bool makeNative)> splineOfWire;
inline constexpr Entry<166, Handle(Handle edge)> wireOfSpline;

}  // namespace KxModeler
