#pragma once

#include <string_view>

#include "database/fileio/dxf/out_filer.h"
#include "database/include/date.h"
#include "database/include/object_id.h"
#include "database/runtime/dxf_streams.h"

class KxDbImpDatabase;
class KxDbLegacyContext;
struct KxDbHeaderVarEntry;

/// Writes groups, or a whole drawing, as text or binary DXF.
class KxDbDxfFileFiler : public KxDbDxfOutFiler {
public:
    static constexpr int kBinaryPrecision = -1;
    static constexpr int kMaxPrecision = 16;

    /// The precision is the number of decimal places, or kBinaryPrecision. The stream stays the
    /// caller's, who also writes the sentinel of a binary file.
    KxDbDxfFileFiler(KxDxfWriteStream& output, int precision, KxDbDwgVersion version,
                     KxDb::MaintenanceReleaseVersion maintenance);

    /// The drawing must be the current one.
    /// Writes the drawing, which is current in the write's own engine context.
    Ozra::ErrorStatus writeDrawing(KxDbLegacyContext& context, KxDbImpDatabase& database);

    KXDB_DECLARE_DXF_WRITE_OPERATIONS();
    Ozra::ErrorStatus filerStatus() const override { return m_status; }
    void resetFilerStatus() override { m_status = Ozra::eOk; }
    KxDb::FilerType filerType() const override { return KxDb::kFilerFile; }
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override;
    bool includesDefaultValues() const override { return false; }
    /// Keeps the status, for an object that cannot write itself.
    Ozra::ErrorStatus setErrorV(Ozra::ErrorStatus status, const char* format,
                                va_list arguments) override;
    /// Both are fatal.
    Ozra::ErrorStatus rewindFiler() override;
    Ozra::ErrorStatus readResBuf(resbuf* item) override;

    int precision() const override { return m_precision; }
    /// Holds for the next real or point. A file does not change between text and binary.
    void setPrecision(int places) override;
    void restorePrecision() { m_precision = m_defaultPrecision; }
    /// Takes a failure of the stream as the filer's status, and answers that.
    Ozra::ErrorStatus endObject();

    // These write whatever the filer's status is.
    /// The codes 80 to 89 and 180 to 189 stand for a byte in the group that is lower by 10.
    void writeIntByCode(int code, int32_t value);
    void writeXY(int code, double x, double y);
    void writeXYZ(int code, const KxGePoint3d& point);
    void writeGroupCode(int code);
    void writeDate(const KxDbDate& date);
    void writeInt8Value(int8_t value) { writeInt16Value(value); }
    void writeInt16Value(int16_t value);
    void writeInt32Value(int32_t value);
    void writeDoubleValue(double value);
    void writeStringValue(std::string_view text);
    /// A binary file takes at most 127 bytes a value; `writeBChunk` splits a longer chunk.
    void writeChunkValue(std::string_view bytes);

private:
    bool isBinary() const { return m_defaultPrecision == kBinaryPrecision; }
    bool beginGroup(int code);
    Ozra::ErrorStatus endReals();
    void writeLine(std::string_view text);
    void writeIntegerLine(int32_t value, int width);

    void beginSection(const char* name);
    Ozra::ErrorStatus writeMarker(const char* text);
    Ozra::ErrorStatus writeHeaderSection(KxDbImpDatabase& database);
    void writeVariable(const KxDbHeaderVarEntry& entry, const KxDbImpDatabase& database);
    Ozra::ErrorStatus writeClassesSection(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeTablesSection(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeTable(KxDbObjectId tableId);
    Ozra::ErrorStatus writeBlocksSection(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeSpaceBlocks(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeBlock(KxDbObjectId blockId, bool withEntities);
    Ozra::ErrorStatus writeEntitiesSection(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeMembers(KxDbObjectId ownerId);
    Ozra::ErrorStatus writeEntity(KxDbObjectId id);
    Ozra::ErrorStatus writeObjectsSection(KxDbImpDatabase& database);
    Ozra::ErrorStatus writeObject(KxDbObjectId id);

    KxDxfWriteStream& m_output;
    int m_precision;
    int m_defaultPrecision;
    KxDbDwgVersion m_version;
    KxDb::MaintenanceReleaseVersion m_maintenance;
    Ozra::ErrorStatus m_status = Ozra::eOk;
};
