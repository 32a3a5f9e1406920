// How named objects are cloned into the current drawing from an external reference.

#include "database/core/cloning/xref_binding.h"

#include "database/core/cloning/insert.h"
#include "database/core/database_impl.h"
#include "database/core/id_mapping_impl.h"
#include "database/entities/mline_style_impl.h"
#include "database/include/clone_filer.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/id_mapping.h"
#include "database/include/mline_style.h"
#include "database/include/opened.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/group_impl.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

/// The drawing that an external reference is bound to, which must be the current one; null where
/// the mapping is for something else.
KxDbDatabase* bindingDestination(const KxDbIdMapping& mapping) {
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    if (kind != KxDb::kCloneXrefBind && kind != KxDb::kCloneXrefInsert) return nullptr;
    KxDbDatabase* destination = nullptr;
    mapping.destDb(destination);
    return kxdbIsCurrentDrawing(destination) ? destination : nullptr;
}

/// Clones what the record needs, but not the record.
Ozra::ErrorStatus cloneHardReferences(const KxDbImpObject& record, KxDbIdMapping& mapping,
                                      KxDbDatabase* destination) {
    // Writing the record into this filer collects the ids that it refers to, and the loop takes
    // out the hard ones.
    KxDbWblockCloneFiler filer;
    Ozra::ErrorStatus status = record.dwgOut(&filer);

    bool needsForeign = false;
    for (KxDbObjectId id; status == Ozra::eOk && filer.getNextHardObject(id);) {
        if (!id) continue;
        needsForeign = needsForeign || id.database() != destination;
        const KxDbOpened<> needed(id, KxDb::kForRead);
        if (!needed) return needed.status();
        // An object owned by the record cannot be cloned without it, and the record itself stays
        // behind.
        if (needed->ownerId() == record.objectId()) return Ozra::eCloneHasNoOwner;

        KxDbObject* clone = nullptr;
        status = needed->wblockClone(destination, clone, mapping, false);
        if (clone) clone->close();
    }

    // As a clone of itself, the record has its ids translated.
    if (status == Ozra::eOk && needsForeign && record.database() == destination) {
        mapping.assign(KxDbIdPair(record.objectId(), record.objectId(), true, true, true));
    }
    return status;
}

// Tries the numbers from 0 up. For a reference "site" and a style "WALL" the key is "site$0$WALL",
// or "site$1$WALL" if that one is taken.
Ozra::ErrorStatus findBoundName(std::string& key, const KxDbMlineStyle& style,
                                const KxDbDictionary& styles, KxDbIdMapping& mapping) {
    const KxDbXrefGraphNode* node = kxdbBindStateOf(mapping).graph.xrefNode(style.database());
    if (!node || !node->name()) return Ozra::eWrongDatabase;

    for (int number = 0;; ++number) {
        // Set afresh on each turn, because makeBoundName() appends to it.
        key = node->name();
        if (!makeBoundName(key, style.name(), number)) return Ozra::eStringTooLong;
        if (!styles.has(key.c_str())) return Ozra::eOk;
    }
}

// Takes charge of the clone. If it cannot be stored it is closed and the caller's pointer becomes
// null, so the caller must not use or close it afterwards.
Ozra::ErrorStatus storeClone(KxDbDictionary& dictionary, const std::string& key,
                             KxDbObject*& clone) {
    auto* style = KxDbMlineStyle::cast(clone);
    // A style carries its name itself, which must agree with its key. For other objects the cast
    // gives null and only the key is set.
    Ozra::ErrorStatus status =
        style && key != style->name() ? style->setName(key.c_str()) : Ozra::eOk;
    KxDbObjectId id;
    if (status == Ozra::eOk) status = dictionary.setAt(key.c_str(), clone, id);
    if (status != Ozra::eOk) std::exchange(clone, nullptr)->close();
    return status;
}

}  // namespace

KxDbBindState& kxdbBindStateOf(KxDbIdMapping& mapping) {
    return mapping.imp()->bindState();
}

// The destination comes in holding the name of the reference and is changed even when the result
// is false. The size must stay below that of the buffer, which leaves room for the terminating
// zero.
bool makeBoundName(std::string& destination, const char* name, int number) {
    destination += '$' + std::to_string(number) + '$' + name;
    return destination.size() < kSymbolNameBufferSize &&
           nameFitsLimit(kSymbolNameBufferSize, destination.c_str());
}

