#include "database/core/proxy/zombie_impl.h"

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/core/filers/base_dxf_in_filer.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filing_support.h"
#include "database/core/host_defaults.h"
#include "database/include/id_mapping.h"
#include "database/include/resource_strings.h"

namespace {

constexpr int kOwnClassGroup = 90;
constexpr int kProxiedClassGroup = 91;
constexpr int kPlaceholderClasses = 2;

enum Message { kObjectClassNotListed = 16416, kEntityClassNotListed = 16417 };

void skipObject(KxDbDxfFiler* filer) {
    filer->haltAtClassBoundries(false);
    resbuf group;
    while (filer->nextGroup(group) && group.code != KxDb::kDxfObjectType) continue;
    filer->pushBackItem();
}

/// The CLASSES section of a DXF file leaves out the placeholders, and the later classes move up.
int32_t numberInDxf(int32_t number, const KxDbDatabase* database) {
    if (!database || number == KxDbZombieData::kNoClass) return number;
    const KxDbClassDictionary& classes = database->imp()->classDictionary();
    const auto [first, last] =
        std::minmax({classes.dxfZombieEntityNumber(), classes.dxfZombieObjectNumber()});
    return first != 0 && number > last ? number - kPlaceholderClasses : number;
}

}  // namespace

template <class Base>
bool KxDbImpZombie<Base>::allows(KxDb::ProxyFlag edit) const {
    const KxDbClassDictionaryEntry* entry = classEntry();
    return !entry || (entry->proxyFlags & edit) != 0;
}

template <class Base>
int32_t KxDbImpZombie<Base>::ownClassNumber() const {
    return this->isEntity() ? KxDb::kZombieEntityClassNumber : KxDb::kZombieObjectClassNumber;
}

template <class Base>
const char* KxDbImpZombie<Base>::subclassName() const {
    return this->isEntity() ? "KxDbProxyEntity" : "KxDbProxyObject";
}

