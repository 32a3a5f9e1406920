#pragma once

#include <cstddef>
#include <cstdint>

namespace KxDb {

/// What a filer is for. An object files itself differently for some of these.
enum FilerType {
    kFilerFile = 0,         ///< A drawing or DXF file: ids travel as handles.
    kFilerCopy = 1,         ///< Memory, within this process.
    kFilerUndo = 2,         ///< An undo record.
    kFilerResBuf = 3,       ///< DXF groups in a chain of result buffers.
    kFilerIdTranslate = 4,  ///< Written and read back, to replace the ids of a clone.
    kFilerAddress = 5,      ///< Memory, with addresses in place of some ids.
    kFilerDeepClone = 6,    ///< Owned objects are queued for cloning.
    kFilerPurge = 8,        ///< References are collected, to decide what is unused.
    kFilerWblockClone = 9,  ///< Owned objects and hard pointers are queued for cloning.
};

/// Where the offset of a seek is counted from.
enum SeekMethod { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

/// The revision of a drawing format within its release.
enum MaintenanceReleaseVersion : int32_t { kMaintenanceFirst = 0, kMaintenanceCurrent = 5 };

}  // namespace KxDb

/// The number of a drawing format. Earlier formats have lower numbers.
enum KxDbDwgVersion : int32_t {
    kDwgVersionR13 = 19,
    kDwgVersionR14 = 21,
    kDwgVersionCurrent = kDwgVersionR14,
};

/// What every filer keeps beside its data: a running checksum, the marks of the object being
/// filed, and the code page of the texts in its stream.
class KxDbFilerController {
public:
    /// The value from which every checksum of a drawing file starts.
    static constexpr uint16_t kCrcSeed = 0xC0C1;

    /// Marks that the base classes of an object leave when their fields are filed.
    enum Flag : uint32_t { kObjectFieldsFiled = 0x1, kEntityFieldsFiled = 0x2 };

    /// Takes the library's current code page.
    KxDbFilerController();

    /// Folds bytes into the checksum: CRC-16 of the reflected polynomial 0xA001.
    void updateCrc(const void* bytes, size_t count);
    uint16_t crc() const { return m_crc; }
    void setCrc(uint16_t crc) { m_crc = crc; }

    /// While this is on, a file filer folds every byte that it moves into the checksum.
    bool isCrcOn() const { return m_crcOn; }
    void startCrc(uint16_t seed = kCrcSeed);
    void stopCrc() { m_crcOn = false; }

    bool hasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    void setFlag(Flag flag) { m_flags |= flag; }
    void clearFlags() { m_flags = 0; }

    /// An index into the table of drawing code pages.
    int codePage() const { return m_codePage; }
    void setCodePage(int index) { m_codePage = index; }

private:
    uint16_t m_crc = 0;
    bool m_crcOn = false;
    uint32_t m_flags = 0;
    int m_codePage;
};
