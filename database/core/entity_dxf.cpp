// The groups that every entity files through a DXF filer.

#include <algorithm>

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/filers/base_dxf_in_filer.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/proxy_support.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "database/include/opened.h"
#include "database/runtime/message_file.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

// Written as the subclass marker and expected again by dxfInFields().
constexpr char kSubclass[] = "KxDbEntity";
// The group that announces the byte count of the graphics, ahead of the binary chunks.
constexpr int kGraphicsSize = KxDb::kDxfInt32 + 2;

constexpr int kMessageSet = 682;
enum Message { kBadLayer = 1, kBadColor = 3, kBadLinetype = 4, kBadScale = 5, kBadVisibility = 6 };

// The refused value goes along for the message, and the result of setError() becomes the result of
// the read.
template <class Value>
Ozra::ErrorStatus refuse(KxDbDxfFiler* filer, Ozra::ErrorStatus status, Message message,
                         Value value) {
    return filer->setError(status, xmfGetMessage(kMessageSet, message), value);
}

/// The layer of that name in the drawing, or null where it has none.
KxDbObjectId layerNamed(const KxDbDatabase* drawing, const std::string& name) {
    if (!drawing) return {};
    const KxDbOpened<KxDbLayerTable> layers(drawing->layerTableId(), KxDb::kForRead);
    KxDbObjectId layer;
    if (!layers || layers->getAt(name.c_str(), layer) != Ozra::eOk) return {};
    return layer;
}

KxDbObjectId linetypeNamed(const KxDbDatabase* drawing, const std::string& name) {
    if (!drawing) return {};
    const KxDbOpened<KxDbLinetypeTable> linetypes(drawing->linetypeTableId(), KxDb::kForRead);
    KxDbObjectId linetype;
    if (!linetypes || linetypes->getAt(name.c_str(), linetype) != Ozra::eOk) return {};
    return linetype;
}

