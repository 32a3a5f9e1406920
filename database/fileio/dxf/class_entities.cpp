// Entities that read themselves.

#include <utility>

#include "database/core/entity_impl.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/entities/viewport_impl.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/include/library.h"
#include "database/include/polyline_2d.h"
#include "database/include/vertex_2d.h"
#include "database/runtime/handle_translation.h"

namespace {

// Group codes under which a vertex states its own start and end widths; widthsToInherit peeks for
// them ahead of the read.
constexpr int kStartWidth = KxDb::kDxfReal;
constexpr int kEndWidth = KxDb::kDxfReal + 1;

// Names the classes that findClass maps to null when the full modeler is not there, even though
// the class itself is registered.
bool needsModeler(const KxRxClass& rxClass) {
    const std::string_view name = rxClass.name();
    return name == "KxDb3dSolid" || name == "KxDbBody" || name == "KxDbRegion";
}

}  // namespace

// Reads one entity and appends it. Class and inherited widths are settled first, because both are
// found by peeking at the record before the filer takes its groups. The handle comes next, then
// the append, which gives the entity away. False means that the entity was not stored.
bool KxDbDxfClassEntityReader::kxdbDxfReadClassEntity(bool hasRelease12Form) {
    const std::string name = m_state.group.text == "OZRA_ZOMBIE_ENTITY" ? "OZRA_PROXY_ENTITY"
                                                                        : m_state.group.text.kept();
    KxRxClass* rxClass = nullptr;
    if (!findClass(name, rxClass)) return false;
    const VertexWidths widths = name == "VERTEX" ? widthsToInherit() : VertexWidths();
    // Without a form of release 12 to fall back to, the classes take the groups by their codes.
    const bool impliesMarkers = rxClass && !hasRelease12Form &&
                                kxdbDxfLacksSubclassMarkers(m_state, KxDxf::kEntityMarkersImplied);

    // The common groups absorbed here are used again after the read: giveHandle takes the handle
    // from them.
    m_filer.rewindFiler();
    m_filer.prescanObject();
    m_filer.absorbCommonGroups(true);
    m_filer.impliesSubclassMarkers(impliesMarkers);
    KxDbOpened<> entity;
    bool isFallback = false;
    if (kxdbDxfReadObject(rxClass, name, m_filer, false, entity, &isFallback) != Ozra::eOk) {
        m_filer.reportError();
        return false;
    }
    // A read that succeeds without yielding an object counts as success, with nothing to append.
    if (!entity) return true;
    if (!entity->imp()->isEntity()) return kxdbDxfFail(KxDxf::kNoEntity, name.c_str());

    followWidths(*entity, name, widths);
    if (!giveHandle(entity)) return false;
    // Reviving is handed the holder, not the entity, and may change what it holds, so the test for
    // an entity is repeated after it. A proxy that the read made as a fallback is left as it is.
    if (entity->isAProxy() && !isFallback) kxdbDxfReviveProxy(entity);
    if (!entity->imp()->isEntity()) return kxdbDxfFail(KxDxf::kNoEntity, name.c_str());
    if (!m_state.entitiesOnly && entity->imp()->extensionDictionary()) {
        m_state.transformCandidates.push_back(entity->objectId());
    }
    // The id must be taken now, since append releases the entity and leaves the holder empty.
    const KxDbObjectId id = entity->objectId();
    if (!append(entity, name)) return false;
    noteStackingPlace(id);
    return true;
}

/// False for an entity that lacks the marker which would tell its class.
bool KxDbDxfClassEntityReader::findClass(const std::string& name, KxRxClass*& rxClass) {
    // These three names each stand for several classes, so only the subclass marker can tell which
    // is meant. A marker naming an unknown class still answers true, with a null rxClass.
    if (name == "VERTEX" || name == "POLYLINE" || name == "INSERT") {
        const std::string className = kxdbDxfSubclassName(m_state.reader);
        rxClass = kxrxFindClass(className.c_str());
        return !className.empty();
    }
    const auto [known, isNew] = m_classByName.try_emplace(name);
    // The entry starts as null and is filled on the first lookup only. A null result is cached
    // too, so an unknown name is not searched for again.
    if (isNew) {
        KxRxClass* found = kxdbDxfClassForName(m_state.database, name);
        known->second = found && needsModeler(*found) && !kxdbIsFullAcis() ? nullptr : found;
    }
    rxClass = known->second;
    return true;
}

// Picks the polyline's default widths that the coming vertex does not state itself; 0 means
// nothing to inherit. With defaults of 0.5 and 0.25 and a vertex that states only its start width,
// the result is {0, 0.25}. A vertex that states a width of 0 also keeps it, because the group is
// present.
KxDbDxfClassEntityReader::VertexWidths KxDbDxfClassEntityReader::widthsToInherit() {
    const auto inherit = [this](double width, int code) {
        return width != 0 && m_state.reader.peekGroupCode(code) == KxDbDxfReaderOps::kAbsent ? width
                                                                                             : 0;
    };
    return {inherit(m_defaultWidths.start, kStartWidth), inherit(m_defaultWidths.end, kEndWidth)};
}

