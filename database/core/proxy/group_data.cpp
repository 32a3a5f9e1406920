#include <functional>

#include "database/core/database_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filers/object_from_resbufs.h"
#include "database/core/proxy/zombie_data.h"
#include "database/fileio/dxf/resbuf_out_filer.h"
#include "database/include/memory.h"

namespace {

constexpr int16_t kEndOfGroups = 0;

using IdReader = std::function<Ozra::ErrorStatus(KxDb::DwgDataType, KxDbObjectId&)>;

Ozra::ErrorStatus readTypedId(KxDbDwgFiler* filer, KxDb::DwgDataType type, KxDbObjectId& id) {
    switch (type) {
        case KxDb::kDwgHardOwnershipId:
            filer->readHardOwner(id);
            break;
        case KxDb::kDwgSoftOwnershipId:
            filer->readSoftOwner(id);
            break;
        case KxDb::kDwgHardPointerId:
            filer->readHardPointer(id);
            break;
        default:
            filer->readSoftPointer(id);
            break;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus readValue(KxDbDwgFiler* filer, resbuf& group, const IdReader& readId) {
    const KxDb::DwgDataType type = kxdbGroupCodeToType(group.code);
    if (KxDb::isIdType(type)) {
        KxDbObjectId id;
        const Ozra::ErrorStatus status = readId(type, id);
        group.setObjectId(id);
        return status;
    }

    switch (type) {
        case KxDb::kDwgReal:
            return filer->read(group.value.real);
        case KxDb::kDwgInt32:
            return filer->read(group.value.int32);
        case KxDb::kDwgInt16:
        case KxDb::kDwgInt8:
            return filer->read(group.value.int16);
        case KxDb::kDwgText:
            group.setText(filer->next<std::string>());
            break;
        case KxDb::kDwg3Real:
            group.setPoint(filer->next<KxGePoint3d>());
            break;
        case KxDb::kDwgBinaryChunk: {
            kds_binary chunk = {};
            if (filer->readBChunk(&chunk) == Ozra::eOk)
                group.setBytes({chunk.bytes, size_t(chunk.length)});
            freeKxDbBuffer(chunk.bytes);
            break;
        }
        default:
            return Ozra::eFilerError;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus writeValue(KxDbDwgFiler* filer, const resbuf& group) {
    switch (kxdbGroupCodeToType(group.code)) {
        case KxDb::kDwgReal:
            return filer->write(group.value.real);
        case KxDb::kDwgInt32:
            return filer->write(group.value.int32);
        case KxDb::kDwgInt16:
        case KxDb::kDwgInt8:
            return filer->write(group.value.int16);
        case KxDb::kDwgText:
            return filer->write(group.text());
        case KxDb::kDwgBinaryChunk:
            return filer->writeBChunk(group.value.binary);
        case KxDb::kDwgHardOwnershipId:
            return filer->writeHardOwner(group.objectId());
        case KxDb::kDwgSoftOwnershipId:
            return filer->writeSoftOwner(group.objectId());
        case KxDb::kDwgHardPointerId:
            return filer->writeHardPointer(group.objectId());
        case KxDb::kDwgSoftPointerId:
            return filer->writeSoftPointer(group.objectId());
        case KxDb::kDwg3Real:
            return filer->write(group.point3d());
        default:
            return Ozra::eFilerError;
    }
}

Ozra::ErrorStatus readGroups(KxDbDwgFiler* filer, KxDbResBufChain& groups, const IdReader& readId) {
    KxDbResBufBuilder chain;
    Ozra::ErrorStatus status = Ozra::eOk;
    while (status == Ozra::eOk) {
        const auto code = filer->next<int16_t>();
        if (code == kEndOfGroups) break;
        status = readValue(filer, chain.append(code), readId);
    }
    groups.reset(chain.release());
    return status == Ozra::eOk ? filer->filerStatus() : status;
}

}  // namespace

Ozra::ErrorStatus KxDbZombieGroupData::dwgIn(KxDbDwgFiler* filer) {
    if (const auto status = dwgInClassDescription(filer); status != Ozra::eOk) return status;
    return readGroups(filer, groups, std::bind_front(readTypedId, filer));
}

Ozra::ErrorStatus KxDbZombieGroupData::dwgOut(KxDbDwgFiler* filer) const {
    Ozra::ErrorStatus status = dwgOutClassDescription(filer);
    for (const resbuf* group = groups.get(); group && status == Ozra::eOk; group = group->next) {
        filer->write(group->code);
        status = writeValue(filer, *group);
    }
    return status == Ozra::eOk ? filer->write(kEndOfGroups) : status;
}

Ozra::ErrorStatus KxDbZombieGroupData::dxfIn(KxDbDxfFiler* filer) {
    filer->haltAtClassBoundries(false);

    KxDbResBufBuilder chain;
    resbuf group;
    Ozra::ErrorStatus status = filer->readResBuf(&group);
    if (status == Ozra::eOk && group.code != KxDb::kDxfSubclass) status = Ozra::eBadDxfSequence;
    while (status == Ozra::eOk && group.code != KxDb::kDxfObjectType) {
        chain.appendCopy(group);
        if (!filer->nextGroup(group)) status = Ozra::eInvalidInput;
    }
    if (chain.head()) {
        filer->pushBackItem();
        groups.reset(chain.release());
    }

    filer->haltAtClassBoundries(true);
    return status;
}

Ozra::ErrorStatus KxDbZombieGroupData::dxfOut(KxDbDxfFiler* filer) const {
    for (const resbuf* group = groups.get(); group; group = group->next) filer->writeResBuf(*group);
    return filer->filerStatus();
}

void KxDbZombieGroupData::getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const {
    for (const resbuf* group = groups.get(); group; group = group->next) {
        for (const int code : {KxDb::kDxfSoftPointer, KxDb::kDxfHardPointer, KxDb::kDxfSoftOwner,
                               KxDb::kDxfHardOwner}) {
            if (group->code != code) continue;
            ids.append(group->objectId());
            codes.append(code);
        }
    }
}

KxDbObject* KxDbZombieGroupData::buildObject() const {
    const auto filer = kxdbNewResBufOutFiler();
    filer->write(KxDb::kDxfObjectType, classEntry()->dxfName);
    m_owner.dxfOutFields(filer.get());

    resbuf* first = nullptr;
    resbuf* last = nullptr;
    kxdbTakeResBufChain(*filer, first, last);
    const KxDbResBufChain common(first);

    KxDbResBufBuilder whole;
    for (const resbuf* part : {common.get(), groups.get()}) {
        for (const resbuf* group = part; group; group = group->next) whole.appendCopy(*group);
    }
    const KxDbResBufChain chain(whole.release());
    int16_t paperSpace = 0;
    return kxdbObjectFromResBufsIn(m_owner.workingDatabase(), chain.get(), &paperSpace);
}

Ozra::ErrorStatus kxdbConvertBitDataToGroupData(KxDbZombieGroupData& target,
                                                const KxDbZombieBitData& source) {
    KxDbBitStreamFiler filer;
    if (const auto status = source.bits.writeToFiler(&filer); status != Ozra::eOk) return status;
    filer.seek(0, KxDb::kSeekStart);

    target.proxyClassId = static_cast<int32_t>(filer.next<uint32_t>());
    target.classNumber = static_cast<int32_t>(filer.next<uint32_t>());

    auto reference = source.references.begin();
    return readGroups(&filer, target.groups, [&](KxDb::DwgDataType, KxDbObjectId& id) {
        if (reference == source.references.end()) return Ozra::eFilerError;
        id = (reference++)->id;
        return Ozra::eOk;
    });
}
