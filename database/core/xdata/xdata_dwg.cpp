// Extended data in drawing files, of release 12 and of the later ones.

#include <algorithm>

#include "database/core/id_ref_queue.h"
#include "database/core/legacy/table_index.h"
#include "database/core/xdata/packed_item.h"
#include "database/core/xdata/xdata_records.h"
#include "database/include/dwg_filer.h"
#include "database/include/xdata.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/crc16.h"
#include "platform/system/bytes.h"

namespace {

/// From this maintenance release of release 13 on, all code pages are known.
constexpr int kMaintenanceWithAllCodePages = 128;

// Several indexes share the old index 1, so the replacement cannot be undone from the written
// data.
constexpr struct {
    char index;
    char oldIndex;
} kOldCodePages[] = {
    {33, 1},  {34, 1},  {35, 1},  {36, 1},  {37, 1}, {38, 22},
    {39, 31}, {40, 25}, {41, 24}, {42, 26}, {43, 1},
};

bool needsOldCodePages(const KxDbDwgFiler* filer) {
    KxDbDwgVersion version = kDwgVersionCurrent;
    KxDb::MaintenanceReleaseVersion maintenance = KxDb::kMaintenanceCurrent;
    // A filer that cannot tell its version is treated as an old one. Within release 13,
    // maintenance 127 needs the old indexes and 128 does not.
    if (filer->dwgVersion(version, maintenance) != Ozra::eOk) return true;
    return version < kDwgVersionR13 ||
           (version == kDwgVersionR13 && maintenance < kMaintenanceWithAllCodePages);
}

// Works on its own copy and changes single bytes in place, so the size stays that of the original
// list, which dwgOut counts on.
std::string withOldCodePages(std::string data) {
    kxdbForEachPackedItem(data, [&](const KxDbPackedItem& item, size_t offset) {
        if (item.code() != KxDb::kDxfXDataText) return;
        char& codePage = data[offset + KxDbPackedItem::kCodePageOffset];
        for (const auto& [index, oldIndex] : kOldCodePages) {
            // No old index appears in the first column, so going on through the table cannot
            // replace a byte twice.
            if (codePage == index) codePage = oldIndex;
        }
    });
    return data;
}

bool followsReferences(KxDb::FilerType type) {
    return type == KxDb::kFilerCopy || type == KxDb::kFilerDeepClone || type == KxDb::kFilerPurge ||
           type == KxDb::kFilerWblockClone;
}

// The loop stops at the end of the data or at the first item that is unknown or cut off, and only
// the end leaves nothing over. Lists must pass this before they are stored, because
// kxdbForEachPackedItem would not get past an item of size 0.
bool holdsWholeItems(std::string_view data) {
    while (const size_t size = KxDbPackedItem::sizeAt(data)) data.remove_prefix(size);
    return data.empty();
}

}  // namespace

// A length of 0 closes the sequence of lists, and dwgIn stops reading there.
Ozra::ErrorStatus KxDbXData::dwgOutEmpty(KxDbDwgFiler* filer) {
    return filer->writeUInt16(0);
}

Ozra::ErrorStatus KxDbXData::dwgOut(KxDbDwgFiler* filer) const {
    const bool isOldFormat = needsOldCodePages(filer);
    for (const KxDbXDataList& list : m_lists) {
        // The length of an empty list would be 0 and would look like the end of the sequence.
        if (list.data.empty()) continue;
        filer->writeUInt16(static_cast<uint16_t>(list.data.size()));
        filer->writeHardPointer(list.application);
        // The converted copy is a temporary that lives until this call is over, so its bytes can
        // be passed on directly.
        filer->writeBytes(isOldFormat ? withOldCodePages(list.data).data() : list.data.data(),
                          list.data.size());
    }
    dwgOutEmpty(filer);
    if (followsReferences(filer->filerType())) filer->fail(addReferencesTo(filer));
    return filer->filerStatus();
}

// Layers are reported as hard pointers and handles as soft ones. An erased layer is left out, but
// an erased object behind a handle is still reported. Handles that lead to no object are passed
// over.
Ozra::ErrorStatus KxDbXData::addReferencesTo(KxDbDwgFiler* filer) const {
    KxDbIdRefQueue references;
    for (const KxDbXDataList& list : m_lists) {
        kxdbForEachPackedItem(list.data, [&](const KxDbPackedItem& item, size_t) {
            const bool isLayer = item.code() == KxDb::kDxfXDataLayer;
            if (!isLayer && item.code() != KxDb::kDxfXDataHandle) return;
            const KxDbObjectId id = kxdbFindXDataObject(m_database, item.handle());
            if (!id || (isLayer && id.isErased())) return;
            references.append(id, isLayer ? KxDb::kHardPointerRef : KxDb::kSoftPointerRef);
        });
    }
    return references.isEmpty() ? Ozra::eOk : filer->addReferences(references);
}

