#pragma once

// Polygons of the raster library: a clipping polygon of double points for writing into an image,
// and the valid-data outlines of a tiled image as rings of integer points.

#include <cstdint>
#include <vector>

/// A point of an integer ring.
struct LmPolygonPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(LmPolygonPoint const&) const = default;
};

/// A point of a double polygon.
struct LmPolygonPointReal {
    double x = 0;
    double y = 0;
    bool operator==(LmPolygonPointReal const&) const = default;
};

/// A closed polygon of double points. The first point is repeated at the end when the given list
/// is not already closed.
class LmPolygon {
public:
    /// `columnsPerPixel`: the columns of the rows written that one pixel of x takes, where a
    /// bitmap's rows of 3-byte pixels are written as bytes. `walkedFromBelow`: the polygon was
    /// turned upside down for rows kept from the bottom, and each sloped edge takes, on each row,
    /// the pixel that it takes on that row upright, walked from its upright top.
    LmPolygon(LmPolygonPointReal const* points, int32_t count, int32_t columnsPerPixel = 1,
              bool walkedFromBelow = false);

    int32_t pointCount() const { return static_cast<int32_t>(m_points.size()); }
    LmPolygonPointReal const* points() const { return m_points.data(); }
    double minX() const { return m_minX; }
    double minY() const { return m_minY; }
    double maxX() const { return m_maxX; }
    double maxY() const { return m_maxY; }
    int32_t columnsPerPixel() const { return m_columnsPerPixel; }
    bool walkedFromBelow() const { return m_walkedFromBelow; }

private:
    std::vector<LmPolygonPointReal> m_points;
    int32_t m_columnsPerPixel = 1;
    bool m_walkedFromBelow = false;
    double m_minX = 0;
    double m_minY = 0;
    double m_maxX = 0;
    double m_maxY = 0;
};

/// Closed rings of integer points with a common bounding box.
class LmPolygonSet {
public:
    /// Adds a ring of `count` points; the first point is appended when the ring does not end on
    /// it. The bounding box widens to cover the ring.
    void addRing(LmPolygonPoint const* points, int32_t count);

    int32_t ringCount() const { return static_cast<int32_t>(m_ringStarts.size()); }
    /// The points of ring i, and their number.
    LmPolygonPoint const* ring(int32_t i) const;
    int32_t ringSize(int32_t i) const;
    bool isEmpty() const { return m_ringStarts.empty(); }
    int32_t minX() const { return m_minX; }
    int32_t minY() const { return m_minY; }
    int32_t maxX() const { return m_maxX; }
    int32_t maxY() const { return m_maxY; }

private:
    std::vector<LmPolygonPoint> m_points;
    std::vector<int32_t> m_ringStarts;
    std::vector<int32_t> m_ringSizes;
    int32_t m_minX = 0;
    int32_t m_minY = 0;
    int32_t m_maxX = -1;
    int32_t m_maxY = -1;
};
