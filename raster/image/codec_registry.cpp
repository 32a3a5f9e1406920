/*
 * Keeps codecs in a fixed table, looked up by name or by id, and fills it from codec factories.
 * Registration asks a factory for an encoder and a decoder per index, wraps both in handles and
 * merges them into an entry of the same name if there is one. Lookups answer const handles, and
 * since coding changes a handle, users take a clone. The last functions do the same work on the
 * registry of the current instance.
 */
#include "raster/image/codec_registry.h"

#include <cstring>

#include "raster/image/ccitt_codec.h"
#include "raster/image/instance.h"
#include "raster/image/noop_codec.h"
#include "raster/image/packbits_codec.h"

const LmCodecRegistry::Entry* LmCodecRegistry::entry(LmCodecId id) const {
    if (id == 0 || id > m_count) return nullptr;
    return &m_entries[id];
}

LmCodecId LmCodecRegistry::find(const char* name) const {
    // A linear search from entry 1, so the lowest id wins among equal names. A null name matches
    // the first entry that was added without one.
    for (int32_t id = 1; id <= m_count; ++id) {
        const Entry& candidate = m_entries[id];
        const bool same = name ? candidate.hasName && candidate.name == name : !candidate.hasName;
        if (same) return static_cast<LmCodecId>(id);
    }
    return 0;
}

LmCodecId LmCodecRegistry::add(const char* name, std::unique_ptr<LmCodecHandle> encoder,
                               std::unique_ptr<LmCodecHandle> decoder, int32_t value,
                               LmCodecId known) {
    if (known != 0) {
        if (known > m_count) return 0;
        Entry& existing = m_entries[known];
        // Only gaps are filled: an entry with an encoder but no decoder takes just the decoder.
        // The name and value passed in are ignored here, and a handle that is not taken dies with
        // its parameter.
        if (!existing.encoder) existing.encoder = std::move(encoder);
        if (!existing.decoder) existing.decoder = std::move(decoder);
        return known;
    }
    if (isFull()) return 0;
    // The count is raised first, so the first codec lands in entry 1 and id 0 stays free to mean
    // none.
    Entry& added = m_entries[++m_count];
    added.hasName = name != nullptr;
    added.name = name ? name : "";
    added.encoder = std::move(encoder);
    added.decoder = std::move(decoder);
    added.value = value;
    return static_cast<LmCodecId>(m_count);
}

LmCodecId LmCodecRegistry::addCodecs(const char* name, std::unique_ptr<LmCodec> encoder,
                                     std::unique_ptr<LmCodec> decoder, LmCodecId known) {
    const auto wrap = [](std::unique_ptr<LmCodec> codec) {
        return codec ? std::make_unique<LmCodecHandle>(std::move(codec)) : nullptr;
    };
    return add(name, wrap(std::move(encoder)), wrap(std::move(decoder)), 0, known);
}

const LmCodecHandle* LmCodecRegistry::encoder(LmCodecId id) const {
    const Entry* found = entry(id);
    return found ? found->encoder.get() : nullptr;
}

const LmCodecHandle* LmCodecRegistry::decoder(LmCodecId id) const {
    const Entry* found = entry(id);
    return found ? found->decoder.get() : nullptr;
}

const char* LmCodecRegistry::name(LmCodecId id) const {
    const Entry* found = entry(id);
    return found && found->hasName ? found->name.c_str() : nullptr;
}

std::unique_ptr<LmCodecHandle> LmCodecRegistry::cloneEncoder(const char* name) const {
    // An unknown name gives id 0, for which encoder answers null, so no separate check is needed.
    const LmCodecHandle* registered = encoder(find(name));
    return registered ? registered->clone() : nullptr;
}

std::unique_ptr<LmCodecHandle> LmCodecRegistry::cloneDecoder(const char* name) const {
    const LmCodecHandle* registered = decoder(find(name));
    return registered ? registered->clone() : nullptr;
}

namespace {

// Takes ownership of the factory's raw pointer; null passes through, because a handle cannot be
// built without a codec.
std::unique_ptr<LmCodecHandle> wrapped(LmCodec* codec) {
    if (!codec) return nullptr;
    return std::make_unique<LmCodecHandle>(std::unique_ptr<LmCodec>(codec));
}

}  // namespace

bool lmRegisterCodecPair(LmCodecRegistry& registry, LmCodecFactory factory, int32_t index) {
    // Checked before the factory is called, so a full registry creates no codecs, not even ones
    // that could complete an existing entry.
    if (registry.isFull()) return false;
    std::unique_ptr<LmCodecHandle> encoder = wrapped(factory(kLmEncoder, index));
    std::unique_ptr<LmCodecHandle> decoder = wrapped(factory(kLmDecoder, index));
    if (!encoder && !decoder) return false;
    // A copy, because name() points into a handle that is moved away below and may be deleted by
    // add.
    const std::string name = decoder ? decoder->name() : encoder->name();
    const LmCodecId known = registry.find(name.c_str());
    registry.add(name.c_str(), std::move(encoder), std::move(decoder), 0, known);
    // True also when the pair only met an existing name, so the index counts and the caller's loop
    // goes on.
    return true;
}

int32_t lmRegisterCodecs(LmCodecRegistry& registry, LmCodecFactory factory) {
    int32_t index = 0;
    while (lmRegisterCodecPair(registry, factory, index)) ++index;
    return index;
}

void lmRegisterBuiltinCodecs(LmCodecRegistry& registry) {
    // The order decides the ids: each new name takes the next free entry.
    lmRegisterCodecs(registry, lmPackBitsCodecFactory);
    lmRegisterCodecs(registry, lmCcittCodecFactory);
    lmRegisterCodecs(registry, lmNoOpCodecFactory);
}

LmCodecRegistry* lmCodecRegistry() {
    LmInstance* instance = lmInstance();
    return instance ? instance->codecRegistry : nullptr;
}

LmCodecId lmCodecRegistryFind(const char* name) {
    const LmCodecRegistry* registry = lmCodecRegistry();
    // 0 stands both for an unknown name and for no registry.
    return registry ? registry->find(name) : 0;
}

LmCodecId lmCodecRegistryAdd(const char* name, std::unique_ptr<LmCodecHandle> encoder,
                             std::unique_ptr<LmCodecHandle> decoder, int32_t value,
                             LmCodecId known) {
    LmCodecRegistry* registry = lmCodecRegistry();
    // Without a registry both handles are deleted on return, since they were passed by value.
    return registry ? registry->add(name, std::move(encoder), std::move(decoder), value, known) : 0;
}
