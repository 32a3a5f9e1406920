#pragma once

#include <array>
#include <cstdint>

#include "database/include/dwg_filer.h"

/// The bytes by which a reader knows the start of a part of a drawing file. Their complement
/// marks its end.
using KxDbSentinel = std::array<uint8_t, 16>;

constexpr KxDbSentinel kxdbComplementOf(KxDbSentinel sentinel) {
    for (uint8_t& byte : sentinel) byte = ~byte;
    return sentinel;
}

inline Ozra::ErrorStatus kxdbWriteSentinel(KxDbDwgFiler* filer, const KxDbSentinel& sentinel) {
    return filer->writeBytes(sentinel.data(), sentinel.size());
}

inline Ozra::ErrorStatus kxdbReadSentinel(KxDbDwgFiler* filer, const KxDbSentinel& expected) {
    KxDbSentinel found = {};
    const Ozra::ErrorStatus status = filer->readBytes(found.data(), found.size());
    return status == Ozra::eOk && found != expected ? Ozra::eDwgSentinelDoesNotMatch : status;
}
