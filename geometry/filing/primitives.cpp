// The item writers and readers that every record is made of, and the version record.

#include "geometry/filing/file_io.h"
#include "geometry/surfaces/surface.h"

KxDbDwgFiler* KxGeFiler::dwgFiler() {
    return nullptr;
}

Ozra::ErrorStatus KxGeFileIO::writeBoolean(KxGeFiler* filer, int value, const KxGeLibVersion&) {
    return filer->writeBoolean(value);
}

Ozra::ErrorStatus KxGeFileIO::readBoolean(KxGeFiler* filer, int* value, const KxGeLibVersion&) {
    return filer->readBoolean(value);
}

Ozra::ErrorStatus KxGeFileIO::writeLong(KxGeFiler* filer, int32_t value, const KxGeLibVersion&) {
    return filer->writeLong(value);
}

Ozra::ErrorStatus KxGeFileIO::readLong(KxGeFiler* filer, int32_t* value, const KxGeLibVersion&) {
    return filer->readLong(value);
}

Ozra::ErrorStatus KxGeFileIO::writeDouble(KxGeFiler* filer, double value, const KxGeLibVersion&) {
    return filer->writeDouble(value);
}

Ozra::ErrorStatus KxGeFileIO::readDouble(KxGeFiler* filer, double* value, const KxGeLibVersion&) {
    return filer->readDouble(value);
}

Ozra::ErrorStatus KxGeFileIO::writePoint2d(KxGeFiler* filer, const KxGePoint2d& value,
                                           const KxGeLibVersion&) {
    return filer->writePoint2d(value);
}

Ozra::ErrorStatus KxGeFileIO::readPoint2d(KxGeFiler* filer, KxGePoint2d* value,
                                          const KxGeLibVersion&) {
    return filer->readPoint2d(value);
}

Ozra::ErrorStatus KxGeFileIO::writeVector2d(KxGeFiler* filer, const KxGeVector2d& value,
                                            const KxGeLibVersion&) {
    return filer->writeVector2d(value);
}

Ozra::ErrorStatus KxGeFileIO::readVector2d(KxGeFiler* filer, KxGeVector2d* value,
                                           const KxGeLibVersion&) {
    return filer->readVector2d(value);
}

Ozra::ErrorStatus KxGeFileIO::writePoint3d(KxGeFiler* filer, const KxGePoint3d& value,
                                           const KxGeLibVersion&) {
    return filer->writePoint3d(value);
}

Ozra::ErrorStatus KxGeFileIO::readPoint3d(KxGeFiler* filer, KxGePoint3d* value,
                                          const KxGeLibVersion&) {
    return filer->readPoint3d(value);
}

Ozra::ErrorStatus KxGeFileIO::writeVector3d(KxGeFiler* filer, const KxGeVector3d& value,
                                            const KxGeLibVersion&) {
    return filer->writeVector3d(value);
}

Ozra::ErrorStatus KxGeFileIO::readVector3d(KxGeFiler* filer, KxGeVector3d* value,
                                           const KxGeLibVersion&) {
    return filer->readVector3d(value);
}

Ozra::ErrorStatus KxGeFileIO::writeKxGeSurface(KxGeFiler* filer, const KxGeSurface& surface,
                                               const KxGeLibVersion& version) {
    return writeBoolean(filer, surface.isNormalReversed(), version);
}

Ozra::ErrorStatus KxGeFileIO::readKxGeSurface(KxGeFiler* filer, KxGeSurface& surface,
                                              const KxGeLibVersion& version) {
    int isReversed = 0;
    const Ozra::ErrorStatus status = readBoolean(filer, &isReversed, version);
    if (status == Ozra::eOk && isReversed) surface.reverseNormal();
    return status;
}

namespace {

/// The bytes of a version record that follow the four version bytes.
constexpr int kReservedVersionBytes = 6;

}  // namespace

Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const KxGeLibVersion& version) {
    const uint8_t bytes[] = {version.majorVersion(), version.minorVersion(),
                             version.correctiveVersion(), version.schemaVersion()};
    for (uint8_t byte : bytes) {
        const Ozra::ErrorStatus status = filer->writeUInt8(byte);
        if (status != Ozra::eOk) return status;
    }
    for (int i = 0; i < kReservedVersionBytes; ++i) {
        const Ozra::ErrorStatus status = filer->writeUInt8(0);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, KxGeLibVersion& version) {
    using Setter = KxGeLibVersion& (KxGeLibVersion::*)(uint8_t);
    constexpr Setter kSetters[] = {
        &KxGeLibVersion::setMajorVersion, &KxGeLibVersion::setMinorVersion,
        &KxGeLibVersion::setCorrectiveVersion, &KxGeLibVersion::setSchemaVersion};
    for (Setter set : kSetters) {
        uint8_t byte = 0;
        const Ozra::ErrorStatus status = filer->readUInt8(&byte);
        if (status != Ozra::eOk) return status;
        (version.*set)(byte);
    }
    for (int i = 0; i < kReservedVersionBytes; ++i) {
        uint8_t ignored = 0;
        const Ozra::ErrorStatus status = filer->readUInt8(&ignored);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}
