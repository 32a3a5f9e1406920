#pragma once

// The binary form that an entity has in a release-12 drawing file.

#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/legacy/entity_record.h"
#include "platform/system/bytes.h"

namespace KxR12 {

inline constexpr int kRecordHeaderSize = 8;
inline constexpr int kChecksumSize = 2;
inline constexpr int kErasedTypeBit = 0x80;
/// In the length word: a count of further units of this size follows the header.
inline constexpr int kLengthExtension = 0x8000;

// The byte of a text's generation flags also holds the high bits of its style index.
inline constexpr int kMirrorBits = 0x06;
inline constexpr int kMiddleStyleBits = 0xF8;
inline constexpr int kMiddleStyleShift = 5;
inline constexpr int kTopStyleBit = 0x01;
inline constexpr int kTopStyleShift = 13;

enum RecordFlag {
    kHasColor = 0x01,
    kHasLinetype = 0x02,
    kHasElevation = 0x04,  ///< For a type with 3D points: they have no z.
    kHasThickness = 0x08,
    kHasCommonWords = 0x10,
    kHasHandle = 0x20,
    kHasExtraFlags = 0x40,
    kEntitiesFollow = 0x80,
};

enum ExtraFlag {
    kHasXdata = 0x02,
    kHasSpace = 0x04,
    kIsInvisible = 0x08,
    kHasLinetypeScale = 0x10,
};

}  // namespace KxR12

class KxDbLegacyContext;

/// The record that was read or encoded last.
struct KxDbRecordBuffer {
    /// All of it, with its extended data and its checksum.
    platform::Bytes bytes;
    int version = KxR12::kLatestVersion;
    int codePage = 0;
    /// Where a jump record leads, once it is decoded.
    uint32_t jumpAddress = 0;
    /// Where the record starts in the file that it was read from, for the damage that it shows.
    int64_t position = 0;
};

/// The buffer of the context in use. A caller with a context at hand takes its `recordBuffer()`.
KxDbRecordBuffer& kxdbRecordBuffer();

// Each of these works on the record buffer and the entity record of the context that it is given.

// These two answer 0; or -1 for damage, which the `damageMessage` of the context's state describes.

/// Reads the next record into the buffer, and gives the legacy entity record its type and layer.
int kxdbReadEntityRecord(KxDbLegacyContext& context, KxAfFile* file);
/// Fills the legacy entity record, and its extended data, from the buffer.
int kxdbDecodeEntityRecord(KxDbLegacyContext& context);

/// Fills the buffer from the legacy entity record, without its extended data. A jump is fatal.
void kxdbEncodeEntityRecord(KxDbLegacyContext& context);

struct KxDbSavedEntityRecord {
    KxDbEntityRecord values;
    KxDbXdCursor xdata;
};

/// Takes the extended data away from the legacy entity record.
KxDbSavedEntityRecord kxdbSaveEntityRecord(KxDbLegacyContext& context);
void kxdbRestoreEntityRecord(KxDbLegacyContext& context, KxDbSavedEntityRecord&& saved);
