/*
 * Builds database objects from the groups of a DXF file and drives the CLASSES and OBJECTS
 * sections. A DXF name is resolved to a class; the object is created with defaults, reads its own
 * fields through the filer, and can then be added to the database at its handle. When no class is
 * found but the class dictionary knows the name, or the class cannot read the data, a proxy takes
 * the object's place. CLASSES must therefore be read before OBJECTS. The reader, the database and
 * the cached ids are shared through KxDbDxfReadState.
 */
#include "database/fileio/dxf/object_reader.h"

#include "database/core/class_dictionary.h"
#include "database/core/class_numbers.h"
#include "database/core/entity_impl.h"
#include "database/core/peek.h"
#include "database/core/proxy_support.h"
#include "database/fileio/dxf/reader.h"
#include "database/include/dictionary.h"
#include "database/include/rx_dictionary.h"
#include "database/tables/new_record_defaults.h"
#include "database/tables/symbol_table_impl.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

constexpr char kProxyEntityClass[] = "KxDbZombieEntity";
constexpr char kProxyObjectClass[] = "KxDbZombieObject";

KxDbObjectId layerZero(const KxDbImpHeader& header) {
    const auto* layers = kxdbPeek<KxDbSymbolTable>(header.layerTableId());
    KxDbObjectId id;
    if (layers) layers->imp()->getIdByName(KxDb::kLayerZeroName, id);
    return id;
}

/// Whether the class makes objects of the drawing. The entities of a file come in runs of one
/// class, so the class asked for last is not asked about again.
bool isObjectClass(const KxRxClass* rxClass, KxDbDxfReadState& state) {
    if (!rxClass) return false;
    if (rxClass == state.lastObjectClass) return true;
    if (!rxClass->isDerivedFrom(KxDbObject::desc())) return false;
    // Only a class that passed the test is remembered, so a match above can answer true without
    // asking.
    state.lastObjectClass = rxClass;
    return true;
}

}  // namespace

KxDbOpened<> kxdbDxfCreateObject(const KxRxClass* rxClass, KxDbDxfReadState& state) {
    if (!isObjectClass(rxClass, state)) return {};
    // The cast is valid only because the class was just found to derive from KxDbObject.
    KxDbOpened<> object(static_cast<KxDbObject*>(rxClass->create()));
    if (!object) return object;
    if (!object->imp()->isEntity()) {
        // A new record took its defaults from the current drawing; it is made for the read's.
        kxdbTakeNewRecordDefaults(*object, state.database.database());
        return object;
    }

    // Looked up once and kept in the state. A null id does not count as an answer, so the search
    // is repeated for the next entity while no layer zero is found.
    if (!state.layerZeroId) state.layerZeroId = layerZero(state.header);
    KxDbImpEntity& entity = *static_cast<KxDbEntity*>(object.get())->imp();
    entity.storeLayerId(state.layerZeroId);
    // DXF leaves these groups out when they have their default values, so an entity must hold the
    // defaults before its fields are read.
    entity.storeColorIndex(KxDb::kColorByLayer);
    entity.storeLinetypeId(state.header.standardRecords().byLayerLinetype);
    entity.storeLinetypeScale(1.0);
    entity.storeInvisibility(0);
    return object;
}

