#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/include/object_id.h"
#include "database/include/resbuf.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

struct KxAfFile;
struct KxDbRunningCrc;
class KxDbDatabase;
class KxDbDwgFiler;
class KxDbDxfFiler;
class KxDbIdMapping;
class KxDbObject;

namespace platform {
class ByteReader;
}

/// The extended data of one application, packed as a drawing file holds it: for each item its
/// group code less 1000 in a byte, then its value. The bytes always form whole, valid items.
struct KxDbXDataList {
    KxDbObjectId application;
    std::string data;

    /// The size that the list has in a release 12 drawing, which is what the limit counts.
    int32_t legacySize() const;
};

/// An object's extended data: one list of groups 1000-1071 for each registered application.
///
/// Items come in two forms. In the raw form, 1001 and 1003 hold the id of their table record,
/// 1005 a handle, and 1002 the integer 0 for an opening and 1 for a closing brace. In the named
/// form, which DXF and the callers of KxDbObject use, all four hold text.
class KxDbXData : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbXData);

    /// The most that byteSize() may be after setFromResBufs.
    static constexpr int32_t kMaxByteSize = 0x3FFF;

    explicit KxDbXData(KxDbDatabase* database = nullptr) : m_database(database) {}
    KxDbXData(const KxDbXData& other);
    /// Takes the lists as they are: their applications are not revived, as a copy revives them.
    KxDbXData(KxDbXData&& other) noexcept;
    KxDbXData& operator=(const KxDbXData& other);

    /// Becomes a copy of `other` that lacks the list of one application.
    Ozra::ErrorStatus copyWithoutApp(const KxDbXData& other, KxDbObjectId application);

    /// Drops all lists and forgets the database.
    void clear();
    bool isEmpty() const { return m_lists.empty(); }
    int32_t byteSize() const;
    const std::vector<KxDbXDataList>& lists() const { return m_lists; }

    KxDbDatabase* database() const { return m_database; }

    /// Adopts a database when it has none. Answers eWrongDatabase for another than its own, and
    /// eNoDatabase when it would be left without one.
    Ozra::ErrorStatus setDatabase(KxDbDatabase* database);

    /// Begins an empty list. Answers eInvalidInput when the application has one already.
    Ozra::ErrorStatus addApplication(KxDbObjectId application);

    /// Takes out the list of an application, if it has one.
    std::optional<KxDbXDataList> removeApplication(KxDbObjectId application);

    /// Group 1001 begins a list; any other item joins the last one. Answers eInvalidInput when
    /// there is no list or the item is of no valid kind or too long, and eXdataSizeExceeded when
    /// the list would outgrow what a file can hold.
    Ozra::ErrorStatus appendItem(const resbuf& rawItem);
    Ozra::ErrorStatus appendNamedItem(const resbuf& namedItem);

    /// Replaces the lists of the applications that the chain names; a name without items removes
    /// its list. `object`, when given, is marked as modified. A failure keeps the old data.
    Ozra::ErrorStatus setFromResBufs(const resbuf* chain, KxDbDatabase* database,
                                     KxDbObject* object, bool checkSize = true);

    /// The items in the named form, for kxdbFreeResBufChain to free; null when there are none.
    /// An application without a list gives eRegappIdNotFound.
    Ozra::ErrorStatus toResBufs(resbuf*& chain) const;
    Ozra::ErrorStatus toResBufs(KxDbObjectId application, resbuf*& chain) const;

    /// Replaces the contents; the owner drops the container if it then isEmpty(). Lists of a file
    /// that name no application get a new one in `database`. Damaged data fails the filer.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer, KxDbDatabase* database);

    /// Also hands the objects that the items name to a filer that follows references.
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;

    /// Writes what an object without extended data files.
    static Ozra::ErrorStatus dwgOutEmpty(KxDbDwgFiler* filer);

    /// Reads extended data if the filer stands at some, and then marks `object` as modified.
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer, KxDbDatabase* database, KxDbObject* object);

    /// Unless `allApplications` is set, writes only the lists whose application has the bit of
    /// its table index set in `applicationBits`, which may be null.
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer, bool allApplications = true,
                             const uint8_t* applicationBits = nullptr) const;

    /// Replaces the lists by those that `bytes` holds in the form of a release 12 drawing, whose
    /// texts are in the code page of that index.
    Ozra::ErrorStatus readFromLegacyBytes(std::string_view bytes, int codePage);

    /// The same for the next `count` bytes of a file, in that file's code page. They count
    /// towards the reader's running checksum.
    Ozra::ErrorStatus readFromLegacyFile(KxAfFile* file, int count, KxDbRunningCrc& crc);

    /// Points the lists and their layer and handle items at the clones. An item whose object has
    /// no clone gets the null handle; an application without one gives eInvalidKey.
    Ozra::ErrorStatus translateIds(const KxDbIdMapping& mapping);

    /// Lets `translate` change the handle of each 1005 item. Answers whether any changed.
    bool translateHandles(const std::function<KxDbHandle(const KxDbHandle&)>& translate);

    /// Hands the layers and objects that the items name to the filer's addReferences.
    Ozra::ErrorStatus addReferencesTo(KxDbDwgFiler* filer) const;

private:
    void copyLists(const KxDbXData& other, KxDbObjectId except);
    void dropLastListIfEmpty();
    Ozra::ErrorStatus appendPacked(std::string_view item);
    Ozra::ErrorStatus replaceLists(const resbuf* chain, KxDbObject* object,
                                   std::vector<KxDbXDataList>& replaced);
    Ozra::ErrorStatus readDxfItem(KxDbDxfFiler* filer, const resbuf& item);
    Ozra::ErrorStatus readLegacyItem(platform::ByteReader& reader, int codePage);
    Ozra::ErrorStatus readList(KxDbDwgFiler* filer, KxDbObjectId application, int length);
    void dropUnknownLayers();

    KxDbDatabase* m_database;
    std::vector<KxDbXDataList> m_lists;
};

/// Walks extended data in the raw form: the 1001 item of each list, then that list's items. The
/// data must not change meanwhile.
class KxDbXDataIterator {
public:
    explicit KxDbXDataIterator(const KxDbXData& data) : m_data(data) {}

    void start();
    bool done() const { return m_list >= m_data.lists().size(); }

    /// Answers eIteratorDone when that leaves the last item of the last list.
    Ozra::ErrorStatus next();

    /// Text and bytes stay the iterator's, and last until the next call.
    Ozra::ErrorStatus getItem(resbuf& item);

    /// Goes to the 1001 item of a list. Answers eRegappIdNotFound when there is none.
    Ozra::ErrorStatus seekApplication(KxDbObjectId application);

private:
    const KxDbXData& m_data;
    size_t m_list = 0;
    std::optional<size_t> m_offset;  ///< None while at the list's 1001 item.
    std::string m_text;
};
