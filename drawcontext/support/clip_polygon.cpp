/*
 * Holds the point lists and normals of a clip polygon, either borrowed from another polygon or
 * copied into storage of its own. Bits in ownership record which lists are heap buffers to be
 * freed; lists of up to kInlinePoints entries go into arrays inside the object and need no bit.
 * setOwned takes in a new boundary, and release gives the heap buffers back, also on destruction.
 */
#include "drawcontext/include/clip_polygon.h"

#include <algorithm>

// The copy shares the arrays and takes over no ownership bits, so other must outlive its use,
// including points stored inside other itself. The caller must delete the copy.
KxGixClipPolygon* KxGixClipPolygon::referringTo(const KxGixClipPolygon& other) {
    auto* copy = new KxGixClipPolygon;
    copy->pointCount = other.pointCount;
    copy->points = other.points;
    copy->secondCount = other.secondCount;
    copy->second = other.second;
    copy->normalCount = other.normalCount;
    copy->normals = other.normals;
    return copy;
}

KxGixClipPolygon::~KxGixClipPolygon() {
    release();
}

void KxGixClipPolygon::release() {
    if (ownership & kOwnsPoints) delete[] points;
    if (ownership & kOwnsSecond) delete[] second;
    if (ownership & kOwnsNormals) delete[] normals;
    ownership = 0;
    m_pointRoom = 0;
    m_normalRoom = 0;
}

// The input must not lie in a buffer this object owns, since that buffer may be deleted before the
// copying.
void KxGixClipPolygon::setOwned(const KxGePoint3d* newPoints, int32_t newPointCount,
                                const KxGeVector3d* newNormals, int32_t newNormalCount) {
    if (ownership & kOwnsSecond) delete[] second;
    second = nullptr;
    secondCount = 0;
    ownership &= ~kOwnsSecond;

    if (newPointCount <= kInlinePoints) {
        if (ownership & kOwnsPoints) delete[] points;
        ownership &= ~kOwnsPoints;
        points = m_inlinePoints;
        m_pointRoom = 0;
    } else if (!(ownership & kOwnsPoints) || m_pointRoom < newPointCount) {
        if (ownership & kOwnsPoints) delete[] points;
        points = new KxGePoint3d[newPointCount];
        m_pointRoom = newPointCount;
        ownership |= kOwnsPoints;
    }
    std::copy(newPoints, newPoints + newPointCount, points);
    pointCount = newPointCount;

    if (newNormalCount <= 0 || !newNormals) {
        // Only the count is cleared; a heap buffer keeps its bit and room for a later call.
        normalCount = 0;
        return;
    }
    if (newNormalCount <= kInlinePoints) {
        if (ownership & kOwnsNormals) delete[] normals;
        ownership &= ~kOwnsNormals;
        normals = m_inlineNormals;
        m_normalRoom = 0;
    } else if (!(ownership & kOwnsNormals) || m_normalRoom < newNormalCount) {
        if (ownership & kOwnsNormals) delete[] normals;
        normals = new KxGeVector3d[newNormalCount];
        m_normalRoom = newNormalCount;
        ownership |= kOwnsNormals;
    }
    std::copy(newNormals, newNormals + newNormalCount, normals);
    normalCount = newNormalCount;
}
