/*
 * Ties the engine's entity memory to C++ scope, so early returns need no cleanup. Two classes hold
 * a single record, one filled from the drawing and one from type defaults, and both hand out
 * references that die with the object. The third copies a polyline's vertices out of an engine
 * buffer and keeps nothing of the engine's. Reading can fail without an exception, so test
 * `isRead()` before using the contents.
 */
#pragma once

// Entity records that free what the engine gave them.

#include <vector>

#include "viewengine/include/entities.h"

/// One entity, read at construction and freed at destruction.
class EntityReading {
public:
    // A null drawing or a zero id skips the engine call and leaves the record zeroed. A record of
    // type `DWG_ENT_NONE` counts as not read even when the engine answers `DWG_OK`.
    EntityReading(DwgRecord* drawing, DwgEntId id) {
        m_isRead = drawing && id != 0 && dwgEntGet(drawing, id, &m_record) == DWG_OK &&
                   m_record.header.type != DWG_ENT_NONE;
    }
    ~EntityReading() { dwgEntFree(&m_record); }
    // A copy would hold the same engine data, and both destructors would free it.
    EntityReading(const EntityReading&) = delete;
    EntityReading& operator=(const EntityReading&) = delete;

    bool isRead() const { return m_isRead; }
    DwgEntRecord& record() { return m_record; }
    const DwgEntRecord& record() const { return m_record; }
    DwgEntRecord* operator->() { return &m_record; }
    const DwgEntRecord* operator->() const { return &m_record; }
    const DwgEntRecord& operator*() const { return m_record; }

private:
    DwgEntRecord m_record{};
    bool m_isRead = false;
};

/// A record to be written, with the engine's defaults for its type.
class NewEntity {
public:
    explicit NewEntity(int type) { dwgEntDefault(&m_record, type); }
    ~NewEntity() { dwgEntFree(&m_record); }
    NewEntity(const NewEntity&) = delete;
    NewEntity& operator=(const NewEntity&) = delete;

    DwgEntRecord& record() { return m_record; }
    DwgEntRecord* operator->() { return &m_record; }
    DwgEntRecord* get() { return &m_record; }

private:
    DwgEntRecord m_record{};
};

/// The vertices of a polyline, read without moving the drawing's walk.
class PolylineVertices {
public:
    PolylineVertices(DwgRecord* drawing, DwgEntId id) {
        DwgPlineBuffer* buffer =
            drawing && id ? dwgPlineBuildBuffer(drawing, DWG_ENTITY_SECTION, id) : nullptr;
        if (!buffer) return;
        m_isRead = true;
        m_flags = buffer->polyline.flags;
        for (uint32_t i = 0; i < buffer->info.elements; ++i) {
            const DwgPlineElement& element = buffer->elements[i];
            // The buffer can hold other elements after the vertices, so the first of another type
            // ends the list.
            if (element.header.type != DWG_ENT_VERTEX) break;
            m_vertices.push_back(element.vertex);
        }
        dwgPlineFreeBuffer(buffer);
    }

    bool isRead() const { return m_isRead; }
    int flags() const { return m_flags; }
    const std::vector<DwgVertex>& vertices() const { return m_vertices; }
    std::vector<Vec3> points() const {
        std::vector<Vec3> points;
        for (const DwgVertex& vertex : m_vertices) points.push_back(vertex.point);
        return points;
    }

private:
    std::vector<DwgVertex> m_vertices;
    int m_flags = 0;
    bool m_isRead = false;
};
