/*
 * Keeps the id pairs of a clone operation, and lets callers look them up by key or walk them. The
 * slots live in a multimap ordered by handle, and a hash map from key to slot points into it, so
 * the two must be filled and cleared together. A deletion only marks a slot; lookups and walks
 * pass over it until assign fills it again. The public classes at the end forward to their
 * implementation objects.
 */
#include "database/core/id_mapping_impl.h"

#include "database/core/cloning/xref_binding.h"
#include "database/core/services.h"
#include "database/core/stub.h"

KXRX_DEFINE_CLASS(KxDbIdMapping, KxRxObject);
KXRX_DEFINE_CLASS(KxDbIdMappingIter, KxRxObject);

KxDbImpIdMapping::Slot* KxDbImpIdMapping::findSlot(KxDbObjectId key) const {
    const auto found = m_slotByKey.find(key);
    return found == m_slotByKey.end() ? nullptr : found->second;
}

KxDbImpIdMapping::Slot* KxDbImpIdMapping::findLiveSlot(KxDbObjectId key) const {
    Slot* slot = findSlot(key);
    return slot && !slot->isDeleted ? slot : nullptr;
}

Ozra::ErrorStatus KxDbImpIdMapping::assign(const KxDbIdPair& pair) {
    if (!pair.key()) return Ozra::eNullHandle;
    if (findLiveSlot(pair.key())) return Ozra::eHandleExists;

    // The key may be new or belong to a deleted pair. A new key gets a slot in the multimap, whose
    // nodes never move, so the stored pointer stays valid. A deleted pair's slot is used again
    // where it is, and the assignment below resets isDeleted to false.
    Slot*& slot = m_slotByKey[pair.key()];
    if (!slot) slot = &m_slots.emplace(pair.key()->ownHandle(), Slot())->second;
    *slot = {pair};
    return Ozra::eOk;
}

bool KxDbImpIdMapping::compute(KxDbIdPair& pair) const {
    if (const Slot* slot = findLiveSlot(pair.key())) {
        pair = slot->pair;
        return true;
    }
    // Without a live pair the answer is false, yet the value is still set. With kCloneObjects and
    // destination B, a key of drawing A gets the null id, while a key of B gets itself. With
    // kCloneExplode or kCloneTableMerge both get themselves.
    const bool keepsAllIds = m_kind == KxDb::kCloneExplode || m_kind == KxDb::kCloneTableMerge;
    const bool staysItself = keepsAllIds || pair.key().database() == m_destination;
    pair.setValue(staysItself ? pair.key() : KxDbObjectId());
    return false;
}

bool KxDbImpIdMapping::change(const KxDbIdPair& pair) {
    // Unlike assign, this adds nothing: a missing or deleted key leaves the mapping as it is and
    // gives false.
    Slot* slot = findLiveSlot(pair.key());
    if (slot) slot->pair = pair;
    return slot != nullptr;
}

bool KxDbImpIdMapping::del(KxDbObjectId key) {
    Slot* slot = findSlot(key);
    if (slot) slot->isDeleted = true;
    return slot != nullptr;
}

KxDbImpIdMapping::KxDbImpIdMapping() = default;

KxDbImpIdMapping::~KxDbImpIdMapping() = default;

KxDbBindState& KxDbImpIdMapping::bindState() {
    if (!m_bindState) m_bindState = std::make_unique<KxDbBindState>();
    return *m_bindState;
}

void KxDbImpIdMapping::copyFrom(const KxRxObject* other) {
    const KxDbIdMapping* mapping = KxDbIdMapping::cast(other);
    if (!mapping || mapping->imp() == this) return;

    const KxDbImpIdMapping& source = *mapping->imp();
    m_slots.clear();
    m_slotByKey.clear();
    for (const auto& [handle, slot] : source.m_slots) {
        // Going through assign builds new slots here, so that m_slotByKey points into this
        // mapping's own multimap and not into the source's.
        if (!slot.isDeleted) assign(slot.pair);
    }
    m_inUse = source.m_inUse;
    m_kind = source.m_kind;
    m_destination = source.m_destination;
}

Ozra::ErrorStatus KxDbImpIdMapping::destDb(KxDbDatabase*& database) const {
    database = m_destination;
    return database ? Ozra::eOk : Ozra::eNullObjectId;
}