// Outside a bind this is the ordinary clone. In a bind, a record from a reference is either cloned
// or, if the destination has its own, has just its hard references cloned. A null clone with eOk
// means that there was nothing to copy.
Ozra::ErrorStatus KxDbImpSymbolTableRecord::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                                        KxDbIdMapping& mapping, bool isPrimary) {
    KxDbDatabase* destination = bindingDestination(mapping);
    if (!destination) return KxDbImpObject::wblockClone(owner, clone, mapping, isPrimary);

    clone = nullptr;
    const bool isInDestination = database() == destination;
    // A record that comes from no reference needs nothing if it is already in the destination;
    // from any other drawing it is an error.
    if (!xrefBlockId()) return isInDestination ? Ozra::eOk : Ozra::eWrongDatabase;
    // Marked before anything is cloned, so records that refer to each other in a ring do not
    // recurse without end.
    if (!kxdbBindStateOf(mapping).handledRecords.insert(objectId()).second) return Ozra::eOk;
    if (isInDestination) return cloneHardReferences(*this, mapping, destination);

    KxDbOpened<KxDbSymbolTable> owningTable(ownerId(), KxDb::kForRead);
    if (!owningTable) return owningTable.status();

    // For "site|DOOR" the part after the bar is "DOOR". When inserting, a block whose short name
    // is found in the table is not cloned; only what it needs is.
    const size_t bar = name().find('|');
    if (mapping.deepCloneContext() == KxDb::kCloneXrefInsert &&
        KxDbBlockTableRecord::cast(object()) && bar != std::string::npos &&
        owningTable->has(name().c_str() + bar + 1)) {
        owningTable.close();
        return cloneHardReferences(*this, mapping, destination);
    }

    const Ozra::ErrorStatus status =
        KxDbImpObject::wblockClone(owningTable.get(), clone, mapping, false);
    if (clone) clone->imp()->clearState(kNewObject);
    return status;
}

Ozra::ErrorStatus KxDbImpMlineStyle::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                                 KxDbIdMapping& mapping, bool isPrimary) {
    const KxDbDatabase* destination = bindingDestination(mapping);
    if (!destination) return KxDbImpObject::wblockClone(owner, clone, mapping, isPrimary);

    clone = nullptr;
    // The style may be reached through several objects; the first visit decides its clone.
    if (kxdbMappedId(mapping, objectId())) return Ozra::eOk;
    const KxDbOpened<KxDbDictionary> styles(destination->mLStyleDictionaryId(), KxDb::kForWrite);
    if (!styles) return styles.status();

    const auto& style = *static_cast<const KxDbMlineStyle*>(object());
    std::string key;
    KxDbObjectId existing;
    Ozra::ErrorStatus status = Ozra::eOk;
    // A bind gives the style a name with the reference in it. An insert keeps the plain name, with
    // a number if it is taken, except that a standard style already present is used as it is.
    if (mapping.deepCloneContext() == KxDb::kCloneXrefBind) {
        status = findBoundName(key, style, *styles, mapping);
    } else if (kxdbIsStandardName(style.name()) &&
               styles->getAt(style.name(), existing) == Ozra::eOk) {
        // No clone is made: the mapping leads references to the existing style.
        return mapping.assign(KxDbIdPair(objectId(), existing, false, false, true));
    } else {
        key = kxdbUniqueDictionaryKey(style.name(), *styles);
    }

    // The dictionary stays open for write from the choice of the key until the clone is stored
    // under it.
    if (status == Ozra::eOk)
        status = KxDbImpObject::wblockClone(styles.get(), clone, mapping, true);
    return clone ? storeClone(*styles, key, clone) : status;
}

Ozra::ErrorStatus KxDbImpGroup::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                            KxDbIdMapping& mapping, bool isPrimary) {
    const KxDbDatabase* destination = bindingDestination(mapping);
    if (!destination) return KxDbImpObject::wblockClone(owner, clone, mapping, isPrimary);

    clone = nullptr;
    const KxDbOpened<KxDbDictionary> groups(destination->groupDictionaryId(), KxDb::kForWrite);
    if (!groups) return groups.status();

    const Ozra::ErrorStatus status = KxDbImpObject::wblockClone(groups.get(), clone, mapping, true);
    // Groups are stored under "*" in both kinds of bind, so their own names are not compared with
    // those in the destination.
    return clone ? storeClone(*groups, "*", clone) : status;
}
