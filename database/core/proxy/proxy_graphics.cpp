// The pictures that files carry for readers that do not know an entity's class.

#include <array>
#include <cmath>
#include <utility>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/include/extents.h"
#include "database/vectorize/database_draw.h"
#include "database/vectorize/metafile/recorder.h"

namespace {

constexpr double kSmallestText = 1e-8;
constexpr double kFlat = 1e-10;
constexpr double kLabelShareOfBox = 2.0 / 3;

std::string labelOf(const KxDbClassDictionaryEntry* entry) {
    std::string_view application = entry ? entry->appName : std::string_view();
    if (application.starts_with('"')) application.remove_prefix(1);
    application = application.substr(0, application.find('|'));
    return (entry ? entry->className : "") + " (" + std::string(application) + ")";
}

/// The engine's header values of the drawing while it is current, else those its header keeps. A
/// new drawing's for an object in none.
const KxDbHeaderValues& headerValuesOf(const KxDbDatabase* drawing) {
    static const KxDbHeaderValues newDrawing;
    return drawing ? drawing->imp()->header().values() : newDrawing;
}

/// The height at which the label fits. A box without width or height grows to hold it.
double fitLabel(const std::string& label, const KxGePoint3d& low, KxGePoint3d& high,
                const KxDbDatabase* drawing) {
    const double defaultHeight = headerValuesOf(drawing).textsize;
    const auto cells = static_cast<double>(label.size() + 1);
    double height = std::min((high.x - low.x) / cells, defaultHeight);
    if (height < kSmallestText) {
        height = defaultHeight;
        high.x = low.x + cells * height;
    }

    const double room = (high.y - low.y) * kLabelShareOfBox;
    if (room >= height) return height;
    if (room >= kSmallestText) return room;
    high.y = low.y + 2 * defaultHeight;
    return defaultHeight;
}

class Recording {
public:
    Recording(KxGiRegenType regenType, KxDbLegacyContext* served) : draw(served) {
        geometry.setMetafile(&metafile);
        m_traits.setMetafile(&metafile);
        draw.setGeometry(&geometry);
        draw.setSubEntityTraits(&m_traits);
        draw.setRegenType(regenType);
    }

    KxGiMetafile metafile;
    KxGiImpWorldDraw draw;
    KxGiMetafileWorldGeometry geometry{&draw};

private:
    KxGiMetafileTraits m_traits;
};

bool savesFullGraphics(const KxDbEntity& entity) {
    return headerValuesOf(entity.database()).saveproxygraphics != 0;
}

/// The engine context that a drawing is current in, for the draw that records an entity of it;
/// null for a drawing current nowhere, which is recorded in the context in use.
KxDbLegacyContext* servedContextOf(const KxDbDatabase* drawing) {
    return drawing ? drawing->imp()->legacyContext() : nullptr;
}

KxDbProxyGraphics recordProxy(KxDbEntity& proxy) {
    Recording recording(kRegenDisplay, servedContextOf(proxy.database()));
    const KxDb::ProxyShowMode shown =
        std::exchange(kxdbProxyShowMode,
                      savesFullGraphics(proxy) ? KxDb::kProxyGraphics : KxDb::kProxyBoundingBox);
    proxy.saveAs(&recording.draw, KxDb::kR14Save);
    kxdbProxyShowMode = shown;

    // Graphics that must not be exploded stay so.
    const bool isMarked = static_cast<KxDbZombieEntity&>(proxy).imp()->graphics.hasEndMarker();
    if (!savesFullGraphics(proxy) || isMarked) recording.geometry.appendMarkerRecord();
    return recording.metafile.packedBuffer();
}

KxDbProxyGraphics recordEntity(KxDbEntity& entity) {
    const KxDbDatabase* database = entity.imp()->workingDatabase();
    Recording recording(kRegenForProxyGraphics, servedContextOf(database));
    KxDbExtents extents;
    if (savesFullGraphics(entity) || entity.getGeomExtents(extents) != Ozra::eOk) {
        entity.saveAs(&recording.draw, KxDb::kR14Save);
        if (savesFullGraphics(entity) || recording.metafile.getGeomExtents(extents) != Ozra::eOk) {
            return recording.metafile.packedBuffer();
        }
        recording.metafile.clear();
    }

    const int32_t number = entity.imp()->dwgClassNumber();
    const KxDbClassDictionaryEntry* entry =
        database ? database->imp()->classDictionary().entryByNumber(number) : nullptr;
    kxdbDrawProxyBox(&recording.draw, extents, entry, database);
    recording.geometry.appendMarkerRecord();
    return recording.metafile.packedBuffer();
}

}  // namespace

void kxdbDrawProxyBox(KxGiWorldDraw* draw, const KxDbExtents& extents,
                      const KxDbClassDictionaryEntry* entry, const KxDbDatabase* drawing) {
    KxGiWorldGeometry& geometry = draw->geometry();
    const std::string label = labelOf(entry);
    const KxGePoint3d low = extents.minPoint();
    KxGePoint3d high = extents.maxPoint();
    const double height = fitLabel(label, low, high, drawing);
    geometry.text({low.x + height / 2, low.y + height / 2, low.z}, {0, 0, 1}, {1, 0, 0}, height, 1,
                  0, label.c_str());

    const auto rectangleAt = [&](double z) {
        return std::array<KxGePoint3d, 5>{{{low.x, low.y, z},
                                           {high.x, low.y, z},
                                           {high.x, high.y, z},
                                           {low.x, high.y, z},
                                           {low.x, low.y, z}}};
    };
    const auto bottom = rectangleAt(low.z);
    geometry.polyline(bottom.size(), bottom.data());
    if (std::abs(high.z - low.z) < kFlat) return;

    const auto top = rectangleAt(high.z);
    geometry.polyline(top.size(), top.data());
    for (size_t corner = 0; corner + 1 < top.size(); ++corner) {
        const std::array edge{bottom[corner], top[corner]};
        geometry.polyline(edge.size(), edge.data());
    }
}

Ozra::ErrorStatus kxdbSetProxyGraphics(KxDbEntity* proxy, const KxDbProxyGraphics& graphics,
                                       KxDbDatabase* database) {
    const KxDbZombieEntity* zombie = KxDbZombieEntity::cast(proxy);
    if (!zombie) return Ozra::eWrongObjectType;

    const Ozra::ErrorStatus status = zombie->imp()->graphics.loadBuffer(graphics, database);
    zombie->imp()->graphics.scanMarker();
    return status;
}

Ozra::ErrorStatus kxdbRecordDwgGraphics(KxDbEntity* entity, KxDbProxyGraphics& graphics) {
    const KxDbZombieEntity* zombie = KxDbZombieEntity::cast(entity);
    graphics = zombie ? zombie->imp()->packedGraphics() : recordEntity(*entity);
    return Ozra::eOk;
}

bool kxdbRecordDxfGraphics(KxDbEntity* entity, KxDbProxyGraphics& graphics) {
    if (entity->isAProxy() && !kxdbProxyHoldsGroups(*entity)) return false;
    graphics = entity->isAProxy() ? recordProxy(*entity) : recordEntity(*entity);
    return true;
}
