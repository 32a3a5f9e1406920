#include "rasterentity/module/image_dictionary_transfer.h"

#include <memory>

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/fatal_error.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr int kTransferFailedMessage = 18370;

Ozra::ErrorStatus openNamedObjects(KxDbOpened<KxDbDictionary>& opened, KxDbDatabase* database) {
    return opened.openWith([&](KxDbDictionary*& dictionary) {
        return database->getNamedObjectsDictionary(dictionary, KxDb::kForRead);
    });
}

/// Clones the source's whole image dictionary into a destination that has none.
Ozra::ErrorStatus cloneWholeDictionary(KxDbDictionary* toNamed, KxDbDictionary* fromNamed,
                                       KxDbIdMapping& mapping) {
    KxDbOpened<KxDbDictionary> fromImages;
    fromImages.openWith([&](KxDbDictionary*& dictionary) {
        KxDbObject* object = nullptr;
        const Ozra::ErrorStatus status =
            fromNamed->getAt(kImageDictionaryKey, object, KxDb::kForRead);
        dictionary = static_cast<KxDbDictionary*>(object);
        return status;
    });
    if (!fromImages) return fromImages.status();

    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus cloned = fromImages->deepClone(toNamed, clone, mapping, true);
    if (cloned != Ozra::eOk || !clone) return cloned;
    KxDbOpened<KxDbObject> guardedClone(clone);
    const Ozra::ErrorStatus upgraded = toNamed->upgradeOpen();
    if (upgraded != Ozra::eOk) {
        if (clone->objectId()) clone->erase();
        return upgraded;
    }
    KxDbObjectId id;
    return toNamed->setAt(kImageDictionaryKey, clone, id);
}

/// Copies one source entry that the destination lacks.
Ozra::ErrorStatus cloneEntry(KxDbDictionaryIterator& entry, KxDbDictionary* toImages,
                             KxDbIdMapping& mapping) {
    KxDbObject* source = nullptr;
    const Ozra::ErrorStatus opened = entry.getObject(source, KxDb::kForRead);
    if (opened != Ozra::eOk) return opened;
    KxDbOpened<KxDbObject> guardedSource(source);
    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus cloned = source->deepClone(toImages, clone, mapping, true);
    if (cloned != Ozra::eOk || !clone) return cloned;
    KxDbOpened<KxDbObject> guardedClone(clone);
    KxDbObjectId id;
    return toImages->setAt(entry.name(), clone, id);
}

/// Merges the source's image dictionary into the destination's, entry by entry.
Ozra::ErrorStatus mergeDictionaries(KxDbDictionary* toNamed, KxDbDictionary* fromNamed,
                                    KxDbIdMapping& mapping) {
    KxDbObjectId fromImagesId;
    KxDbObjectId toImagesId;
    fromNamed->getAt(kImageDictionaryKey, fromImagesId);
    toNamed->getAt(kImageDictionaryKey, toImagesId);
    const KxDbOpened<KxDbDictionary> fromImages(fromImagesId, KxDb::kForRead);
    if (!fromImages) return fromImages.status();
    const KxDbOpened<KxDbDictionary> toImages(toImagesId, KxDb::kForRead);
    if (!toImages) return toImages.status();

    const std::unique_ptr<KxDbDictionaryIterator> entry(fromImages->newIterator(KxRx::kDictSorted));
    if (!entry) return Ozra::eOutOfMemory;
    Ozra::ErrorStatus status = toImages->upgradeOpen();
    if (status != Ozra::eOk) return status;

    for (; !entry->done() && status == Ozra::eOk; entry->next()) {
        KxDbObjectId existing;
        if (toImages->getAt(entry->name(), existing) == Ozra::eOk) {
            // The inserted images end up on the destination's definition of the same name.
            status = mapping.assign(KxDbIdPair(entry->objectId(), existing, false, false, true));
        } else {
            status = cloneEntry(*entry, toImages.get(), mapping);
        }
    }
    toImages->downgradeOpen();
    return status;
}

}  // namespace

Ozra::ErrorStatus transferImageDictionary(KxDbDatabase* to, KxDbIdMapping& mapping,
                                          KxDbDatabase* from) {
    KxDbOpened<KxDbDictionary> toNamed;
    if (openNamedObjects(toNamed, to) != Ozra::eOk) return toNamed.status();
    KxDbOpened<KxDbDictionary> fromNamed;
    if (openNamedObjects(fromNamed, from) != Ozra::eOk) return fromNamed.status();

    if (!fromNamed->has(kImageDictionaryKey)) return Ozra::eOk;
    if (!toNamed->has(kImageDictionaryKey))
        return cloneWholeDictionary(toNamed.get(), fromNamed.get(), mapping);
    return mergeDictionaries(toNamed.get(), fromNamed.get(), mapping);
}

void ImageDictInsertReactor::insertCloned(KxDbDatabase* to, KxDbIdMapping& mapping,
                                          KxDbDatabase* from) {
    if (transferImageDictionary(to, mapping, from) == Ozra::eOk) return;
    log_errmsg("%s\n", get_rc_str_static(kTransferFailedMessage));
}
