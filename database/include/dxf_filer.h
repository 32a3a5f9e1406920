#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "database/include/dxf_codes.h"
#include "database/include/filer_types.h"
#include "database/include/handle.h"
#include "database/include/object_id.h"
#include "database/include/resbuf.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

class KxDbLegacyContext;

class KxGeScale3d;

/// A stream of DXF groups. An object writes its fields group by group, and reads them by pulling
/// result buffers until the filer stops at the end of the class's groups with eEndOfFile.
///
///     filer->write(KxDb::kDxfSubclass, "KxDbCircle");
///     filer->write(kCenter, m_center);
///     filer->writeOptional(KxDb::kDxfThickness, m_thickness, 0.0);
///
///     if (!filer->atSubclassData("KxDbCircle")) return filer->filerStatus();
///     for (resbuf group; filer->nextGroup(group);) {
///         switch (group.code) {
///         case kCenter: m_center = group.point3d(); break;
///         default: return filer->rejectGroup(group);
///         }
///     }
///     return filer->filerStatus();
class KxDbDxfFiler : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbDxfFiler);

    /// As a number of decimal places: the filer's own.
    static constexpr int kOwnPrecision = -1;

    KxDbDxfFiler() = default;
    KxDbDxfFiler(const KxDbDxfFiler&) = delete;
    KxDbDxfFiler& operator=(const KxDbDxfFiler&) = delete;

    virtual Ozra::ErrorStatus rewindFiler() = 0;

    /// The first failure. The end of an object's groups is none, and reads as eOk.
    virtual Ozra::ErrorStatus filerStatus() const = 0;
    virtual void resetFilerStatus() = 0;

    /// Record a failure and its message through setErrorV. The first form is eBadDxfSequence.
    virtual Ozra::ErrorStatus setError(const char* format, ...);
    virtual Ozra::ErrorStatus setError(Ozra::ErrorStatus status, const char* format, ...);

    virtual KxDb::FilerType filerType() const = 0;
    virtual Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                         KxDb::MaintenanceReleaseVersion& maintenance) const;
    virtual int precision() const;
    virtual void setPrecision(int places);

    /// Writes by the operation for the buffer's code. A code without a value type is fatal.
    virtual Ozra::ErrorStatus writeResBuf(const resbuf& item);

    virtual Ozra::ErrorStatus writeObjectId(int code, const KxDbObjectId& id) = 0;
    virtual Ozra::ErrorStatus writeChar(int code, char value) = 0;
    virtual Ozra::ErrorStatus writeString(int code, const char* text) = 0;
    virtual Ozra::ErrorStatus writeBChunk(int code, const kds_binary& chunk) = 0;
    virtual Ozra::ErrorStatus writeKxDbHandle(int code, const KxDbHandle& handle) = 0;
    virtual Ozra::ErrorStatus writeInt32(int code, int32_t value) = 0;
    virtual Ozra::ErrorStatus writeInt16(int code, int16_t value) = 0;
    virtual Ozra::ErrorStatus writeUInt32(int code, uint32_t value) = 0;
    virtual Ozra::ErrorStatus writeUInt16(int code, uint16_t value) = 0;
    virtual Ozra::ErrorStatus writeUInt8(int code, uint8_t value) = 0;
    virtual Ozra::ErrorStatus writeBoolean(int code, bool value) = 0;
    virtual Ozra::ErrorStatus writeDouble(int code, double value, int places = kOwnPrecision) = 0;
    virtual Ozra::ErrorStatus writePoint2d(int code, const KxGePoint2d& point,
                                           int places = kOwnPrecision) = 0;
    virtual Ozra::ErrorStatus writePoint3d(int code, const KxGePoint3d& point,
                                           int places = kOwnPrecision) = 0;
    virtual Ozra::ErrorStatus writeVector2d(int code, const KxGeVector2d& vector,
                                            int places = kOwnPrecision) = 0;
    virtual Ozra::ErrorStatus writeVector3d(int code, const KxGeVector3d& vector,
                                            int places = kOwnPrecision) = 0;
    virtual Ozra::ErrorStatus writeScale3d(int code, const KxGeScale3d& scale,
                                           int places = kOwnPrecision) = 0;

    /// Announces an object's extended data. By default nothing is written.
    virtual Ozra::ErrorStatus writeXDataStart();

    /// Whether optional groups are wanted even when they hold their default values.
    virtual bool includesDefaultValues() const = 0;

    // Reading. On a filer that only writes, each of these is fatal. -------------------------------

    /// The text or bytes of the item stay the filer's, and last until its next read.
    virtual Ozra::ErrorStatus readResBuf(resbuf* item);
    /// Has the next read deliver the last item again.
    virtual Ozra::ErrorStatus pushBackItem();
    virtual bool atEOF();
    /// Steps over the marker of this class if it comes next.
    virtual bool atSubclassData(const char* className);
    virtual bool atExtendedData();
    virtual bool atEndOfObject();
    /// While this is on, a read stops with eEndOfFile at a subclass marker, at extended data and
    /// at the next object.
    virtual void haltAtClassBoundries(bool halt);
    /// The values of the groups 38 and 39 that the filer met among an entity's groups.
    virtual double elevation() const;
    virtual double thickness() const;
    virtual const char* errorMessage() const;
    /// The legacy engine's context of the read that the filer serves, in which the drawing that is
    /// read is the current one. Null by default: a filer that serves no read of a file.
    virtual KxDbLegacyContext* legacyContext() const;
    virtual Ozra::ErrorStatus setErrorV(Ozra::ErrorStatus status, const char* format,
                                        va_list arguments);

    KxDbFilerController& controller() { return m_controller; }

    // Short forms ---------------------------------------------------------------------------------

    bool isOk() const { return filerStatus() == Ozra::eOk; }

    /// Reads one group. False at the end of the class's groups, and after a failure.
    bool nextGroup(resbuf& group) { return readResBuf(&group) == Ozra::eOk; }

    /// Reads the next group if it has this code. Any other group is pushed back.
    bool nextGroupIs(int code, resbuf& group);

    /// Pushes back a group that the class does not know and fails the filer with a message that
    /// names its code. Answers the filer's status.
    Ozra::ErrorStatus rejectGroup(const resbuf& group,
                                  Ozra::ErrorStatus status = Ozra::eInvalidDxfCode);

    /// An integer or a flag is written in the width that its group code has.
    Ozra::ErrorStatus write(int code, int32_t value);
    Ozra::ErrorStatus write(int code, uint32_t value) { return write(code, int32_t(value)); }
    Ozra::ErrorStatus write(int code, double value) { return writeDouble(code, value); }
    Ozra::ErrorStatus write(int code, const char* text) { return writeString(code, text); }
    Ozra::ErrorStatus write(int code, const std::string& text) { return write(code, text.c_str()); }
    Ozra::ErrorStatus write(int code, const KxDbObjectId& id) { return writeObjectId(code, id); }
    Ozra::ErrorStatus write(int code, const KxDbHandle& value) {
        return writeKxDbHandle(code, value);
    }
    Ozra::ErrorStatus write(int code, const KxGePoint2d& point) {
        return writePoint2d(code, point);
    }
    Ozra::ErrorStatus write(int code, const KxGePoint3d& point) {
        return writePoint3d(code, point);
    }
    Ozra::ErrorStatus write(int code, const KxGeVector2d& value) {
        return writeVector2d(code, value);
    }
    Ozra::ErrorStatus write(int code, const KxGeVector3d& value) {
        return writeVector3d(code, value);
    }
    Ozra::ErrorStatus write(int code, const KxGeScale3d& scale) {
        return writeScale3d(code, scale);
    }

    /// Writes the group unless it holds its default and the filer does without defaults.
    template <class Value, class Default>
    Ozra::ErrorStatus writeOptional(int code, const Value& value, const Default& defaultValue) {
        if (value == defaultValue && !includesDefaultValues()) return filerStatus();
        return write(code, value);
    }

    /// Writes bytes as a run of groups of 127 bytes at most.
    Ozra::ErrorStatus writeChunks(int code, const void* bytes, size_t count);

private:
    KxDbFilerController m_controller;
};
