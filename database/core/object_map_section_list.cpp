/*
 * Keeps the sections of an object map as entries that either own their bytes or remember a file
 * position to read them from. Appending picks one of the two by the position, and binding with
 * load later turns positions into bytes through the database's input filer. Section objects are
 * recycled through one cache shared by all lists: clear feeds it, and new sections are taken from
 * it before any is allocated.
 */
#include "database/core/object_map_section_list.h"

#include "database/include/database.h"
#include "database/include/dwg_filer.h"

namespace {

constexpr size_t kMaxCachedSections = 200;

std::vector<std::unique_ptr<KxDbObjectMapSection>>& cachedSections() {
    // Never destroyed: a list may outlive any static object.
    static auto& sections = *new std::vector<std::unique_ptr<KxDbObjectMapSection>>;
    return sections;
}

}  // namespace

std::unique_ptr<KxDbObjectMapSection> kxdbNewObjectMapSection() {
    if (cachedSections().empty()) return std::make_unique<KxDbObjectMapSection>();

    std::unique_ptr<KxDbObjectMapSection> section = std::move(cachedSections().back());
    cachedSections().pop_back();
    section->resetForWrite();
    return section;
}

// A null section is ignored. With 200 sections in the cache, a further one is simply destroyed
// with the argument.
void kxdbReleaseObjectMapSection(std::unique_ptr<KxDbObjectMapSection> section) {
    if (section && cachedSections().size() < kMaxCachedSections) {
        cachedSections().push_back(std::move(section));
    }
}

void kxdbFreeObjectMapSectionCache() {
    cachedSections().clear();
}

KxDbObjectMapSectionList::KxDbObjectMapSectionList(KxDbDatabase* database, bool load) {
    if (load) bind(database, true);
}

// Other lists lose nothing by this, because their entries own their sections and the cache holds
// only released ones.
KxDbObjectMapSectionList::~KxDbObjectMapSectionList() {
    kxdbFreeObjectMapSectionCache();
}

Ozra::ErrorStatus KxDbObjectMapSectionList::append(KxDbHandle firstHandle, KxDbHandle lastHandle,
                                                   std::span<const uint8_t> bytes,
                                                   int64_t filePosition) {
    KxDbObjectMapSectionEntry& entry = m_entries.emplace_back();
    entry.firstHandle = firstHandle;
    entry.lastHandle = lastHandle;
    entry.filePosition = filePosition;
    entry.isOnFile = filePosition != 0;
    // Position 0 stands for bytes in memory. With any other position `bytes` is not looked at.
    if (entry.isOnFile) return Ozra::eOk;

    entry.section = kxdbNewObjectMapSection();
    entry.section->loadSection(bytes.data(), static_cast<int>(bytes.size()));
    entry.section->rewind();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbObjectMapSectionList::bind(KxDbDatabase* database, bool load) {
    m_database = database;
    if (!load) return Ozra::eOk;

    for (KxDbObjectMapSectionEntry& entry : m_entries) {
        const Ozra::ErrorStatus status = entry.isOnFile ? loadEntry(entry) : Ozra::eOk;
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbObjectMapSectionList::loadEntry(KxDbObjectMapSectionEntry& entry) {
    KxDbDwgFiler* filer = m_database ? m_database->inputFiler() : nullptr;
    if (!filer) return Ozra::eNoInputFiler;

    if (!entry.section) entry.section = kxdbNewObjectMapSection();
    entry.section->resetForWrite();
    Ozra::ErrorStatus status = filer->seek(entry.filePosition, KxDb::kSeekStart);
    if (status == Ozra::eOk) status = entry.section->read(filer);
    // The mark goes only after a successful read, so a later bind with load tries a failed entry
    // again and skips those already loaded.
    entry.isOnFile = status != Ozra::eOk;
    return status;
}

void KxDbObjectMapSectionList::clear() {
    for (KxDbObjectMapSectionEntry& entry : m_entries) {
        kxdbReleaseObjectMapSection(std::move(entry.section));
    }
    m_entries.clear();
    m_objects.clear();
    m_database = nullptr;
}
