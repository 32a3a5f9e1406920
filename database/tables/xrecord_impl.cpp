/*
 * Keeps the data of an xrecord as one packed byte string and appends to it, reads it back, files
 * it and follows the object references inside. Ids are stored as handles, so they have to be
 * looked up in a database when used. One scan gathers the references for filing, closing and
 * translation. Result buffer chains and DXF input share one way in, which also claims the objects
 * that the data owns.
 */
#include "database/tables/xrecord_impl.h"

#include "database/core/id_ref_queue.h"
#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/include/xrecord.h"

namespace {

constexpr char kSubclass[] = "KxDbXrecord";

KxDb::ReferenceKind referenceKind(KxDb::DwgDataType type) {
    switch (type) {
        case KxDb::kDwgHardOwnershipId:
            return KxDb::kHardOwnershipRef;
        case KxDb::kDwgSoftOwnershipId:
            return KxDb::kSoftOwnershipRef;
        case KxDb::kDwgHardPointerId:
            return KxDb::kHardPointerRef;
        default:
            return KxDb::kSoftPointerRef;
    }
}

/// A handle that names nothing gives the null id.
Ozra::ErrorStatus resolve(KxDbDatabase* database, const KxDbHandle& handle, KxDbObjectId& id) {
    // Nulled first, so that an unknown handle, which ends as success below, doesn't leave an old
    // id behind.
    id.setNull();
    // Comes before the database test, so a null handle resolves even without a database.
    if (handle.isNull()) return Ozra::eOk;
    if (!database) return Ozra::eNoDatabase;

    const Ozra::ErrorStatus status = database->getKxDbObjectId(id, false, handle);
    return status == Ozra::eUnknownHandle ? Ozra::eOk : status;
}

}  // namespace

Ozra::ErrorStatus KxDbImpXrecord::readItem(size_t position, resbuf& buffer,
                                           KxDbDatabase* fallback) const {
    KxDbXrecordItem item;
    Ozra::ErrorStatus status = item.parse(bytes().substr(position));
    if (status == Ozra::eOk) status = item.toResbuf(buffer);
    if (status != Ozra::eOk || !KxDb::isIdType(item.type)) return status;

    KxDbObjectId id;
    // The xrecord's own database wins; the fallback serves an xrecord that has none.
    status = resolve(database() ? database() : fallback, item.handle(), id);
    buffer.setObjectId(id);
    return status;
}

Ozra::ErrorStatus KxDbImpXrecord::setFromRbChain(const resbuf* chain) {
    assertWriteEnabled();
    // The old contents go before the new ones are tried, so a failure doesn't bring them back.
    m_bytes.clear();

    Ozra::ErrorStatus firstFailure = Ozra::eOk;
    for (; chain; chain = chain->next) {
        // A failure doesn't stop the walk: if only the second of three items fails, the first and
        // third are stored and the second's status is returned.
        const Ozra::ErrorStatus status = appendItem(*chain);
        if (firstFailure == Ozra::eOk) firstFailure = status;
    }
    m_bytes.shrink_to_fit();
    return firstFailure;
}

Ozra::ErrorStatus KxDbImpXrecord::appendItem(const resbuf& buffer) {
    const KxDb::DwgDataType type = kxdbGroupCodeToType(buffer.code);
    if (type == KxDb::kDwgHardOwnershipId || type == KxDb::kDwgSoftOwnershipId) {
        // Ownership comes before packing, so an object that can't be owned leaves no item behind.
        const Ozra::ErrorStatus status = takeOwnership(buffer.objectId());
        if (status != Ozra::eOk) return status;
    }
    return kxdbPackXrecordItem(buffer, m_bytes);
}

Ozra::ErrorStatus KxDbImpXrecord::takeOwnership(KxDbObjectId id) {
    // In a DXF file the object may be still to come, and then names its owner itself.
    if (!id || !id->hasObject()) return Ozra::eOk;

    const KxDbOpened<> opened(id, KxDb::kForWrite);
    // An object that is already open for write can't be opened again, but its resident pointer
    // still gives access to set the owner.
    if (!opened && opened.status() != Ozra::eWasOpenForWrite) return opened.status();

    KxDbObject* owned = id->residentObject();
    if (owned->imp()->isEntity() || !owned->isA()) return Ozra::eInvalidInput;
    return owned->setOwnerId(objectId());
}

std::vector<KxDbXrecordItem> KxDbImpXrecord::references() const {
    std::vector<KxDbXrecordItem> found;
    KxDbXrecordItem item;
    // Ends when parse() fails, be it on the empty rest or on an item it can't read. The items
    // found point into m_bytes, so they hold only while that buffer stays in place.
    for (auto rest = bytes(); item.parse(rest) == Ozra::eOk; rest.remove_prefix(item.size())) {
        if (KxDb::isIdType(item.type) && !item.handle().isNull()) found.push_back(item);
    }
    return found;
}

