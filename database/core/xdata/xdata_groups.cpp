// Extended data in the named form: to and from chains of result buffers, and DXF.

#include <algorithm>
#include <climits>

#include "database/core/filers/filer_strings.h"
#include "database/core/legacy/table_index.h"
#include "database/core/xdata/packed_item.h"
#include "database/core/xdata/xdata_records.h"
#include "database/include/dxf_filer.h"
#include "database/include/object.h"
#include "database/include/resource_strings.h"
#include "database/include/xdata.h"

namespace {

// The type is one byte wide because packFixed copies exactly one byte from the address of such a
// value.
enum Brace : uint8_t { kOpeningBrace = 0, kClosingBrace = 1 };

Ozra::ErrorStatus appendText(KxDbResBufBuilder& chain, int code, std::string_view text) {
    return chain.append(code).setText(text) ? Ozra::eOk : Ozra::eOutOfMemory;
}

// Replaces the object id of the raw item by the record's name under the same code. An error such
// as eWasErased is passed on, and appendList decides what it means.
Ozra::ErrorStatus appendRecordName(KxDbResBufBuilder& chain, const resbuf& rawItem) {
    std::string name;
    const Ozra::ErrorStatus status = kxdbGetXDataRecordName(rawItem.objectId(), name);
    return status == Ozra::eOk ? appendText(chain, rawItem.code, name) : status;
}

// Turns an item from KxDbXDataIterator into its named form, the reverse of
// KxDbXData::appendNamedItem. Codes that look the same in both forms are copied.
Ozra::ErrorStatus appendNamed(KxDbResBufBuilder& chain, const resbuf& rawItem) {
    switch (rawItem.code) {
        case KxDb::kDxfXDataApplication:
        case KxDb::kDxfXDataLayer:
            return appendRecordName(chain, rawItem);
        case KxDb::kDxfXDataHandle:
            return appendText(chain, rawItem.code, rawItem.handle().text());
        case KxDb::kDxfXDataBrace:
            return appendText(chain, rawItem.code,
                              rawItem.value.int16 == kOpeningBrace ? "{" : "}");
        default:
            chain.appendCopy(rawItem);
            return Ozra::eOk;
    }
}

/// An erased layer is left out, and so is all of the list of an erased application.
Ozra::ErrorStatus appendList(KxDbResBufBuilder& chain, const KxDbXData& data,
                             KxDbObjectId application) {
    KxDbXDataIterator items(data);
    Ozra::ErrorStatus status = items.seekApplication(application);
    if (status != Ozra::eOk) return status;

    resbuf item;
    items.getItem(item);
    status = appendNamed(chain, item);
    // Stopping here with eOk adds nothing to the chain, so a caller that goes through several
    // applications simply carries on with the next.
    if (status != Ozra::eOk) return status == Ozra::eWasErased ? Ozra::eOk : status;

    while (items.next() == Ozra::eOk) {
        items.getItem(item);
        // The iterator runs on into the following list, and the next application marks the end of
        // this one.
        if (item.code == KxDb::kDxfXDataApplication) break;
        status = appendNamed(chain, item);
        if (status != Ozra::eOk && status != Ozra::eWasErased) return status;
    }
    return Ozra::eOk;
}

bool isSelected(KxDbObjectId application, const uint8_t* applicationBits) {
    int32_t index = -1;
    if (applicationBits) kxdbLookupIndexFromId(index, application, KxDb::kRegAppIndex);
    // The bits are numbered by table index from the lowest bit of each byte: index 10 is bit 2 of
    // byte 1. Without any bits the index stays -1 and nothing is selected.
    return index >= 0 && (applicationBits[index / CHAR_BIT] >> (index % CHAR_BIT) & 1) != 0;
}

}  // namespace

Ozra::ErrorStatus KxDbXData::appendNamedItem(const resbuf& item) {
    switch (item.code) {
        case KxDb::kDxfXDataApplication: {
            const KxDbObjectId application = kxdbFindXDataApplication(m_database, item.text());
            // The lookup gives no application in both cases, so the database tells an unknown name
            // from a missing database.
            if (!application) return m_database ? Ozra::eRegappIdNotFound : Ozra::eNoDatabase;
            // The list before this one is complete now, and if it got no items it is not kept.
            dropLastListIfEmpty();
            return addApplication(application);
        }
        case KxDb::kDxfXDataBrace: {
            // Only the first character counts, and it is stored as 0 or 1.
            const char text = item.text()[0];
            if (text != '{' && text != '}') return Ozra::eInvalidInput;
            const Brace brace = text == '{' ? kOpeningBrace : kClosingBrace;
            return appendPacked(KxDbPackedItem::packFixed(item.code, &brace));
        }
        case KxDb::kDxfXDataLayer: {
            const KxDbObjectId layer = kxdbFindXDataLayer(m_database, item.text());
            if (!layer) return Ozra::eInvalidInput;
            return appendPacked(KxDbPackedItem::packHandle(item.code, layer.handle()));
        }
        case KxDb::kDxfXDataHandle:
            return appendPacked(KxDbPackedItem::packHandle(item.code, KxDbHandle(item.text())));
        default:
            // The remaining codes have the same value in both forms.
            return appendItem(item);
    }
}

