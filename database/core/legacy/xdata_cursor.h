#pragma once

#include <memory>

#include "database/include/xdata.h"
#include "geometry/foundation/point3d.h"

/// The extended data on which the legacy engine works.
class KxDbLegacyContext;

struct KxDbXdCursor {
    /// Made on first use: see xdList.
    std::unique_ptr<KxDbXData> list;
    /// The entity whose extended data the list starts with, or null.
    KxDbObjectId sourceEntity;
    std::unique_ptr<KxDbXDataIterator> iterator;
    bool exhausted = false;
    bool written = false;
};

/// The cursor's list. If it has none yet, that is a copy of the source entity's, or else an empty
/// one for the drawing given, or for the current drawing of the context in use.
KxDbXData& xdList(KxDbXdCursor& cursor, KxDbDatabase* drawing);
KxDbXData& xdList(KxDbXdCursor& cursor);

/// Gives the cursor other data, and ends its walk.
void xdReplaceList(KxDbXdCursor& cursor, const KxDbXData& data);

/// The cursor of the legacy engine's current entity: in the context in use, or in the given one.
KxDbXdCursor& kxdbCurrentEntityXdata();
KxDbXdCursor& kxdbEntityXdataOf(KxDbLegacyContext& context);

/// One item of extended data as release 12 has it. Only the value of its code counts.
struct KxDbLegacyXdataItem {
    /// The group code less 1000.
    enum Code : uint8_t {
        kText = 0,
        kApplication = 1,
        kControl = 2,
        kLayer = 3,
        kBinary = 4,
        kHandle = 5,
        kPoint = 10,
        kPosition = 11,
        kDisplacement = 12,
        kDirection = 13,
        kReal = 40,
        kDistance = 41,
        kScale = 42,
        kInt16 = 70,
        kInt32 = 71,
        kNoItem = 127,
    };
    enum Control { kOpeningBrace = 0, kClosingBrace = 1, kPolyBrace = 2 };
    static constexpr int kGroupBase = 1000;

    uint8_t code = kNoItem;
    /// Also a Control, and the table index of an application or a layer.
    int32_t integer = 0;
    double real = 0;
    KxGePoint3d point = {};
    KxDbHandle handle = {};
    /// Also the bytes of a binary chunk.
    std::string text = {};
};

/// Gives the cursor a new empty list, which counts as written: for the drawing given, or for the
/// current drawing of the context in use.
void xdInit(KxDbXdCursor& cursor, KxDbDatabase* drawing);
void xdInit(KxDbXdCursor& cursor);
/// The same for a cursor that may have a list, which is emptied.
void xdReset(KxDbXdCursor& cursor, KxDbDatabase* drawing);
void xdReset(KxDbXdCursor& cursor);
void xdFree(KxDbXdCursor& cursor);
/// What the data would take in a release-12 drawing.
int32_t xdByteSize(KxDbXdCursor& cursor);

/// Empties the list and the item. A list made new is for the drawing given.
void xdBeginWrite(KxDbXdCursor& cursor, KxDbLegacyXdataItem& item, KxDbDatabase* drawing);
/// Empties the item. One that names a missing layer is dropped; one of a code that extended data
/// does not know is refused with eInvalidInput; one that the list refuses, such as a second list of
/// one application, gives the reason.
Ozra::ErrorStatus xdAppendItem(KxDbXdCursor& cursor, KxDbLegacyXdataItem& item);

/// False when there is no data; an empty list is then dropped, to be made again on the next use.
bool xdBeginRead(KxDbXdCursor& cursor, KxDbLegacyXdataItem& item);
/// False at the end.
bool xdNextItem(KxDbXdCursor& cursor, KxDbLegacyXdataItem& item);
/// Reading goes on after the name of the application "OZRA". False when that has no list.
bool xdSeekOzra(KxDbXdCursor& cursor);
void xdFreeItem(KxDbLegacyXdataItem& item);

/// Gives a control item its text: "{", "}" or "{POLY". False for any other value.
bool xdControlStringText(KxDbLegacyXdataItem& item);
/// The Control of such a text, or -1.
int xdControlStringIndex(std::string_view text);

/// Copies all lists but that of "OZRA". False when the drawing lacks that application.
bool xdCopyWithoutOzra(KxDbXdCursor& source, KxDbXdCursor& target);

/// Replaces the list by what the next `size` bytes of a release-12 drawing hold. They go on with
/// the record's checksum when it is checked, else they start it afresh.
Ozra::ErrorStatus xdReadFromFile(KxDbXdCursor& cursor, KxAfFile* file, int size,
                                 KxDbRunningCrc& crc, bool checkingCrc);
