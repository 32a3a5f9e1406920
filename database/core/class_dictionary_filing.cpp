// The CLASSES section of drawing files and DXF files.

#include <algorithm>

#include "database/core/class_dictionary.h"
#include "database/core/class_numbers.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filing_support.h"
#include "database/core/services.h"
#include "database/include/dxf_filer.h"
#include "database/include/resource_strings.h"

namespace {

using Entry = KxDbClassDictionaryEntry;

/// Opens the section in a drawing file; its complement closes it.
constexpr uint8_t kSentinel[KxDbBitStreamFiler::kSentinelSize] = {
    0xC7, 0x4B, 0x1E, 0x93, 0x58, 0xE2, 0x0D, 0xB6, 0x71, 0x2A, 0xF4, 0x69, 0x85, 0x3C, 0xDB, 0x17};

/// In release 13, proxy flags count only together with this bit.
constexpr int32_t kR13FlagsAreValid = 0x8000;

constexpr char kDxfClass[] = "CLASS";

/// The groups of a DXF class, in their order. Each has a message for when it is missing.
enum ClassGroup : int16_t {
    kDxfNameGroup = KxDb::kDxfText,
    kClassNameGroup = KxDb::kDxfName,
    kAppNameGroup = KxDb::kDxfText2,
    kProxyFlagsGroup = KxDb::kDxfInt32,
    kWasAZombieGroup = KxDb::kDxfInt8,
    kIsEntityGroup = KxDb::kDxfInt8 + 1,
};
constexpr ClassGroup kClassGroups[] = {kDxfNameGroup,    kClassNameGroup,  kAppNameGroup,
                                       kProxyFlagsGroup, kWasAZombieGroup, kIsEntityGroup};
constexpr int kFirstGroupExpectedMessage = 16151;

/// The class under which a release-13 file holds the proxies that came from DXF without one.
Entry dxfZombie(bool isEntity, int32_t number = 0) {
    return {.number = number,
            .wasAZombie = true,
            .isEntity = isEntity,
            .className = isEntity ? "KxDbDxfZombieEntity" : "KxDbDxfZombieObject",
            .dxfName = isEntity ? "DxfZombieEntity" : "DxfZombieObject",
            .appName = KxDb::kAppTessaryUnquoted};
}

bool isDxfZombie(const std::string& className) {
    return className == dxfZombie(true).className || className == dxfZombie(false).className;
}

int32_t flagsToFile(int32_t flags, KxDbDwgVersion version) {
    return version == kDwgVersionR13 ? flags | kR13FlagsAreValid : flags;
}

int32_t flagsFromFile(int32_t flags, KxDbDwgVersion version) {
    if (version != kDwgVersionR13) return flags;
    return (flags & kR13FlagsAreValid) ? flags & (kR13FlagsAreValid - 1) : 0;
}

void writeClass(KxDbDwgFiler& bits, const Entry& entry, int32_t flags) {
    bits.write(static_cast<uint16_t>(entry.number), static_cast<uint16_t>(flags));
    bits.write(entry.appName, entry.className, entry.dxfName, entry.wasAZombie);
    bits.write(entry.isEntity ? KxDb::kZombieEntityClassNumber : KxDb::kZombieObjectClassNumber);
}

Entry readClass(KxDbDwgFiler& bits, KxDbDwgVersion version) {
    Entry entry;
    entry.number = bits.next<uint16_t>();
    entry.proxyFlags = flagsFromFile(bits.next<uint16_t>(), version);
    bits.read(entry.appName, entry.className, entry.dxfName, entry.wasAZombie);
    entry.isEntity = bits.next<uint16_t>() == KxDb::kZombieEntityClassNumber;
    return entry;
}

void takeGroup(const resbuf& group, KxDbDwgVersion version, Entry& entry) {
    switch (static_cast<ClassGroup>(group.code)) {
        case kDxfNameGroup:
            entry.dxfName = group.text();
            break;
        case kClassNameGroup:
            entry.className = group.text();
            break;
        case kAppNameGroup:
            entry.appName = group.text();
            break;
        case kProxyFlagsGroup:
            entry.proxyFlags = flagsFromFile(group.value.int32, version);
            break;
        case kWasAZombieGroup:
            entry.wasAZombie = group.value.int16 != 0;
            break;
        case kIsEntityGroup:
            entry.isEntity = group.value.int16 != 0;
            break;
    }
}

Ozra::ErrorStatus readClass(KxDbDxfFiler* filer, Entry& entry) {
    int message = kFirstGroupExpectedMessage;
    for (const ClassGroup expected : kClassGroups) {
        resbuf group;
        if (!filer->nextGroup(group) || group.code != expected) {
            return filer->setError("%s", kxdbString(message));
        }
        takeGroup(group, kxdbFilerVersion(filer), entry);
        ++message;
    }
    return Ozra::eOk;
}

}  // namespace

bool KxDbClassDictionary::noteDxfZombie(const std::string& className, int32_t number) {
    if (className == dxfZombie(true).className) m_dxfZombieEntityNumber = number;
    if (className == dxfZombie(false).className) m_dxfZombieObjectNumber = number;
    return isDxfZombie(className);
}

