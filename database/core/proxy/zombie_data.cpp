#include "database/core/proxy/zombie_data.h"

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/include/dwg_filer.h"

namespace {

/// Keeps the length of a description at its full width, so that it can be overwritten.
constexpr uint32_t kLengthMark = 0x80000000;

bool carriesDescription(const KxDbDwgFiler* filer) {
    const KxDb::FilerType type = filer->filerType();
    return type != KxDb::kFilerFile && type != KxDb::kFilerIdTranslate &&
           type != KxDb::kFilerAddress;
}

}  // namespace

std::unique_ptr<KxDbZombieData> KxDbZombieData::create(Kind kind, KxDbImpObject& owner,
                                                       int32_t classNumber) {
    if (kind == kGroupData) return std::make_unique<KxDbZombieGroupData>(owner, classNumber);
    return std::make_unique<KxDbZombieBitData>(owner, classNumber);
}

const KxDbClassDictionaryEntry* KxDbZombieData::classEntry() const {
    return classEntryIn(m_owner.workingDatabase());
}

const KxDbClassDictionaryEntry* KxDbZombieData::classEntryIn(const KxDbDatabase* database) const {
    if (!database || classNumber == kNoClass) return nullptr;
    return database->imp()->classDictionary().entryByNumber(classNumber);
}

std::unique_ptr<KxDbObject> KxDbZombieData::revive() const {
    const KxDbClassDictionaryEntry* entry = classEntry();
    if (!entry || !entry->rxClass || kxdbIsZombieClass(entry->rxClass)) return nullptr;

    std::unique_ptr<KxDbObject> object(buildObject());
    if (!object || object->isAProxy() || object->imp()->isEntity() != m_owner.isEntity())
        return nullptr;
    return object;
}

Ozra::ErrorStatus KxDbZombieData::dwgInClassDescription(KxDbDwgFiler* filer) {
    if (!carriesDescription(filer)) return Ozra::eOk;

    const uint32_t length = filer->next<uint32_t>() & ~kLengthMark;
    if (length == 0) return filer->filerStatus();
    if (!m_owner.database()) return filer->seek(filer->tell() + length, KxDb::kSeekStart);
    return m_owner.databaseImp()->classDictionary().dwgInEntry(filer, classNumber);
}

Ozra::ErrorStatus KxDbZombieData::dwgOutClassDescription(KxDbDwgFiler* filer) const {
    if (!carriesDescription(filer)) return Ozra::eOk;

    const int64_t lengthPosition = filer->tell();
    filer->write(kLengthMark);
    if (!m_owner.database() || !classEntry()) return filer->filerStatus();

    const int64_t start = filer->tell();
    const auto status = m_owner.databaseImp()->classDictionary().dwgOutEntry(filer, classNumber);
    if (status != Ozra::eOk) return status;

    const int64_t end = filer->tell();
    filer->seek(lengthPosition, KxDb::kSeekStart);
    filer->write(static_cast<uint32_t>(end - start) | kLengthMark);
    return filer->seek(end, KxDb::kSeekStart);
}