template <class Base>
int32_t KxDbImpZombie<Base>::dwgClassNumber() const {
    return data && data->kind() == KxDbZombieData::kBitData ? data->classNumber : ownClassNumber();
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::subErase(bool erasing) {
    if (const auto status = Base::subErase(erasing); status != Ozra::eOk) return status;
    return allows(KxDb::kEraseAllowed) ? Ozra::eOk : Ozra::eForbiddenByProxy;
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::deepClone(KxDbObject* owner, KxDbObject*& clone,
                                                 KxDbIdMapping& mapping, bool isPrimary) {
    clone = nullptr;
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    const bool isExempt = kind == KxDb::kCloneInsert || kind == KxDb::kCloneXrefInsert ||
                          kind == KxDb::kCloneInsertCopy;
    if (!isExempt && !allows(KxDb::kCloningAllowed)) return Ozra::eOk;
    return Base::deepClone(owner, clone, mapping, isPrimary);
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                                   KxDbIdMapping& mapping, bool isPrimary) {
    clone = nullptr;
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    const bool isExempt = kind == KxDb::kCloneXrefBind || kind == KxDb::kCloneWblock;
    if (!isExempt && !allows(KxDb::kCloningAllowed)) return Ozra::eOk;
    return Base::wblockClone(owner, clone, mapping, isPrimary);
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = Base::dwgInFields(filer); status != Ozra::eOk) return status;

    const auto* record = dynamic_cast<const KxDbBitStreamFiler*>(filer);
    bool holdsGroups = !record || record->recordClass() == ownClassNumber();
    int32_t number = record ? record->recordClass() : 0;
    int32_t proxyClassId = ownClassNumber();

    const bool isFile = filer->filerType() == KxDb::kFilerFile;
    if (!isFile) {
        if (const auto status = dwgInPicture(filer); status != Ozra::eOk) return status;
        filer->read(holdsGroups);
    }
    if (!isFile || holdsGroups) {
        proxyClassId = static_cast<int32_t>(filer->next<uint32_t>());
        number = static_cast<int32_t>(filer->next<uint32_t>());
    }

    data = KxDbZombieData::create(
        holdsGroups ? KxDbZombieData::kGroupData : KxDbZombieData::kBitData, *this, number);
    data->proxyClassId = proxyClassId;
    return data->dwgIn(filer);
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = Base::dwgOutFields(filer); status != Ozra::eOk) return status;
    if (!data) return Ozra::eFilerError;

    const bool holdsGroups = data->kind() == KxDbZombieData::kGroupData;
    const bool isFile = filer->filerType() == KxDb::kFilerFile;
    if (!isFile) {
        if (const auto status = dwgOutPicture(filer); status != Ozra::eOk) return status;
        filer->write(holdsGroups);
    }
    if (!isFile || holdsGroups) {
        // Kept data of the drawing file is filed under what the proxy was filed as.
        const int32_t proxyClassId = holdsGroups ? ownClassNumber() : data->proxyClassId;
        filer->write(static_cast<uint32_t>(proxyClassId), static_cast<uint32_t>(data->classNumber));
    }
    return data->dwgOut(filer);
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::dxfInFields(KxDbDxfFiler* filer) {
    if (filer->filerType() == KxDb::kFilerResBuf) {
        filer->setError(Ozra::eForbiddenByProxy, "%s", "");
        return Ozra::eForbiddenByProxy;
    }
    if (Base::dxfInFields(filer) != Ozra::eOk) return filer->filerStatus();

    auto* input = dynamic_cast<BaseDxfInFiler*>(filer);
    if (data && input) input->expectProxyEnd();
    if (!filer->atSubclassData(subclassName())) return filer->filerStatus();
    return data ? data->dxfIn(filer) : dxfInProxyForm(filer);
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::dxfInProxyForm(KxDbDxfFiler* filer) {
    resbuf own;
    resbuf proxied;
    if (!filer->nextGroupIs(kOwnClassGroup, own) ||
        !filer->nextGroupIs(kProxiedClassGroup, proxied)) {
        return filer->isOk() ? Ozra::eBadDxfSequence : filer->filerStatus();
    }

    const int32_t number = proxied.value.int32;
    const auto kind =
        own.value.int32 == number ? KxDbZombieData::kGroupData : KxDbZombieData::kBitData;
    KxDbDatabase* drawing = this->workingDatabase(*filer);
    data = KxDbZombieData::create(kind, *this, number);
    if (!data->classEntryIn(drawing)) {
        data.reset();
        kxrxPrintf("%s", get_rc_str_static(this->isEntity() ? kEntityClassNotListed
                                                            : kObjectClassNotListed));
        skipObject(filer);
        return Ozra::eBadDxfSequence;
    }

    Ozra::ErrorStatus status = dxfInPicture(filer);
    if (status == Ozra::eOk) status = data->dxfIn(filer);

    const KxDbClassDictionary& classes = drawing->imp()->classDictionary();
    const int32_t placeholder =
        this->isEntity() ? classes.dxfZombieEntityNumber() : classes.dxfZombieObjectNumber();
    if (status != Ozra::eOk || number != placeholder || kind != KxDbZombieData::kBitData)
        return status;

    auto groups = std::make_unique<KxDbZombieGroupData>(*this, number);
    status = kxdbConvertBitDataToGroupData(*groups, static_cast<KxDbZombieBitData&>(*data));
    data = std::move(groups);
    return status;
}

template <class Base>
Ozra::ErrorStatus KxDbImpZombie<Base>::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = Base::dxfOutFields(filer); status != Ozra::eOk) return status;
    if (filer->filerType() == KxDb::kFilerResBuf) return Ozra::eOk;
    if (!data) return Ozra::eFilerError;

    if (data->kind() == KxDbZombieData::kBitData) {
        const bool hasOldName = !this->isEntity() && kxdbFilerVersion(filer) <= kDwgVersionR13;
        filer->write(KxDb::kDxfSubclass, hasOldName ? "KxDbZombieObject" : subclassName());
        filer->writeUInt32(kOwnClassGroup, ownClassNumber());
        filer->writeUInt32(kProxiedClassGroup,
                           numberInDxf(data->classNumber, this->workingDatabase()));
        dxfOutPicture(filer);
    }
    return data->dxfOut(filer);
}

template class KxDbImpZombie<KxDbImpObject>;
template class KxDbImpZombie<KxDbImpEntity>;
