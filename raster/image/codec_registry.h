#pragma once

// The codecs of one process by name: the built-in ones, those of codec plug-ins and those that
// file services hand over for their own compressions. Users never code through a registered
// handle: they take a clone of it.

#include <cstdint>
#include <memory>
#include <string>

#include "raster/image/codec.h"
#include "raster/image/codec_handle.h"

/// The index of a registry entry; 0 means none.
using LmCodecId = uint8_t;

class LmCodecRegistry {
public:
    /// Entry 0 is never used, so at most 31 codecs are registered.
    static constexpr int32_t kEntries = 32;

    LmCodecRegistry() = default;
    LmCodecRegistry(const LmCodecRegistry&) = delete;
    LmCodecRegistry& operator=(const LmCodecRegistry&) = delete;

    /// The first entry of that exact name; 0 when none.
    LmCodecId find(const char* name) const;
    /// With a `known` id, that entry gains the encoder and decoder it lacks and keeps those it
    /// has; otherwise a new entry, or 0 when the registry is full. Handles that are not stored are
    /// deleted.
    LmCodecId add(const char* name, std::unique_ptr<LmCodecHandle> encoder,
                  std::unique_ptr<LmCodecHandle> decoder, int32_t value, LmCodecId known);

    /// add, with the codecs wrapped in handles; either may be null.
    LmCodecId addCodecs(const char* name, std::unique_ptr<LmCodec> encoder,
                        std::unique_ptr<LmCodec> decoder, LmCodecId known);

    int32_t count() const { return m_count; }
    bool isFull() const { return m_count == kEntries - 1; }
    /// Null for id 0, an unused id, or an entry without one.
    const LmCodecHandle* encoder(LmCodecId id) const;
    const LmCodecHandle* decoder(LmCodecId id) const;
    const char* name(LmCodecId id) const;

    /// A prepared clone of the encoder or decoder registered under `name`, or null.
    std::unique_ptr<LmCodecHandle> cloneEncoder(const char* name) const;
    std::unique_ptr<LmCodecHandle> cloneDecoder(const char* name) const;

private:
    struct Entry {
        std::string name;
        bool hasName = false;
        std::unique_ptr<LmCodecHandle> encoder;
        std::unique_ptr<LmCodecHandle> decoder;
        int32_t value = 0;
    };

    const Entry* entry(LmCodecId id) const;

    Entry m_entries[kEntries];
    int32_t m_count = 0;
};

/// Registers codec number `index` of a factory: the encoder and decoder it gives are wrapped and
/// added under the decoder's name (else the encoder's). False when it gives neither, or the
/// registry is full.
bool lmRegisterCodecPair(LmCodecRegistry& registry, LmCodecFactory factory, int32_t index);
/// Registers the codecs 0, 1, 2 ... of a factory until one gives neither or the registry is full;
/// answers how many indexes gave a codec.
int32_t lmRegisterCodecs(LmCodecRegistry& registry, LmCodecFactory factory);
/// PackBits, the six CCITT variants and the uncompressed copy codec, in that order.
void lmRegisterBuiltinCodecs(LmCodecRegistry& registry);

/// The calling process's registry, or null outside lmEnter ... lmExit.
LmCodecRegistry* lmCodecRegistry();
/// find and add on the calling process's registry; 0 without one.
LmCodecId lmCodecRegistryFind(const char* name);
LmCodecId lmCodecRegistryAdd(const char* name, std::unique_ptr<LmCodecHandle> encoder,
                             std::unique_ptr<LmCodecHandle> decoder, int32_t value,
                             LmCodecId known);
