#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxRxClass;

/// What a drawing knows of one class, whether or not the class is available.
struct KxDbClassDictionaryEntry {
    int32_t number = 0;
    int32_t proxyFlags = 0;
    bool wasAZombie = false;
    bool isEntity = false;
    std::string className;
    std::string dxfName;
    std::string appName;
    /// Null while the entry is unbound: objects of its number are then read as proxies.
    KxRxClass* rxClass = nullptr;
};

/// The classes of one drawing by their numbers, and the CLASSES section that files them.
class KxDbClassDictionary {
public:
    using Entry = KxDbClassDictionaryEntry;

    /// Asks addClass for the number after the highest.
    static constexpr int32_t kNextNumber = 999999;

    Entry& addEntry(KxRxClass* rxClass, int32_t number, const char* className, const char* dxfName,
                    const char* appName);
    /// Enters a class by its names, and loads its application if need be. Null names are ignored.
    /// A class that is listed already keeps its number when the next one is asked for.
    /// Answers the number, or 0 when nothing was entered.
    int32_t addClass(int32_t number, const char* className, const char* dxfName,
                     const char* appName, bool wasAZombie, bool isEntity, int32_t proxyFlags);
    bool addClassWithNumber(KxRxClass* rxClass, int32_t number);
    bool addNextClass(KxRxClass* rxClass);

    /// Zero for a class without a number. Binds the class to an unbound entry of its names.
    int32_t classNumber(const KxRxClass* rxClass);

    // These give null for what is not listed.
    KxRxClass* classByNumber(int32_t number) const;
    KxRxClass* classForDxfName(const char* dxfName) const;
    Entry* entryByNumber(int32_t number);
    const Entry* entryByNumber(int32_t number) const;
    const Entry* entryByDxfName(const char* dxfName) const;
    const char* dxfNameOfClass(const KxRxClass* rxClass) const;
    bool isEntityClass(int32_t number) const;

    /// The highest number handed out.
    int32_t count() const { return m_count; }
    void setCount(int32_t count) { m_count = count; }

    /// The numbers under which a release-13 file holds proxies that came from DXF, or 0.
    int32_t dxfZombieEntityNumber() const { return m_dxfZombieEntityNumber; }
    int32_t dxfZombieObjectNumber() const { return m_dxfZombieObjectNumber; }
    /// Forgets those two numbers, unless they lie among the numbers of other classes.
    void resetCounters();

    /// Both leave the entry, and answer eInvalidInput for a standard class.
    Ozra::ErrorStatus removeClass(const KxRxClass* rxClass, int32_t& number);
    Ozra::ErrorStatus unbindClass(const KxRxClass* rxClass, int32_t number);

    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer);

    /// One description, by which a proxy carries its class into another drawing.
    Ozra::ErrorStatus dwgOutEntry(KxDbDwgFiler* filer, int32_t number) const;
    Ozra::ErrorStatus dwgInEntry(KxDbDwgFiler* filer, int32_t& number);

private:
    void bind(Entry& entry, KxRxClass* rxClass);
    void forget(const Entry& entry);
    int32_t addDescribed(const Entry& description, int32_t number);
    int32_t nextNumber() const;
    bool noteDxfZombie(const std::string& className, int32_t number);
    void enterDxfZombies();

    std::map<int32_t, Entry> m_entries;
    std::unordered_map<const KxRxClass*, int32_t> m_numberByClass;
    std::unordered_map<std::string, int32_t> m_numberByDxfName;
    int32_t m_count = 0;
    int32_t m_dxfZombieEntityNumber = 0;
    int32_t m_dxfZombieObjectNumber = 0;
    bool m_frozen = false;
};
