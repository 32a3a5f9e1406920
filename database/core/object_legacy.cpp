// What any object exchanges with the release-12 engine's entity record.

#include "database/core/entity_impl.h"
#include "database/core/graphics_cache.h"
#include "database/core/legacy/legacy_object.h"
#include "database/core/legacy/table_index.h"
#include "database/include/xdata.h"

namespace {

using ScanRecord = KxDbLegacyScanRecord;

// The order of the tests decides: an entity with an entity space is complex whatever its marks
// say, and a marker entity counts as the sequence end only if kBlockMarker is not set.
uint8_t scanKindOf(KxDbImpEntity& entity) {
    if (entity.entitySpace()) return ScanRecord::kComplex;
    if (entity.hasState(KxDbImpObject::kBlockMarker)) return ScanRecord::kBlockMarker;
    return kxdbIsMarkerEntity(entity.object()) ? ScanRecord::kSequenceEnd : ScanRecord::kSimple;
}

void takeGraphicsCache(const KxDbGraphicsCache* cache, ScanRecord& record) {
    const bool hasExtents = cache && cache->has(KxDbGraphicsCache::kAllocated);
    const auto extents = hasExtents ? cache->extents() : KxDbGraphicsCache::kDefaultExtents;
    const uint8_t oddFlags[] = {ScanRecord::kFirstCoordinateOdd, ScanRecord::kSecondCoordinateOdd};

    record.cacheData = cache ? cache->data() : 0;
    for (size_t i = 0; i < std::size(record.coordinates); ++i) {
        // The record keeps even coordinates and moves the lowest bit into a flag: 7 is stored as 6
        // with the odd flag set, 8 as 8 without it.
        record.coordinates[i] = extents[i] & ~1;
        if (extents[i] & 1) record.flags |= oddFlags[i];
    }
    if (hasExtents && cache->has(KxDbGraphicsCache::kBit30))
        record.flags |= ScanRecord::kCacheBit30;
    if (hasExtents && cache->has(KxDbGraphicsCache::kBit29))
        record.flags |= ScanRecord::kCacheBit29;
}

void describe(KxDbImpEntity& entity, ScanRecord& record) {
    record = {};
    record.kind = scanKindOf(entity);
    // This must come before the erased bit is merged into kind, or an erased sequence end would no
    // longer compare equal and would lose its owner id.
    if (record.kind == ScanRecord::kSequenceEnd) record.ownerId = entity.ownerIdRaw();
    if (entity.isErased()) record.kind |= ScanRecord::kErasedKindBit;
    kxdbLookupIndexFromId(record.layerIndex, entity.layerId(), KxDb::kLayerIndex);
    takeGraphicsCache(entity.graphicsCache(), record);
}

}  // namespace

void KxDbImpObject::toLegacy(KxDbLegacyContext& context) const {
    kxdbLegacyBeginObject(context, signedLegacyType(kLegacyOtherType), m_stub,
                          extendedData() != nullptr);
}

void KxDbImpObject::fromLegacy(KxDbLegacyContext& context) {
    assertWriteEnabled();
    xDataFromLegacy(context);
}

// No change reported leaves the extended data alone, an empty one removes it, and anything else is
// copied, so the object never shares the context's data.
void KxDbImpObject::xDataFromLegacy(KxDbLegacyContext& context) {
    const KxDbXData* changed = kxdbLegacyChangedXData(context);
    if (!changed) return;
    exchangeExtendedData(changed->isEmpty() ? nullptr : std::make_unique<KxDbXData>(*changed));
}

// With keepOpen the open state is left entirely to the caller. Otherwise the entity is opened here
// and stays open for read only if it is handed out through `out`. On failure before the
// description, neither `record` nor `out` is written.
Ozra::ErrorStatus KxDbStub::fillLegacyScanRecord(KxDbLegacyScanRecord& record, KxDbEntity** out,
                                                 bool keepOpen) {
    KxDbObject* object = nullptr;
    Ozra::ErrorStatus status = fetchObject(object);
    if (status != Ozra::eOk) return status;
    if (!object) return Ozra::ePermanentlyErased;
    KxDbEntity* entity = KxDbEntity::cast(object);
    if (!entity) return Ozra::eNotAnEntity;

    if (!keepOpen) {
        // A handed-out entity goes through the full open, erased ones included. A mere look only
        // counts a reader, without calling subOpen.
        status = out ? entity->imp()->open(KxDb::kForRead, true) : entity->imp()->openForRead();
        if (status != Ozra::eOk) return status;
    }
    describe(*entity->imp(), record);
    if (out) *out = entity;
    return out || keepOpen ? Ozra::eOk : entity->imp()->closeForRead();
}