/// The size comes from the file, so the buffer grows only with what really arrives.
Ozra::ErrorStatus readChunks(KxDbDxfFiler* filer, size_t size, KxDbProxyGraphics& bytes) {
    while (bytes.size() < size) {
        resbuf group;
        filer->nextGroup(group);
        if (!filer->isOk()) return filer->filerStatus();
        // An empty chunk would bring the loop no nearer to its end, so it is refused like a group
        // of the wrong kind.
        if (group.code != KxDb::kDxfBinary || group.bytes().empty()) return Ozra::eBadDxfSequence;

        // Cuts off what exceeds the announced size: with size 300 and chunks of 127 bytes, the
        // third one adds only 46.
        const std::string_view chunk = group.bytes().substr(0, size - bytes.size());
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus KxDbImpEntity::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpObject::dxfOutFields(filer);
    filer->writeString(KxDb::kDxfSubclass, kSubclass);

    const bool withDefaults = filer->includesDefaultValues();
    const bool hasColor = m_colorIndex != KxDb::kColorByLayer;
    const std::string linetype = linetypeName();
    if (withDefaults || isInPaperSpace()) filer->writeInt16(KxDb::kDxfPaperSpace, isInPaperSpace());
    filer->write(KxDb::kDxfLayerName, layerName());
    // The colour goes before the linetype when defaults are included and after it otherwise. The
    // two conditions exclude each other, so it is written at most once.
    if (hasColor && withDefaults) filer->writeInt16(KxDb::kDxfColor, m_colorIndex);
    if (linetype != KxDb::kByLayerLinetypeName) filer->write(KxDb::kDxfLinetypeName, linetype);
    if (hasColor && !withDefaults) filer->writeInt16(KxDb::kDxfColor, m_colorIndex);
    if (linetypeScale() != 1.0) filer->writeDouble(KxDb::kDxfLinetypeScale, linetypeScale());
    if (visibility() == KxDb::kInvisible) filer->writeBoolean(KxDb::kDxfVisibility, true);
    return dxfOutGraphics(filer);
}

Ozra::ErrorStatus KxDbImpEntity::dxfOutGraphics(KxDbDxfFiler* filer) const {
    KxDbProxyGraphics graphics;
    // The graphics are recorded last in this test, so entities and filers that need none are
    // spared the work.
    if (filer->filerType() == KxDb::kFilerFile && needsProxyGraphics() &&
        kxdbRecordDxfGraphics(entity(), graphics)) {
        // The size has to precede the chunks, because readChunks() relies on it to know when to
        // stop.
        filer->writeUInt32(kGraphicsSize, static_cast<uint32_t>(graphics.size()));
        filer->writeChunks(KxDb::kDxfBinary, graphics.data(), graphics.size());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpEntity::dxfInFields(KxDbDxfFiler* filer) {
    // Data that is not at this class's marker is left unread, and the filer's own status is
    // returned, which need not be an error.
    if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass)) {
        return filer->filerStatus();
    }
    // The filer absorbs the properties on its way through the groups of this class.
    const Ozra::ErrorStatus status = dxfInGraphics(filer);
    return status == Ozra::eOk ? dxfInProperties(filer) : status;
}

Ozra::ErrorStatus KxDbImpEntity::dxfInGraphics(KxDbDxfFiler* filer) {
    // Runs to the last group of the class. For an entity that is no proxy, the size group and the
    // chunks behind it are simply passed over.
    for (resbuf group; filer->nextGroup(group);) {
        if (group.code != kGraphicsSize || group.value.int32 == 0 || !object()->isAProxy())
            continue;

        const Ozra::ErrorStatus status = dxfInProxyGraphics(filer, group.value.int32);
        if (status != Ozra::eOk) return status;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpEntity::dxfInProxyGraphics(KxDbDxfFiler* filer, uint32_t size) {
    KxDbProxyGraphics graphics;
    const Ozra::ErrorStatus status = readChunks(filer, size, graphics);
    if (status != Ozra::eOk) return status;
    // Reached only when all announced bytes have arrived, so a broken sequence never sets partial
    // graphics.
    return kxdbSetProxyGraphics(entity(), graphics, workingDatabase(*filer));
}

/// The entities of a file name few layers, each many times: a layer met before is taken again
/// without a search.
Ozra::ErrorStatus KxDbImpEntity::dxfInLayer(BaseDxfInFiler& input, const std::string& name) {
    const KxDbDatabase* drawing = workingDatabase(input);
    if (const KxDbObjectId known = input.knownLayer(name, drawing)) {
        // This path bypasses setLayer(), so the change is announced here before the field is
        // assigned.
        beginLayerChange();
        m_layerId = known;
        return Ozra::eOk;
    }
    KxDbObjectId layer = layerNamed(drawing, name);
    // The engine adds a layer to a drawing in the context that it is current in, which is the
    // read's own; a drawing current nowhere takes none.
    KxDbLegacyContext* context = drawing ? drawing->imp()->legacyContext() : nullptr;
    if (!layer && context) {
        smioFindOrAddLayer(*context, name.c_str());
        // The layer is searched for again because its id is taken from the drawing's own table,
        // not from the call that added it.
        layer = layerNamed(drawing, name);
    }
    if (!layer || setLayer(layer, true) != Ozra::eOk) return Ozra::eBadDxfLayer;
    // Noted only after setLayer() has accepted the layer, so a refused one is never found as
    // known.
    input.noteLayer(name, drawing, m_layerId);
    return Ozra::eOk;
}

/// The linetype is that of the drawing that the read fills, as the layer is.
Ozra::ErrorStatus KxDbImpEntity::dxfInLinetype(BaseDxfInFiler& input, const std::string& name) {
    const KxDbObjectId linetype = linetypeNamed(workingDatabase(input), name);
    // A missing linetype is an error at once; unlike a layer, it is not added to the drawing.
    if (!linetype) return Ozra::eBadDxfLinetype;
    return setLinetype(linetype, true);
}

Ozra::ErrorStatus KxDbImpEntity::dxfInProperties(KxDbDxfFiler* filer) {
    // Only a BaseDxfInFiler collects the common groups. With any other filer no properties are
    // applied, and that is not an error.
    auto* input = dynamic_cast<BaseDxfInFiler*>(filer);
    return input ? dxfInProperties(*input) : filer->filerStatus();
}

// Applies the collected groups in a fixed order and stops at the first one refused; properties set
// before it stay set. Each group has a value that means absent, and then the entity keeps what it
// has.
Ozra::ErrorStatus KxDbImpEntity::dxfInProperties(BaseDxfInFiler& input) {
    KxDbDxfFiler* const filer = &input;
    const KxDbCommonDxfGroups& groups = input.commonGroups();

    if (groups.layerName) {
        const Ozra::ErrorStatus status = dxfInLayer(input, *groups.layerName);
        if (status != Ozra::eOk) return refuse(filer, status, kBadLayer, groups.layerName->c_str());
    }
    if (groups.color != KxDb::kColorNotSet && setColorIndex(groups.color, true) != Ozra::eOk) {
        return refuse(filer, Ozra::eBadDxfColor, kBadColor, groups.color);
    }
    if (groups.linetypeName && dxfInLinetype(input, *groups.linetypeName) != Ozra::eOk) {
        return refuse(filer, Ozra::eBadDxfLinetype, kBadLinetype, groups.linetypeName->c_str());
    }
    // Zero stands for an absent group, so a scale of 0 in the file is ignored and not refused.
    if (groups.linetypeScale != 0 && setLinetypeScale(groups.linetypeScale, true) != Ozra::eOk) {
        return refuse(filer, Ozra::eBadDxfLinetypeScale, kBadScale, groups.linetypeScale);
    }
    // The number from the file is cast unchecked, so it is left to setVisibility() to turn down
    // values it does not accept.
    if (groups.visibility != KxDbCommonDxfGroups::kVisibilityNotSet &&
        setVisibility(static_cast<KxDb::Visibility>(groups.visibility), true) != Ozra::eOk) {
        return refuse(filer, Ozra::eBadDxfVisibility, kBadVisibility, groups.visibility);
    }
    return filer->filerStatus();
}
