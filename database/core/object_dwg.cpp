// The data that every object files through a drawing filer.

#include <algorithm>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filing_support.h"
#include "database/core/group_reactors.h"
#include "database/core/object_extras.h"
#include "database/include/current_drawing.h"
#include "database/include/dictionary.h"
#include "database/include/opened.h"

namespace {

/// A clone is given its owner afterwards, and may well have no extension dictionary.
bool servesCloning(KxDb::FilerType type) {
    return type == KxDb::kFilerIdTranslate || type == KxDb::kFilerDeepClone ||
           type == KxDb::kFilerWblockClone;
}

constexpr uint32_t kStateFiledWithAddresses[] = {
    KxDbImpObject::kUndoSuppressed, KxDbImpObject::kNewObject, KxDbImpObject::kIdsInFlux};

void treatEntriesAsHard(KxDbObjectId dictionaryId) {
    const KxDbOpened<KxDbDictionary> dictionary(dictionaryId, KxDb::kForRead);
    if (!dictionary || dictionary->isTreatElementsAsHard()) return;
    if (dictionary->upgradeOpen() == Ozra::eOk) dictionary->setTreatElementsAsHard(true);
}

}  // namespace

KxDbDatabase* KxDbImpObject::workingDatabase(const KxDbDwgFiler& filer) const {
    if (m_stub) return database();
    const auto* record = dynamic_cast<const KxDbBitStreamFiler*>(&filer);
    return record && record->database() ? record->database() : kxdbCurDwg();
}

