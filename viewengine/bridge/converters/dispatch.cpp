// Which converter an entity gets.

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "database/include/entity.h"
#include "database/include/memory.h"
#include "database/include/object_queries.h"
#include "database/include/rx_class.h"
#include "viewengine/bridge/converters/block_converters.h"
#include "viewengine/bridge/converters/capture/capture_converter.h"
#include "viewengine/bridge/converters/capture/hatch_converter.h"
#include "viewengine/bridge/converters/curve_converters.h"
#include "viewengine/bridge/converters/leader_converter.h"
#include "viewengine/bridge/converters/mline_converter.h"
#include "viewengine/bridge/converters/polyline_converters.h"
#include "viewengine/bridge/converters/raster_image_converter.h"
#include "viewengine/bridge/converters/record_converters.h"
#include "viewengine/bridge/converters/text_converters.h"
#include "viewengine/bridge/converters/tolerance_converter.h"
#include "viewengine/bridge/converters/viewport_converter.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr std::string_view kClassPrefix = "KxDb";
/// The drawing notes whether it holds proxies of this application.
constexpr std::string_view kNotedApplication = "Mirelock";

/// For a class that nobody can draw.
class DwgDefaultConverter : public DwgEntConverter {
public:
    // Having no entity type of its own to convert to, it passes DWG_ENT_NONE.
    DwgDefaultConverter(ViewRecord* view, KxDbEntity* entity)
        : DwgEntConverter(view, entity, DWG_ENT_NONE) {}
    // Reports success, so an entity of an unlisted class is passed over and does not count as a
    // failure.
    int draw() override { return DWG_OK; }
};

using Factory = DwgEntConverter* (*)(ViewRecord*, KxDbEntity*);

// Gives the constructors of all converters one signature, so that the table can hold them as plain
// function pointers. A converter must be constructible from a view and an entity.
template <class Converter>
DwgEntConverter* make(ViewRecord* view, KxDbEntity* entity) {
    return new Converter(view, entity);
}

bool isOfNotedApplication(const KxDbEntity* proxy) {
    char* className = nullptr;
    char* dxfName = nullptr;
    char* application = nullptr;
    const bool isKnown = kxdbGetProxyInfo(proxy, className, dxfName, application) == Ozra::eOk;
    // The texts are taken over before isKnown is looked at, so this happens after a failed query
    // too. The array must live until the return, because the search below still reads the
    // application's text.
    const KxDbOwnedText owned[] = {KxDbOwnedText(className), KxDbOwnedText(dxfName),
                                   KxDbOwnedText(application)};
    // A search within the text, so the name may stand anywhere in a longer description.
    return isKnown && orEmpty(application).find(kNotedApplication) != std::string_view::npos;
}

/// A negative user value switches its bookkeeping off.
DwgEntConverter* makeForProxy(ViewRecord* view, KxDbEntity* proxy) {
    DwgRecord& dwg = *drawingOf(*view);
    // Works as a flag: it is set to 1 however many such proxies there are. The sign is tested
    // first, which spares the query when the bookkeeping is off.
    if (dwg.userCount1 >= 0 && isOfNotedApplication(proxy)) dwg.userCount1 = 1;
    // Counts converters made, not distinct proxies: one that is converted twice adds 2.
    if (dwg.userData >= 0) ++dwg.userData;
    return make<DwgCaptureConverter>(view, proxy);
}