Ozra::ErrorStatus KxDbImpIdMapping::setDestDb(KxDbDatabase* database) {
    // The first destination that is not null stays: the same one may be set again, but another
    // one, or null, is refused.
    if (m_destination && m_destination != database) return Ozra::eWrongDatabase;
    m_destination = database;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpIdMapping::origDb(KxDbDatabase*& database) const {
    database = nullptr;
    switch (m_kind) {
        case KxDb::kCloneCopy:
        case KxDb::kCloneExplode:
        case KxDb::kCloneBlock:
            database = m_destination;
            return database ? Ozra::eOk : Ozra::eNoDatabase;
        case KxDb::kCloneTableMerge:
        case KxDb::kCloneInsert:
        case KxDb::kCloneWblock:
        case KxDb::kCloneInsertCopy:
            database = m_source;
            return database ? Ozra::eOk : Ozra::eNoDatabase;
        case KxDb::kCloneObjects:
            // This kind fills in the database and still answers eNotApplicable, unlike the two
            // xref kinds below, which leave it null.
            database = m_destination;
            return database ? Ozra::eNotApplicable : Ozra::eNoDatabase;
        case KxDb::kCloneXrefBind:
        case KxDb::kCloneXrefInsert:
            return Ozra::eNotApplicable;
    }
    return Ozra::eBadIdMapping;
}

Ozra::ErrorStatus KxDbImpIdMappingIter::iterateOn(const KxDbIdMapping& mapping) {
    // The iterator points into the mapping's own slots, so the mapping must outlive it. A position
    // survives assign and del, since neither erases a node, but not a copyFrom that clears them.
    m_slots = &mapping.imp()->m_slots;
    start();
    return Ozra::eOk;
}

void KxDbImpIdMappingIter::start() {
    m_position = m_slots->begin();
    skipDeleted();
}

bool KxDbImpIdMappingIter::next() {
    if (!done()) ++m_position;
    skipDeleted();
    return !done();
}

bool KxDbImpIdMappingIter::getMap(KxDbIdPair& pair) const {
    // The pair may have been deleted after the walk came to it, so its mark is checked again here.
    if (done() || m_position->second.isDeleted) return false;
    pair = m_position->second.pair;
    return true;
}

void KxDbImpIdMappingIter::skipDeleted() {
    while (!done() && m_position->second.isDeleted) ++m_position;
}

KxDbIdMapping::KxDbIdMapping() : m_imp(KxDbServices::newImp<KxDbImpIdMapping>()) {}

KxDbIdMapping::~KxDbIdMapping() = default;

Ozra::ErrorStatus KxDbIdMapping::assign(const KxDbIdPair& pair) {
    return m_imp->assign(pair);
}

bool KxDbIdMapping::compute(KxDbIdPair& pair) const {
    return m_imp->compute(pair);
}

bool KxDbIdMapping::change(const KxDbIdPair& pair) {
    return m_imp->change(pair);
}

bool KxDbIdMapping::del(KxDbObjectId key) {
    return m_imp->del(key);
}

void KxDbIdMapping::copyFrom(const KxRxObject* other) {
    m_imp->copyFrom(other);
}

Ozra::ErrorStatus KxDbIdMapping::destDb(KxDbDatabase*& database) const {
    return m_imp->destDb(database);
}

Ozra::ErrorStatus KxDbIdMapping::setDestDb(KxDbDatabase* database) {
    return m_imp->setDestDb(database);
}

Ozra::ErrorStatus KxDbIdMapping::origDb(KxDbDatabase*& database) const {
    return m_imp->origDb(database);
}

KxDb::DeepCloneType KxDbIdMapping::deepCloneContext() const {
    return m_imp->deepCloneContext();
}

KxDbIdMappingIter::KxDbIdMappingIter(const KxDbIdMapping& mapping)
    : m_imp(KxDbServices::newImp<KxDbImpIdMappingIter>(mapping)) {}

KxDbIdMappingIter::~KxDbIdMappingIter() = default;

Ozra::ErrorStatus KxDbIdMappingIter::iterateOn(const KxDbIdMapping& mapping) {
    return m_imp->iterateOn(mapping);
}

void KxDbIdMappingIter::start() {
    m_imp->start();
}

bool KxDbIdMappingIter::next() {
    return m_imp->next();
}

bool KxDbIdMappingIter::done() const {
    return m_imp->done();
}

bool KxDbIdMappingIter::getMap(KxDbIdPair& pair) const {
    return m_imp->getMap(pair);
}
