/*
 * Keeps a clip boundary as a closed run of points, the last repeating the first, beside a type
 * that tells how to file it. The setters replace points and type together, while trimming and
 * transforming move the points in place. Both file formats store a rectangle as two opposite
 * corners; DWG also drops a polygon's closing point, which reading puts back. Each reader clears
 * the boundary before it rebuilds it.
 */
#include "rasterentity/include/clip_boundary.h"

#include <algorithm>

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/resbuf.h"
#include "geometry/foundation/matrix2d.h"

namespace {

constexpr int kInitialPoints = 5;
constexpr int kPointGrowth = 3;
constexpr int kRectanglePoints = 5;
constexpr int kDxfCollectGrowth = 8;
/// A trimmed boundary thinner than this cuts nothing.
constexpr double kThinnestExtent = 1e-7;

enum ClipGroup : int16_t {
    kTypeGroup = 71,
    kCountGroup = 91,
    kPointGroup = 14,
};

}  // namespace

ClipBndy::ClipBndy() : m_points(kInitialPoints, kPointGrowth) {}

void ClipBndy::clear() {
    m_points.setLogicalLength(0);
    m_type = kClipNone;
}

// A type that the points cannot carry is passed over: the old type stays and the result is still
// eOk. A rectangle needs its five points and a polygon at least two.
Ozra::ErrorStatus ClipBndy::setType(ClipBoundaryType type) {
    if (type == kClipRectangle) {
        if (m_points.length() == kRectanglePoints) m_type = type;
    } else if (type == kClipPolygon) {
        if (m_points.length() > 1) m_type = type;
    } else {
        m_type = kClipNone;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus ClipBndy::setRectangle(const KxGePoint2d& a, const KxGePoint2d& b) {
    clear();
    const double minX = std::min(a.x, b.x);
    const double minY = std::min(a.y, b.y);
    const double maxX = std::max(a.x, b.x);
    const double maxY = std::max(a.y, b.y);
    // The corners run round from the lowest, so indices 0 and 2 are opposite, the pair that both
    // writers file. Corners (4, 1) and (0, 3) give (0, 1), (0, 3), (4, 3), (4, 1), (0, 1).
    m_points.append({minX, minY});
    m_points.append({minX, maxY});
    m_points.append({maxX, maxY});
    m_points.append({maxX, minY});
    m_points.append({minX, minY});
    m_type = kClipRectangle;
    return Ozra::eOk;
}

Ozra::ErrorStatus ClipBndy::setBoundary(const KxGePoint2dArray& points) {
    // The caller closes the list; a refused one leaves the old boundary and type as they were.
    if (points.length() < 2) return Ozra::eInvalidInput;
    if (points.last() != points.first()) return Ozra::eInvalidInput;
    m_points = points;
    m_type = kClipPolygon;
    return Ozra::eOk;
}

Ozra::ErrorStatus ClipBndy::getExtent(KxGePoint2d& min, KxGePoint2d& max) const {
    if (m_type == kClipNone || m_points.isEmpty()) return Ozra::eInvalidInput;
    min = m_points.first();
    max = m_points.first();
    for (const KxGePoint2d& point : m_points) {
        min.set(std::min(min.x, point.x), std::min(min.y, point.y));
        max.set(std::max(max.x, point.x), std::max(max.y, point.y));
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus ClipBndy::trimToRect(const KxGePoint2d& a, const KxGePoint2d& b) {
    if (m_points.length() <= 1 || m_type == kClipNone) return Ozra::eInvalidInput;
    const double minX = std::min(a.x, b.x);
    const double minY = std::min(a.y, b.y);
    const double maxX = std::max(a.x, b.x);
    const double maxY = std::max(a.y, b.y);
    // Each point moves to the nearest place in the rectangle, so the count and the closing point
    // are kept and no crossing points are added. A triangle with x from 12 to 15, trimmed to
    // 0..10, collapses onto x = 10. Its width is then 0 and the result eInvalidInput, with the
    // points already moved.
    for (KxGePoint2d& point : m_points)
        point.set(std::clamp(point.x, minX, maxX), std::clamp(point.y, minY, maxY));

    KxGePoint2d low;
    KxGePoint2d high;
    getExtent(low, high);
    const bool cutsSomething = high.x - low.x > kThinnestExtent && high.y - low.y > kThinnestExtent;
    return cutsSomething ? Ozra::eOk : Ozra::eInvalidInput;
}

ClipBndy& ClipBndy::transformBy(const KxGeMatrix2d& matrix) {
    for (KxGePoint2d& point : m_points) point.transformBy(matrix);
    return *this;
}

Ozra::ErrorStatus ClipBndy::dwgOutFields(KxDbDwgFiler* filer) const {
    filer->writeInt16(static_cast<int16_t>(m_type));
    if (m_type == kClipRectangle) {
        filer->writePoint2d(m_points[0]);
        filer->writePoint2d(m_points[2]);
    } else if (m_type == kClipPolygon) {
        // The closing point is left out, so a triangle held as four points is written as three.
        const int32_t written = m_points.length() - 1;
        filer->writeInt32(written);
        for (int index = 0; index < written; ++index) filer->writePoint2d(m_points[index]);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus ClipBndy::dwgInFields(KxDbDwgFiler* filer) {
    clear();
    int16_t type = kClipNone;
    filer->readInt16(&type);
    if (type == kClipRectangle) {
        KxGePoint2d min;
        KxGePoint2d max;
        filer->readPoint2d(&min);
        filer->readPoint2d(&max);
        if (filer->filerStatus() == Ozra::eOk) setRectangle(min, max);
    } else if (type == kClipPolygon) {
        int32_t count = 0;
        filer->readInt32(&count);
        // A damaged count stops at the first failed read, not at an allocation of its size.
        for (int32_t index = 0; index < count && filer->filerStatus() == Ozra::eOk; ++index) {
            KxGePoint2d point;
            filer->readPoint2d(&point);
            m_points.append(point);
        }
        // The type is set only once every point has been read and the loop closed. A zero count or
        // a failed read drops the points gathered so far.
        if (count > 0 && filer->filerStatus() == Ozra::eOk) {
            m_points.append(m_points.first());
            m_type = kClipPolygon;
        } else {
            clear();
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus ClipBndy::dxfOutFields(KxDbDxfFiler* filer) const {
    filer->writeInt16(kTypeGroup, static_cast<int16_t>(m_type));
    if (m_type == kClipRectangle) {
        filer->writeInt32(kCountGroup, 2);
        filer->writePoint2d(kPointGroup, m_points[0]);
        filer->writePoint2d(kPointGroup, m_points[2]);
    } else {
        // Here the closing point is written and counted, unlike in DWG, because dxfInFields hands
        // the points to setBoundary, which wants a closed list.
        filer->writeInt32(kCountGroup, m_points.length());
        for (const KxGePoint2d& point : m_points) filer->writePoint2d(kPointGroup, point);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus ClipBndy::dxfInFields(KxDbDxfFiler* filer) {
    clear();
    KxGePoint2dArray collected(0, kDxfCollectGrowth);
    int16_t type = kClipNone;
    resbuf group;
    // Type and points may come in either order. The count is skipped, since the points are counted
    // as they arrive, and the first foreign group goes back for the caller to read.
    while (filer->readResBuf(&group) == Ozra::eOk) {
        if (group.code == kPointGroup) {
            collected.append(group.point2d());
        } else if (group.code == kTypeGroup) {
            type = group.value.int16;
        } else if (group.code != kCountGroup) {
            filer->pushBackItem();
            break;
        }
    }

    Ozra::ErrorStatus status = Ozra::eOk;
    if (type == kClipRectangle) {
        if (collected.length() < 2) return Ozra::eInvalidInput;
        status = setRectangle(collected[0], collected[1]);
    } else {
        status = setBoundary(collected);
    }
    return status == Ozra::eOk ? filer->filerStatus() : status;
}
