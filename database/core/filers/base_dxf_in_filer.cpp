#include "database/core/filers/base_dxf_in_filer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "database/core/filers/filer_strings.h"
#include "database/include/fatal_error.h"
#include "database/include/resource_strings.h"

namespace {

constexpr size_t kMessageSize = 200;

/// The marker that older files have for each proxy class.
constexpr struct {
    std::string_view className;
    std::string_view oldMarker;
} kProxyMarkers[] = {
    {"KxDbProxyObject", "KxDbZombieObject"},
    {"KxDbProxyEntity", "KxDbZombieEntity"},
};

/// The marker that older files have for a class that is no proxy.
constexpr struct {
    std::string_view className;
    std::string_view oldMarker;
} kOlderMarkers[] = {
    {"KxDbRasterImageDefReactor", "RasterImageDefReactor"},
};

constexpr char kEntityClass[] = "KxDbEntity";

/// Whether the two names are the same, byte for byte. A layer's name is short, so this compares
/// in place, byte after byte.
bool isSameName(std::string_view name, std::string_view other) {
    if (name.size() != other.size()) return false;
    for (size_t place = 0; place < name.size(); ++place) {
        if (name[place] != other[place]) return false;
    }
    return true;
}

/// The groups that the entity's own class reads or passes over, beside those that the filer
/// absorbs: proxy graphics, and properties of later releases.
bool isEntityGroup(int code) {
    constexpr int kGraphicsSize = KxDb::kDxfInt32 + 2;
    constexpr int kShadowMode = 284;
    constexpr int kMaterial = 347;
    constexpr int kVisualStyle = 348;
    switch (code) {
        case kGraphicsSize:
        case KxDb::kDxfBinary:
        case kShadowMode:
        case kMaterial:
        case kVisualStyle:
            return true;
        default:
            return false;
    }
}

/// Empty for a class that is no proxy.
std::string_view oldProxyMarker(std::string_view className) {
    for (const auto& proxy : kProxyMarkers) {
        if (proxy.className == className) return proxy.oldMarker;
    }
    return {};
}

/// Empty for a class whose marker never changed.
std::string_view olderMarker(std::string_view className) {
    for (const auto& renamed : kOlderMarkers) {
        if (renamed.className == className) return renamed.oldMarker;
    }
    return oldProxyMarker(className);
}

bool isMarkerOf(std::string_view marker, std::string_view className) {
    return marker == className || (!marker.empty() && marker == olderMarker(className));
}

[[noreturn]] void refuseWrite(const char* operation) {
    kxrx_abort("Unimplemented function BaseDxfInFiler::%s called", operation);
}

}  // namespace

void KxDbCommonDxfGroups::reset() {
    entityName = KxDbObjectId();
    handle = KxDbHandle();
    typeName.reset();
    linetypeName.reset();
    layerName.reset();
    color = KxDb::kColorNotSet;
    visibility = kVisibilityNotSet;
    paperSpace = 0;
    linetypeScale = 0;
    elevation = 0;
    thickness = 0;
}

BaseDxfInFiler::BaseDxfInFiler() : m_message(kxdbString(kStringBadDxfObject)) {}

BaseDxfInFiler::~BaseDxfInFiler() {
    dropItem();
}

void BaseDxfInFiler::expectProxyEnd() {
    m_proxyHasData = true;
}

