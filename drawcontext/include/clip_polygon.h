#pragma once

// A polygon on its way to a receiver: its points, optionally its normals, and which of its arrays
// it owns.

#include <cstdint>

#include "geometry/foundation/point3d.h"

struct KxGixClipPolygon {
    enum Ownership : uint32_t { kOwnsPoints = 1, kOwnsSecond = 2, kOwnsNormals = 4 };

    KxGixClipPolygon() = default;
    /// Refers to the other's arrays without owning them.
    static KxGixClipPolygon* referringTo(const KxGixClipPolygon& other);
    ~KxGixClipPolygon();
    KxGixClipPolygon(const KxGixClipPolygon&) = delete;
    KxGixClipPolygon& operator=(const KxGixClipPolygon&) = delete;

    /// Makes the polygon own a copy of the points and normals; the second array is dropped.
    void setOwned(const KxGePoint3d* newPoints, int32_t newPointCount,
                  const KxGeVector3d* newNormals, int32_t newNormalCount);

    int32_t pointCount = 0;
    KxGePoint3d* points = nullptr;
    /// Carried along, not read by the library.
    int32_t secondCount = 0;
    KxGePoint3d* second = nullptr;
    /// 0: none; 1: one for the face; pointCount: one for each point.
    int32_t normalCount = 0;
    KxGeVector3d* normals = nullptr;
    uint32_t ownership = 0;

private:
    /// Small polygons keep their points here, not on the heap.
    static constexpr int32_t kInlinePoints = 8;

    void release();
    KxGePoint3d m_inlinePoints[kInlinePoints];
    KxGeVector3d m_inlineNormals[kInlinePoints];
    /// The room of the owned arrays, which setOwned reuses.
    int32_t m_pointRoom = 0;
    int32_t m_normalRoom = 0;
};
