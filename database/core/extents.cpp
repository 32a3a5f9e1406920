#include "database/include/extents.h"

#include <algorithm>
#include <memory>

#include "database/include/block_table.h"
#include "database/include/entity.h"
#include "database/include/opened.h"
#include "geometry/foundation/matrix3d.h"

namespace {

/// False also when a coordinate is not a number.
bool spanABox(const KxGePoint3d& minimum, const KxGePoint3d& maximum) {
    return maximum.x >= minimum.x && maximum.y >= minimum.y && maximum.z >= minimum.z;
}

KxGePoint3d lowerCorner(const KxGePoint3d& a, const KxGePoint3d& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

KxGePoint3d upperCorner(const KxGePoint3d& a, const KxGePoint3d& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Ozra::ErrorStatus getEntityExtents(const KxDbBlockTableRecordIterator& at, KxDbExtents& extents) {
    KxDbOpened<KxDbEntity> entity;
    entity.openWith([&](KxDbEntity*& opened) { return at.getEntity(opened, KxDb::kForRead); });
    return entity ? entity->getGeomExtents(extents) : entity.status();
}

}  // namespace

bool KxDbExtents::isEmpty() const {
    return !spanABox(m_min, m_max);
}

Ozra::ErrorStatus KxDbExtents::set(const KxGePoint3d& minimum, const KxGePoint3d& maximum) {
    if (!spanABox(minimum, maximum)) return Ozra::eInvalidInput;
    m_min = minimum;
    m_max = maximum;
    return Ozra::eOk;
}

void KxDbExtents::addPoint(const KxGePoint3d& point) {
    m_min = lowerCorner(m_min, point);
    m_max = upperCorner(m_max, point);
}

void KxDbExtents::addExt(const KxDbExtents& other) {
    m_min = lowerCorner(m_min, other.m_min);
    m_max = upperCorner(m_max, other.m_max);
}

void KxDbExtents::expandBy(const KxGeVector3d& vector) {
    if (isEmpty()) return;
    const KxDbExtents before = *this;
    addPoint(before.m_min + vector);
    addPoint(before.m_max + vector);
}

void KxDbExtents::transformBy(const KxGeMatrix3d& xform) {
    if (isEmpty()) return;

    KxDbExtents transformed;
    for (const double x : {m_min.x, m_max.x}) {
        for (const double y : {m_min.y, m_max.y}) {
            for (const double z : {m_min.z, m_max.z}) {
                transformed.addPoint(KxGePoint3d(x, y, z).transformBy(xform));
            }
        }
    }
    *this = transformed;
}

Ozra::ErrorStatus KxDbExtents::addBlockExt(const KxDbBlockTableRecord* block) {
    if (!block) return Ozra::eNullObjectPointer;
    KxDbBlockTableRecordIterator* made = nullptr;
    Ozra::ErrorStatus status = block->newIterator(made);
    const std::unique_ptr<KxDbBlockTableRecordIterator> entities(made);
    if (status != Ozra::eOk) return status;

    bool anyExtents = false;
    for (; !entities->done(); entities->step()) {
        KxDbExtents extents;
        status = getEntityExtents(*entities, extents);
        if (status == Ozra::eNoExtents) continue;
        if (status != Ozra::eOk) return status;

        if (!anyExtents) *this = extents;
        addExt(extents);
        anyExtents = true;
    }
    return anyExtents ? Ozra::eOk : Ozra::eNoExtents;
}
