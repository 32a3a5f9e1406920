/*
 * Builds and files an index that lists, layer by layer, the ids of a block's entities. An update
 * opens the block and the layer table of its database, then a rebuild walks the layers to set up
 * one id buffer each, walks the entities to append their ids, and last records the counts and
 * closes the buffers. Names, buffer ids and counts are parallel lists: one place in all three
 * describes one layer. Filing writes them as triples, and for filers other than the file kind just
 * the base data goes through.
 */
#include <memory>
#include <unordered_map>

#include "database/core/services.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/id_buffer.h"
#include "database/include/layer_table.h"
#include "database/tables/id_buffer_impl.h"
#include "database/tables/indexes/block_entity_walk.h"
#include "database/tables/indexes/layer_index_impl.h"

namespace {

constexpr char kClassName[] = "KxDbLayerIndex";
/// The entries for which a rebuild makes room at first.
constexpr int kRebuildEntries = 50;
constexpr int kNewBufferSize = 16;

// One entry is filed as these three groups in this order, and the reader accepts no other.
enum Group {
    kLayerName = KxDb::kDxfLayerName,
    kBuffer = KxDb::kDxfHardOwner,
    kCount = KxDb::kDxfInt32,
};

/// The buffers of a rebuild, each open for write until its count is taken.
class RebuildBuffers {
public:
    explicit RebuildBuffers(KxDbImpLayerIndex& index) : m_index(index) {}

    /// The buffer at a place of the kept ids, emptied, or else a new one.
    Ozra::ErrorStatus take(size_t place, KxDbObjectId layerId, KxDbDatabase* database) {
        KxDbOpened<KxDbIdBuffer> buffer;
        if (place < m_index.bufferIds.size())
            buffer.open(m_index.bufferIds[place], KxDb::kForWrite);
        if (buffer) {
            buffer->imp()->reset(buffer->numIds());
        } else {
            buffer = KxDbOpened(new KxDbIdBuffer(kNewBufferSize));
            if (const auto status = database->addKxDbObject(buffer.get()); status != Ozra::eOk) {
                return status;
            }
            buffer->setOwnerId(m_index.objectId());
        }
        buffer->assertWriteEnabled(false);
        // A kept place is overwritten, a later one appended. With 3 kept ids and 5 layers, places
        // 0 to 2 are overwritten and 3 and 4 are pushed, so the list follows the table order.
        if (place < m_index.bufferIds.size()) {
            m_index.bufferIds[place] = buffer->objectId();
        } else {
            m_index.bufferIds.push_back(buffer->objectId());
        }
        // The map holds a plain pointer to the buffer itself, which stays valid when the handles
        // move as the vector grows; it lasts as long as the handle keeps the buffer open.
        m_byLayer[layerId] = buffer.get();
        m_opened.push_back(std::move(buffer));
        return Ozra::eOk;
    }

    /// Answers eEndOfObject for a layer that the table walk did not give.
    Ozra::ErrorStatus add(KxDbObjectId entityId, KxDbObjectId layerId) {
        const auto found = m_byLayer.find(layerId);
        if (found == m_byLayer.end()) return Ozra::eEndOfObject;
        return found->second->append(entityId);
    }

