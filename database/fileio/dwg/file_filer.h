#pragma once

#include "database/include/dwg_filer.h"
#include "database/runtime/buffered_file.h"

/// Moves values between memory and a drawing file as their plain little-endian bytes, and keeps
/// the controller's checksum while that is on. An id travels as its address, so it can be read
/// back only by the process that wrote it: the objects of a drawing go through bit streams.
class KxDbDwgFileFiler : public KxDbDwgFiler {
public:
    static constexpr int kNoVersion = 0x7FFF;
    static constexpr int kNoMaintenanceVersion = 0x7F;

    KXDB_DECLARE_DWG_FILER_OPERATIONS();
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override;
    int64_t bitsLeft() const override;

    KxAfFile* file() const { return m_file; }
    /// The file stays the caller's.
    void setFile(KxAfFile* file) { m_file = file; }
    /// The filer closes this one when it goes.
    void adoptFile(KxAfFilePtr file);
    void setVersion(int version, int maintenanceVersion);

    /// Writes the bytes and then the checksum, for which the buffer must have two more.
    Ozra::ErrorStatus writeWithCrc(uint8_t* buffer, size_t length);

private:
    template <class Value>
    Ozra::ErrorStatus readRaw(Value* value) {
        return isOk() ? readBytes(value, sizeof *value) : m_status;
    }
    template <class Value>
    Ozra::ErrorStatus writeRaw(Value value) {
        return isOk() ? writeBytes(&value, sizeof value) : m_status;
    }
    Ozra::ErrorStatus readId(KxDbObjectId* id, bool isHard);
    Ozra::ErrorStatus readCounted(char*& bytes, int32_t& length);
    Ozra::ErrorStatus writeCounted(const char* bytes, size_t length);

    KxAfFile* m_file = nullptr;
    KxAfFilePtr m_ownedFile;
    Ozra::ErrorStatus m_status = Ozra::eOk;
    int m_version = kNoVersion;
    int m_maintenanceVersion = kNoMaintenanceVersion;
};