// Looks a class up by its exact name. Base classes are not tried, so a derived class needs an
// entry of its own to be drawn.
Factory factoryFor(const KxRxClass* entityClass) {
    // Built on the first call and only read afterwards, so threads can share it without a lock.
    // The keys are views of literals, which last as long as the program.
    static const std::unordered_map<std::string_view, Factory> factories = {
        {"Line", make<DwgLineConverter>},
        {"Polyline", make<DwgLwPolylineConverter>},
        {"2dPolyline", make<Dwg2dPolylineConverter>},
        {"3dPolyline", make<Dwg3dPolylineConverter>},
        {"PolyFaceMesh", make<DwgPolyFaceMeshConverter>},
        {"PolygonMesh", make<DwgPolygonMeshConverter>},
        {"Arc", make<DwgArcConverter>},
        {"Circle", make<DwgCircleConverter>},
        {"Point", make<DwgPointConverter>},
        {"Shape", make<DwgShapeConverter>},
        {"Face", make<DwgFaceConverter>},
        {"Solid", make<DwgSolidConverter>},
        {"Trace", make<DwgTraceConverter>},
        {"Xline", make<DwgXlineConverter>},
        {"Ray", make<DwgRayConverter>},
        {"Ellipse", make<DwgEllipseConverter>},
        {"Spline", make<DwgSplineConverter>},
        {"Mline", make<DwgMlineConverter>},
        {"Text", make<DwgTextConverter>},
        {"MText", make<DwgMTextConverter>},
        {"Attribute", make<DwgAttribConverter>},
        {"AttributeDefinition", make<DwgAttdefConverter>},
        {"BlockReference", make<DwgInsertConverter>},
        {"MInsertBlock", make<DwgMInsertConverter>},
        {"OrdinateDimension", make<DwgDimensionConverter>},
        {"AlignedDimension", make<DwgDimensionConverter>},
        {"RotatedDimension", make<DwgDimensionConverter>},
        {"3PointAngularDimension", make<DwgDimensionConverter>},
        {"2LineAngularDimension", make<DwgDimensionConverter>},
        {"RadialDimension", make<DwgDimensionConverter>},
        {"DiametricDimension", make<DwgDimensionConverter>},
        {"Leader", make<DwgLeaderConverter>},
        {"Fcf", make<DwgToleranceConverter>},
        {"Viewport", make<DwgViewportConverter>},
        {"Hatch", make<DwgHatchConverter>},
        {"3dSolid", make<DwgCaptureConverter>},
        {"Region", make<DwgCaptureConverter>},
        {"Body", make<DwgCaptureConverter>},
        {"RasterImage", make<DwgRasterImageConverter>},
        {"ZombieEntity", makeForProxy}};

    std::string_view kind = entityClass ? orEmpty(entityClass->name()) : "";
    // "KxDbLine" becomes "Line". The smaller of the two sizes is taken because remove_prefix must
    // not cut more than the view holds; a name of four characters or fewer becomes empty and gets
    // the default converter.
    kind.remove_prefix(std::min(kind.size(), kClassPrefix.size()));
    const auto found = factories.find(kind);
    return found == factories.end() ? make<DwgDefaultConverter> : found->second;
}

/// A drawing mixes a few classes, and a block reference draws the classes of its block between
/// its neighbours, so the factories of the classes asked for last are kept, each with its class
/// and the class's name.
Factory rememberedFactoryFor(const KxRxClass* entityClass) {
    struct Remembered {
        const KxRxClass* entityClass = nullptr;
        const char* name = nullptr;
        Factory factory = nullptr;
    };
    constexpr std::size_t kRemembered = 16;
    struct Factories {
        std::array<Remembered, kRemembered> slots;
        std::size_t nextToReplace = 0;
    };
    // Each thread fills its own slots, so neither the search nor the replacement needs a lock.
    thread_local Factories remembered;

    const char* name = entityClass ? entityClass->name() : nullptr;
    for (const Remembered& known : remembered.slots) {
        // The factory is tested because an empty slot has a null class and a null name, which
        // would match a null entityClass and return a null function to call. Names are compared by
        // address, without reading their text; a class object at a known address but with another
        // name pointer counts as a new class.
        if (known.factory && known.entityClass == entityClass && known.name == name)
            return known.factory;
    }
    Remembered& slot = remembered.slots[remembered.nextToReplace];
    // Slots are replaced in turn, whether or not they were used lately: the 17th class that is not
    // found takes the place of the first.
    remembered.nextToReplace = (remembered.nextToReplace + 1) % kRemembered;
    // The new entry is complete before it is assigned, so if factoryFor throws, the slot keeps its
    // earlier class and factory together.
    slot = {entityClass, name, factoryFor(entityClass)};
    return slot.factory;
}

}  // namespace

// Picks the factory by the entity's run-time class and calls it. The converter is made with new
// and no pointer to it is kept here. The entity must not be null, since its class is asked for at
// once.
DwgEntConverter* dwg13EntConverterNew(ViewRecord* view, KxDbEntity* entity) {
    try {
        return rememberedFactoryFor(entity->isA())(view, entity);
    } catch (const std::bad_alloc&) {
        // Covers memory running out in the lookup table as well as in the converter, so callers
        // must be ready for null. Other exceptions pass through.
        return nullptr;
    }
}