Ozra::ErrorStatus BaseDxfInFiler::rewindFiler() {
    m_status = Ozra::eOk;
    m_absorbing = false;
    m_halting = false;
    m_impliesMarkers = false;
    m_isInImpliedEntity = false;
    m_common.reset();
    // A failure of the next object must not be told in the words of where the last one stopped.
    // Its own message is written only if it is asked for.
    m_pendingMessageId = kStringBadDxfObject;
    m_pendingMessage = PendingMessage::kNumbered;
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus BaseDxfInFiler::filerStatus() const {
    return m_status == Ozra::eEndOfFile ? Ozra::eOk : m_status;
}

const char* BaseDxfInFiler::errorMessage() const {
    if (m_pendingMessage == PendingMessage::kSubclass) {
        char message[kMessageSize];
        std::snprintf(message, sizeof message, kxdbString(kStringNextSubclass),
                      m_pendingSubclass.c_str());
        m_message = message;
    } else if (m_pendingMessage == PendingMessage::kNumbered) {
        m_message = kxdbString(m_pendingMessageId);
    }
    m_pendingMessage = PendingMessage::kNone;
    return m_message.c_str();
}

Ozra::ErrorStatus BaseDxfInFiler::setErrorV(Ozra::ErrorStatus status, const char* format,
                                            va_list arguments) {
    if (!isOk()) return m_status;
    if (format) {
        // An argument may be the present message, or the text of the current item.
        char message[kMessageSize];
        std::vsnprintf(message, sizeof message, format, arguments);
        m_message = message;
        m_pendingMessage = PendingMessage::kNone;
    }
    m_status = status;
    if (status != Ozra::eEndOfFile) {
        dropItem();
        m_pushedBack = false;
    }
    return m_status;
}

Ozra::ErrorStatus BaseDxfInFiler::stopAtBoundary(const char* message) {
    if (!isOk()) return m_status;
    m_message = message;
    m_pendingMessage = PendingMessage::kNone;
    m_status = Ozra::eEndOfFile;
    return m_status;
}

/// The same as stopAtBoundary with the message of that number.
void BaseDxfInFiler::stopAtItemBoundary(int messageId) {
    if (!isOk()) return;
    m_pendingMessageId = messageId;
    m_pendingMessage = PendingMessage::kNumbered;
    m_status = Ozra::eEndOfFile;
}

/// The same as setError with eEndOfFile and the message of the next subclass.
void BaseDxfInFiler::stopAtSubclass(std::string_view marker) {
    if (!isOk()) return;
    m_pendingSubclass = marker;
    m_pendingMessage = PendingMessage::kSubclass;
    m_status = Ozra::eEndOfFile;
}

void BaseDxfInFiler::dropItem() {
    kxdbFreeResBufContents(&m_item);
    m_item.code = KxDb::kDxfNoItem;
}

bool BaseDxfInFiler::stopsAtItem() {
    switch (m_item.code) {
        case KxDb::kDxfObjectType:
            m_pushedBack = true;
            stopAtItemBoundary(kStringNextObject);
            return true;
        case KxDb::kDxfSubclass:
            stopAtSubclass(m_item.text());
            return true;
        case KxDb::kDxfXDataApplication:
        case KxDb::kDxfXDataMark:
            m_pushedBack = m_item.code == KxDb::kDxfXDataApplication;
            stopAtItemBoundary(kStringXDataFollows);
            return true;
        default:
            return false;
    }
}

bool BaseDxfInFiler::absorbItem() {
    switch (m_item.code) {
        case KxDb::kDxfObjectType:
            if (filerType() == KxDb::kFilerFile) return false;
            m_common.typeName = m_item.text();
            break;
        case KxDb::kDxfEntityName:
            m_common.entityName = m_item.objectId();
            break;
        case KxDb::kDxfHandle:
            readHandleItem();
            break;
        case KxDb::kDxfLinetypeName:
            m_common.linetypeName = m_item.text();
            break;
        case KxDb::kDxfLayerName:
            m_common.layerName = m_item.text();
            break;
        case KxDb::kDxfElevation:
            m_common.elevation = m_item.value.real;
            break;
        case KxDb::kDxfThickness:
            m_common.thickness = m_item.value.real;
            break;
        case KxDb::kDxfLinetypeScale:
            m_common.linetypeScale = m_item.value.real;
            break;
        case KxDb::kDxfVisibility:
            m_common.visibility = m_item.value.int16;
            break;
        case KxDb::kDxfColor:
            m_common.color = m_item.value.int16;
            break;
        case KxDb::kDxfPaperSpace:
            m_common.paperSpace = m_item.value.int16;
            break;
        default:
            return false;
    }
    return true;
}

/// Makes the next item that is to be delivered the current one.
bool BaseDxfInFiler::fetchItem() {
    while (m_status == Ozra::eOk) {
        if (!m_pushedBack) dropItem();
        if (!readRawItem()) return false;
        if (m_halting && stopsAtItem()) return false;
        if (m_absorbing && absorbItem()) continue;
        if (m_halting && endsImpliedEntityGroups()) return false;
        if (m_item.code != KxDb::kDxfComment) return true;
    }
    return false;
}

Ozra::ErrorStatus BaseDxfInFiler::readResBuf(resbuf* item) {
    const bool hasItem = fetchItem();
    if (item) *item = hasItem ? m_item : resbuf();
    return m_status;
}

Ozra::ErrorStatus BaseDxfInFiler::pushBackItem() {
    if (m_status != Ozra::eOk) return m_status;
    if (m_pushedBack) return Ozra::eFilerError;
    m_pushedBack = true;
    return Ozra::eOk;
}

Ozra::ErrorStatus BaseDxfInFiler::readHandleItem() {
    if (m_item.code != KxDb::kDxfHandle && m_item.code != KxDb::kDxfDimStyleHandle) {
        setError(kxdbString(kStringHandleExpected), m_item.code);
        return filerStatus();
    }
    m_common.handle = m_item.text();
    if (m_common.handle.isNull()) {
        setError(Ozra::eBrokenHandle, kxdbString(kStringBrokenHandle), m_item.text());
    }
    return filerStatus();
}

/// Looks at the next item without taking it.
bool BaseDxfInFiler::isAtBoundary() {
    if (readResBuf(nullptr) == Ozra::eOk) pushBackItem();
    return m_status == Ozra::eEndOfFile;
}

/// The first group that is not the entity's own belongs to the class after it.
bool BaseDxfInFiler::endsImpliedEntityGroups() {
    if (!m_isInImpliedEntity || isEntityGroup(m_item.code)) return false;
    stopAtSubclass("that follows KxDbEntity");
    m_pushedBack = true;
    return true;
}

bool BaseDxfInFiler::takeImpliedMarker(const char* className) {
    if (m_status == Ozra::eEndOfFile && m_item.code != KxDb::kDxfObjectType) m_status = Ozra::eOk;
    m_isInImpliedEntity = std::string_view(className) == kEntityClass;
    return isOk();
}

void BaseDxfInFiler::notePassedOver(PassedOver, const char*) {}

/// A place in the table of recent layers from the name's length and its first and last bytes:
/// cheap to find, and any two names that share a place are told apart by comparing them.
std::size_t BaseDxfInFiler::recentLayerPlace(const std::string& name) {
    constexpr uint32_t kBasis = 2166136261;
    constexpr uint32_t kPrime = 16777619;
    constexpr std::size_t kEndBytes = 8;
    const auto mix = [](uint32_t hash, unsigned char byte) { return (hash ^ byte) * kPrime; };

    uint32_t hash = mix(kBasis, static_cast<unsigned char>(name.size()));
    const std::size_t size = name.size();
    const std::size_t head = std::min(size, kEndBytes);
    const std::size_t tail = std::max(head, size - std::min(size, kEndBytes));
    for (std::size_t index = 0; index < head; ++index) hash = mix(hash, name[index]);
    for (std::size_t index = tail; index < size; ++index) hash = mix(hash, name[index]);
    return (hash ^ (hash >> 16)) % kRecentLayerPlaces;
}

KxDbObjectId BaseDxfInFiler::knownLayer(const std::string& name,
                                        const KxDbDatabase* database) const {
    if (database != m_knownLayersDatabase) return {};
    const KnownLayers::value_type*& recent = m_recentLayers[recentLayerPlace(name)];
    if (!recent || !isSameName(recent->first, name)) {
        const auto known = m_knownLayers.find(name);
        if (known == m_knownLayers.end()) return {};
        recent = &*known;
    }
    const KxDbObjectId id = recent->second;
    return id.isErased() ? KxDbObjectId() : id;
}

void BaseDxfInFiler::noteLayer(const std::string& name, const KxDbDatabase* database,
                               KxDbObjectId id) {
    if (database != m_knownLayersDatabase) {
        m_knownLayers.clear();
        m_recentLayers.fill(nullptr);
    }
    m_knownLayersDatabase = database;
    m_knownLayers.insert_or_assign(name, id);
}

bool BaseDxfInFiler::atSubclassData(const char* className) {
    // The proxy's word holds for this one question.
    const bool proxyHasData = std::exchange(m_proxyHasData, false);
    if (m_impliesMarkers) return takeImpliedMarker(className);
    if (!isAtBoundary()) return false;
    if (m_item.code == KxDb::kDxfSubclass && isMarkerOf(m_item.text(), className)) {
        m_status = Ozra::eOk;
        return true;
    }
    if (oldProxyMarker(className).empty()) return rejectSubclass(className);
    return isAtProxyData(className, proxyHasData);
}

/// A proxy keeps the groups of any class, marker and all.
bool BaseDxfInFiler::isAtProxyData(const char* className, bool proxyHasData) {
    if (m_item.code == KxDb::kDxfSubclass) {
        m_status = Ozra::eOk;
        m_pushedBack = true;
        return true;
    }
    const bool isAtEnd =
        m_item.code == KxDb::kDxfObjectType || m_item.code == KxDb::kDxfXDataApplication;
    if (!isAtEnd || !proxyHasData) return rejectSubclass(className);
    m_pushedBack = true;
    return false;
}

bool BaseDxfInFiler::rejectSubclass(const char* className) {
    setError(Ozra::eUnexpectedClass, kxdbString(kStringSubclassExpected), className);
    return false;
}

bool BaseDxfInFiler::atExtendedData() {
    if (!isAtBoundary()) return false;
    if (m_item.code != KxDb::kDxfXDataMark && m_item.code != KxDb::kDxfXDataApplication)
        return false;
    m_status = Ozra::eOk;
    return true;
}

bool BaseDxfInFiler::atEndOfObject() {
    if (!isAtBoundary() || m_item.code != KxDb::kDxfObjectType) return false;
    m_status = Ozra::eOk;
    return true;
}

Ozra::ErrorStatus BaseDxfInFiler::writeObjectId(int, const KxDbObjectId&) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeChar(int, char) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeString(int, const char*) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeBChunk(int, const kds_binary&) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeKxDbHandle(int, const KxDbHandle&) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeInt32(int, int32_t) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeInt16(int, int16_t) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeUInt32(int, uint32_t) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeUInt16(int, uint16_t) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeUInt8(int, uint8_t) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeBoolean(int, bool) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeDouble(int, double, int) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writePoint2d(int, const KxGePoint2d&, int) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writePoint3d(int, const KxGePoint3d&, int) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeVector2d(int, const KxGeVector2d&, int) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeVector3d(int, const KxGeVector3d&, int) {
    refuseWrite(__func__);
}

Ozra::ErrorStatus BaseDxfInFiler::writeScale3d(int, const KxGeScale3d&, int) {
    refuseWrite(__func__);
}
