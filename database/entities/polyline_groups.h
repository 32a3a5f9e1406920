#pragma once

// The DXF groups of the POLYLINE and VERTEX records, which several classes share.

#include "database/include/dxf_filer.h"

namespace KxDbPolylineGroup {

inline constexpr int kStartWidth = KxDb::kDxfReal;
inline constexpr int kEndWidth = KxDb::kDxfReal + 1;
inline constexpr int kBulge = KxDb::kDxfReal + 2;
inline constexpr int kTangent = KxDb::kDxfAngle;
/// The four groups that only meshes and their faces use.
inline constexpr int kFirstMeshValue = KxDb::kDxfInt16 + 1;
inline constexpr int kLastMeshValue = KxDb::kDxfInt16 + 4;
inline constexpr int kCurveType = KxDb::kDxfInt16 + 5;

/// Of a polyline's group 70.
enum Flag : int16_t {
    kClosed = 1,
    kCurveFit = 2,
    kSplineFit = 4,
    k3dPolyline = 8,
    kPolygonMesh = 16,
    kPolyFaceMesh = 64,
    kLinetypeGeneration = 128,
};

enum CurveType : int16_t { kNoCurve = 0, kQuadratic = 5, kCubic = 6 };

inline bool isMeshValue(int code) {
    return code >= kFirstMeshValue && code <= kLastMeshValue;
}

/// Writes them as zeros, to a filer that wants default values.
inline void writeUnusedMeshValues(KxDbDxfFiler* filer) {
    for (int code = kFirstMeshValue; code <= kLastMeshValue; ++code)
        filer->writeOptional(code, 0, 0);
}

}  // namespace KxDbPolylineGroup
