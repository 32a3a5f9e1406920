#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/core/legacy/table_index.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/dxf/read_state.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"

/// Reads the entities of one section in the form of release 12: it gathers the groups of each into
/// the legacy engine's record, checks them, and has the scanner make the entity.
class KxDbDxfLegacyEntityReader {
public:
    explicit KxDbDxfLegacyEntityReader(KxDbDxfReadState& state) : m_state(state) {}

    /// Reads the entity that the current group begins, up to the next group 0.
    bool read(int16_t type);
    /// Reads the entity that the current group begins straight from its groups into its fields,
    /// if it is of one of the plain types and the record road would do nothing more with it
    /// than keep its values (see legacy_plain_entities.cpp).
    KxDbDxfClassEntityReader::Road readPlainEntity(int16_t type);
    /// For the end of the section.
    bool finish();

    /// What the plain road looks up for an entity.
    struct PlainIndexes {
        int32_t layer = 0;
        int32_t linetype = KxDb::kByLayerLinetypeIndex;
        KxDbHandle handle;
    };

    /// The records that the plain road's entities take by their indexes.
    struct PlainRecords {
        KxDbHeldIndexLookup layers{KxDb::kLayerIndex};
        KxDbHeldIndexLookup linetypes{KxDb::kLinetypeIndex};
    };

    /// Hashes a name's bytes, so that a name is found without a string of its own. Layer names
    /// are short: a byte at a time costs them less than a hash made for long keys.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const;
    };
    /// Whether two names have the same bytes, compared where they lie.
    struct SameName {
        using is_transparent = void;
        bool operator()(std::string_view first, std::string_view second) const;
    };
    /// The index of each layer that this read has met, by its name as the file gives it.
    using LayerIndexes = std::unordered_map<std::string, int32_t, NameHash, SameName>;

private:
    static constexpr size_t kMaxFields = 24;
    enum Axis { kX, kY, kZ, kAxes };
    /// How often a field was given. One that is no point counts as its x.
    using Counts = std::array<int, kAxes>;

    /// What the groups of the entity at hand have said beyond the record.
    struct Groups {
        std::array<Counts, kMaxFields> counts = {};
        bool hasLayer = false;
        bool hasHandle = false;
        bool hasElevation = false;
        bool hasExplicitZ = false;
        bool hasFollowFlag = false;
        std::optional<double> z;  ///< The coordinate that stands for the elevation.
        KxDbHandle oldHandle;
        std::optional<std::string> blockName;
        std::optional<int> blockFlags;
        int stackingNumber = 0;
        bool inDictionaryList = false;
        bool inReactorList = false;
        bool inApplicationList = false;
        KxDbObjectId extensionDictionary;
        std::vector<KxDbObjectId> reactors;
    };

    /// The polyline or insert that has not had its sequence end yet.
    struct Sequence {
        int16_t type = KxR12::kNoEntity;
        KxDbObjectId id;
        int32_t layerIndex = 0;
        std::optional<int32_t> color;  ///< That its members take.
        std::optional<double> z;
        int vertexCount = 0;
    };

    bool is(int16_t type) const { return m_record.type == type; }

    // legacy_entity_groups.cpp
    bool takeGroup();
    bool takeLayer();
    bool takeLinetype();
    /// Of a name in capitals; none for a name that no linetype can have.
    std::optional<int32_t> linetypeIndexOf(const std::string& name);
    bool takeHandle();
    void takeListControl();
    bool takeFollowFlag();
    bool takeName();
    bool takeBlockReference();
    bool takeDimStyle();
    int32_t currentDimStyle() const;
    bool takeShapeName();
    bool takeIndex(int fieldGroup, int32_t index);
    bool takeField();
    void takeCoordinate(const KxDbEntityField& field, Axis axis);
    double realOf(const KxDbEntityField& field) const;

    // legacy_entities.cpp
    bool checkNesting();
    bool readGroups();
    bool settleLayerAndHandle();
    bool settleFields();
    bool settleField(const KxDbEntityField& field, const Counts& counts);
    void settleExtrusion();
    bool hasExplicitZ() const;
    void settleElevation();
    void settleByType();
    bool settleSequence();
    bool store();
    bool storeBlock();
    bool skipSpaceBlock();
    bool storeViewport();
    bool make();

    // legacy_plain_entities.cpp
    bool isPlainRoadOpen() const;
    /// `propertiesGiven` has a bit for each property that the entity's groups gave;
    /// `layerIndex` is what the layer's name found among the layers met, negative for none.
    bool findPlainIndexes(unsigned propertiesGiven, int32_t layerIndex, PlainIndexes& indexes);
    bool findPlainHandle(bool hasHandle, KxDbHandle& handle);

    KxDbDxfReadState& m_state;
    const KxDbDxfGroup& m_group = m_state.group;
    /// The values and the entity record of the read's engine context.
    KxDbLegacyState& m_legacy = m_state.context().state();
    KxDbEntityRecord& m_record = m_state.context().entityRecord();
    std::span<const KxDbEntityField> m_fields;
    Groups m_given;
    Sequence m_sequence;
    bool m_inBlock = false;
    bool m_inDimensionBlock = false;
    LayerIndexes m_layerIndexes;
    PlainRecords m_plainRecords;
    std::unordered_map<std::string, int32_t> m_blockIndexes;
    std::unordered_map<std::string, int32_t> m_linetypeIndexes;
    std::vector<std::pair<KxDbObjectId, std::vector<KxDbObjectId>>> m_reactors;
    /// The names that the plain road met in the entity at hand, which keep their memory.
    std::string m_plainLinetype;
    std::string m_plainHandle;
    /// The plain entities that follow one another into a space of the drawing.
    KxDbAppendRun m_appendRun;
};

/// The id that a hexadecimal handle has or will have in the drawing; null for the handle 0.
KxDbObjectId kxdbDxfIdFromHandleText(KxDbImpDatabase& database, const std::string& text);

/// Reports a name that no block can have. A star may stand for its first letter.
bool kxdbDxfValidBlockName(const std::string& name);