Ozra::ErrorStatus KxDbXData::readList(KxDbDwgFiler* filer, KxDbObjectId application, int length) {
    std::string data;
    if (filer->readByteArray(data, length) != Ozra::eOk) return filer->filerStatus();
    // The check comes before addApplication, so damaged bytes add no list. A second list for the
    // same application fails in addApplication.
    if (!holdsWholeItems(data)) return Ozra::eInvalidInput;
    const Ozra::ErrorStatus status = addApplication(application);
    if (status == Ozra::eOk) m_lists.back().data = std::move(data);
    return status;
}

Ozra::ErrorStatus KxDbXData::dwgIn(KxDbDwgFiler* filer, KxDbDatabase* database) {
    // This forgets the database too. The first list that is added sets it again from its
    // application, and the `database` argument serves only to generate missing applications.
    clear();
    int generatedCount = 0;
    while (const int length = filer->readCount<uint16_t>(KxDbDwgFiler::kMinByteBits)) {
        KxDbObjectId application;
        filer->readHardPointer(application);
        // Only a list from a file gets a generated application in place of a null id.
        if (!application && filer->isOk() && filer->filerType() == KxDb::kFilerFile) {
            filer->fail(kxdbGenerateXDataApplication(database, generatedCount, application));
        }
        filer->fail(readList(filer, application, length));
    }
    // Layers are looked up through m_database, which is set only once a list has been added.
    if (filer->isOk()) dropUnknownLayers();
    return filer->filerStatus();
}

void KxDbXData::dropUnknownLayers() {
    for (KxDbXDataList& list : m_lists) {
        std::string kept;
        kxdbForEachPackedItem(list.data, [&](const KxDbPackedItem& item, size_t) {
            const bool isLayer = item.code() == KxDb::kDxfXDataLayer;
            if (!isLayer || kxdbFindXDataObject(m_database, item.handle())) kept += item.bytes();
        });
        // Items are only ever left out, so an equal size means that nothing was dropped.
        if (kept.size() != list.data.size()) list.data = std::move(kept);
    }
    // A list that has lost all its items goes as a whole, together with its application.
    std::erase_if(m_lists, [](const KxDbXDataList& list) { return list.data.empty(); });
}

Ozra::ErrorStatus KxDbXData::readLegacyItem(platform::ByteReader& reader, int codePage) {
    const int code = KxDb::kDxfXDataText + reader.read<uint8_t>();
    if (code == KxDb::kDxfXDataApplication || code == KxDb::kDxfXDataLayer) {
        const bool isLayer = code == KxDb::kDxfXDataLayer;
        // The file has a table index of two bytes here. It is resolved at once, since a list
        // stores the handle of a layer and not its index.
        const int index = reader.read<uint16_t>();
        if (reader.failed()) return Ozra::eFilerError;
        KxDbObjectId id;
        const Ozra::ErrorStatus status = kxdbLookupIdFromIndex(
            id, index, isLayer ? KxDb::kLayerIndex : KxDb::kRegAppIndex, m_database);
        if (status != Ozra::eOk) return status;
        return isLayer ? appendPacked(KxDbPackedItem::packHandle(code, id.handle()))
                       : addApplication(id);
    }

    const bool hasLength = code == KxDb::kDxfXDataText || code == KxDb::kDxfXDataBinary;
    // The length is a single byte for text as well as for binary data, so at most 255 bytes follow
    // and the pack functions can hold them.
    const size_t size = hasLength ? reader.read<uint8_t>() : KxDbPackedItem::fixedValueSize(code);
    const std::string_view value = platform::asText(reader.take(size));
    if (reader.failed()) return Ozra::eFilerError;
    if (code == KxDb::kDxfXDataText) return appendPacked(KxDbPackedItem::packText(value, codePage));
    if (code == KxDb::kDxfXDataBinary) return appendPacked(KxDbPackedItem::packChunk(value));
    // An unknown code has size 0, so nothing is taken and packFixed gives no bytes. appendPacked
    // then returns eInvalidInput, which ends the loop in readFromLegacyBytes.
    return appendPacked(KxDbPackedItem::packFixed(code, value.data()));
}

Ozra::ErrorStatus KxDbXData::readFromLegacyBytes(std::string_view bytes, int codePage) {
    m_lists.clear();
    // The database must be set beforehand, because the table indexes are looked up in it. The old
    // lists are gone even when this fails, and an error later on keeps the items read up to there.
    if (!m_database) return Ozra::eNoDatabase;
    platform::ByteReader reader(platform::asBytes(bytes));
    Ozra::ErrorStatus status = Ozra::eOk;
    while (status == Ozra::eOk && reader.remaining() > 0) status = readLegacyItem(reader, codePage);
    return status;
}

Ozra::ErrorStatus KxDbXData::readFromLegacyFile(KxAfFile* file, int count, KxDbRunningCrc& crc) {
    m_lists.clear();
    // The count is compared with what is left of the file before a buffer of that size is made.
    if (count < 0 || count > afsize(file) - aftell(file)) return Ozra::eFilerError;
    std::string bytes(count, '\0');
    if (kxdbCrc16Read(crc, bytes.data(), 1, bytes.size(), file) != bytes.size())
        return Ozra::eFilerError;
    // Texts keep the bytes they have in the file and are marked with its code page.
    // KxDbPackedItem::text() converts them when they are asked for.
    return readFromLegacyBytes(bytes, afcodepage(file));
}