/// `replaced` gets the old list, or an empty one, of each application that the chain names.
Ozra::ErrorStatus KxDbXData::replaceLists(const resbuf* chain, KxDbObject* object,
                                          std::vector<KxDbXDataList>& replaced) {
    for (const resbuf* item = chain; item; item = item->next) {
        if (item->code == KxDb::kDxfXDataApplication) {
            const KxDbObjectId id = kxdbFindXDataApplication(m_database, item->text());
            if (!id) return Ozra::eRegappIdNotFound;
            // This has to come before the first change to the lists.
            if (object) object->assertWriteEnabled();
            // The old list has to be out before appendNamedItem adds the new one, as
            // addApplication refuses an application that already has a list.
            KxDbXDataList old = removeApplication(id).value_or(KxDbXDataList{id, {}});
            // If the chain names an application twice, the second list taken out comes from the
            // chain itself. Only the first is the state to go back to, so later ones are not
            // recorded.
            if (std::ranges::count(replaced, id, &KxDbXDataList::application) == 0) {
                replaced.push_back(std::move(old));
            }
        }
        const Ozra::ErrorStatus status = appendNamedItem(*item);
        if (status != Ozra::eOk) return status;
    }
    // An application at the end of the chain with no items loses its list here, so naming it alone
    // removes its data.
    dropLastListIfEmpty();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbXData::setFromResBufs(const resbuf* chain, KxDbDatabase* database,
                                            KxDbObject* object, bool checkSize) {
    Ozra::ErrorStatus status = setDatabase(database);
    // A null chain changes no list, but the database has been set by then.
    if (status != Ozra::eOk || !chain) return status;
    // One leading buffer with a negative code is skipped, and the next one must name an
    // application.
    if (chain->code < 0) chain = chain->next;
    if (!chain || chain->code != KxDb::kDxfXDataApplication) return Ozra::eBadDxfSequence;

    std::vector<KxDbXDataList> replaced;
    status = replaceLists(chain, object, replaced);
    // The size is counted as in release 12 and over all lists, including those that the chain does
    // not name.
    if (status == Ozra::eOk && checkSize && byteSize() > kMaxByteSize) {
        status = Ozra::eXdataSizeExceeded;
    }
    if (status == Ozra::eOk) return status;

    // Undoes a failed replacement: whatever the chain put in goes, and the old list returns. An
    // old list without data means that the application had none before. Restored lists go to the
    // end, so the order of the applications can change.
    for (KxDbXDataList& old : replaced) {
        removeApplication(old.application);
        if (!old.data.empty()) m_lists.push_back(std::move(old));
    }
    return status;
}

Ozra::ErrorStatus KxDbXData::toResBufs(resbuf*& chain) const {
    chain = nullptr;
    KxDbResBufBuilder builder;
    for (const KxDbXDataList& list : m_lists) {
        const Ozra::ErrorStatus status = appendList(builder, *this, list.application);
        if (status != Ozra::eOk) return status;
    }
    // The chain is handed over only when all lists are in it, so after an error the caller has a
    // null chain.
    chain = builder.release();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbXData::toResBufs(KxDbObjectId application, resbuf*& chain) const {
    KxDbResBufBuilder builder;
    // An application without a list gives eRegappIdNotFound here, while an erased one gives eOk
    // and adds no groups.
    const Ozra::ErrorStatus status = appendList(builder, *this, application);
    chain = status == Ozra::eOk ? builder.release() : nullptr;
    return status;
}

Ozra::ErrorStatus KxDbXData::dxfOut(KxDbDxfFiler* filer, bool allApplications,
                                    const uint8_t* applicationBits) const {
    // All groups are collected before the first is written, so an error in a list leaves the filer
    // untouched. The start mark is written only if there is at least one group.
    KxDbResBufBuilder chain;
    for (const KxDbXDataList& list : m_lists) {
        if (list.data.empty()) continue;
        if (!allApplications && !isSelected(list.application, applicationBits)) continue;
        const Ozra::ErrorStatus status = appendList(chain, *this, list.application);
        if (status != Ozra::eOk) return status;
    }
    if (chain.head()) filer->writeXDataStart();
    for (const resbuf* item = chain.head(); item; item = item->next) filer->writeResBuf(*item);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbXData::readDxfItem(KxDbDxfFiler* filer, const resbuf& item) {
    if (item.code == KxDb::kDxfXDataApplication) {
        const KxDbObjectId application = kxdbFindXDataApplication(m_database, item.text());
        if (!application) {
            return filer->setError(Ozra::eRegappIdNotFound, kxdbString(kStringUnknownApplication),
                                   item.text());
        }
        // Data for an application that already has a list replaces that list, where addApplication
        // alone would refuse it.
        removeApplication(application);
    }
    const Ozra::ErrorStatus status = appendNamedItem(item);
    if (status == Ozra::eOk) return status;
    return filer->setError(status, kxdbString(kStringBadXDataItem), item.code);
}

Ozra::ErrorStatus KxDbXData::dxfIn(KxDbDxfFiler* filer, KxDbDatabase* database,
                                   KxDbObject* object) {
    // Without extended data at this point, neither the lists nor the object are touched.
    if (!filer->atExtendedData()) return filer->filerStatus();
    const Ozra::ErrorStatus status = setDatabase(database);
    if (status != Ozra::eOk) {
        return filer->setError(status, kxdbString(kStringBadXDataItem), KxDb::kDxfXDataApplication);
    }
    if (object) object->assertWriteEnabled();

    // This is switched back on after the loop, so the loop must be left with break and not with
    // return.
    filer->haltAtClassBoundries(false);
    for (resbuf item; filer->nextGroup(item);) {
        // A lower code no longer belongs to extended data. The group goes back to the filer so
        // that the next reader gets it.
        if (item.code < KxDb::kDxfXDataText) {
            filer->pushBackItem();
            break;
        }
        if (readDxfItem(filer, item) != Ozra::eOk) break;
    }
    // The last application may have been named without items, and no further application follows
    // to clear it away.
    dropLastListIfEmpty();
    filer->haltAtClassBoundries(true);
    return filer->filerStatus();
}
