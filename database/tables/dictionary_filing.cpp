#include <cstring>

#include "database/core/fatal.h"
#include "database/core/filing_support.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"
#include "database/tables/dictionary_impl.h"
#include "database/tables/standard_names.h"

namespace {

constexpr char kSubclass[] = "KxDbDictionary";
constexpr int kKeyGroup = KxDb::kDxfText2;
constexpr int kHardFlagGroup = KxDb::kDxfInt8;
constexpr KxDbFormatVersion kFirstWithHardFlag{20, 5};

// Release 13 keeps the hard flag in extended data, after a mark.
constexpr char kHardFlagMark[] = "HARDDICT";

bool isHardFlagMark(const resbuf& item) {
    return item.code == KxDb::kDxfXDataText && std::strcmp(item.text(), kHardFlagMark) == 0;
}

}  // namespace

bool KxDbImpDictionary::filesHardIds(const KxDbDwgFiler& filer) const {
    const KxDb::FilerType type = filer.filerType();
    return m_hard && (type == KxDb::kFilerWblockClone || type == KxDb::kFilerPurge);
}

Ozra::ErrorStatus KxDbImpDictionary::dwgOutFields(KxDbDwgFiler* filer) const {
    // Purge must never take the standard multiline style.
    if (filer->filerType() == KxDb::kFilerPurge && database() &&
        objectId() == database()->mLStyleDictionaryId()) {
        if (const Entry* standard = m_entries->find("STANDARD"))
            filer->writeHardPointer(standard->id);
    }
    if (KxDbImpObject::dwgOutFields(filer) != Ozra::eOk) return filer->filerStatus();

    filer->writeUInt32(static_cast<uint32_t>(m_entries->byKey().size()));
    if (kxdbFormatVersion(*filer) >= kFirstWithHardFlag) filer->writeUInt8(m_hard);

    const bool hardIds = filesHardIds(*filer);
    for (const auto& [key, entry] : m_entries->byKey()) {
        filer->write(key);
        hardIds ? filer->writeHardOwner(entry->id) : filer->writeSoftOwner(entry->id);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDictionary::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk) return status;

    const int32_t count = filer->readCount<uint32_t>(KxDbDwgFiler::kMinNumberBits);
    if (kxdbFormatVersion(*filer) >= kFirstWithHardFlag) {
        m_hard = filer->next<uint8_t>() != 0;
    } else if (kxdbFilerVersion(filer) == kDwgVersionR13) {
        takeHardFlagFromXData();
    }

    const bool hardIds = filesHardIds(*filer);
    for (int32_t i = 0; i < count; ++i) {
        const auto key = filer->next<std::string>();
        KxDbObjectId id;
        hardIds ? filer->readHardOwner(id) : filer->readSoftOwner(id);
        if (!filer->isOk()) break;

        storeFiledEntry(filer->filerType(), key, id);
    }
    return filer->filerStatus();
}

/// An entry without a key, and the second entry of a key, are dropped.
void KxDbImpDictionary::storeFiledEntry(KxDb::FilerType filerType, const std::string& key,
                                        KxDbObjectId id) {
    if (key.empty()) return;

    // A file's anonymous keys are made anew, so they say nothing of the entries read before.
    if (filerType == KxDb::kFilerFile && KxDbDictionaryEntries::isAnonymous(key)) {
        if (id) m_entries->addAnonymous(id);
        return;
    }
    const Entry* entry = m_entries->find(key);
    if (!entry) {
        if (id) m_entries->add(key, id);
    } else if (!id) {
        m_entries->remove(*entry);
    } else if (filerType == KxDb::kFilerUndo || filerType == KxDb::kFilerIdTranslate) {
        m_entries->setId(*entry, id);
    }
}

Ozra::ErrorStatus KxDbImpDictionary::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpObject::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();

    filer->write(KxDb::kDxfSubclass, kSubclass);
    if (filer->filerType() == KxDb::kFilerResBuf ||
        (m_hard && kxdbFormatVersion(*filer) >= kFirstWithHardFlag)) {
        filer->writeUInt8(kHardFlagGroup, m_hard);
    }
    for (const auto& [number, entry] : m_entries->byNumber()) {
        if (!KxDbOpened<>(entry.id, KxDb::kForRead)) continue;

        filer->write(kKeyGroup, entry.key);
        filer->write(m_hard ? KxDb::kDxfHardOwner : KxDb::kDxfSoftOwner, entry.id);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDictionary::dxfInFields(KxDbDxfFiler* filer) {
    if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass)) {
        return filer->filerStatus();
    }
    if (filer->filerType() == KxDb::kFilerResBuf) {
        m_entries = std::make_shared<KxDbDictionaryEntries>();
    } else if (filer->filerType() != KxDb::kFilerFile) {
        kxdbFatal("dbdicti");
    }

    uint32_t number = 1;
    for (resbuf group; filer->nextGroup(group);) {
        if (group.code == kHardFlagGroup) {
            m_hard = group.value.int16 != 0;
        } else if (group.code == kKeyGroup) {
            const Ozra::ErrorStatus status = readDxfEntry(*filer, group.text(), number++);
            if (status != Ozra::eOk) return status;
        } else {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDictionary::readDxfEntry(KxDbDxfFiler& filer, std::string key,
                                                  uint32_t number) {
    resbuf group;
    if (!filer.nextGroupIs(KxDb::kDxfSoftOwner, group) &&
        !filer.nextGroupIs(KxDb::kDxfHardOwner, group)) {
        filer.setError("Handle (group code 350 or 360) expected");
        return filer.filerStatus();
    }
    if (KxDbDictionaryEntries::isAnonymous(key)) key = KxDbDictionaryEntries::anonymousKey(number);
    if (key.empty() || !m_entries->add(number, key, group.objectId())) {
        filer.setError("Cannot add entry %s to dictionary", key.c_str());
        return filer.filerStatus();
    }

    KxDbOpened<> member(group.objectId(), KxDb::kForWrite, true);
    if (member && objectId()) member->addPersistentReactor(objectId());
    return member.close();
}

void KxDbImpDictionary::takeHardFlagFromXData() {
    if (!extendedData()) return;

    const KxDbResBufChain items(xData(KxDb::kOwnApplicationName));
    KxDbResBufBuilder rest;
    bool found = false;
    for (const resbuf* item = items.get(); item; item = item->next) {
        if (!isHardFlagMark(*item)) {
            rest.appendCopy(*item);
            continue;
        }
        found = true;
        if (item->next && item->next->code == KxDb::kDxfXDataInt16) {
            item = item->next;
            m_hard = item->value.int16 != 0;
        }
    }
    if (found) setXData(rest.head());
}

Ozra::ErrorStatus KxDbImpDictionary::decomposeForSave(KxDbDwgVersion version,
                                                      KxDbObject*& replacement,
                                                      KxDbObjectId& replacementId,
                                                      bool& exchangeXData) {
    replacement = nullptr;
    replacementId.setNull();
    exchangeXData = false;
    if (version != kDwgVersionR13) return Ozra::eOk;

    const KxDbResBufChain old(xData(KxDb::kOwnApplicationName));
    KxDbResBufBuilder items;
    if (!old) items.append(KxDb::kDxfXDataApplication).setText(KxDb::kOwnApplicationName);
    for (const resbuf* item = old.get(); item; item = item->next) items.appendCopy(*item);
    items.append(KxDb::kDxfXDataText).setText(kHardFlagMark);
    items.append(KxDb::kDxfXDataInt16).value.int16 = m_hard;
    return setXData(items.head());
}