    /// Records the counts and closes the buffers.
    void finish() {
        // Buffers were taken in layer order, so each count lands at the place of its name. This
        // comes after the last add, when the numbers are final, and no add may follow, as the map
        // still points at the closed buffers.
        for (KxDbOpened<KxDbIdBuffer>& buffer : m_opened) {
            m_index.counts.push_back(buffer->numIds());
            buffer.close();
        }
        m_opened.clear();
    }

private:
    KxDbImpLayerIndex& m_index;
    std::vector<KxDbOpened<KxDbIdBuffer>> m_opened;
    std::unordered_map<KxDbObjectId, KxDbIdBuffer*> m_byLayer;
};

/// Takes the layers of the table in order, and a buffer for each.
Ozra::ErrorStatus walkLayers(const KxDbLayerTable& layers, KxDbImpLayerIndex& index,
                             RebuildBuffers& buffers, KxDbDatabase* database) {
    KxDbLayerTableIterator* made = nullptr;
    layers.newIterator(made, true, true);
    // Owns the iterator from here on; a null one is reported as out of memory.
    const std::unique_ptr<KxDbLayerTableIterator> walk(made);
    Ozra::ErrorStatus status = walk ? Ozra::eOk : Ozra::eOutOfMemory;
    for (size_t place = 0; walk && !walk->done() && status == Ozra::eOk; walk->step(), ++place) {
        KxDbLayerTableRecord* record = nullptr;
        status = walk->getRecord(record, KxDb::kForRead);
        if (status != Ozra::eOk) break;
        KxDbOpened<KxDbLayerTableRecord> layer(record);
        const char* name = nullptr;
        status = layer->getName(name);
        if (status != Ozra::eOk) break;

        // Copies the text while the layer is still open, so the list does not depend on the
        // pointer from getName.
        index.layerNames.emplace_back(name);
        status = buffers.take(place, layer->objectId(), database);
        if (status == Ozra::eOk) status = layer.close();
    }
    return status;
}

/// Reads one group of a triple. False at the end of the groups, and, with a message, for
/// another code.
bool readGroup(KxDbDxfFiler* filer, int code, const char* message, resbuf& group) {
    // A normal end sets no message, so the caller tells it from a wrong code by the filer's
    // status.
    if (!filer->nextGroup(group)) return false;
    if (group.code == code) return true;
    filer->setError(message);
    return false;
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbLayerIndex, KxDbIndex, .create = kxrxNew<KxDbLayerIndex>,
                  .dxfName = "LAYER_INDEX", .appName = KxDb::kAppOzra);

KxDbLayerIndex::KxDbLayerIndex() : KxDbIndex(KxDbServices::newImp<KxDbImpLayerIndex>()) {}

Ozra::ErrorStatus KxDbLayerIndex::update() {
    assertWriteEnabled();
    const KxDbObjectId blockId = indexedBlockId();
    if (!blockId) return Ozra::eWrongObjectType;
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();
    // Taking the table from the block's own database satisfies the one-database check in rebuild.
    const KxDbOpened<KxDbLayerTable> layers(block->database()->layerTableId(), KxDb::kForRead);
    if (!layers) return layers.status();
    return imp()->rebuild(layers.get(), block.get());
}

void KxDbImpLayerIndex::reset(int entries) {
    // Must be worked out before the names are cleared. With 50 entries asked and 120 layers at the
    // last rebuild, the first 50 buffer ids stay; with 8 layers, at most 8 stay.
    const size_t kept = std::min(static_cast<size_t>(std::max(entries, 0)), layerNames.size());
    layerNames.clear();
    counts.clear();
    bufferIds.resize(std::min(kept, bufferIds.size()));
    layerNames.reserve(entries);
    counts.reserve(entries);
    bufferIds.reserve(entries);
}

Ozra::ErrorStatus KxDbImpLayerIndex::rebuild(const KxDbLayerTable* layers,
                                             const KxDbBlockTableRecord* block) {
    assertWriteEnabled();
    if (!layers || !block || layers->database() != block->database()) return Ozra::eWrongDatabase;

    reset(kRebuildEntries);
    RebuildBuffers buffers(*this);
    Ozra::ErrorStatus status = walkLayers(*layers, *this, buffers, block->database());
    // Drops kept ids that no layer claimed: with 8 kept and 5 layers walked, 5 remain. It also
    // applies when the layer walk failed early.
    bufferIds.resize(std::min(bufferIds.size(), layerNames.size()));
    if (status == Ozra::eOk) {
        status = kxdbForEachBlockEntity(*block, [&](KxDbObjectId id, const KxDbEntity& entity) {
            return buffers.add(id, entity.layerId());
        });
    }
    // Runs after a failure as well, so that the buffers are closed and have counts for what was
    // added.
    buffers.finish();
    return status;
}

Ozra::ErrorStatus KxDbImpLayerIndex::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpIndex::dwgOutFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();

    filer->writeInt32(static_cast<int32_t>(bufferIds.size()));
    // The buffer list sets the number of entries; where a failed rebuild left the counts shorter,
    // 0 is filed.
    for (size_t entry = 0; entry < bufferIds.size(); ++entry) {
        filer->writeHardOwner(bufferIds[entry]);
        filer->writeUInt32(entry < counts.size() ? counts[entry] : 0);
        filer->writeString(entry < layerNames.size() ? layerNames[entry].c_str() : "");
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerIndex::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpIndex::dwgInFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();

    const int32_t entries = filer->readCount<int32_t>();
    reset(entries);
    // reset can keep old buffer ids for reuse, and they would come ahead of the ones read below.
    bufferIds.clear();
    for (int32_t entry = 0; entry < entries && filer->isOk(); ++entry) {
        KxDbObjectId buffer;
        uint32_t count = 0;
        std::string name;
        if (filer->readHardOwner(buffer) != Ozra::eOk || filer->read(count, name) != Ozra::eOk) {
            break;
        }
        // Reached only with a whole triple in hand, so the three lists stay equally long when a
        // read fails.
        bufferIds.push_back(buffer);
        counts.push_back(static_cast<int32_t>(count));
        layerNames.push_back(std::move(name));
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerIndex::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpIndex::dxfOutFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();

    filer->write(KxDb::kDxfSubclass, kClassName);
    for (size_t entry = 0; entry < bufferIds.size() && filer->isOk(); ++entry) {
        filer->write(kLayerName, entry < layerNames.size() ? layerNames[entry] : std::string());
        filer->write(kBuffer, bufferIds[entry]);
        // Counts are 32 bits wide: a block can hold more entities on one layer than 16 bits count.
        filer->write(kCount, entry < counts.size() ? counts[entry] : 0);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerIndex::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpIndex::dxfInFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() != KxDb::kFilerFile) return filer->filerStatus();
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    layerNames.clear();
    bufferIds.clear();
    counts.clear();
    // Triples run to the end of the groups. A triple that breaks off is dropped whole, because its
    // parts are stored only after the third group.
    for (;;) {
        resbuf group;
        if (!readGroup(filer, kLayerName, "Layer Name (group code 8) expected", group)) {
            break;
        }
        // The filer may reuse the text of a group for the next one.
        std::string name = group.text();
        if (!readGroup(filer, kBuffer, "Handle (group code 360) expected", group)) break;
        const KxDbObjectId buffer = group.objectId();
        if (!readGroup(filer, kCount, "Count (group code 90) expected", group)) break;
        layerNames.push_back(std::move(name));
        bufferIds.push_back(buffer);
        counts.push_back(group.value.int32);
    }
    return filer->filerStatus();
}
