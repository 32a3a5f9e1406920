#include <algorithm>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/proxy/zombie_data.h"
#include "database/core/proxy_support.h"
#include "database/include/dxf_filer.h"

namespace {

constexpr int kBitCountGroup = 93;
constexpr int kEndGroup = 94;
constexpr uint8_t kEndOfReferences = 0;
constexpr int kByteBits = KxDbBitStream::kByteBits;

struct ReferenceForm {
    KxDb::ReferenceKind kind;
    int code;
    Ozra::ErrorStatus (KxDbDwgFiler::*read)(KxDbObjectId&);
    Ozra::ErrorStatus (KxDbDwgFiler::*write)(KxDbObjectId);
};

constexpr ReferenceForm kForms[] = {
    {KxDb::kSoftOwnershipRef, KxDb::kDxfSoftOwner, &KxDbDwgFiler::readSoftOwner,
     &KxDbDwgFiler::writeSoftOwner},
    {KxDb::kHardOwnershipRef, KxDb::kDxfHardOwner, &KxDbDwgFiler::readHardOwner,
     &KxDbDwgFiler::writeHardOwner},
    {KxDb::kSoftPointerRef, KxDb::kDxfSoftPointer, &KxDbDwgFiler::readSoftPointer,
     &KxDbDwgFiler::writeSoftPointer},
    {KxDb::kHardPointerRef, KxDb::kDxfHardPointer, &KxDbDwgFiler::readHardPointer,
     &KxDbDwgFiler::writeHardPointer},
};

template <class Field>
const ReferenceForm* findForm(int value, Field field) {
    const auto found = std::ranges::find(kForms, value, field);
    return found == std::end(kForms) ? nullptr : found;
}

const ReferenceForm* formOfKind(int kind) {
    return findForm(kind, &ReferenceForm::kind);
}

/// Appends the bytes, as far as the stream stays within `limit` bits.
void appendBits(KxDbBitStream& stream, std::string_view bytes, int64_t limit) {
    for (const char byte : bytes) {
        const int count = static_cast<int>(std::min<int64_t>(kByteBits, limit - stream.bitSize()));
        if (count <= 0) return;
        stream.writeBits(static_cast<uint8_t>(byte) >> (kByteBits - count), count);
    }
}

}  // namespace

Ozra::ErrorStatus KxDbZombieBitData::takeReferences(KxDbBitStream stream) {
    references.clear();
    for (stream.seekBit(0); stream.bitsLeft() > 0;) {
        const ReferenceForm* form = formOfKind(stream.readRaw<uint8_t>());
        const auto id = KxDbObjectId::fromOldId(stream.readRaw<intptr_t>());
        if (!form || stream.status() != Ozra::eOk) return Ozra::eFilerError;
        references.push_back({form->kind, id});
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbZombieBitData::dwgIn(KxDbDwgFiler* filer) {
    bits.reset();
    references.clear();
    if (filer->filerType() != KxDb::kFilerFile) return dwgInFromMemory(filer);

    auto* record = dynamic_cast<KxDbBitStreamFiler*>(filer);
    if (!record) return Ozra::eFilerError;

    KxDbBitStream filedReferences;
    Ozra::ErrorStatus status = record->copyDataTo(bits);
    if (status == Ozra::eOk) status = record->copyReferencesTo(filedReferences);
    return status == Ozra::eOk ? takeReferences(std::move(filedReferences)) : status;
}

Ozra::ErrorStatus KxDbZombieBitData::dwgInFromMemory(KxDbDwgFiler* filer) {
    if (const auto status = dwgInClassDescription(filer); status != Ozra::eOk) return status;

    const int64_t bitCount = filer->next<uint32_t>();
    std::string bytes;
    filer->readByteArray(bytes, (bitCount + kByteBits - 1) / kByteBits);
    appendBits(bits, bytes, bitCount);

    for (uint8_t tag; filer->readBytes(&tag, 1) == Ozra::eOk && tag != kEndOfReferences;) {
        const ReferenceForm* form = formOfKind(tag);
        if (!form) return Ozra::eFilerError;
        references.push_back({form->kind, {}});
        (filer->*form->read)(references.back().id);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbZombieBitData::dwgOut(KxDbDwgFiler* filer) const {
    const bool isFile = filer->filerType() == KxDb::kFilerFile;
    if (isFile) {
        auto* record = dynamic_cast<KxDbBitStreamFiler*>(filer);
        const auto status = record ? bits.writeToFiler(record) : Ozra::eFilerError;
        if (status != Ozra::eOk) return status;
    } else {
        if (const auto status = dwgOutClassDescription(filer); status != Ozra::eOk) return status;
        filer->write(static_cast<uint32_t>(bits.bitSize()));
        bits.dwgOut(filer);
    }

    for (const auto& [kind, id] : references) {
        if (!isFile) filer->writeBytes(&kind, 1);
        (filer->*formOfKind(kind)->write)(id);
    }
    if (!isFile) filer->writeBytes(&kEndOfReferences, 1);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbZombieBitData::dxfIn(KxDbDxfFiler* filer) {
    bits.reset();
    references.clear();

    int64_t expected = 0;
    for (resbuf group; filer->nextGroup(group);) {
        const bool isIncomplete = bits.bitSize() < expected;
        if (group.code == KxDb::kDxfBinary) {
            if (expected == 0) return Ozra::eBadDxfSequence;
            appendBits(bits, group.bytes(), expected);
        } else if (isIncomplete && bits.bitSize() > 0) {
            return Ozra::eBadDxfSequence;
        } else if (group.code == kBitCountGroup) {
            expected = static_cast<uint32_t>(group.value.int32);
        } else if (group.code == kEndGroup) {
            return isIncomplete ? Ozra::eBadDxfSequence : Ozra::eOk;
        } else if (const ReferenceForm* form = findForm(group.code, &ReferenceForm::code)) {
            references.push_back({form->kind, group.objectId()});
        } else {
            return Ozra::eBadDxfSequence;
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbZombieBitData::dxfOut(KxDbDxfFiler* filer) const {
    filer->writeUInt32(kBitCountGroup, static_cast<uint32_t>(bits.bitSize()));

    // The last chunk has a spare byte when the bits fill it exactly, unless it is a full one.
    constexpr size_t kChunkSize = 127;
    std::vector<uint8_t> bytes(bits.bytes().begin(), bits.bytes().end());
    if (bits.bitSize() % kByteBits == 0 && bytes.size() % kChunkSize != 0) bytes.push_back(0);
    filer->writeChunks(KxDb::kDxfBinary, bytes.data(), bytes.size());

    for (const auto& [kind, id] : references) filer->writeObjectId(formOfKind(kind)->code, id);
    return filer->writeUInt32(kEndGroup, 0);
}

void KxDbZombieBitData::getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const {
    for (const auto& [kind, id] : references) {
        ids.append(id);
        codes.append(formOfKind(kind)->code);
    }
}

KxDbObject* KxDbZombieBitData::buildObject() const {
    return m_owner.database() ? kxdbRereadObject(*m_owner.object()) : nullptr;
}