Ozra::ErrorStatus KxDbImpXrecord::collectReferences(KxDbIdRefQueue& queue) const {
    if (!database()) return Ozra::eOk;

    for (const KxDbXrecordItem& item : references()) {
        KxDbObjectId id;
        Ozra::ErrorStatus status = resolve(database(), item.handle(), id);
        // An unknown handle gives eOk with a null id and is passed over.
        if (id) status = queue.append(id, referenceKind(item.type));
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpXrecord::subClose() {
    if (const auto status = KxDbImpObject::subClose(); status != Ozra::eOk) return status;

    const KxDbDwgFiler* input = database() ? database()->inputFiler() : nullptr;
    // The marking below is for records that are new or changed while their database has a file as
    // its input.
    if (!input || input->filerType() != KxDb::kFilerFile) return Ozra::eOk;
    if (!hasState(kNewObject) && !stub()->has(KxDbStub::kChanged)) return Ozra::eOk;

    KxDbIdRefQueue queue;
    collectReferences(queue);
    for (; !queue.isEmpty(); queue.popFront()) {
        const auto [id, kind] = *queue.front();
        const bool isHard = kind == KxDb::kHardOwnershipRef || kind == KxDb::kHardPointerRef;
        // Opening the id as a KxDbBlockTableRecord doubles as the class test, so other objects go
        // unmarked. The temporary ends with the condition, before kxdbSetReferenced() runs.
        if (isHard && KxDbOpened<KxDbBlockTableRecord>(id, KxDb::kForRead)) kxdbSetReferenced(id);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpXrecord::dwgInFields(KxDbDwgFiler* filer) {
    if (KxDbImpObject::dwgInFields(filer) == Ozra::eOk) {
        filer->readByteArray(m_bytes, filer->next<int32_t>());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpXrecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk) return status;

    // dwgInFields() needs the count to know how many bytes to read, so it is written even when it
    // is 0.
    filer->writeInt32(static_cast<int32_t>(m_bytes.size()));
    if (!m_bytes.empty()) filer->writeBytes(m_bytes.data(), m_bytes.size());

    const KxDb::FilerType type = filer->filerType();
    // These kinds of filer are also given the references as a list; for other kinds the bytes are
    // all that is written.
    const bool wantsReferences =
        type == KxDb::kFilerFile || type == KxDb::kFilerCopy || type == KxDb::kFilerPurge;
    if (!filer->isOk() || !wantsReferences) return filer->filerStatus();

    KxDbIdRefQueue queue;
    const Ozra::ErrorStatus status = collectReferences(queue);
    return status == Ozra::eOk ? filer->addReferences(queue) : filer->fail(status);
}

Ozra::ErrorStatus KxDbImpXrecord::dxfInFields(KxDbDxfFiler* filer) {
    if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass)) {
        return filer->filerStatus();
    }
    for (resbuf group; filer->nextGroup(group);) {
        // A group that can't be stored ends the xrecord's data and is put back for whoever reads
        // next.
        if (appendItem(group) != Ozra::eOk) {
            filer->pushBackItem();
            break;
        }
    }
    m_bytes.shrink_to_fit();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpXrecord::dxfOutFields(KxDbDxfFiler* filer) const {
    Ozra::ErrorStatus status = KxDbImpObject::dxfOutFields(filer);
    if (status == Ozra::eOk) status = filer->write(KxDb::kDxfSubclass, kSubclass);

    KxDbXrecordIterator walk(static_cast<const KxDbXrecord*>(object()));
    for (; status == Ozra::eOk && !walk.done(); walk.next()) {
        resbuf buffer;
        status = walk.getCurResbuf(buffer);
        // A code without a value has no form in a DXF file.
        if (status == Ozra::eOk && kxdbGroupCodeToType(buffer.code) != KxDb::kDwgNull) {
            status = filer->writeResBuf(buffer);
        }
        // Runs on failure too. Unlike in rbChain(), no chain takes over the contents.
        kxdbFreeResBufContents(&buffer);
    }
    return status;
}

Ozra::ErrorStatus KxDbImpXrecord::translateIds(KxDbIdMapping& mapping, bool isPrimary,
                                               bool translateXData, bool isOwnerTranslated) {
    Ozra::ErrorStatus status =
        KxDbImpObject::translateIds(mapping, isPrimary, translateXData, isOwnerTranslated);
    if (status != Ozra::eOk || !database() || !m_translatesReferences) return status;

    // A clone within one database has no source of its own, and is told so along with that one.
    KxDbDatabase* source = nullptr;
    status = mapping.origDb(source);
    if (!source) return status == Ozra::eNullObjectId ? Ozra::eOk : status;

    for (const KxDbXrecordItem& item : references()) {
        KxDbObjectId id;
        status = source->getKxDbObjectId(id, true, item.handle());
        if (status != Ozra::eOk) return status;

        KxDbIdPair pair(id);
        mapping.compute(pair);
        const std::string handle = kxdbPackHandle(pair.value().handle());
        // Overwrites the handle in place: a value that starts 20 bytes into m_bytes is written
        // from index 20. The new packed handle must be as long as the old one. As the string is
        // not resized, the pointers held by the remaining items stay valid.
        handle.copy(&m_bytes[item.value.data() - m_bytes.data()], handle.size());
    }
    return Ozra::eOk;
}
