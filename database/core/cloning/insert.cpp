#include "database/core/cloning/insert.h"

#include "database/core/cloning/members.h"
#include "database/core/cloning/placement.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/peek.h"
#include "database/entities/viewport_impl.h"
#include "database/include/dictionary.h"
#include "database/include/editor.h"
#include "database/include/id_mapping.h"
#include "database/include/layer_table.h"
#include "database/include/mline_style.h"
#include "database/include/resource_strings.h"
#include "database/include/text.h"
#include "database/include/text_style_table.h"
#include "database/include/viewport.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/symbol_table_impl.h"
#include "database/tables/text_style_record_impl.h"
#include "database/tables/vx_table.h"

namespace {

enum Message { kExternalReferenceLabel = 15849, kBlockRefersToItself = 16275 };

/// The record of the table that serves for one of another drawing, or null.
KxDbObjectId counterpartOf(const KxDbSymbolTableRecord& record, const KxDbSymbolTable& table) {
    const auto* style = KxDbTextStyleTableRecord::cast(&record);
    if (style && style->imp()->isShapeFile) {
        for (const KxDbObjectId id : kxdbLiveRecordsOf(table.objectId())) {
            const auto* other = kxdbPeek<KxDbTextStyleTableRecord>(id);
            if (other && other->imp()->fileName == style->imp()->fileName) return id;
        }
        return {};
    }

    const auto* block = KxDbBlockTableRecord::cast(&record);
    KxDbObjectId id;
    if (!block || !block->isAnonymous()) table.getAt(record.imp()->name().c_str(), id);
    return id;
}

Ozra::ErrorStatus kxdbInsertNewViewportRecord(KxDbObjectId tableId, KxDbViewport& viewport) {
    const KxDbOpened<KxDbVXTable> table(tableId, KxDb::kForWrite);
    if (!table) return table.status();

    const KxDbOpened record(new KxDbVXTableRecord);
    KxDbObjectId id;
    if (const auto status = table->add(id, record.get()); status != Ozra::eOk) return status;
    record->imp()->viewportId = viewport.objectId();
    viewport.imp()->setVXTableRecordId(id);
    return Ozra::eOk;
}

/// One insert. After a failure its steps do nothing.
class Insertion {
public:
    Insertion(KxDbDatabase& destination, KxDbDatabase& source, bool keepSource);

    /// A null id stands for a new block of that name.
    void cloneEntities(KxDbObjectId& blockId, const char* name);
    void translate();
    void transform(const KxGeMatrix3d& xform);
    void registerViewports();
    Ozra::ErrorStatus finish();

private:
    bool isOk() const { return m_status == Ozra::eOk; }

    /// Null if there is none, as after a failure.
    KxDbOpened<> cloneFor(KxDbObject& owner, KxDbObjectId id);
    void reuse(KxDbObjectId id, KxDbObjectId counterpart);
    void mergeTable(KxDbObjectId targetId, KxDbObjectId sourceId);
    void mergeRecord(KxDbSymbolTable& table, KxDbObjectId id);
    void mergeDictionary(KxDbObjectId targetId, KxDbObjectId sourceId, bool isAnonymous);
    KxDbOpened<KxDbBlockTableRecord> openEmptyBlock(KxDbObjectId& id, const char* name);
    void makeOrdinaryBlock(KxDbObjectId id);

    KxDbDatabase& m_destination;
    KxDbDatabase& m_source;
    KxDbIdMapping m_mapping;
    std::vector<KxDbObjectId> m_entities;
    std::vector<KxDbObjectId> m_externalReferences;
    Ozra::ErrorStatus m_status;
};

Insertion::Insertion(KxDbDatabase& destination, KxDbDatabase& source, bool keepSource)
    : m_destination(destination), m_source(source) {
    const auto kind = keepSource ? KxDb::kCloneInsertCopy : KxDb::kCloneInsert;
    m_status = destination.imp()->beginDeepClone(m_mapping, kind, &source, &destination);

    for (const auto table : {&KxDbDatabase::blockTableId, &KxDbDatabase::linetypeTableId,
                             &KxDbDatabase::layerTableId, &KxDbDatabase::textStyleTableId,
                             &KxDbDatabase::dimStyleTableId, &KxDbDatabase::regAppTableId}) {
        mergeTable((destination.*table)(), (source.*table)());
    }
    mergeDictionary(destination.groupDictionaryId(), source.groupDictionaryId(), true);
    mergeDictionary(destination.mLStyleDictionaryId(), source.mLStyleDictionaryId(), false);
}

KxDbOpened<> Insertion::cloneFor(KxDbObject& owner, KxDbObjectId id) {
    KxDbOpened<> original(id, KxDb::kForRead);
    KxDbObject* clone = nullptr;
    m_status = original ? original->deepClone(&owner, clone, m_mapping, true) : original.status();
    if (clone == original.get()) original.release();  // it has moved
    return KxDbOpened<>(clone);
}

void Insertion::reuse(KxDbObjectId id, KxDbObjectId counterpart) {
    m_status = m_mapping.assign(KxDbIdPair(id, counterpart, false, false, true));
}

void Insertion::mergeTable(KxDbObjectId targetId, KxDbObjectId sourceId) {
    if (!isOk()) return;
    const KxDbOpened<KxDbSymbolTable> table(targetId, KxDb::kForWrite);
    m_status = table.status();
    for (const KxDbObjectId id : kxdbLiveRecordsOf(sourceId)) {
        if (isOk()) mergeRecord(*table, id);
    }
}

void Insertion::mergeRecord(KxDbSymbolTable& table, KxDbObjectId id) {
    if (const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id)) {
        if (KxDbLayerTableRecord::cast(record) && record->imp()->isDependent()) return;
        if (const KxDbObjectId counterpart = counterpartOf(*record, table))
            return reuse(id, counterpart);
    }