Ozra::ErrorStatus KxDbImpObject::dwgOut(KxDbDwgFiler* filer) const {
    filer->controller().clearFlags();
    const Ozra::ErrorStatus status = m_object->dwgOutFields(filer);
    if (status != Ozra::eOk) return filer->fail(status);
    if (filer->filerType() == KxDb::kFilerIdTranslate) return filer->filerStatus();

    if (extendedData()) {
        extendedData()->dwgOut(filer);
    } else {
        KxDbXData::dwgOutEmpty(filer);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpObject::dwgIn(KxDbDwgFiler* filer) {
    const bool translating = filer->filerType() == KxDb::kFilerIdTranslate;
    const bool isChange = filer->filerType() != KxDb::kFilerUndo;
    if (!translating) assertWriteEnabled(isChange, isChange);

    filer->controller().clearFlags();
    const Ozra::ErrorStatus status = m_object->dwgInFields(filer);
    if (status != Ozra::eOk) return filer->fail(status);
    if (!translating) dwgInExtendedData(filer, workingDatabase(*filer));
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpObject::dwgInExtendedData(KxDbDwgFiler* filer, KxDbDatabase* database) {
    KxDbXData data;
    const Ozra::ErrorStatus status = data.dwgIn(filer, database);
    if (status != Ozra::eOk) return status;
    exchangeExtendedData(data.isEmpty() ? nullptr : std::make_unique<KxDbXData>(data));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::dwgOutFields(KxDbDwgFiler* filer) const {
    const KxDb::FilerType type = filer->filerType();
    filer->controller().setFlag(KxDbFilerController::kObjectFieldsFiled);
    dwgOutOwner(filer);
    if (type != KxDb::kFilerPurge) dwgOutReactors(filer);

    if (servesCloning(type)) filer->writeBoolean(extensionDictionary().isNull());
    if (!servesCloning(type) || extensionDictionary()) filer->writeHardOwner(extensionDictionary());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpObject::dwgInFields(KxDbDwgFiler* filer) {
    filer->controller().setFlag(KxDbFilerController::kObjectFieldsFiled);
    dwgInOwner(filer);
    dwgInReactors(filer);
    dwgInExtensionDictionary(filer);
    return filer->filerStatus();
}

void KxDbImpObject::dwgOutOwner(KxDbDwgFiler* filer) const {
    const KxDb::FilerType type = filer->filerType();
    if (servesCloning(type)) return;

    if (type != KxDb::kFilerFile) {
        if (type == KxDb::kFilerAddress) {
            for (const uint32_t bit : kStateFiledWithAddresses) filer->writeBoolean(hasState(bit));
        }
        filer->writeSoftPointer(m_ownerId);
        return;
    }

    if (isEntity()) {
        const KxDbImpDatabase* owner = m_ownerId ? databaseImp() : nullptr;
        const bool inModelSpace = owner && m_ownerId.isSameObjectAs(owner->modelSpaceBlockId());
        const bool inPaperSpace = owner && m_ownerId.isSameObjectAs(owner->paperSpaceBlockId());
        filer->write(inModelSpace, inPaperSpace);
        if (inModelSpace || inPaperSpace) return;
    }
    kxdbWriteRelativeId(filer, m_ownerId);
}

void KxDbImpObject::dwgInOwner(KxDbDwgFiler* filer) {
    const KxDb::FilerType type = filer->filerType();
    if (servesCloning(type)) return;

    if (type != KxDb::kFilerFile) {
        if (type == KxDb::kFilerAddress) {
            for (const uint32_t bit : kStateFiledWithAddresses) setState(bit, filer->next<bool>());
        }
        const KxDbObjectId ownerId = filer->next<KxDbSoftPointerId>();
        // Copying another object's data does not take this one from its owner.
        if (type != KxDb::kFilerCopy || !m_stub || !m_ownerId) m_ownerId = ownerId;
        return;
    }

    bool inModelSpace = false;
    bool inPaperSpace = false;
    if (isEntity()) filer->read(inModelSpace, inPaperSpace);
    if (!inModelSpace && !inPaperSpace) {
        kxdbReadRelativeId(filer, m_ownerId);
    } else if (const KxDbDatabase* owner = workingDatabase(*filer)) {
        const KxDbImpDatabase& spaces = *owner->imp();
        m_ownerId = inModelSpace ? spaces.modelSpaceBlockId() : spaces.paperSpaceBlockId();
    }
}

void KxDbImpObject::dwgOutReactors(KxDbDwgFiler* filer) const {
    const KxDb::FilerType type = filer->filerType();
    const bool withoutGroups = reactorList() && isEntity() && type == KxDb::kFilerFile &&
                               kxdbFilerVersion(filer) == kDwgVersionR13;
    std::vector<const void*> transient;
    std::vector<KxDbObjectId> persistent;
    if (reactorList()) {
        for (const void* entry : reactorList()->entries()) {
            const KxDbObjectId id = kxdbPersistentReactorObjectId(entry);
            if (!id) transient.push_back(entry);
            if (id && !(withoutGroups && kxdbIsGroupId(id))) persistent.push_back(id);
        }
    }

    const bool withAddresses = type == KxDb::kFilerAddress;
    if (withAddresses) filer->writeUInt32(static_cast<uint32_t>(transient.size()));
    filer->writeUInt32(static_cast<uint32_t>(persistent.size()));
    if (withAddresses) {
        for (const void* reactor : transient) filer->writeAddress(reactor);
    }
    for (const KxDbObjectId id : persistent) filer->writeSoftPointer(id);
}

void KxDbImpObject::dwgInReactors(KxDbDwgFiler* filer) {
    removePersistentReactors();

    const bool withAddresses = filer->filerType() == KxDb::kFilerAddress;
    const int32_t transientCount = withAddresses ? filer->readCount<uint32_t>() : 0;
    const int32_t persistentCount = filer->readCount<uint32_t>(KxDbDwgFiler::kMinIdBits);
    for (int32_t i = 0; i < transientCount && filer->isOk(); ++i) {
        void* reactor = nullptr;
        filer->readAddress(&reactor);
        addReactor(static_cast<KxDbObjectReactor*>(reactor));
    }
    for (int32_t i = 0; i < persistentCount && filer->isOk(); ++i) {
        const KxDbObjectId id = filer->next<KxDbSoftPointerId>();
        if (id) addReactorEntry(KxDbReactorList::persistentEntry(id));
    }
}

void KxDbImpObject::dwgInExtensionDictionary(KxDbDwgFiler* filer) {
    KxDbObjectId id;
    const bool hasNone = servesCloning(filer->filerType()) && filer->next<bool>();
    if (!hasNone) filer->readHardOwner(id);

    setExtensionDictionary(id);
    if (id) treatEntriesAsHard(id);
}