void KxDbClassDictionary::enterDxfZombies() {
    for (const Entry& zombie :
         {dxfZombie(true, m_dxfZombieEntityNumber), dxfZombie(false, m_dxfZombieObjectNumber)}) {
        if (zombie.number != 0) addDescribed(zombie, zombie.number);
    }
    m_frozen = true;
}

Ozra::ErrorStatus KxDbClassDictionary::dwgOut(KxDbDwgFiler* filer) {
    const KxDbDwgVersion version = kxdbFilerVersion(filer);
    KxDbBitStreamFiler bits;
    bits.controller().setCodePage(filer->controller().codePage());

    int32_t highest = KxDb::kFirstCustomClassNumber - 1;
    for (const auto& [number, entry] : m_entries) {
        if (number < KxDb::kFirstCustomClassNumber) continue;
        if (number > UINT16_MAX) return Ozra::eOutOfRange;
        writeClass(bits, entry, flagsToFile(entry.proxyFlags, version));
        highest = number;
    }

    if (version == kDwgVersionR13) {
        for (const bool isEntity : {true, false}) {
            int32_t& number = isEntity ? m_dxfZombieEntityNumber : m_dxfZombieObjectNumber;
            const Entry* listed = entryByNumber(number);
            if (listed && isDxfZombie(listed->className)) continue;
            number = ++highest;
            writeClass(bits, dxfZombie(isEntity, number), 0);
        }
    }
    return bits.writeSection(filer, kSentinel);
}

Ozra::ErrorStatus KxDbClassDictionary::dwgIn(KxDbDwgFiler* filer) {
    KxDbBitStreamFiler bits;
    bits.controller().setCodePage(filer->controller().codePage());
    const Ozra::ErrorStatus status = bits.readSection(filer, kSentinel);
    if (status != Ozra::eOk) return status;

    m_dxfZombieEntityNumber = 0;
    m_dxfZombieObjectNumber = 0;
    int32_t highest = KxDb::kFirstCustomClassNumber - 1;
    bool areZombiesPending = false;
    while (bits.bitsLeft() >= KxDbBitStream::kByteBits) {
        const Entry entry = readClass(bits, kxdbFilerVersion(filer));
        if (!bits.isOk()) return bits.filerStatus();
        // A file cannot redefine the standard classes.
        if (entry.number < KxDb::kFirstCustomClassNumber) continue;

        highest = std::max(highest, entry.number);
        if (noteDxfZombie(entry.className, entry.number)) {
            areZombiesPending = true;
            continue;
        }
        if (std::exchange(areZombiesPending, false)) enterDxfZombies();
        addDescribed(entry, entry.number);
    }
    m_count = highest;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbClassDictionary::dxfOut(KxDbDxfFiler* filer) const {
    const KxDbDwgVersion version = kxdbFilerVersion(filer);
    for (const auto& [number, entry] : m_entries) {
        if (number < KxDb::kFirstCustomClassNumber || isDxfZombie(entry.className)) continue;
        if (entry.dxfName == "IDBUFFER" && version != kDwgVersionR14) continue;

        filer->write(KxDb::kDxfObjectType, kDxfClass);
        filer->write(kDxfNameGroup, entry.dxfName);
        filer->write(kClassNameGroup, entry.className);
        filer->write(kAppNameGroup, entry.appName);
        filer->write(kProxyFlagsGroup, flagsToFile(entry.proxyFlags, version));
        filer->write(kWasAZombieGroup, int32_t{entry.wasAZombie});
        filer->write(kIsEntityGroup, int32_t{entry.isEntity});
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbClassDictionary::dxfIn(KxDbDxfFiler* filer) {
    for (resbuf group; filer->nextGroup(group);) {
        if (group.code != KxDb::kDxfObjectType || std::string_view(group.text()) != kDxfClass) {
            filer->pushBackItem();
            break;
        }
        Entry entry;
        const Ozra::ErrorStatus status = readClass(filer, entry);
        if (status != Ozra::eOk) return status;
        noteDxfZombie(entry.className, addDescribed(entry, kNextNumber));
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbClassDictionary::dwgOutEntry(KxDbDwgFiler* filer, int32_t number) const {
    const Entry* entry = entryByNumber(number);
    if (!entry) return Ozra::eInvalidIndex;
    return filer->write(entry->appName, entry->className, entry->dxfName, entry->isEntity,
                        static_cast<uint16_t>(entry->proxyFlags), entry->wasAZombie);
}

Ozra::ErrorStatus KxDbClassDictionary::dwgInEntry(KxDbDwgFiler* filer, int32_t& number) {
    Entry entry;
    uint16_t flags = 0;
    filer->read(entry.appName, entry.className, entry.dxfName, entry.isEntity, flags,
                entry.wasAZombie);
    if (!filer->isOk()) return filer->filerStatus();

    entry.proxyFlags = flags;
    const Entry* listed = entryByDxfName(entry.dxfName.c_str());
    number = listed ? listed->number : addDescribed(entry, kNextNumber);
    return Ozra::eOk;
}
