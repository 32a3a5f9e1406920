#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/include/dxf_filer.h"

/// The groups that all entities share, as an input filer has absorbed them.
struct KxDbCommonDxfGroups {
    static constexpr int16_t kVisibilityNotSet = -9999;

    KxDbObjectId entityName;
    KxDbHandle handle;
    std::optional<std::string> typeName;
    std::optional<std::string> linetypeName;
    std::optional<std::string> layerName;
    int16_t color = KxDb::kColorNotSet;
    int16_t visibility = kVisibilityNotSet;
    int16_t paperSpace = 0;
    double linetypeScale = 0;
    double elevation = 0;
    double thickness = 0;

    /// Makes each group as a new one has it, in place: what held a text keeps no text.
    void reset();
};

/// What the DXF input filers share: one item of look-ahead, the stops at class boundaries, and
/// the first error with its message. A concrete filer supplies the raw items.
class BaseDxfInFiler : public KxDbDxfFiler {
public:
    BaseDxfInFiler();
    ~BaseDxfInFiler() override;

    /// Makes the filer ready for the next object, with the message of a failure that nothing has
    /// told yet. It answers eNotImplemented, as the position does not move.
    Ozra::ErrorStatus rewindFiler() override;
    Ozra::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override { m_status = Ozra::eOk; }
    const char* errorMessage() const override;
    Ozra::ErrorStatus setErrorV(Ozra::ErrorStatus status, const char* format,
                                va_list arguments) override;

    Ozra::ErrorStatus readResBuf(resbuf* item) override;
    Ozra::ErrorStatus pushBackItem() override;
    bool atEOF() override { return m_status == Ozra::eEndOfFile; }
    bool atSubclassData(const char* className) override;
    bool atExtendedData() override;
    bool atEndOfObject() override;
    void haltAtClassBoundries(bool halt) override { m_halting = halt; }
    double elevation() const override { return m_common.elevation; }
    double thickness() const override { return m_common.thickness; }

    /// Looks ahead, within the current object, for the first item of this code. The caller frees
    /// the contents of the copy.
    virtual bool findResBuf(int code, resbuf* item) = 0;

    /// While this is on, the groups of commonGroups() go there and are not delivered.
    void absorbCommonGroups(bool absorb) { m_absorbing = absorb; }
    bool isAbsorbing() const { return m_absorbing; }
    const KxDbCommonDxfGroups& commonGroups() const { return m_common; }
    KxDbCommonDxfGroups& commonGroups() { return m_common; }
    int16_t paperSpaceFlag() const { return m_common.paperSpace; }

    /// For an entity that its writer gave no subclass markers: each class that asks for its
    /// marker finds it. The entity's own class takes the groups of its own that lead, and the
    /// class after it all the rest. rewindFiler ends it.
    void impliesSubclassMarkers(bool implies) { m_impliesMarkers = implies; }

    /// What an object's groups may hold that is read and passed over.
    enum class PassedOver { kOwner, kApplicationList };
    /// Tells that groups of the file were passed over, so that the reader can say so once for
    /// each kind; `name` is that of the application for a list. This filer says nothing.
    virtual void notePassedOver(PassedOver kind, const char* name);

    /// The drawing whose records the groups name, for a filer that serves no read of a file; null
    /// where that is the current drawing.
    KxDbDatabase* drawing() const { return m_drawing; }
    void setDrawing(KxDbDatabase* drawing) { m_drawing = drawing; }

    /// The layers that the objects of this filer named, so that the next object that names one
    /// finds it without a search. Null for a name not met yet in that database, or a layer gone.
    /// Entities on a few layers are the rule, so the layers found last are held in a small table
    /// of their own, each in a place that its name gives, and compared before the search.
    KxDbObjectId knownLayer(const std::string& name, const KxDbDatabase* database) const;
    void noteLayer(const std::string& name, const KxDbDatabase* database, KxDbObjectId id);

    /// Takes the item last read, which must be a group 5 or 105, as the object's handle.
    Ozra::ErrorStatus readHandleItem();

