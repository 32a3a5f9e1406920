/*
 * Handles linked lists of values tagged with DXF group codes. The code of a link decides which
 * member of its value is in use, so freeing and copying first ask kxdbGroupCodeToType for the
 * type. Text and binary chunks own a buffer, while the other types lie within the link.
 * KxDbResBufBuilder appends links to a chain that it owns until release() hands it over, and
 * kxdbFreeResBufChain frees such a chain.
 */
#include "database/include/resbuf.h"

#include <algorithm>
#include <array>

#include <new>

#include "database/core/fatal.h"
#include "database/include/memory.h"
#include "database/include/object_id.h"
#include "geometry/foundation/values.h"

namespace {

using namespace KxDb;

constexpr struct {
    int first;
    int last;
    DwgDataType type;
} kRanges[] = {
    {-6, -5, kDwgNull},
    {-4, -4, kDwgInt32},
    {-3, -3, kDwgNull},
    {-2, -2, kDwgHardPointerId},
    {-1, -1, kDwgSoftPointerId},
    {0, 9, kDwgText},
    {10, 17, kDwg3Real},
    {38, 59, kDwgReal},
    {60, 79, kDwgInt16},
    {90, 99, kDwgInt32},
    {100, 100, kDwgText},
    {102, 102, kDwgText},
    {105, 105, kDwgText},
    {140, 149, kDwgReal},
    {170, 179, kDwgInt16},
    {210, 219, kDwg3Real},
    {270, 279, kDwgInt16},
    {280, 289, kDwgInt8},
    {300, 309, kDwgText},
    {310, 319, kDwgBinaryChunk},
    {320, 329, kDwgHandle},
    {330, 339, kDwgSoftPointerId},
    {340, 349, kDwgHardPointerId},
    {350, 359, kDwgSoftOwnershipId},
    {360, 369, kDwgHardOwnershipId},
    {999, 1003, kDwgText},
    {1004, 1004, kDwgBinaryChunk},
    {1005, 1005, kDwgText},
    {1010, 1013, kDwg3Real},
    {1040, 1042, kDwgReal},
    {1070, 1070, kDwgInt16},
    {1071, 1071, kDwgInt32},
};

constexpr int kLowestCode = kDxfDictionaryMark;
constexpr int kHighestCode = kDxfXDataInt32;

// Spreads the rows into one slot per code, so a lookup is a single index. Code 62 lies in the row
// 60 to 79 and gets kDwgInt16; 80 lies in no row and stays kDwgNotRecognized. The table is filled
// at compile time, so a row reaching past the two bounds does not compile.
constexpr auto kTypes = [] {
    std::array<uint8_t, kHighestCode - kLowestCode + 1> types = {};
    types.fill(kDwgNotRecognized);
    for (const auto& [first, last, type] : kRanges) {
        for (int code = first; code <= last; ++code) types[code - kLowestCode] = type;
    }
    return types;
}();

/// A copy with a terminator, or null.
char* duplicate(std::string_view bytes) {
    char* copy = nullptr;
    // The extra byte is for the terminator: three bytes take a buffer of four.
    if (newKxDbBuffer(copy, static_cast<int>(bytes.size() + 1)) != Ozra::eOk) return nullptr;
    *std::ranges::copy(bytes, copy).out = '\0';
    return copy;
}

}  // namespace

KxDb::DwgDataType kxdbGroupCodeToType(int code) {
    // Answered ahead of the range check, so the result does not depend on the table's bounds.
    if (code == kDxfNoItem) return kDwgNull;
    if (code < kLowestCode || code > kHighestCode) return kDwgNotRecognized;
    return static_cast<DwgDataType>(kTypes[code - kLowestCode]);
}

std::string_view resbuf::bytes() const {
    if (!value.binary.bytes || value.binary.length <= 0) return {};
    return {value.binary.bytes, static_cast<size_t>(value.binary.length)};
}

KxGePoint2d resbuf::point2d() const {
    return {value.point[0], value.point[1]};
}

KxGePoint3d resbuf::point3d() const {
    return {value.point[0], value.point[1], value.point[2]};
}

KxGeVector2d resbuf::vector2d() const {
    return {value.point[0], value.point[1]};
}