namespace {

KxDbOpened<> createProxy(bool isEntity, int32_t classNumber, KxDbDxfReadState& state) {
    KxDbOpened<> proxy =
        kxdbDxfCreateObject(kxrxFindClass(isEntity ? kProxyEntityClass : kProxyObjectClass), state);
    if (proxy) kxdbAttachProxyGroups(*proxy, classNumber);
    return proxy;
}

Ozra::ErrorStatus skipObject(const std::string& dxfName, KxDbDxfInFileFiler& filer) {
    if (filer.state().reader.isFirstOfKind("unknown " + dxfName))
        kxdbDxfReport(KxDxf::kUnknownClass, dxfName.c_str());
    resbuf group;
    while (filer.nextGroup(group) && group.code != KxDb::kDxfObjectType) continue;
    // The loop has consumed the group 0 of the next object, which readGroupZero must see again.
    filer.pushBackItem();
    return filer.filerStatus();
}

/// A class may answer a failure without telling the filer.
Ozra::ErrorStatus readFields(KxDbOpened<>& object, const std::string& dxfName,
                             KxDbDxfInFileFiler& filer) {
    if (!object)
        return filer.fail(Ozra::eBadDxfSequence, KxDxf::kObjectNotCreated, dxfName.c_str());
    const Ozra::ErrorStatus status = object->dxfIn(&filer);
    if (status != Ozra::eOk) filer.fail(status, KxDxf::kObjectNotCreated, dxfName.c_str());
    return status;
}

bool readGroupZero(KxDbDxfInFileFiler& filer, std::string& type) {
    resbuf group;
    // False stands both for input that cannot be read and for a group other than 0; a caller tells
    // them apart by filer.isOk().
    if (!filer.nextGroup(group) || group.code != KxDb::kDxfObjectType) return false;
    type = group.text();
    return true;
}

Ozra::ErrorStatus report(Ozra::ErrorStatus status, KxDxf::Message message) {
    kxdbDxfReport(message);
    return status;
}

Ozra::ErrorStatus adoptNamedObjects(KxDbImpHeader& header, const KxDbObject& dictionary) {
    if (header.setNamedObjectsDictionaryId(dictionary.objectId()) == Ozra::eOk) return Ozra::eOk;
    return report(Ozra::eDxfReadAborted, KxDxf::kNamedObjectsRefused);
}

Ozra::ErrorStatus adoptStandardDictionary(KxDbImpHeader& header, const KxDbObject& object) {
    static constexpr struct {
        const char* key;
        Ozra::ErrorStatus (KxDbImpHeader::*adopt)(KxDbObjectId, KxDbObject*);
        KxDxf::Message refusal;
    } kDictionaries[] = {
        {"OZRA_GROUP", &KxDbImpHeader::setGroupDictionaryId, KxDxf::kGroupDictionaryRefused},
        {"OZRA_MLINESTYLE", &KxDbImpHeader::setMLStyleDictionaryId, KxDxf::kMlineStylesRefused},
    };
    const auto* named = kxdbPeek<KxDbDictionary>(header.namedObjectsDictionaryId());
    for (const auto& [key, adopt, refusal] : kDictionaries) {
        KxDbObjectId id;
        // Matching goes by id, not by type: if the root lists OZRA_GROUP with the id of this
        // object, the object must be a dictionary and the header must accept it, or the read is
        // aborted.
        if (!named || named->getAt(key, id) != Ozra::eOk || id != object.objectId()) continue;
        if (!KxDbDictionary::cast(&object) || (header.*adopt)(id, nullptr) != Ozra::eOk) {
            return report(Ozra::eDxfReadAborted, refusal);
        }
    }
    return Ozra::eOk;
}

}  // namespace

bool kxdbDxfLacksSubclassMarkers(KxDbDxfReadState& state, KxDxf::Message howRead) {
    // A copy, because the peek may change state.group, which is put back for the caller.
    const KxDbDxfGroup entityType = state.group;
    const KxDbDxfReaderOps::PeekResult marker = state.reader.peekGroupCode(KxDb::kDxfSubclass);
    state.group = entityType;
    // Results other than kAbsent do not count as lacking markers, so only a definite absence
    // answers true.
    if (marker != KxDbDxfReaderOps::kAbsent) return false;
    if (state.reader.isFirstOfKind("unmarked " + entityType.text.kept()))
        kxdbDxfReport(howRead, entityType.text.c_str());
    return true;
}