    /// A proxy that has data already calls this before it asks atSubclassData for its marker; the
    /// end of the object is then no error.
    void expectProxyEnd();

    // All of these are fatal.
    Ozra::ErrorStatus writeObjectId(int, const KxDbObjectId&) override;
    Ozra::ErrorStatus writeChar(int, char) override;
    Ozra::ErrorStatus writeString(int, const char*) override;
    Ozra::ErrorStatus writeBChunk(int, const kds_binary&) override;
    Ozra::ErrorStatus writeKxDbHandle(int, const KxDbHandle&) override;
    Ozra::ErrorStatus writeInt32(int, int32_t) override;
    Ozra::ErrorStatus writeInt16(int, int16_t) override;
    Ozra::ErrorStatus writeUInt32(int, uint32_t) override;
    Ozra::ErrorStatus writeUInt16(int, uint16_t) override;
    Ozra::ErrorStatus writeUInt8(int, uint8_t) override;
    Ozra::ErrorStatus writeBoolean(int, bool) override;
    Ozra::ErrorStatus writeDouble(int, double, int) override;
    Ozra::ErrorStatus writePoint2d(int, const KxGePoint2d&, int) override;
    Ozra::ErrorStatus writePoint3d(int, const KxGePoint3d&, int) override;
    Ozra::ErrorStatus writeVector2d(int, const KxGeVector2d&, int) override;
    Ozra::ErrorStatus writeVector3d(int, const KxGeVector3d&, int) override;
    Ozra::ErrorStatus writeScale3d(int, const KxGeScale3d&, int) override;

protected:
    /// Makes the next raw item the current one; when an item is pushed back, only clears that
    /// flag. Answers false, after recording the reason, when there is none.
    virtual bool readRawItem() = 0;

    /// Stops the reading with eEndOfFile, which is no failure.
    Ozra::ErrorStatus stopAtBoundary(const char* message);

    resbuf m_item;  ///< The current item, which owns its text or bytes.
    bool m_pushedBack = false;
    bool m_proxyHasData = false;
    Ozra::ErrorStatus m_status = Ozra::eOk;

private:
    void dropItem();
    bool fetchItem();
    bool stopsAtItem();
    bool absorbItem();
    bool isAtBoundary();
    bool isAtProxyData(const char* className, bool proxyHasData);
    bool rejectSubclass(const char* className);
    bool takeImpliedMarker(const char* className);
    bool endsImpliedEntityGroups();
    void stopAtSubclass(std::string_view marker);
    void stopAtItemBoundary(int messageId);

    bool m_absorbing = false;
    bool m_halting = false;
    bool m_impliesMarkers = false;
    /// Whether the class whose marker was implied last is the entity's own.
    bool m_isInImpliedEntity = false;
    /// A message that is still to be written: that of a stop at a subclass marker, or one given
    /// by its number (a stop at the group that ends the object's own groups, or the message of a
    /// failure that an object that has just begun may give).
    enum class PendingMessage : uint8_t { kNone, kSubclass, kNumbered };

    /// Every class of every object ends at a subclass marker, and every object at the next one,
    /// so the message of such a stop, and the message that each object starts with, is written
    /// only when it is asked for: until then it is the marker or the number of the message alone.
    mutable std::string m_message;
    mutable PendingMessage m_pendingMessage = PendingMessage::kNone;
    int m_pendingMessageId = 0;
    std::string m_pendingSubclass;  ///< Keeps its memory from one object to the next.
    KxDbCommonDxfGroups m_common;
    using KnownLayers = std::unordered_map<std::string, KxDbObjectId>;
    KnownLayers m_knownLayers;
    /// Entries of m_knownLayers found lately, each in the place of its name, or null; an entry
    /// stays where it is until the map is cleared.
    static constexpr std::size_t kRecentLayerPlaces = 256;
    using RecentLayers = std::array<const KnownLayers::value_type*, kRecentLayerPlaces>;
    static std::size_t recentLayerPlace(const std::string& name);
    mutable RecentLayers m_recentLayers{};
    const KxDbDatabase* m_knownLayersDatabase = nullptr;
    KxDbDatabase* m_drawing = nullptr;
};
