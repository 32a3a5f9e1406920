#pragma once

#include <vector>

#include "database/include/dwg_filer.h"

/// The filer that moves an object's fields within this process. Write them, seek back, and read
/// them in the same order. Ids and addresses are filed as they are in memory.
///
/// After a failure every operation answers eFilerError, except the reads of ids, which neither
/// heed nor set the status.
class KxDbDwgCopyFiler : public KxDbDwgFiler {
public:
    KXRX_DECLARE_CLASS(KxDbDwgCopyFiler);

    KxDbDwgCopyFiler();

    KXDB_DECLARE_DWG_FILER_OPERATIONS();
    Ozra::ErrorStatus readAddress(void** address) override;
    Ozra::ErrorStatus writeAddress(const void* address) override;

    /// Makes the filer as good as new, and gives back the room that it grew by.
    void reset();

protected:
    const uint8_t* data() const { return m_bytes.data(); }

private:
    bool growTo(size_t size);
    bool take(void* bytes, size_t count);
    Ozra::ErrorStatus readId(KxDbObjectId& id);
    Ozra::ErrorStatus readSized(char*& bytes, int32_t& length);
    Ozra::ErrorStatus writeSized(const char* bytes, size_t length);

    template <class Unsigned>
    bool takeCompact(Unsigned& value);
    template <class Unsigned>
    Ozra::ErrorStatus readCompact(Unsigned& value);
    template <class Unsigned>
    Ozra::ErrorStatus writeCompact(Unsigned value);

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    size_t m_writeMark = 0;  ///< Where the last write ended.
    Ozra::ErrorStatus m_status = Ozra::eOk;
};

/// Copies one object into another, which takes over what the first points to but not what it owns.
class KxDbSharedCopyFiler : public KxDbDwgCopyFiler {
public:
    Ozra::ErrorStatus readHardOwnershipId(KxDbHardOwnershipId* id) override;
    Ozra::ErrorStatus readSoftOwnershipId(KxDbSoftOwnershipId* id) override;
};