// The same choice for a caller that already knows which widths the record holds, so the reader is
// not peeked at.
KxDbDxfClassEntityReader::VertexWidths KxDbDxfClassEntityReader::widthsToInherit(
    bool hasStartWidth, bool hasEndWidth) const {
    return {hasStartWidth ? 0 : m_defaultWidths.start, hasEndWidth ? 0 : m_defaultWidths.end};
}

// Carries widths from a 2D polyline to its vertices, which follow as separate records: POLYLINE
// sets the defaults, VERTEX uses them, and SEQEND clears them so that they do not reach the next
// polyline.
void KxDbDxfClassEntityReader::followWidths(KxDbObject& entity, const std::string& name,
                                            const VertexWidths& inherited) {
    if (name == "SEQEND") {
        m_defaultWidths = {};
    } else if (const auto* polyline =
                   name == "POLYLINE" ? KxDb2dPolyline::cast(&entity) : nullptr) {
        m_defaultWidths = {polyline->defaultStartWidth(), polyline->defaultEndWidth()};
    } else if (auto* vertex = name == "VERTEX" ? KxDb2dVertex::cast(&entity) : nullptr) {
        if (inherited.start != 0) vertex->setStartWidth(inherited.start);
        if (inherited.end != 0) vertex->setEndWidth(inherited.end);
    }
}

// When only entities are read, the filed handle may already belong to something in the drawing. A
// handle from the database then replaces it, and the translation table links the filed handle to
// the new one, so that references by the old handle can be followed.
bool KxDbDxfClassEntityReader::giveHandle(KxDbOpened<>& entity) {
    const KxDbHandle filed = m_filer.commonGroups().handle;
    KxDbHandle handle = filed;
    if (m_state.entitiesOnly) m_state.database.allocateHandle(handle);
    if (kxdbDxfClaimHandle(handle, entity, m_filer) != Ozra::eOk) {
        m_filer.reportError();
        return false;
    }
    // A failed insertion is only reported: the entity keeps its new handle and is still appended.
    if (m_state.entitiesOnly &&
        kxdbXhndInsert(m_state.handleTranslation, filed, handle, entity->objectId()) != 0) {
        kxdbDxfReport(KxDxf::kOldHandleNotKept, filed.text().c_str());
    }
    return true;
}

// Gives the entity to the legacy scanner, so the holder is empty afterwards whatever the result.
// Inside a block definition the paper space flag plays no part.
bool KxDbDxfClassEntityReader::append(KxDbOpened<>& entity, const std::string& name,
                                      KxDbRecordFill fill) {
    const KxDbObjectId id = entity->objectId();
    auto* const added = static_cast<KxDbEntity*>(entity.release());
    KxDbLegacyContext& context = m_state.context();
    const bool toPaperSpace = m_filer.paperSpaceFlag() != 0;
    const int result = m_state.inBlocks
                           ? scandrAddEntity(context, added, fill)
                           : scandrAddEntityToSpace(context, added, toPaperSpace, false, fill);
    return noteAppended(id, result, name);
}

// Differs from append outside blocks only: it goes straight to the space and passes m_appendRun,
// which is shared by successive calls.
bool KxDbDxfClassEntityReader::appendPlain(KxDbOpened<>& entity, const std::string& name,
                                           KxDbRecordFill fill) {
    if (m_state.inBlocks) return append(entity, name, fill);
    const KxDbObjectId id = entity->objectId();
    auto* const added = static_cast<KxDbEntity*>(entity.release());
    const bool toPaperSpace = m_filer.paperSpaceFlag() != 0;
    const int result =
        kxdbDxfAppendToSpace(m_state.context(), added, toPaperSpace, m_appendRun, fill);
    return noteAppended(id, result, name);
}

// The scanner's result is 0 on success; the id is noted as stored in that case alone.
bool KxDbDxfClassEntityReader::noteAppended(KxDbObjectId id, int result, const std::string& name) {
    if (result != 0) return kxdbDxfFail(KxDxf::kEntityNotAppended, name.c_str());
    m_state.noteStored(id);
    return true;
}

// Must follow the append, since it finds the viewport again by its id. Other entities are passed
// over. With a maxactvp of 64, the places 1 to 64 count.
void KxDbDxfClassEntityReader::noteStackingPlace(KxDbObjectId id) {
    const auto* viewport = kxdbPeek<KxDbViewport>(id);
    if (!viewport) return;
    const KxDbImpViewport& imp = *viewport->imp();
    const int place = imp.stackingPlace;
    // As on the release-12 road, a place beyond the most active viewports is no place.
    if (place <= 0 || place > m_state.header.maxactvp() || !imp.vxRecordId()) return;
    m_state.stackViewport(place, imp.vxIndex());
}