void kxdbDxfGiveFreshHandle(KxDbDxfReadState& state, KxDbHandle& handle) {
    if (state.reader.isFirstOfKind("no handle")) kxdbDxfReport(KxDxf::kHandleGiven);
    state.database.allocateHandle(handle);
}

KxRxClass* kxdbDxfClassForName(const KxDbImpDatabase& database, const std::string& dxfName) {
    // The drawing's own list goes first; the walk below compares exactly, case included, and takes
    // the first match. On null, kxdbDxfReadObject chooses between a proxy and skipping.
    if (KxRxClass* listed = database.classForDxfName(dxfName.c_str())) return listed;
    const auto* classes = KxRxDictionary::cast(kxrxSysRegistry()->at("ClassDictionary"));
    for (const std::unique_ptr<KxRxDictionaryIterator> walk(classes->makeIterator()); !walk->done();
         walk->next()) {
        KxRxClass* candidate = KxRxClass::cast(walk->object());
        if (candidate && candidate->dxfName() && candidate->dxfName() == dxfName) return candidate;
    }
    return nullptr;
}

// Success with an empty object means that the name was unknown and its groups were skipped;
// isFallback is not written then. On failure the object is closed as well. A caller that passes
// claimHandle as false has to add the object itself, with the handle left in filer.commonGroups().
Ozra::ErrorStatus kxdbDxfReadObject(KxRxClass* rxClass, const std::string& dxfName,
                                    KxDbDxfInFileFiler& filer, bool claimHandle,
                                    KxDbOpened<>& object, bool* isFallback) {
    KxDbDxfReadState& state = filer.state();
    const KxDbClassDictionaryEntry* entry =
        rxClass ? nullptr : state.database.classDictionary().entryByDxfName(dxfName.c_str());
    object.close();
    if (!rxClass && !entry) return skipObject(dxfName, filer);

    object = rxClass ? kxdbDxfCreateObject(rxClass, state)
                     : createProxy(entry->isEntity, entry->number, state);
    // The start of the object's fields, just past its group 0, for a possible second reading.
    const KxDbDxfReaderOps::Position start = state.reader.tell();
    // The filer outlives the object, so the handle of the one before would otherwise pass for that
    // of an object that has none.
    filer.commonGroups().handle = kNullHandle;
    Ozra::ErrorStatus status = readFields(object, dxfName, filer);
    const bool fallsBack = status == Ozra::eUnreadableObject;
    // The class exists but cannot read this data. The same groups are read again from the start
    // into a proxy, after resume() has let the filer go on.
    if (fallsBack) {
        const int32_t number = entry ? entry->number : state.database.classNumber(rxClass);
        object = createProxy(object->imp()->isEntity(), number, state);
        state.reader.seek(start);
        filer.resume();
        status = readFields(object, dxfName, filer);
    }
    if (isFallback) *isFallback = fallsBack;

    KxDbHandle& handle = filer.commonGroups().handle;
    if (status == Ozra::eOk && handle.isNull()) kxdbDxfGiveFreshHandle(state, handle);
    if (status == Ozra::eOk && claimHandle) status = kxdbDxfClaimHandle(handle, object, filer);
    if (status != Ozra::eOk) {
        object.close();
    } else if (claimHandle && object->isAProxy()) {
        // Comes after the claim, since the revived object takes over the proxy's place in the
        // database.
        kxdbDxfReviveProxy(object);
    }
    return status;
}

Ozra::ErrorStatus kxdbDxfClaimHandle(const KxDbHandle& handle, KxDbOpened<>& object,
                                     KxDbDxfInFileFiler& filer) {
    const Ozra::ErrorStatus status =
        filer.state().database.addObjectAtHandle(nullptr, object.get(), handle);
    if (status == Ozra::eOk) return status;
    // Closed before the handle is printed, so handle must not refer to a member of the object.
    object.close();
    return status == Ozra::eHandleInUse
               ? filer.fail(status, KxDxf::kHandleRefused, handle.text().c_str())
               : filer.fail(Ozra::eBadDxfSequence, KxDxf::kObjectNotAdded);
}