    const KxDbOpened<> clone = cloneFor(table, id);
    auto* record = KxDbSymbolTableRecord::cast(clone.get());
    if (!record) return;

    record->imp()->markModified();
    record->imp()->setXrefFlags(record->imp()->xrefFlags() &
                                ~KxDbImpSymbolTableRecord::kDependentFlag);
    const auto* block = KxDbBlockTableRecord::cast(record);
    if (block && block->isFromExternalReference())
        m_externalReferences.push_back(block->objectId());
    m_status = table.imp()->addExisting(record);
}

void Insertion::mergeDictionary(KxDbObjectId targetId, KxDbObjectId sourceId, bool isAnonymous) {
    const auto* source = kxdbPeek<KxDbDictionary>(sourceId);
    if (!isOk() || !source) return;

    std::vector<std::pair<std::string, KxDbObjectId>> entries;
    for (const std::unique_ptr<KxDbDictionaryIterator> walk(source->newIterator()); !walk->done();
         walk->next()) {
        entries.emplace_back(walk->name(), walk->objectId());
    }

    const KxDbOpened<KxDbDictionary> target(targetId, KxDb::kForWrite);
    m_status = target.status();
    for (const auto& [name, id] : entries) {
        if (!isOk()) return;
        KxDbObjectId entry;
        if (!isAnonymous && kxdbIsStandardName(name.c_str()) &&
            target->getAt(name.c_str(), entry) == Ozra::eOk) {
            reuse(id, entry);
            continue;
        }

        const std::string key = isAnonymous ? "*" : kxdbUniqueDictionaryKey(name, *target);
        const KxDbOpened<> clone = cloneFor(*target, id);
        if (auto* style = KxDbMlineStyle::cast(clone.get()); style && key != name)
            style->setName(key.c_str());
        if (clone) m_status = target->setAt(key.c_str(), clone.get(), entry);
    }
}

KxDbOpened<KxDbBlockTableRecord> Insertion::openEmptyBlock(KxDbObjectId& id, const char* name) {
    const KxDbOpened<KxDbBlockTable> table(m_destination.blockTableId(), KxDb::kForWrite);
    m_status = table.status();
    if (!table) return {};

    KxDbOpened<KxDbBlockTableRecord> block;
    if (table->getAt(name, id) == Ozra::eOk) {
        m_status = block.open(id, KxDb::kForWrite);
        if (block) m_status = block->imp()->setEntityListState(nullptr);
    } else {
        block = KxDbOpened(new KxDbBlockTableRecord);
        m_status = block->setName(name);
        if (isOk()) m_status = table->add(id, block.get());
    }
    return block;
}

void Insertion::cloneEntities(KxDbObjectId& blockId, const char* name) {
    if (!isOk()) return;
    KxDbOpened<KxDbBlockTableRecord> block;
    if (blockId) {
        m_status = block.open(blockId, KxDb::kForWrite);
    } else {
        block = openEmptyBlock(blockId, name);
    }

    for (const KxDbObjectId id : kxdbLiveEntitiesOf(m_source.imp()->modelSpaceBlockId())) {
        if (!isOk()) return;
        if (const KxDbOpened<> clone = cloneFor(*block, id))
            m_entities.push_back(clone->objectId());
    }

    // The reactors are to hear of the block, although a clone is in progress.
    m_destination.imp()->enableDbReactors();
    block.close();
    m_destination.imp()->disableDbReactors();
}