KxGeVector3d resbuf::vector3d() const {
    return {value.point[0], value.point[1], value.point[2]};
}

KxDbHandle resbuf::handle() const {
    KxDbHandle result;
    result.copyFromOldType(value.handle);
    return result;
}

KxDbObjectId resbuf::objectId() const {
    KxDbObjectId id;
    // An empty name, or one that resolves to no object, gives a null id.
    if (value.name[0] == 0 || kxdbGetObjectId(id, value.name) != Ozra::eOk) return {};
    return id;
}

bool resbuf::setText(std::string_view text) {
    // The old pointer is overwritten, not freed, because kxdbCopyResBuf calls this while the link
    // still shares its source's text. A caller replacing text that the link owns must free it
    // first.
    value.text = duplicate(text);
    return value.text != nullptr;
}

bool resbuf::setBytes(std::string_view bytes) {
    char* const copy = bytes.empty() ? nullptr : duplicate(bytes);
    // The length leaves out the terminator, and is 0 whenever there is no buffer. Empty input
    // therefore succeeds with null, while a failed allocation also leaves null but answers false.
    value.binary = {copy ? static_cast<int32_t>(bytes.size()) : 0, copy};
    return copy || bytes.empty();
}

void resbuf::setPoint(const KxGePoint3d& point) {
    value.point[0] = point.x;
    value.point[1] = point.y;
    value.point[2] = point.z;
}

void resbuf::setHandle(const KxDbHandle& handle) {
    handle.copyToOldType(value.handle);
}

void resbuf::setObjectId(KxDbObjectId id) {
    // Clears the whole value first, so that a null id leaves an empty name, which objectId() reads
    // back as null.
    value = {};
    if (id) kxdbGetKdsName(value.name, id);
}

void kxdbFreeResBufContents(resbuf* buffer) {
    if (!buffer) return;
    // The code must still be the one under which the value was set; otherwise a buffer would leak,
    // or other data would be freed as a pointer.
    const DwgDataType type = kxdbGroupCodeToType(buffer->code);
    if (type == kDwgText) {
        delString(buffer->value.text);
    } else if (type == kDwgBinaryChunk) {
        freeKxDbBuffer(buffer->value.binary.bytes);
        buffer->value.binary = {};
    }
}

void kxdbFreeResBufChain(resbuf* chain) {
    while (chain) {
        // Read before the link that holds it is freed.
        resbuf* const next = chain->next;
        kxdbFreeResBufContents(chain);
        freeKxDbBuffer(chain);
        chain = next;
    }
}

bool kxdbCopyResBuf(const resbuf& item, resbuf& copy) {
    // For a moment both links share any buffer, and `next` is copied too. The lines below give the
    // copy a buffer of its own, or null if that fails, so the two can be freed separately.
    copy = item;
    const DwgDataType type = kxdbGroupCodeToType(item.code);
    if (type == kDwgText && item.value.text) return copy.setText(item.value.text);
    if (type == kDwgBinaryChunk) return copy.setBytes(item.bytes());
    // The name is resolved and written anew, so one that no longer resolves becomes an empty value
    // in the copy.
    if (isIdType(type)) copy.setObjectId(item.objectId());
    return true;
}

resbuf& KxDbResBufBuilder::append(int code) {
    char* memory = nullptr;
    // Running out of memory ends the program here, which is why append can return a reference.
    if (newKxDbBuffer(memory, sizeof(resbuf)) != Ozra::eOk) kxdbFatal("resbuf", Ozra::eOutOfMemory);
    resbuf* const link = new (memory) resbuf{.code = static_cast<int16_t>(code)};
    if (m_tail) {
        m_tail->next = link;
    } else {
        m_chain.reset(link);
    }
    m_tail = link;
    return *link;
}

resbuf& KxDbResBufBuilder::appendCopy(const resbuf& item) {
    resbuf& link = append(item.code);
    if (!kxdbCopyResBuf(item, link)) kxdbFatal("resbuf", Ozra::eOutOfMemory);
    // The copy took over the item's `next`, which would tie this chain to the links of another.
    link.next = nullptr;
    return link;
}

resbuf* KxDbResBufBuilder::release() {
    // Without this, a later append would write into the chain just given away instead of starting
    // a new one.
    m_tail = nullptr;
    return m_chain.release();
}