void kxdbDxfReviveProxy(KxDbOpened<>& object) {
    KxDbOpened<> revived(kxdbReviveProxy(object.get()));
    if (!revived) {
        // Nothing could be revived, so the proxy stays in object; one that holds groups is noted.
        if (kxdbProxyHoldsGroups(*object)) kxdbNoteProxy(*object);
        return;
    }
    const KxDbObjectId owner = object->ownerId();
    // This status is the success of handOverTo: the old object has given up its identity and is to
    // be disposed of. With another status the proxy stays in object.
    if (object->handOverTo(revived.get()) != Ozra::eObjectToBeDeleted) return;
    revived->imp()->storeOwnerId(owner);
    object = std::move(revived);
}

std::string kxdbDxfSubclassName(KxDbDxfReaderOps& reader) {
    const KxDbDxfReaderOps::Position start = reader.tell();
    std::string name;
    while (reader.readGroup()) {
        const int code = reader.group.code;
        if (code == KxDb::kDxfObjectType || code == KxDb::kDxfXDataApplication ||
            code == KxDb::kDxfXDataMark)
            break;
        // The last marker wins, as markers run from base to derived class: KxDbEntity followed by
        // KxDbLine gives KxDbLine.
        if (code == KxDb::kDxfSubclass) name = reader.group.text;
    }
    reader.seek(start);
    return name;
}

namespace {

/// The applications of the classes that nothing here knows come when the file has been read.
void deferApplicationsOf(KxDbLegacyContext& context, const KxDbClassDictionary& classes) {
    for (int32_t number = KxDb::kFirstCustomClassNumber; number <= classes.count(); ++number) {
        const KxDbClassDictionaryEntry* entry = classes.entryByNumber(number);
        if (entry && !entry->rxClass && !entry->appName.empty())
            kxdbDeferAppLoad(context, entry->appName.c_str());
    }
}

}  // namespace

Ozra::ErrorStatus kxdbDxfReadClasses(KxDbDxfReadState& state) {
    KxDbDxfInFileFiler filer(state);
    if (state.database.classDictionary().dxfIn(&filer) != Ozra::eOk) {
        filer.fail(Ozra::eBadDxfSequence, KxDxf::kBadClasses);
        return filer.reportError();
    }
    deferApplicationsOf(state.context(), state.database.classDictionary());
    std::string type;
    if (readGroupZero(filer, type) && type == "ENDSEC") return Ozra::eOk;
    return filer.isOk() ? report(Ozra::eBadDxfSequence, KxDxf::kClassesNotEnded)
                        : filer.filerStatus();
}

Ozra::ErrorStatus kxdbDxfReadObjects(KxDbDxfReadState& state) {
    KxDbDxfInFileFiler filer(state);
    std::string type;
    // Other programs may put objects of their own before the root dictionary, which is the first
    // dictionary of the section.
    bool hasRoot = false;
    while (readGroupZero(filer, type) && type != "ENDSEC") {
        // Both names are read as a proxy; renaming first lets the class search and the messages
        // see one name.
        if (type == "OZRA_ZOMBIE_OBJECT") type = "OZRA_PROXY_OBJECT";
        KxDbOpened<> object;
        Ozra::ErrorStatus status =
            kxdbDxfReadObject(kxdbDxfClassForName(state.database, type), type, filer, true, object);
        if (status != Ozra::eOk) return filer.reportError();
        if (!object) continue;

        if (!hasRoot && KxDbDictionary::cast(object.get())) {
            hasRoot = true;
            status = adoptNamedObjects(state.header, *object);
        } else {
            status = adoptStandardDictionary(state.header, *object);
        }
        if (status != Ozra::eOk) return status;
    }
    // ENDSEC and input that breaks off both end the loop; the filer's status separates them.
    return filer.isOk() ? Ozra::eOk : filer.reportError();
}