void Insertion::makeOrdinaryBlock(KxDbObjectId id) {
    const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForWrite);
    m_status = block.status();
    if (!block) return;

    const bool isOverlay = block->isFromOverlayReference();
    block->setIsFromExternalReference(false);
    block->setIsFromOverlayReference(false);
    if (isOverlay) return;

    const char* format = kxdbString(kExternalReferenceLabel);
    std::string label = format + block->imp()->name();
    kxdbSprintf(label.data(), format, block->imp()->name().c_str());
    const KxDbOpened text(new KxDbText(block->origin(), label.c_str(), m_destination.textstyle()));
    m_status = block->appendKxDbEntity(text.get());
}

void Insertion::translate() {
    if (!isOk()) return m_destination.imp()->abortDeepClone(m_mapping);

    kxedEditor()->insertCloned(&m_destination, m_mapping, &m_source);
    m_status = m_destination.imp()->translateClonedIds(m_mapping, true);

    // Only now do the entity lists of these blocks lie in the destination.
    for (const KxDbObjectId id : m_externalReferences) {
        if (isOk()) makeOrdinaryBlock(id);
    }
}

void Insertion::transform(const KxGeMatrix3d& xform) {
    if (isOk()) m_status = kxdbInsertTransformEntities(&m_destination, m_entities, xform);
}

void Insertion::registerViewports() {
    for (const KxDbObjectId id : m_entities) {
        if (!isOk() || !kxdbPeek<KxDbViewport>(id)) continue;
        const KxDbOpened<> viewport = kxdbOpenPastLock(id);
        m_status = viewport ? kxdbInsertNewViewportRecord(m_destination.imp()->header().vxTableId(),
                                                          *KxDbViewport::cast(viewport.get()))
                            : viewport.status();
    }
}

Ozra::ErrorStatus Insertion::finish() {
    if (!isOk()) {
        kxedEditor()->insertAborted(&m_destination);
        return m_status;
    }
    kxedEditor()->insertDone(&m_destination);
    // The destination's layers are cached by the context that it is current in, in use or not.
    if (KxDbLegacyContext* context = m_destination.imp()->legacyContext())
        smioRebuildLayerCache(*context);
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus kxdbInsertAsBlock(KxDbDatabase& destination, KxDbObjectId& blockId,
                                    const char* name, KxDbDatabase& source, bool keepSource) {
    blockId.setNull();
    const auto* sourceBlocks = kxdbPeek<KxDbBlockTable>(source.blockTableId());
    if (!sourceBlocks) return Ozra::eNullObjectId;
    if (sourceBlocks->has(name)) {
        kxdbPrintf(kxdbString(kBlockRefersToItself), name);
        return Ozra::eBlockNameUsedBySource;
    }

    kxedEditor()->insertBlockBegin(&destination, name, &source);
    const KxGeMatrix3d toOrigin = KxGeMatrix3d::translation(-source.insbase().asVector());
    Insertion insertion(destination, source, keepSource);
    insertion.cloneEntities(blockId, name);
    insertion.translate();
    insertion.transform(toOrigin);
    return insertion.finish();
}

Ozra::ErrorStatus kxdbInsertIntoSpace(KxDbDatabase& destination, const KxGeMatrix3d& xform,
                                      KxDbDatabase& source, bool keepSource) {
    if (!source.blockTableId() || !destination.blockTableId()) return Ozra::eNullObjectId;
    if (!kxdbInsertCheckTransform(xform)) return Ozra::eInvalidInput;

    kxedEditor()->insertBegin(&destination, xform, &source);
    const bool isOnPaper = kxdbWorksInPaperSpace(destination);
    KxDbObjectId space =
        isOnPaper ? destination.imp()->paperSpaceBlockId() : destination.imp()->modelSpaceBlockId();
    Insertion insertion(destination, source, keepSource);
    insertion.cloneEntities(space, nullptr);
    insertion.translate();
    insertion.transform(xform);
    if (isOnPaper) insertion.registerViewports();
    return insertion.finish();
}

std::string kxdbUniqueDictionaryKey(const std::string& name, const KxDbDictionary& dictionary) {
    std::string key = name;
    for (int number = 1; dictionary.has(key.c_str()); ++number) {
        const std::string suffix = std::to_string(number);
        key = name.substr(0, kMaxSymbolNameLength - suffix.size()) + suffix;
    }
    return key;
}

Ozra::ErrorStatus KxDbDatabase::insert(KxDbObjectId& blockId, const char* blockName,
                                       KxDbDatabase* source) {
    if (!source || source == this || !blockName) return Ozra::eInvalidInput;
    return kxdbInsertAsBlock(*this, blockId, blockName, *source, true);
}

Ozra::ErrorStatus KxDbDatabase::insert(const KxGeMatrix3d& xform, KxDbDatabase* source) {
    if (!source || source == this) return Ozra::eInvalidInput;
    return kxdbInsertIntoSpace(*this, xform, *source, true);
}
