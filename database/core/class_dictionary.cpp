#include "database/core/class_dictionary.h"

#include <algorithm>
#include <string_view>

#include "database/core/class_numbers.h"
#include "database/include/dynamic_linker.h"
#include "database/include/entity.h"
#include "database/include/rx_class.h"

namespace {

const char* orEmpty(const char* text) {
    return text ? text : "";
}

/// A name from a file may be that of any class, but only a database object can be read.
KxRxClass* findObjectClass(const char* className) {
    KxRxClass* rxClass = kxrxFindClass(className);
    return rxClass && rxClass->isDerivedFrom(KxDbObject::desc()) ? rxClass : nullptr;
}

/// The name comes from a file: it picks among the registered applications, and is never a path.
void loadApplication(std::string_view appName) {
    const std::string name(appName.substr(0, appName.find('|')));
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return;
    if (KxRxDynamicLinker* linker = kxrxDynamicLinker()) {
        linker->loadApp(name.c_str(), KxRx::kOnProxyDetection, true);
    }
}

}  // namespace

void KxDbClassDictionary::bind(Entry& entry, KxRxClass* rxClass) {
    entry.rxClass = rxClass;
    m_numberByClass[rxClass] = entry.number;
    m_numberByDxfName[entry.dxfName] = entry.number;
}

void KxDbClassDictionary::forget(const Entry& entry) {
    const auto eraseIfOwn = [&](auto& numbers, const auto& key) {
        const auto found = numbers.find(key);
        if (found != numbers.end() && found->second == entry.number) numbers.erase(found);
    };
    eraseIfOwn(m_numberByClass, entry.rxClass);
    eraseIfOwn(m_numberByDxfName, entry.dxfName);
}

int32_t KxDbClassDictionary::nextNumber() const {
    int32_t number = std::max<int32_t>(m_count + 1, KxDb::kFirstCustomClassNumber);
    while (m_entries.contains(number)) ++number;
    return number;
}

KxDbClassDictionaryEntry& KxDbClassDictionary::addEntry(KxRxClass* rxClass, int32_t number,
                                                        const char* className, const char* dxfName,
                                                        const char* appName) {
    Entry made{.number = number,
               .proxyFlags = rxClass ? rxClass->flags() : 0,
               .isEntity = rxClass && rxClass->isDerivedFrom(KxDbEntity::desc()),
               .className = orEmpty(className),
               .dxfName = orEmpty(dxfName),
               .appName = orEmpty(appName)};
    Entry& entry = m_entries[number];
    forget(entry);
    entry = std::move(made);
    m_count = number;

    const bool isCustom = number >= KxDb::kFirstCustomClassNumber;
    if (rxClass && !(isCustom && kxdbIsZombieClass(rxClass))) {
        bind(entry, rxClass);
    } else if (!classForDxfName(entry.dxfName.c_str())) {
        m_numberByDxfName[entry.dxfName] = number;
    }
    return entry;
}

int32_t KxDbClassDictionary::addClass(int32_t number, const char* className, const char* dxfName,
                                      const char* appName, bool wasAZombie, bool isEntity,
                                      int32_t proxyFlags) {
    if (!className || !dxfName || !appName) return 0;
    const Entry* listed = entryByDxfName(dxfName);
    if (number == kNextNumber && listed && listed->className == className) return listed->number;

    if (!kxrxFindClass(className)) loadApplication(appName);
    KxRxClass* rxClass = findObjectClass(className);
    if (number == kNextNumber) number = nextNumber();

    Entry& entry =
        addEntry(rxClass, number, className, dxfName, rxClass ? rxClass->appName() : appName);
    entry.wasAZombie = wasAZombie;
    entry.isEntity = isEntity;
    if (!rxClass) entry.proxyFlags = proxyFlags;
    return number;
}

int32_t KxDbClassDictionary::addDescribed(const Entry& description, int32_t number) {
    return addClass(number, description.className.c_str(), description.dxfName.c_str(),
                    description.appName.c_str(), description.wasAZombie, description.isEntity,
                    description.proxyFlags);
}

bool KxDbClassDictionary::addClassWithNumber(KxRxClass* rxClass, int32_t number) {
    addEntry(rxClass, number, rxClass->name(), rxClass->dxfName(), rxClass->appName());
    return true;
}

bool KxDbClassDictionary::addNextClass(KxRxClass* rxClass) {
    return addClassWithNumber(rxClass, nextNumber());
}

int32_t KxDbClassDictionary::classNumber(const KxRxClass* rxClass) {
    if (!rxClass) return 0;
    const auto found = m_numberByClass.find(rxClass);
    if (found != m_numberByClass.end()) return found->second;

    const Entry* listed = entryByDxfName(rxClass->dxfName());
    if (!listed || listed->number < KxDb::kFirstCustomClassNumber) return 0;
    if (listed->className != rxClass->name()) return 0;
    bind(*entryByNumber(listed->number), const_cast<KxRxClass*>(rxClass));
    return listed->number;
}

KxDbClassDictionaryEntry* KxDbClassDictionary::entryByNumber(int32_t number) {
    const auto found = m_entries.find(number);
    return found == m_entries.end() ? nullptr : &found->second;
}

const KxDbClassDictionaryEntry* KxDbClassDictionary::entryByNumber(int32_t number) const {
    return const_cast<KxDbClassDictionary*>(this)->entryByNumber(number);
}

const KxDbClassDictionaryEntry* KxDbClassDictionary::entryByDxfName(const char* dxfName) const {
    if (!dxfName) return nullptr;
    const auto found = m_numberByDxfName.find(dxfName);
    return found == m_numberByDxfName.end() ? nullptr : entryByNumber(found->second);
}

KxRxClass* KxDbClassDictionary::classByNumber(int32_t number) const {
    const Entry* entry = entryByNumber(number);
    return entry ? entry->rxClass : nullptr;
}

KxRxClass* KxDbClassDictionary::classForDxfName(const char* dxfName) const {
    const Entry* entry = entryByDxfName(dxfName);
    return entry ? entry->rxClass : nullptr;
}

const char* KxDbClassDictionary::dxfNameOfClass(const KxRxClass* rxClass) const {
    const auto found = m_numberByClass.find(rxClass);
    return found == m_numberByClass.end() ? nullptr : entryByNumber(found->second)->dxfName.c_str();
}

bool KxDbClassDictionary::isEntityClass(int32_t number) const {
    const Entry* entry = entryByNumber(number);
    return entry && entry->isEntity;
}

void KxDbClassDictionary::resetCounters() {
    if (m_frozen) return;
    m_dxfZombieEntityNumber = 0;
    m_dxfZombieObjectNumber = 0;
}

Ozra::ErrorStatus KxDbClassDictionary::removeClass(const KxRxClass* rxClass, int32_t& number) {
    const auto found = m_numberByClass.find(rxClass);
    if (found == m_numberByClass.end() || found->second < KxDb::kFirstCustomClassNumber) {
        return Ozra::eInvalidInput;
    }
    number = found->second;
    m_numberByClass.erase(found);

    // A file may have listed the class under several numbers.
    for (auto& [listedNumber, entry] : m_entries) {
        if (entry.rxClass == rxClass) entry.rxClass = nullptr;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbClassDictionary::unbindClass(const KxRxClass* /*rxClass*/, int32_t number) {
    if (number < KxDb::kFirstCustomClassNumber) return Ozra::eInvalidInput;
    if (Entry* entry = entryByNumber(number)) entry->rxClass = nullptr;
    return Ozra::eOk;
}
