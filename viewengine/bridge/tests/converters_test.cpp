/*
 * Draws small drawings through the view engine and checks the strokes, pixels or converter records
 * that come out. A test gets its drawing by loading DXF groups written as text, or by putting
 * entities into model space through the database classes. One shared routine then sets up view,
 * map and device, runs the test's callback and frees them. The output lands either in a list of
 * pen strokes in drawing units, which suits exact points and counts, or on a pixel surface, which
 * shows fills, widths and borders. Some tests save and reload the drawing first, so that the
 * engine's own tables catch up with the database.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <typeindex>
#include <utility>
#include <vector>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/fcf.h"
#include "database/include/layer_table.h"
#include "database/include/leader.h"
#include "database/include/line.h"
#include "database/include/linetype_table.h"
#include "database/include/mline.h"
#include "database/include/mline_style.h"
#include "database/include/mtext.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/proxy.h"
#include "database/include/ray.h"
#include "database/include/reg_app_table.h"
#include "database/include/resbuf.h"
#include "database/include/shape.h"
#include "database/include/solid.h"
#include "database/include/spline.h"
#include "database/include/text.h"
#include "database/include/xline.h"
#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/converters/capture/world_draw.h"
#include "viewengine/bridge/converters/curve_converters.h"
#include "viewengine/bridge/converters/line_2d.h"
#include "viewengine/bridge/converters/mline_converter.h"
#include "viewengine/bridge/converters/polyline_converters.h"
#include "viewengine/bridge/converters/record_converters.h"
#include "viewengine/bridge/converters/text_converters.h"
#include "viewengine/bridge/converters/tolerance_converter.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entities/reading/class_readers.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/scoped_value.h"

namespace {

using tarvos::kPi;

constexpr int kPixelsPerUnit = 8;
constexpr int kUnits = 100;
// This is the last pixel index, 100 * 8 = 800. An image therefore needs 801 pixels each way, so
// that both unit 0 and unit 100 have a pixel of their own.
constexpr int kLast = kUnits * kPixelsPerUnit;

// DASHED repeats a dash of 1 and a gap of 0.5, 1.5 in all. STUCK has two elements of zero length
// although its header claims a length of 1, so a walk along it gets nowhere. Layer 0 has colour 7
// and RED colour 1, while ICE is frozen by its flag 70=1. The expected colours and stroke counts
// below rest on these values.
const std::string kTables =
    "0=SECTION 2=TABLES 0=TABLE 2=LTYPE "
    "0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=1.5 49=1 49=-0.5 "
    "0=LTYPE 2=STUCK 70=0 3=stuck 72=65 73=2 40=1 49=0 49=0 0=ENDTAB "
    "0=TABLE 2=LAYER 0=LAYER 2=0 70=0 62=7 6=CONTINUOUS 0=LAYER 2=RED 70=0 62=1 6=CONTINUOUS "
    "0=LAYER 2=ICE 70=1 62=5 6=CONTINUOUS 0=ENDTAB 0=ENDSEC ";

// TICK has its base at (1, 1), so its line starts exactly at the insertion point and runs 1 unit.
// LOOP contains a reference to itself, and PART is external, naming part.dwg. FLAG is a pole 6
// high with a half circle that takes its colour from the reference, and NEST holds FLAG twice,
// once turned by 30 degrees and once at half size. LONG is a line of 10 whose linetype comes from
// the reference.
const std::string kBlocks =
    "0=SECTION 2=BLOCKS "
    "0=BLOCK 2=TICK 70=0 10=1 20=1 0=LINE 8=0 62=0 6=BYBLOCK 10=1 20=1 11=2 21=1 0=ENDBLK "
    "0=BLOCK 2=PART 70=4 10=0 20=0 1=part.dwg 0=ENDBLK "
    "0=BLOCK 2=LOOP 70=0 10=0 20=0 0=INSERT 8=0 2=LOOP 10=1 20=1 0=ENDBLK "
    "0=BLOCK 2=FLAG 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=0 21=6 "
    "0=ARC 8=0 62=0 10=0 20=4.5 40=1.5 50=270 51=90 0=ENDBLK "
    "0=BLOCK 2=*D1 70=1 10=0 20=0 0=LINE 8=0 62=0 10=60 20=40 11=80 21=40 "
    "0=TEXT 8=0 10=68 20=41 40=2 1=20 0=ENDBLK "
    "0=BLOCK 2=TAGGED 70=2 10=0 20=0 0=ATTDEF 8=0 10=0 20=0 40=2 1=d 2=TAG 3=p 70=0 0=ENDBLK "
    "0=BLOCK 2=LONG 70=0 10=0 20=0 0=LINE 8=0 6=BYBLOCK 10=0 20=0 11=10 21=0 0=ENDBLK "
    "0=BLOCK 2=NEST 70=0 10=0 20=0 0=INSERT 8=0 2=FLAG 10=2 20=0 50=30 "
    "0=INSERT 8=0 62=0 2=FLAG 10=10 20=0 41=0.5 42=0.5 0=ENDBLK 0=ENDSEC ";

// The extra groups in `more` belong to this vertex, such as 42 for a bulge, 40 and 41 for widths,
// or 70 for flags. The trailing space keeps the next group apart when vertices are chained with +.
std::string vertex(double x, double y, const std::string& more = "") {
    return "0=VERTEX 8=0 10=" + std::to_string(x) + " 20=" + std::to_string(y) + " " + more + " ";
}

// One pen movement with the pen down: where the pen stood, where it went, and the colour index in
// force at that moment.
struct Stroke {
    Vec2 from, to;  ///< in drawing units
    int colour;
};

/// Shows the square from the origin to (kUnits, kUnits).
class Converters : public test::BridgeTest {
protected:
    // The default shape font has to be there before any text is drawn, so txt.shx must lie in the
    // program's folder.
    Converters() { dwgShxDefaultLoad((platform::programFolder() + "/txt.shx").c_str()); }

    // Wraps the entities in a complete DXF file with the header, tables and blocks above, so a
    // test may name any of those layers, linetypes and blocks. Each call uses the file name
    // all.dxf again; the loaded drawing, not the file, is what a test should hold on to.
    test::Drawing load(const std::string& entities) const {
        const std::string groups = "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 0=ENDSEC " + kTables +
                                   kBlocks + "0=SECTION 2=ENTITIES " + entities + " 0=ENDSEC 0=EOF";
        return test::Drawing(dxfLoad(folder.write("all.dxf", dxfText(groups)).c_str(), nullptr, 0));
    }

    using Drawer = std::function<int(ViewRecord*)>;

    // Takes over `dev` and frees it at the end, so a device serves for one call and must not be
    // used afterwards. The drawer runs while view, map and device are alive, and its result must
    // be DWG_OK; a test that only inspects converters returns that itself.
    static void draw(DwgRecord* dwg, DevRecord* dev, const Drawer& drawer = viewDwgDraw) {
        ASSERT_TRUE(dwg);
        dwgShxLoad(dwg, (platform::programFolder() + "/").c_str(), nullptr);
        // Entities on layers that are off or frozen are left out, which is why nothing on ICE
        // leaves a stroke in these tests.
        dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        // The map shows exactly 0 to 100 in both directions. On the pixel surface that makes 8
        // pixels to the unit, which isInked relies on.
        const Rect2 window{0, 0, kUnits, kUnits};
        mapSetWindow(map, &window);
        ViewRecord* view = viewDwgNew(dwg, dev, map);
        // A full circle gets 24 chords of 15 degrees each. Tests that count chords, such as 6 for
        // a quarter turn, depend on this number.
        view->control.circleSegments = 24;
        view->control.linetypes = VIEW_LINETYPES_ON;
        view->control.fill = 1;
        view->control.polylineWidths = VIEW_WIDTHS_ON;
        view->control.textOutline = 0;
        EXPECT_EQ(drawer(view), DWG_OK);
        // The view was made from the map and the device, so it goes first and they follow.
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    // All devices made here write to the fixture's one surface, which isInked and keepPicture then
    // read.
    DevRecord* newDevice() {
        const devWINLocal local{&surface, {0, 0, kLast, kLast}};
        return devWINNew(&local);
    }

    std::vector<Stroke> strokesOf(DwgRecord* dwg, const Drawer& drawer = viewDwgDraw) {
        // The device callbacks are plain functions without captures, so what they share has to be
        // static. Pen and colour keep their values from one call to the next, so a stroke is only
        // meaningful after the device has been told a colour and a starting point.
        static std::vector<Stroke> strokes;
        static Vec2 pen;
        static int colour;
        devGENLocal local{};
        // The device window equals the map's window and the aspect is 1, so points reach the
        // callbacks in drawing units without any scaling.
        local.window = {0, 0, kUnits, kUnits};
        local.aspect = 1;
        local.setColor = [](DevRecord*, int index) { colour = index; };
        local.moveTo = [](DevRecord*, Vec2 point) { pen = point; };
        // The exchange yields the old pen position as the start of the stroke and moves the pen to
        // its end in one go. A run of lineTo calls thus gives a chain in which each stroke starts
        // where the one before ended.
        local.lineTo = [](DevRecord*, Vec2 point) {
            strokes.push_back({std::exchange(pen, point), point, colour});
        };
        draw(dwg, devGENNew(&local), drawer);
        // Handing the list out by exchange leaves the static one empty. Otherwise the strokes of
        // this drawing would turn up again at the head of the next result.
        return std::exchange(strokes, {});
    }

    // The loaded drawing is a temporary that lives until the return expression is done, so the
    // pointer stays valid for the whole drawing call.
    std::vector<Stroke> strokesOf(const std::string& entities) {
        return strokesOf(load(entities).get());
    }

    // Rows of the image count downwards while y counts upwards, hence the subtraction: (10, 95)
    // reads column 80 and row 800 - 760 = 40. Any colour other than black counts as ink, so this
    // tells that something was drawn there, not what.
    bool isInked(double x, double y) const {
        const auto colour = surface.image().at(int(std::lround(x * kPixelsPerUnit)),
                                               kLast - int(std::lround(y * kPixelsPerUnit)));
        return colour != canvas::kBlack;
    }

    /// Keeps a drawing for a person to open, where BRISCA_PICTURES names a folder.
    static void keepDrawing(const std::string& path, const std::string& name) {
        if (const char* place = std::getenv("BRISCA_PICTURES")) {
            std::filesystem::copy_file(path, std::string(place) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    /// Keeps the picture for a person to look at, where BRISCA_PICTURES names a folder.
    void keepPicture(const std::string& name) const {
        const char* place = std::getenv("BRISCA_PICTURES");
        if (!place) return;
        std::ofstream file(std::string(place) + "/" + name + ".ppm", std::ios::binary);
        file << "P6 " << kLast + 1 << ' ' << kLast + 1 << " 255\n";
        // One span from the first row covers the whole image, which relies on the rows lying one
        // after another without padding. The bytes go out as red, green and blue, the order that a
        // P6 file needs.
        for (const auto colour : std::span(surface.image().row(0), (kLast + 1) * (kLast + 1))) {
            file << char(colour >> 16) << char(colour >> 8) << char(colour);
        }
    }

    canvas::ImageSurface surface{canvas::Image(kLast + 1, kLast + 1)};
};

/// Adds a new entity to model space, once `setUp` has shaped it.
template <class Entity, class SetUp>
KxDbObjectId add(const test::Drawing& dwg, SetUp setUp) {
    // The drawing's database is made the current one for as long as the entity is being built and
    // appended.
    const tarvos::CurrentDatabase current(dwg->database);
    const KxDbOpened<Entity> entity(new Entity);
    entity->setDatabaseDefaults(dwg->database);
    // This runs after the defaults are set, so it can override them, but before the entity is in
    // the database. Whatever needs the entity's id, such as attaching a note to a leader, has to
    // wait until this function has returned that id.
    setUp(*entity);
    const auto space = tarvos::openBlock(*dwg, tarvos::kModelSpaceName, KxDb::kForWrite);
    EXPECT_EQ(space->appendKxDbEntity(entity.get()), Ozra::eOk);
    return entity->objectId();
}

/// Adds a record that the engine's copy of the table, made at loading, does not have.
template <class Table, class Record>
KxDbObjectId addLate(KxDbObjectId tableId, const char* name) {
    const KxDbOpened<Table> table(tableId, KxDb::kForWrite);
    auto* record = new Record;
    record->setName(name);
    KxDbObjectId id;
    EXPECT_EQ(table->add(id, record), Ozra::eOk);
    // The record is held by a bare pointer and is still open after it was added, so it is closed
    // by hand; the table closes through its KxDbOpened.
    record->close();
    return id;
}

void expectAt(Vec2 point, double x, double y) {
    EXPECT_NEAR(point.x, x, 1e-6);
    EXPECT_NEAR(point.y, y, 1e-6);
}

// A positive offset goes to the left of the direction. The first line runs along +x and moves from
// y = 0 to y = 2; the second runs along +y and moves from x = 3 to x = 1, so they meet at (1, 2).
// The height 5 is that of the first line's starting point, not the 7 of its end or the 0 of the
// other line.
TEST(Line2d, OffsetsAndIntersects) {
    const Vec3 corner = DwgLine2d::fromPoints({0, 0, 5}, {10, 0, 7})
                            .offset(2)
                            .intersect(DwgLine2d::fromPointAngle({3, 0, 0}, kPi / 2).offset(2));
    expectAt({corner.x, corner.y}, 1, 2);
    EXPECT_EQ(corner.z, 5);
}

// The leading %%v becomes the opening %%t, the doubled %%v between two cells shrinks to one, and a
// closing %%v is added after b. The second row already ends in %%v and gets no other.
TEST(Tolerance, EveryCellIsClosedOnce) {
    EXPECT_EQ(DwgToleranceConverter::framedRow("%%va%%v%%vb"), "%%ta%%vb%%v");
    EXPECT_EQ(DwgToleranceConverter::framedRow("{\\Fgdt;j}%%v1%%v"), "%%t{\\Fgdt;j}%%v1%%v");
}

// Four references give three strokes: the block that contains itself and the one on the frozen
// layer add none, yet do not stop the rest. In the third, a tick of length 1 is stretched to 2 and
// turned by 90 degrees, so it ends at (10, 2). The fourth has two columns 10 apart, and its scale
// of 2 does not widen that spacing: the second copy starts at x = 30, not 40. Its colour 1 comes
// from the layer of the reference.
TEST_F(Converters, AReferencePlacesAndColoursItsBlockAndABadOneHidesNothing) {
    const auto strokes = strokesOf(
        "0=INSERT 8=0 2=LOOP 10=0 20=0 0=INSERT 8=ICE 2=TICK 10=0 20=0 "
        "0=INSERT 8=0 62=3 2=TICK 10=10 20=0 41=2 42=3 50=90 "
        "0=INSERT 8=RED 2=TICK 10=20 20=5 41=2 70=2 44=10");
    ASSERT_EQ(strokes.size(), 3u);
    expectAt(strokes[0].to, 10, 2);
    EXPECT_EQ(strokes[0].colour, 3);
    expectAt(strokes[2].from, 30, 5);
    EXPECT_EQ(strokes[2].colour, 1);
}

// The line that uses the late records is in the database but its layer is not in the engine's
// table. Of the two lines in the drawing only the loaded one may leave a stroke.
TEST_F(Converters, ATableRecordThatTheEngineLacksHidesTheLayerAndLeavesTheLinetypeByLayer) {
    const test::Drawing dwg = load("0=LINE 8=0 10=0 20=0 11=10 21=0");
    const KxDbDatabase& database = *dwg->database;
    const KxDbObjectId layer =
        addLate<KxDbLayerTable, KxDbLayerTableRecord>(database.layerTableId(), "LATE");
    const KxDbObjectId linetype =
        addLate<KxDbLinetypeTable, KxDbLinetypeTableRecord>(database.linetypeTableId(), "LATE");
    const KxDbObjectId late = add<KxDbLine>(dwg, [&](KxDbLine& line) {
        line.setEndPoint({10, 10, 0});
        line.setLayer(layer);
        line.setLinetype(linetype);
    });
    EXPECT_EQ(strokesOf(dwg.get()).size(), 1u);

    // This looks at the record behind that result. A layer that cannot be found becomes the index
    // 0xFFFF, which matches no layer, while an unknown linetype falls back to that of the layer.
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        const KxDbOpened<KxDbLine> line(late, KxDb::kForRead);
        const std::unique_ptr<DwgEntConverter> converter(dwg13EntConverterNew(view, line.get()));
        EXPECT_EQ(converter->record().header.layer, 0xFFFF);
        EXPECT_EQ(converter->record().header.linetype, DWG_LTYPE_BYLAYER);
        return DWG_OK;
    });
}

TEST_F(Converters, ADeletedConverterLeavesItsMemoryToTheNextOfItsSizeAndToNoOtherAtOnce) {
    const test::Drawing dwg = load("0=LINE 8=0 10=0 20=0 11=10 21=0 0=CIRCLE 8=0 10=0 20=0 40=1");
    // dwgEntFirst sets the position from which dwgEntNext goes on, so the two calls must stay in
    // this order to give the line and then the circle.
    const KxDbObjectId lineId = tarvos::objectIdOf(*dwg, dwgEntFirst(dwg.get(), 0));
    const KxDbObjectId circleId = tarvos::objectIdOf(*dwg, dwgEntNext(dwg.get()));

    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        const KxDbOpened<KxDbEntity> line(lineId, KxDb::kForRead);
        const KxDbOpened<KxDbEntity> circle(circleId, KxDb::kForRead);
        const auto make = [&](const KxDbOpened<KxDbEntity>& entity) {
            return std::unique_ptr<DwgEntConverter>(dwg13EntConverterNew(view, entity.get()));
        };
        // The converter is deleted at the end of this statement, so `first` points at released
        // memory from then on. It is only compared as an address and must not be dereferenced.
        const DwgEntConverter* first = make(line).get();
        // The circle's converter must not land in the place that the line's has just left. The
        // next check then finds that place still waiting for a line, although another converter
        // came and went in between.
        EXPECT_NE(make(circle).get(), first);
        EXPECT_EQ(make(line).get(), first);

        // Converters alive at once, as those of nested blocks are, each have memory of their own.
        constexpr int kNested = 12;
        std::vector<std::unique_ptr<DwgEntConverter>> nested;
        std::set<const DwgEntConverter*> places;
        for (int i = 0; i < kNested; ++i) {
            nested.push_back(make(i % 2 == 0 ? line : circle));
            places.insert(nested.back().get());
            EXPECT_EQ(nested.back()->record().header.layer, 0);
        }
        // Twelve converters of two sizes are alive here, so twelve different addresses must have
        // been collected. One address handed out twice would make the set smaller than the list.
        EXPECT_EQ(places.size(), size_t{kNested});
        return DWG_OK;
    });
}

/// An entity of the class in the drawing, and the class of the converter that it must get.
template <class Entity, class Converter>
std::pair<KxDbObjectId, std::type_index> entityFor(const test::Drawing& dwg) {
    // The entity keeps its defaults, since only its class matters for the choice of a converter.
    // The type is held as a type_index, which can be stored and compared, unlike the type_info it
    // is made from.
    return {add<Entity>(dwg, [](Entity&) {}), std::type_index(typeid(Converter))};
}

TEST_F(Converters, EachClassGetsItsOwnConverterInWhateverOrderTheClassesCome) {
    const test::Drawing dwg = load("");
    ASSERT_TRUE(dwg);
    // More classes than the dispatch remembers at once.
    const std::vector<std::pair<KxDbObjectId, std::type_index>> entities = {
        entityFor<KxDbLine, DwgLineConverter>(dwg),
        entityFor<KxDbCircle, DwgCircleConverter>(dwg),
        entityFor<KxDbArc, DwgArcConverter>(dwg),
        entityFor<KxDbPoint, DwgPointConverter>(dwg),
        entityFor<KxDbText, DwgTextConverter>(dwg),
        entityFor<KxDbSolid, DwgSolidConverter>(dwg),
        entityFor<KxDbFace, DwgFaceConverter>(dwg),
        entityFor<KxDbXline, DwgXlineConverter>(dwg),
        entityFor<KxDbRay, DwgRayConverter>(dwg),
        entityFor<KxDbEllipse, DwgEllipseConverter>(dwg),
        entityFor<KxDbPolyline, DwgLwPolylineConverter>(dwg),
        entityFor<KxDbMText, DwgMTextConverter>(dwg),
        entityFor<KxDb2dPolyline, Dwg2dPolylineConverter>(dwg),
        entityFor<KxDb3dPolyline, Dwg3dPolylineConverter>(dwg),
        entityFor<KxDbShape, DwgShapeConverter>(dwg),
        entityFor<KxDbAttributeDefinition, DwgAttdefConverter>(dwg),
        entityFor<KxDbSpline, DwgSplineConverter>(dwg),
        entityFor<KxDbMline, DwgMlineConverter>(dwg),
    };
    // Asking forwards, backwards and zigzag, twice over, makes the dispatch meet a class both
    // right after itself and after many others. An answer remembered for the wrong class would
    // show as a converter of another type.
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        const auto ask = [&](std::size_t index) {
            const auto& [id, expected] = entities[index];
            const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
            // typeid of the dereferenced pointer gives the class of the object itself, not the
            // base class DwgEntConverter. The pointer therefore has to be checked for null first.
            const std::unique_ptr<DwgEntConverter> made(dwg13EntConverterNew(view, entity.get()));
            ASSERT_TRUE(made) << index;
            EXPECT_EQ(std::type_index(typeid(*made)), expected) << index;
        };
        const std::size_t count = entities.size();
        for (std::size_t round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < count; ++i) ask(i);
            // The index is unsigned, so the test and the decrement are joined: the body sees count
            // - 1 down to 0 and the loop ends before the index can wrap round.
            for (std::size_t i = count; i-- > 0;) ask(i);
            // With the 18 classes here this asks 0, 17, 2, 15 and so on, jumping between both ends
            // of the list. The odd steps use count - i, which stays in range because i is at least
            // 1 there.
            for (std::size_t i = 0; i < count; ++i) ask(i % 2 == 0 ? i : count - i);
        }
        return DWG_OK;
    });
}

TEST_F(Converters, EachLineOfAPictureDrawsAsItDoesAlone) {
    // One converter takes the picture's lines in turn: none may keep what the one before set. The
    // last is dashed at its own linetype scale, the first at another.
    const std::vector<std::string> lines = {
        "0=LINE 8=RED 6=DASHED 48=2 10=0 20=0 11=30 21=0",
        "0=LINE 8=0 10=0 20=5 11=30 21=5",
        "0=LINE 8=0 62=3 39=3 210=1 220=0 230=0 10=5 20=10 30=0 11=5 21=30 31=0",
        "0=LINE 8=0 10=10 20=10 11=10 21=30",
        "0=LINE 8=0 62=2 39=2 210=0.6 220=0 230=0.8 10=20 20=10 30=0 11=30 21=20 31=4",
        "0=LINE 8=ICE 10=0 20=40 11=30 21=40",
        "0=LINE 8=0 62=0 6=BYBLOCK 10=0 20=50 11=30 21=50",
        "0=LINE 8=RED 6=STUCK 10=0 20=60 11=30 21=60",
        "0=LINE 8=0 10=0 20=70 11=30 21=70",
        "0=LINE 8=0 6=DASHED 10=0 20=80 11=30 21=80",
    };
    // The same lines are drawn one by one and then from a single drawing. The strokes must agree
    // in order, place and colour, so a thickness, extrusion, linetype, scale or colour carried
    // over from one line to the next would show. The line on ICE leaves no stroke either way, and
    // what follows it must not be affected.
    std::string all;
    std::vector<Stroke> alone;
    for (const std::string& line : lines) {
        all += line + " ";
        const std::vector<Stroke> strokes = strokesOf(line);
        alone.insert(alone.end(), strokes.begin(), strokes.end());
    }
    const std::vector<Stroke> together = strokesOf(all);
    // The counts are asserted, not just expected, because the loop below indexes both lists by the
    // length of one.
    ASSERT_EQ(together.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(together[i].from, alone[i].from.x, alone[i].from.y);
        expectAt(together[i].to, alone[i].to.x, alone[i].to.y);
        EXPECT_EQ(together[i].colour, alone[i].colour);
    }
}

// The first line sets all that a line may set: layer, linetype, colour, scale, thickness,
// extrusion and extended data. The second sets none of it, so each value left over from the first
// would differ from that of a converter made afresh.
TEST_F(Converters, ALineConverterThatTakesAnotherLineHasTheRecordOfANewOne) {
    const test::Drawing dwg = load(
        "0=LINE 8=RED 6=DASHED 62=3 48=2 39=3 210=1 220=0 230=0 10=5 20=10 30=0 11=5 21=30 31=0 "
        "0=LINE 8=0 10=0 20=0 11=10 21=0");
    const KxDbObjectId firstId = tarvos::objectIdOf(*dwg, dwgEntFirst(dwg.get(), 0));
    const KxDbObjectId secondId = tarvos::objectIdOf(*dwg, dwgEntNext(dwg.get()));
    // Extended data has to name a registered application, so the name is entered in the table
    // before the data is attached.
    addLate<KxDbRegAppTable, KxDbRegAppTableRecord>(dwg->database->regAppTableId(), "PE_URL");
    {
        const KxDbOpened<KxDbEntity> first(firstId, KxDb::kForWrite);
        KxDbResBufBuilder items;
        items.append(KxDb::kDxfXDataApplication).setText("PE_URL");
        items.append(KxDb::kDxfXDataText).setText("kept");
        ASSERT_EQ(first->setXData(items.head()), Ozra::eOk);
    }
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        const KxDbOpened<KxDbEntity> first(firstId, KxDb::kForRead);
        const KxDbOpened<KxDbEntity> second(secondId, KxDb::kForRead);
        DwgLineConverter taking(view, first.get());
        // Without this check, the null pointer expected after convertAnother would prove nothing,
        // as there might have been no extended data to drop.
        EXPECT_NE(taking.record().header.eed, nullptr);
        taking.convertAnother(view, second.get());
        const DwgLineConverter fresh(view, second.get());
        const DwgEntHeader& taken = taking.record().header;
        const DwgEntHeader& made = fresh.record().header;
        EXPECT_EQ(taken.type, made.type);
        EXPECT_EQ(taken.layer, made.layer);
        EXPECT_EQ(taken.colour, made.colour);
        EXPECT_EQ(taken.linetype, made.linetype);
        EXPECT_EQ(taken.thickness, made.thickness);
        EXPECT_EQ(taken.extrusion, made.extrusion);
        EXPECT_EQ(taken.eed, nullptr);
        EXPECT_EQ(taken.eedSize, 0);
        EXPECT_EQ(taking.totalLength(), fresh.totalLength());
        return DWG_OK;
    });
}

// The style gives a text height of 0.18 and a gap of 0.09 at a scale of 2, so the plain frame has
// 0.36 and 0.18. The override of -0.05 becomes 0.1: its sign is dropped and the style's scale
// still applies to it. The text height is not overridden and stays 0.36.
TEST_F(Converters, AFrameTakesItsSizesFromItsStyleUnlessItOverridesThem) {
    const test::Drawing dwg = load("");
    {
        const KxDbOpened<KxDbDimStyleTableRecord> style(dwg->database->dimstyle(), KxDb::kForWrite);
        style->setDimtxt(0.18);
        style->setDimscale(2);
        style->setDimgap(0.09);
    }
    // NaN stands for no override. It has to be tested with isnan, since NaN does not compare equal
    // even to itself.
    const auto frameWith = [&](double gapOverride) {
        return add<KxDbFcf>(dwg, [&](KxDbFcf& frame) {
            frame.setDimensionStyle(dwg->database->dimstyle());
            frame.setText("{\\Fgdt;j}%%v0.1%%v");
            if (std::isnan(gapOverride)) return;
            KxDbResBufBuilder items;
            items.append(KxDb::kDxfXDataApplication).setText(tarvos::kOwnApplication);
            items.append(KxDb::kDxfXDataText).setText("DSTYLE");
            items.append(KxDb::kDxfXDataBrace).setText("{");
            // Inside the braces, an integer that names the overridden setting is followed by its
            // value. The pair must stay in this order and between the two braces.
            items.append(KxDb::kDxfXDataInt16).value.int16 = 147;
            items.append(KxDb::kDxfXDataReal).value.real = gapOverride;
            items.append(KxDb::kDxfXDataBrace).setText("}");
            EXPECT_EQ(frame.setXData(items.head()), Ozra::eOk);
        });
    };
    const KxDbObjectId plain = frameWith(NAN);
    const KxDbObjectId overridden = frameWith(-0.05);
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        for (const auto& [id, gap] : {std::pair(plain, 0.18), std::pair(overridden, 0.1)}) {
            const KxDbOpened<KxDbFcf> frame(id, KxDb::kForRead);
            const std::unique_ptr<DwgEntConverter> converter(
                dwg13EntConverterNew(view, frame.get()));
            EXPECT_NEAR(converter->record().mtext.height, 0.36, 1e-12);
            EXPECT_NEAR(converter->record().mtext.cellGap, gap, 1e-12);
        }
        return DWG_OK;
    });
}

TEST_F(Converters, TheArrowOfAHookedLeaderPointsAlongItsFirstSegment) {
    const test::Drawing dwg = load("");
    {
        const KxDbOpened<KxDbDimStyleTableRecord> style(dwg->database->dimstyle(), KxDb::kForWrite);
        // The large scale makes the arrow big enough for its direction to be measured in the
        // strokes.
        style->setDimscale(20);
    }
    const KxDbObjectId note = add<KxDbMText>(dwg, [](KxDbMText& text) {
        text.setLocation({22, 20, 0});
        text.setTextHeight(2);
        text.setContents("Note");
    });
    const KxDbObjectId hooked = add<KxDbLeader>(dwg, [&](KxDbLeader& leader) {
        leader.setDimensionStyle(dwg->database->dimstyle());
        leader.appendVertex({10, 10, 0});
        leader.appendVertex({20, 20, 0});
    });
    {
        // The note is attached only now because both entities must be in the database first. It is
        // this step that gives the leader its hook line, which the assertion below makes sure of.
        const tarvos::CurrentDatabase current(dwg->database);
        const KxDbOpened<KxDbLeader> leader(hooked, KxDb::kForWrite);
        ASSERT_EQ(leader->attachAnnotation(note), Ozra::eOk);
        ASSERT_TRUE(leader->hasHookLine());
    }
    // The hook starts where the first drawn segment ends, and the arrow lies along that segment.
    const auto strokes = strokesOf(dwg.get());
    ASSERT_FALSE(strokes.empty());
    const Vec2 tip{10, 10};
    // The first stroke that leaves the tip and has a length is taken as the first segment. Strokes
    // of zero length at the tip are passed over, as they have no direction.
    const auto leader = std::ranges::find_if(
        strokes, [&](const Stroke& stroke) { return stroke.from == tip && !(stroke.to == tip); });
    ASSERT_NE(leader, strokes.end());
    const Vec2 hook = leader->to;
    // The hook begins short of the last vertex at x = 20, so the drawn segment does not run
    // straight to (20, 20). An arrow aimed at that vertex would be tilted against the segment.
    EXPECT_LT(hook.x, 20);
    const double arrowWidth = 0.18 * 20 / 4;
    // The device fills in whole pixels.
    const double pixel = 0.5;
    for (const auto& [from, to, colour] : strokes) {
        for (const Vec2 point : {from, to}) {
            // Points more than 4 units from the tip are taken to belong to the rest of the leader
            // or to the note, and are skipped.
            if (std::hypot(point.x - tip.x, point.y - tip.y) > 4) continue;
            // The cross product of the segment and the point, divided by the segment's length, is
            // the distance of the point from the segment's line. The limit is half of the arrow
            // width of 0.9 plus the half unit of slack, 0.95 in all.
            const double across =
                (hook.x - tip.x) * (point.y - tip.y) - (hook.y - tip.y) * (point.x - tip.x);
            const double length = std::hypot(hook.x - tip.x, hook.y - tip.y);
            EXPECT_LE(std::abs(across / length), arrowWidth / 2 + pixel)
                << point.x << ' ' << point.y;
        }
    }
}

// The same block is drawn dashed through the first reference and plain through the second, so the
// linetype must not stay with the block. The last line stands outside any block, has none to take
// a linetype from, and is plain too. The rows differ in y, which is how the strokes are told
// apart.
TEST_F(Converters, ABlockTakesTheLinetypeOfItsReferenceOnlyWhileItIsDrawn) {
    const auto strokes = strokesOf(
        "0=INSERT 8=0 6=DASHED 2=LONG 10=0 20=5 0=INSERT 8=0 2=LONG 10=0 20=10 "
        "0=LINE 8=0 6=BYBLOCK 10=0 20=15 11=10 21=15");
    const auto onRow = [&](double y) {
        return std::ranges::count_if(
            strokes, [&](const Stroke& stroke) { return std::abs(stroke.from.y - y) < 1e-9; });
    };
    EXPECT_EQ(onRow(5), 7);
    EXPECT_EQ(onRow(10), 1);
    EXPECT_EQ(onRow(15), 1);
}

// On its own the definition leaves strokes, while the same kind of entity inside the TAGGED block
// leaves none when that block is inserted.
TEST_F(Converters, AnAttributeDefinitionShowsOnlyOutsideAReference) {
    EXPECT_GT(strokesOf("0=ATTDEF 8=0 10=10 20=10 40=2 1=d 2=TAG 3=p 70=0").size(), 0u);
    EXPECT_EQ(strokesOf("0=INSERT 8=0 2=TAGGED 10=10 20=10").size(), 0u);
}

// Six repeats of 1.5 make 9, and a closing dash of 1 fills the line of 10, so there are 7 dashes
// and both ends are drawn in full. STUCK has no element with a length, and stepping through it
// would never reach the end of the line, so one plain stroke is expected.
TEST_F(Converters, APatternIsCentredAndOneThatCannotAdvanceIsPlain) {
    const auto dashes = strokesOf("0=LINE 8=0 6=DASHED 10=0 20=5 11=10 21=5");
    ASSERT_EQ(dashes.size(), 7u);
    expectAt(dashes.front().to, 1, 5);
    expectAt(dashes.back().from, 9, 5);
    EXPECT_EQ(strokesOf("0=LINE 8=0 6=STUCK 10=0 20=5 11=10 21=5").size(), 1u);
}

TEST_F(Converters, ALinetypeCarriesItsTextAlongTheLine) {
    const test::Drawing dwg = load("");
    const KxDbObjectId linetype = addLate<KxDbLinetypeTable, KxDbLinetypeTableRecord>(
        dwg->database->linetypeTableId(), "GAS");
    {
        // The pattern is a dash of 4 and two gaps of 1 and 2, 7 in all, which must match the
        // pattern length set below. The letter belongs to element 1 and so stands 1 unit into the
        // gap of 3.
        const KxDbOpened<KxDbLinetypeTableRecord> record(linetype, KxDb::kForWrite);
        // The text stands where its element ends, here inside the gap that the two make.
        record->setNumDashes(3);
        record->setDashLengthAt(0, 4);
        record->setDashLengthAt(1, -1);
        record->setDashLengthAt(2, -2);
        record->setShapeStyleAt(1, dwg->database->textstyle());
        record->setTextAt(1, "G");
        record->setShapeScaleAt(1, 2);
        // At a scale of 2 the letter is about 2 high, so lowering it by 1 centres it on the line.
        // The search for letters within 1 unit of y = 50 depends on this.
        record->setShapeOffsetAt(1, {0, -1});
        record->setPatternLength(7);
    }
    // The level line is the one that is measured. The sloping one stays between y = 10 and y = 40,
    // so its strokes fall out of both lists, and it serves the picture.
    for (const auto& [from, to] : {std::pair(KxGePoint3d(5, 50, 0), KxGePoint3d(95, 50, 0)),
                                   std::pair(KxGePoint3d(5, 10, 0), KxGePoint3d(60, 40, 0))}) {
        add<KxDbLine>(dwg, [&](KxDbLine& line) {
            line.setStartPoint(from);
            line.setEndPoint(to);
            line.setLinetype(linetype);
        });
    }
    // The engine takes the linetypes of a drawing as it loads it.
    const test::Drawing loaded = savedAndLoaded(dwg);
    ASSERT_TRUE(loaded);
    draw(loaded.get(), newDevice());
    keepPicture("linetype_text");

    const auto strokes = strokesOf(loaded.get());
    std::vector<Stroke> dashes;
    std::vector<Stroke> letters;
    for (const Stroke& stroke : strokes) {
        const bool isOnLine = stroke.from.y == 50 && stroke.to.y == 50;
        if (isOnLine && stroke.to.x - stroke.from.x > 1) dashes.push_back(stroke);
        if (!isOnLine && std::abs(stroke.from.y - 50) <= 1) letters.push_back(stroke);
    }
    // The line is 90 long and holds 12 patterns of 7, which make 84, plus one more dash of 4, with
    // 2 left over. That gives 13 dashes with 12 gaps between them, and each gap needs at least one
    // stroke of its letter.
    ASSERT_EQ(dashes.size(), 13u);
    EXPECT_GE(letters.size(), 12u);
    // No letter touches a dash.
    for (const Stroke& letter : letters) {
        for (const Stroke& dash : dashes) {
            EXPECT_FALSE(letter.from.x > dash.from.x && letter.from.x < dash.to.x)
                << letter.from.x << " in " << dash.from.x << ' ' << dash.to.x;
        }
    }
}

TEST_F(Converters, ACircleIsTurnedIntoThePlaneOfItsExtrusion) {
    // The centre (50, 0, 10) of the plane with the normal (1, 0, 0) is (10, 50, 0) in the world.
    const auto strokes = strokesOf("0=CIRCLE 8=0 10=50 20=0 30=10 40=5 210=1 220=0 230=0");
    // The circle's plane stands upright in the world, so from above the circle is seen edge on: x
    // stays at 10 while y runs from 50 - 5 to 50 + 5. With chords of 15 degrees both extremes are
    // chord ends and are met exactly.
    ASSERT_GE(strokes.size(), 24u);
    double lowest = 100;
    double highest = 0;
    for (const auto& [from, to, colour] : strokes) {
        EXPECT_NEAR(from.x, 10, 1e-6);
        lowest = std::min(lowest, from.y);
        highest = std::max(highest, from.y);
    }
    EXPECT_NEAR(lowest, 45, 1e-6);
    EXPECT_NEAR(highest, 55, 1e-6);
}

TEST_F(Converters, EachArcDrawsItsOwnChordsAfterAnotherOfTheSameOrOtherAngles) {
    // A circle, arcs of other angles, then circles again: each is where its own numbers say.
    constexpr int kChords = 24;
    const auto strokes = strokesOf(
        "0=CIRCLE 8=0 10=20 20=20 30=0 40=5 0=ARC 8=0 10=60 20=60 30=0 40=10 50=30 51=120 "
        "0=ARC 8=0 10=60 20=60 30=0 40=10 50=210 51=300 "
        "0=CIRCLE 8=0 10=40 20=40 30=0 40=5 0=CIRCLE 8=0 10=70 20=20 30=0 40=3");
    struct Figure {
        double x, y, radius, start, sweep;
        int chords;
    };
    const double quarterTurn = std::numbers::pi / 2;
    // The arcs from 30 to 120 and from 210 to 300 degrees share centre, radius and sweep and
    // differ only in where they start. The circles around them share their angles but not their
    // centres. Points kept from an earlier figure would thus be wrong in one way or the other.
    const Figure figures[] = {{20, 20, 5, 0, 4 * quarterTurn, kChords},
                              {60, 60, 10, quarterTurn / 3, quarterTurn, kChords / 4},
                              {60, 60, 10, 7 * quarterTurn / 3, quarterTurn, kChords / 4},
                              {40, 40, 5, 0, 4 * quarterTurn, kChords},
                              {70, 20, 3, 0, 4 * quarterTurn, kChords}};
    // This runs on through the list from figure to figure, so it relies on the strokes coming in
    // the order of the entities. At the end it must equal the number of strokes, which rules out
    // extra chords.
    std::size_t next = 0;
    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.x);
        ASSERT_LE(next + figure.chords, strokes.size());
        for (int chord = 0; chord < figure.chords; ++chord) {
            const double from = figure.start + figure.sweep * chord / figure.chords;
            const double to = figure.start + figure.sweep * (chord + 1) / figure.chords;
            const Stroke& stroke = strokes[next++];
            expectAt(stroke.from, figure.x + figure.radius * std::cos(from),
                     figure.y + figure.radius * std::sin(from));
            expectAt(stroke.to, figure.x + figure.radius * std::cos(to),
                     figure.y + figure.radius * std::sin(to));
        }
    }
    EXPECT_EQ(next, strokes.size());
}

// The second polyline has the closed flag and also ends on its first point. Closing it again would
// add a fifth stroke of zero length, so both forms must give the same four.
TEST_F(Converters, AClosedPolylineThatRepeatsItsFirstPointIsClosedOnce) {
    const std::string square = vertex(10, 10) + vertex(20, 10) + vertex(20, 20) + vertex(10, 20);
    const auto closing = strokesOf("0=POLYLINE 8=0 66=1 70=1 10=0 20=0 " + square + "0=SEQEND");
    const auto repeating =
        strokesOf("0=POLYLINE 8=0 66=1 70=1 10=0 20=0 " + square + vertex(10, 10) + "0=SEQEND");
    ASSERT_EQ(closing.size(), 4u);
    ASSERT_EQ(repeating.size(), closing.size());
    for (std::size_t i = 0; i < closing.size(); ++i) {
        expectAt(repeating[i].from, closing[i].from.x, closing[i].from.y);
        expectAt(repeating[i].to, closing[i].to.x, closing[i].to.y);
    }
}

// The square gives 4 strokes and the line must add just 1. Points of the polyline still held when
// the line is drawn would raise the count or move the last stroke.
TEST_F(Converters, ALineAfterAPolylineDrawsOnlyItsOwnSegment) {
    const std::string square = vertex(10, 10) + vertex(20, 10) + vertex(20, 20) + vertex(10, 20);
    const auto strokes = strokesOf("0=POLYLINE 8=0 66=1 70=1 10=0 20=0 " + square +
                                   "0=SEQEND 0=LINE 8=0 10=1 20=2 11=5 21=6");
    ASSERT_EQ(strokes.size(), 5u);
    expectAt(strokes.back().from, 1, 2);
    expectAt(strokes.back().to, 5, 6);
}

// At 15 degrees a chord, 100 degrees hold 6 whole chords with 10 degrees left over. No seventh
// chord is drawn for these: the last one starts at 75 degrees, which is kPi * 5 / 12, and runs the
// whole 25 degrees to the end.
TEST_F(Converters, TheLastChordOfAnArcTakesTheRest) {
    const auto chords = strokesOf("0=ARC 8=0 10=50 20=50 40=10 50=0 51=100");
    ASSERT_EQ(chords.size(), 6u);
    expectAt(chords.back().from, 50 + 10 * std::cos(kPi * 5 / 12),
             50 + 10 * std::sin(kPi * 5 / 12));
}

TEST_F(Converters, EveryOlderKindShowsFromDxfAndFromDwg) {
    const std::string polyline = "0=POLYLINE 8=0 66=1 10=0 20=0 ";
    // Some of these entities carry a special case. The arc has its normal along -z, so its centre
    // x of -60 appears at 60. The 3DFACE hides its second edge with 70=2. One polyline tapers from
    // 6 to 0, and the second face of the last mesh names vertex 9, where there are 3. None of this
    // may stop what comes after it.
    const test::Drawing dwg = load(
        "0=LINE 8=RED 10=5 20=95 11=30 21=95 0=LINE 8=0 6=DASHED 10=5 20=92 11=30 21=92 "
        "0=CIRCLE 8=0 62=2 10=42 20=90 40=6 0=CIRCLE 8=0 6=DASHED 10=42 20=90 40=4 "
        "0=ARC 8=0 62=3 10=-60 20=88 40=6 50=0 51=120 210=0 220=0 230=-1 0=POINT 8=0 10=70 20=90 "
        "0=SOLID 8=0 62=4 10=75 20=85 11=85 21=85 12=75 22=95 13=82 23=95 "
        "0=3DFACE 8=0 10=88 20=85 11=98 21=85 12=98 22=95 13=88 23=95 70=2 " +
        polyline + "62=5 70=1 40=2 41=2 " + vertex(5, 65) + vertex(20, 65, "42=0.6") +
        vertex(20, 80) + vertex(5, 80) + "0=SEQEND " + polyline + "62=6 " +
        vertex(32, 72, "40=1 41=1") + vertex(42, 72, "40=6 41=0") + vertex(52, 72) + "0=SEQEND " +
        polyline + "70=16 71=2 72=3 " + vertex(60, 65, "70=64") + vertex(66, 66, "70=64") +
        vertex(72, 65, "70=64") + vertex(60, 78, "70=64") + vertex(66, 80, "70=64") +
        vertex(72, 78, "70=64") + "0=SEQEND " + polyline + "70=64 71=3 72=2 " +
        vertex(80, 65, "70=192") + vertex(95, 65, "70=192") + vertex(88, 80, "70=192") +
        vertex(0, 0, "70=128 71=1 72=2 73=3") + vertex(0, 0, "70=128 71=1 72=2 73=9") +
        "0=SEQEND 0=TEXT 8=0 10=5 20=52 40=5 1=Brisca 0=TEXT 8=RED 10=40 20=48 40=3 50=30 1=Turned "
        "0=INSERT 8=0 62=3 66=1 2=FLAG 10=5 20=35 0=ATTRIB 8=0 62=0 10=9 20=37 40=2 1=Value 2=TAG "
        "70=0 0=SEQEND 0=INSERT 8=RED 2=FLAG 10=30 20=35 41=-1 "
        "0=INSERT 8=0 62=4 2=FLAG 10=5 20=10 70=4 71=2 44=5 45=9 "
        "0=DIMENSION 8=0 62=2 2=*D1 10=80 20=40 11=70 21=42 70=0 13=60 23=35 14=80 24=35");
    ASSERT_TRUE(dwg);
    draw(dwg.get(), newDevice());
    keepPicture("older_kinds");

    // Several points test a rule rather than a mere presence. (54, 88) is the start of the
    // mirrored arc, 60 - 6. (4.2, 64.2) lies in the corner of the wide outline, which reaches 1
    // unit beyond its vertex at (5, 65). (20, 22) is on the pole in the fourth column and second
    // row of the array, at x = 5 + 3 * 5 and from y = 19 upwards.
    const Vec2 inked[] = {{10, 95}, {48, 90}, {54, 88}, {78, 90}, {4.2, 64.2}, {43, 74},
                          {60, 70}, {85, 65}, {20, 22}, {30, 37}, {62, 40}};
    for (const Vec2 point : inked)
        EXPECT_TRUE(isInked(point.x, point.y)) << point.x << ' ' << point.y;
    // This is the hidden right edge of the face. The next point is 2 above the polyline where that
    // is only 1 wide; (43, 74), on the other side of the vertex, is inked because the taper is
    // still more than 5 wide there.
    EXPECT_FALSE(isInked(98, 90));
    EXPECT_FALSE(isInked(41, 74));
    EXPECT_EQ(strokesOf(savedAndLoaded(dwg).get()).size(), strokesOf(dwg.get()).size());
}

TEST_F(Converters, EveryNewerKindShows) {
    const test::Drawing dwg = load("");
    ASSERT_TRUE(dwg);
    {
        const KxDbOpened<KxDbDimStyleTableRecord> style(dwg->database->dimstyle(), KxDb::kForWrite);
        ASSERT_TRUE(style);
        style->setDimscale(15);
    }
    add<KxDbPolyline>(dwg, [](KxDbPolyline& polyline) {
        // A bulge of -1 is a half circle run clockwise, so from (5, 85) to (25, 85) it passes over
        // the top at (15, 95), one of the points looked at below. The width grows from 0 to 3 on
        // the way.
        polyline.addVertexAt(0, {5, 85}, -1, 0, 3);
        polyline.addVertexAt(1, {25, 85});
    });
    add<KxDbMText>(dwg, [](KxDbMText& text) {
        text.setLocation({35, 95, 0});
        text.setTextHeight(3);
        text.setContents("First line\\P{\\C1;second} line");
    });
    add<KxDbFcf>(dwg, [&](KxDbFcf& frame) {
        frame.setLocation({5, 70, 0});
        frame.setDimensionStyle(dwg->database->dimstyle());
        frame.setText("{\\Fgdt;j}%%v0.1%%vA\n{\\Fgdt;j}%%v0.2\n{\\Fgdt;b}%%v0.3");
    });
    add<KxDbLeader>(dwg, [&](KxDbLeader& leader) {
        leader.setDimensionStyle(dwg->database->dimstyle());
        leader.appendVertex({40, 60, 0});
        leader.appendVertex({50, 72, 0});
        leader.appendVertex({62, 72, 0});
    });
    // The caps are set directly in the engine's table, where the drawing call finds them. The
    // database's own style is left as it is.
    MlineStyle& wall = dwg->mlineStyles->entries[0];
    wall.startCaps = MLINE_CAP_ROUND;
    wall.endCaps = MLINE_CAP_SQUARE;
    wall.showMiters = true;
    add<KxDbMline>(dwg, [&](KxDbMline& mline) {
        EXPECT_EQ(mline.setStyle(dwg->database->cmlstyleID()), Ozra::eOk);
        mline.setNormal({0, 0, 1});
        mline.setJustification(KxDbMline::kZero);
        mline.setScale(4);
        for (const KxGePoint3d point :
             {KxGePoint3d(5, 30, 0), {15, 30, 0}, {25, 30, 0}, {25, 45, 0}}) {
            EXPECT_EQ(mline.appendSeg(point), Ozra::eOk);
        }
    });
    add<KxDbRay>(dwg, [](KxDbRay& ray) {
        ray.setBasePoint({50, 3, 0});
        ray.setUnitDir({1, 0, 0});
    });
    draw(dwg.get(), newDevice());
    keepPicture("newer_kinds");

    // At a scale of 4 the multiline's two elements run 2 to each side of its path. This puts one
    // at (10, 32), the outer corner at (27, 28), the inner side of the upright part at (23, 40)
    // and the top of the round cap at (3, 30). (25, 45) is the middle of the square cap.
    const Vec2 inked[] = {{15, 95}, {5, 68}, {55, 72}, {10, 32}, {27, 28},
                          {23, 40}, {3, 30}, {25, 45}, {99, 3}};
    for (const Vec2 point : inked)
        EXPECT_TRUE(isInked(point.x, point.y)) << point.x << ' ' << point.y;
    // A ray goes one way only, so nothing may show behind its base point at x = 50.
    EXPECT_FALSE(isInked(45, 3));
}

TEST_F(Converters, EveryKindShowsAlikeFromDxfAndFromDwg) {
    // The polyline holds both its control points, marked 70=16, and the curve points made from
    // them, marked 70=8. NEST is inserted once as it is and once mirrored, so rotation, scale and
    // colour have to pass through two levels of blocks.
    const test::Drawing dwg = load(
        "0=POLYLINE 8=0 62=2 66=1 70=4 10=0 20=0 " + vertex(35, 60, "70=16") +
        vertex(45, 78, "70=16") + vertex(55, 60, "70=16") + vertex(35, 60, "70=8") +
        vertex(45, 68, "70=8") + vertex(55, 60, "70=8") +
        "0=SEQEND 0=INSERT 8=0 62=3 2=NEST 10=70 20=60 0=INSERT 8=0 62=5 2=NEST 10=95 20=60 41=-1 "
        "0=TEXT 8=0 10=5 20=40 40=3 1=Text 0=LINE 8=0 6=DASHED 10=5 20=20 11=45 21=28");
    ASSERT_TRUE(dwg);
    add<KxDbEllipse>(dwg, [](KxDbEllipse& ellipse) {
        EXPECT_EQ(ellipse.set({15, 90, 0}, {0, 0, 1}, {10, 0, 0}, 0.5), Ozra::eOk);
    });
    add<KxDbEllipse>(dwg, [](KxDbEllipse& ellipse) {
        EXPECT_EQ(ellipse.set({40, 90, 0}, {0, 0, 1}, {0, 8, 0}, 0.5, 0, kPi), Ozra::eOk);
    });
    add<KxDbSpline>(dwg, [](KxDbSpline& spline) {
        KxGePoint3dArray points;
        for (const KxGePoint3d point :
             {KxGePoint3d(55, 85, 0), {60, 98, 0}, {70, 80, 0}, {75, 95, 0}})
            points.append(point);
        // A curve of degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots. Repeating the first
        // and the last four times makes it start and end on its outer control points.
        KxGeDoubleArray knots;
        for (const double knot : {0, 0, 0, 0, 1, 1, 1, 1}) knots.append(knot);
        EXPECT_EQ(spline.setNurbsData(3, false, false, false, points, knots, {}, 0, 0), Ozra::eOk);
    });
    add<KxDbSpline>(dwg, [](KxDbSpline& spline) {
        KxGePoint3dArray points;
        for (const KxGePoint3d point :
             {KxGePoint3d(80, 85, 0), {95, 85, 0}, {95, 97, 0}, {82, 95, 0}, {80, 85, 0}})
            points.append(point);
        EXPECT_EQ(spline.setFitData(points, 3, 0, {}, {}), Ozra::eOk);
    });
    add<KxDbXline>(dwg, [](KxDbXline& xline) {
        xline.setBasePoint({50, 5, 0});
        xline.setUnitDir(KxGeVector3d(1, 1, 0).normal());
    });
    add<KxDbPolyline>(dwg, [](KxDbPolyline& polyline) {
        polyline.addVertexAt(0, {5, 60}, 0, 1, 1);
        polyline.addVertexAt(1, {25, 60}, 0.5, 1, 1);
        polyline.addVertexAt(2, {25, 75}, 0, 1, 1);
        polyline.addVertexAt(3, {5, 75}, 0, 1, 1);
        polyline.setClosed(true);
    });
    add<KxDbMText>(dwg, [](KxDbMText& text) {
        text.setLocation({5, 52, 0});
        text.setTextHeight(3);
        text.setContents("Multiline\\Ptext");
    });
    add<KxDbLeader>(dwg, [&](KxDbLeader& leader) {
        leader.setDimensionStyle(dwg->database->dimstyle());
        leader.appendVertex({50, 40, 0});
        leader.appendVertex({60, 48, 0});
        leader.appendVertex({70, 48, 0});
    });
    add<KxDbFcf>(dwg, [&](KxDbFcf& frame) {
        frame.setLocation({75, 45, 0});
        frame.setDimensionStyle(dwg->database->dimstyle());
        frame.setText("{\\Fgdt;j}%%v0.5%%vA");
    });
    draw(dwg.get(), newDevice());
    keepPicture("every_kind");

    const std::string dxfPath = folder.file("every_kind.dxf");
    ASSERT_EQ(dwg13DxfSave(dwg.get(), dxfPath.c_str(), 16), DWG_OK);
    const test::Drawing fromDxf(dxfLoad(dxfPath.c_str(), nullptr, 0));
    ASSERT_TRUE(fromDxf);
    draw(fromDxf.get(), newDevice());
    keepPicture("every_kind_dxf");
    keepDrawing(dxfPath, "every_kind.dxf");
    const test::Drawing fromDwg = savedAndLoaded(dwg);
    ASSERT_TRUE(fromDwg);
    draw(fromDwg.get(), newDevice());
    keepPicture("every_kind_dwg");
    keepDrawing(folder.file("saved.dwg"), "every_kind.dwg");

    // The drawing built in memory sets the measure, and the copies that went through DXF and DWG
    // must give as many strokes. An entity lost on the way, or a curve that is split differently,
    // changes the count.
    const std::size_t strokeCount = strokesOf(dwg.get()).size();
    EXPECT_EQ(strokesOf(fromDxf.get()).size(), strokeCount);
    EXPECT_EQ(strokesOf(fromDwg.get()).size(), strokeCount);
}

// The outermost pair gets no arc, and an element without a partner gets none either. So 2 and 3
// elements give nothing, 4 give an arc across the pair at 0.5, and 5 give one across the pair at 1
// while the element at 0 is left alone.
TEST_F(Converters, InnerArcsJoinOnlyThePairsInsideTheOuterElements) {
    const test::Drawing dwg = load("");
    ASSERT_TRUE(dwg);
    add<KxDbMline>(dwg, [&](KxDbMline& mline) {
        EXPECT_EQ(mline.setStyle(dwg->database->cmlstyleID()), Ozra::eOk);
        mline.setNormal({0, 0, 1});
        mline.setJustification(KxDbMline::kZero);
        mline.setScale(1);
        for (const KxGePoint3d point : {KxGePoint3d(10, 50, 0), {60, 50, 0}})
            mline.appendSeg(point);
    });
    MlineStyle& style = dwg->mlineStyles->entries[0];
    // The loop points the style at a vector that lives for one round only. These two put back the
    // style's own elements and count, and being declared after `dwg` they do so before the drawing
    // is freed.
    const tarvos::ScopedValue elements(style.elements);
    const tarvos::ScopedValue count(style.elementCount);
    style.startCaps = MLINE_CAP_INNER_ARCS;
    style.endCaps = 0;

    const struct {
        std::vector<double> offsets;
        double innerRadius;  ///< 0 for no arc
    } cases[] = {
        {{0.5, -0.5}, 0}, {{1, 0, -1}, 0}, {{1.5, 0.5, -0.5, -1.5}, 0.5}, {{2, 1, 0, -1, -2}, 1}};
    for (const auto& [offsets, innerRadius] : cases) {
        std::vector<MlineElement> shape;
        for (const double offset : offsets) shape.push_back({offset, 7, 0});
        style.elements = shape.data();
        style.elementCount = static_cast<int32_t>(shape.size());
        double farthest = 0;
        for (const auto& [from, to, colour] : strokesOf(dwg.get())) {
            // The multiline starts at x = 10, so only a cap at its start can lie to the left of
            // that. The distance from (10, 50) is then the radius of the arc, and it stays 0 when
            // there is none.
            if (from.x < 10 - 1e-6)
                farthest = std::max(farthest, std::hypot(from.x - 10, from.y - 50));
        }
        EXPECT_NEAR(farthest, innerRadius, 1e-6) << offsets.size() << " elements";
    }
}

TEST_F(Converters, CurvesKeepCloseToTheirShapeAndClose) {
    DwgEntRecord ellipse;
    dwgEntDefault(&ellipse, DWG_ENT_ELLIPSE);
    // The major axis is 20 along x and the ratio 0.5. Start and end parameter are both 0, which
    // stands for the whole ellipse here: the chords have to begin and end at (70, 50).
    ellipse.ellipse = {{50, 50, 0}, {20, 0, 0}, 0.5, 0, 0};
    const test::Drawing dwg = load("");
    const auto chords =
        strokesOf(dwg.get(), [&](ViewRecord* view) { return viewEllipseDraw(view, &ellipse); });
    ASSERT_GT(chords.size(), 100u);
    expectAt(chords.front().from, 70, 50);
    expectAt(chords.back().to, 70, 50);
    for (const auto& [from, to, colour] : chords) {
        // This takes the middle of the chord, where it strays farthest from the curve. Leaving the
        // sum of the two y values unhalved doubles the distance from the centre in y, which turns
        // the ellipse with half axes 20 and 10 into a circle of radius 20.
        const double radius = std::hypot((from.x + to.x) / 2 - 50, from.y + to.y - 100);
        ASSERT_NEAR(radius, 20, 0.0021);
    }

    Vec3 fitPoints[] = {{10, 10, 0}, {30, 10, 0}, {20, 30, 0}};
    DwgEntRecord spline;
    dwgEntDefault(&spline, DWG_ENT_SPLINE);
    // The first fit point is not repeated in the array, so it is the flag alone that has to bring
    // the curve back to (10, 10).
    spline.spline.flags = DWG_SPLINE_CLOSED;
    spline.spline.fitPoints = fitPoints;
    spline.spline.fitPointCount = std::size(fitPoints);
    const auto loop =
        strokesOf(dwg.get(), [&](ViewRecord* view) { return viewSplineDraw(view, &spline); });
    ASSERT_GT(loop.size(), 20u);
    expectAt(loop.front().from, 10, 10);
    expectAt(loop.back().to, 10, 10);
}

TEST_F(Converters, ASplineOfFitPointsOnlyKeepsItsFlags) {
    const test::Drawing dwg = load("");
    KxDbSpline spline;
    KxGePoint3dArray points;
    for (const KxGePoint3d point : {KxGePoint3d(0, 0, 0), {10, 0, 0}, {5, 8, 0}, {0, 0, 0}})
        points.append(point);
    ASSERT_EQ(spline.setFitData(points, 3, 0, {}, {}), Ozra::eOk);
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_SPLINE);
    // The flags are worked out from the points: all of them have z = 0 and the last equals the
    // first. The repeated point is still kept, so four are counted. The record now holds data of
    // its own and goes to dwgEntFree at the end.
    ASSERT_TRUE(tarvos::readSpline(spline, record));
    EXPECT_EQ(record.spline.fitPointCount, 4u);
    EXPECT_TRUE(record.spline.flags & DWG_SPLINE_PLANAR);
    EXPECT_TRUE(record.spline.flags & DWG_SPLINE_CLOSED);
    dwgEntFree(&record);
}

TEST_F(Converters, ARationalSplineKeepsCloseToItsCircleAndCloses) {
    const test::Drawing dwg = load("");
    const KxDbSpline circle({50, 50, 0}, {0, 0, 1}, {20, 0, 0}, 1);
    int degree = 0;
    bool isRational = false;
    bool isClosed = false;
    bool isPeriodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    double pointTolerance = 0;
    double knotTolerance = 0;
    ASSERT_EQ(circle.getNurbsData(degree, isRational, isClosed, isPeriodic, points, knots, weights,
                                  pointTolerance, knotTolerance),
              Ozra::eOk);
    ASSERT_TRUE(isRational);
    // The circle is turned into control points, knots and weights and built again from these, so
    // the drawing goes through the rational form.
    add<KxDbSpline>(dwg, [&](KxDbSpline& spline) {
        EXPECT_EQ(spline.setNurbsData(degree, isRational, isClosed, isPeriodic, points, knots,
                                      weights, pointTolerance, knotTolerance),
                  Ozra::eOk);
    });
    const auto chords = strokesOf(dwg.get());
    ASSERT_GT(chords.size(), 50u);
    expectAt(chords.front().from, chords.back().to.x, chords.back().to.y);
    for (const auto& [from, to, colour] : chords) {
        // A rational spline can follow a circle exactly, so the chord ends must lie on it to
        // within rounding. If the weights were ignored they would leave the circle. Only the
        // middles of the chords may fall short, by a little over 0.001.
        EXPECT_NEAR(std::hypot(from.x - 50, from.y - 50), 20, 1e-6);
        EXPECT_NEAR(std::hypot((from.x + to.x) / 2 - 50, (from.y + to.y) / 2 - 50), 20, 0.0011);
    }
}

TEST_F(Converters, ACaptureLeavesHolesOpenAndClosesPolygons) {
    const KxGePoint3d points[] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0},
                                  {20, 20, 0}, {20, 40, 0}, {40, 40, 0}, {40, 20, 0},
                                  {60, 10, 0}, {90, 10, 0}, {60, 40, 0}};
    // Each face is a count followed by that many vertex indices, and a negative count makes it a
    // hole in the face before it. Here the square 0 to 3 has the hole 4 to 7. The last face names
    // vertex 99 of a shell that has 8, and must not spoil the others.
    const int32_t faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7, 3, 0, 1, 99};
    draw(load("").get(), newDevice(), [&](ViewRecord* view) {
        // The empty drawing is drawn first. The capture's own output then needs a begin and an end
        // of its own around it on the device.
        viewDwgDraw(view);
        view->dev->ops.begin(view->dev);
        view->solidControl.thirdMode = tarvos::kSolidsFilled;
        DwgWorldDraw capture(view);
        capture.subEntityTraits().setColor(2);
        EXPECT_FALSE(capture.geometry().shell(8, points, std::size(faces), faces));
        EXPECT_FALSE(capture.geometry().polygon(3, points + 8));
        return view->dev->ops.end(view->dev);
    });
    // The first point lies in the ring between square and hole, the second inside the hole. The
    // third is on the side from the triangle's last vertex back to its first, which is drawn only
    // if the polygon is closed.
    EXPECT_TRUE(isInked(15, 30));
    EXPECT_FALSE(isInked(30, 30));
    EXPECT_TRUE(isInked(60, 25));
}

TEST_F(Converters, ACaptureTurnsTextToItsDirectionAndCountsAProxyThatAsksForGeometry) {
    const test::Drawing dwg = load("");
    const auto strokes = strokesOf(dwg.get(), [&](ViewRecord* view) {
        viewDwgDraw(view);
        view->dev->ops.begin(view->dev);
        dwg->userData = 3;
        DwgWorldDraw capture(view);
        // The direction (0, 1, 0) turns the text by 90 degrees to the left, so the upright stroke
        // of the letter must come out level. This is also the first time that the capture is asked
        // for its geometry.
        EXPECT_FALSE(capture.geometry().text({50, 50, 0}, {0, 0, 1}, {0, 1, 0}, 5, 1, 0, "I"));
        capture.geometry();
        // Geometry has been asked for twice, yet the count drops by just one, from 3 to 2. When
        // ACIS is in use it is not touched.
        EXPECT_EQ(dwg->userData, dwg_isUsingAcis() ? 3 : 2);
        return view->dev->ops.end(view->dev);
    });
    ASSERT_FALSE(strokes.empty());
    // Upright, the letter is one vertical stroke.
    for (const auto& [from, to, colour] : strokes) {
        EXPECT_NEAR(from.y, to.y, 1e-6);
        EXPECT_GT(std::abs(to.x - from.x), 2);
    }
}

TEST_F(Converters, AProxyIsCountedUnlessTheCountIsOffAndCapturedAtItsOwnSize) {
    const test::Drawing dwg = load("");
    const KxDbObjectId proxy = add<KxDbZombieEntity>(dwg, [](KxDbZombieEntity&) {});
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        const KxDbOpened<KxDbZombieEntity> entity(proxy, KxDb::kForRead);
        // Making a converter for a proxy adds one to the drawing's userData, so 0 becomes 1 and 2
        // becomes 3. A negative value means that the count is off, and it must stay as it was.
        for (const int before : {0, 2, -1}) {
            dwg->userData = before;
            const std::unique_ptr<DwgEntConverter> converter(
                dwg13EntConverterNew(view, entity.get()));
            EXPECT_EQ(dwg->userData, before < 0 ? before : before + 1);
        }
        // The view's deviation divides the size of each captured entity, and 0 stands for 1.
        const std::unique_ptr<DwgEntConverter> converter(dwg13EntConverterNew(view, entity.get()));
        // Drawing writes the divisor it used back to the view: 100 stays 100, and 0 is replaced by
        // 1.
        for (const auto& [divisor, after] : {std::pair(100.0, 100.0), std::pair(0.0, 1.0)}) {
            view->solidControl.chordDeviation = divisor;
            EXPECT_EQ(converter->draw(), DWG_OK);
            EXPECT_EQ(view->solidControl.chordDeviation, after);
        }
        return DWG_OK;
    });
}

TEST_F(Converters, APickInsideABlockFindsTheReferenceOnce) {
    const test::Drawing dwg =
        load("0=LINE 8=0 10=0 20=90 11=9 21=90 0=INSERT 8=0 2=FLAG 10=50 20=48");
    dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION);
    // The reference is the second entity, so its id comes from the step after dwgEntFirst.
    const DwgEntId reference = dwgEntNext(dwg.get());
    draw(dwg.get(), newDevice(), [&](ViewRecord* view) {
        // The point is given in pixels: 400 of 800 is the middle, (50, 50) in the drawing. The
        // pole of the flag inserted at (50, 48) passes through it. The pick must name the
        // reference, not the line inside the block, and the room for 4 ids lets a repeated hit
        // show in the count.
        const Vec2 middle{kLast / 2, kLast / 2};
        DwgEntId ids[4] = {};
        int32_t viewports[4] = {};
        EXPECT_EQ(viewPickByPoint(view, &middle, 6, std::size(ids), ids, viewports), 1);
        EXPECT_EQ(ids[0], reference);
        return DWG_OK;
    });
}

TEST_F(Converters, AnExternalReferenceShowsAtItsInsertionPoint) {
    // The block PART names part.dwg, so that file has to be saved before the external references
    // are loaded below.
    ASSERT_TRUE(savedAndLoaded(load("0=LINE 8=0 10=0 20=0 11=5 21=0"), "part.dwg"));
    const test::Drawing dwg =
        load("0=INSERT 8=RED 2=PART 10=10 20=20 0=LINE 8=0 10=1 20=1 11=2 21=1");
    ASSERT_EQ(dwgXrefsLoadSearch(nullptr, dwg.get(), "", 1, nullptr), DWG_OK);
    const auto strokes = strokesOf(dwg.get());
    ASSERT_EQ(strokes.size(), 2u);
    // The part's line ends at x = 5 and is moved by the insertion point, which gives (15, 20). On
    // layer 0 it takes the colour of the layer of its reference, while the ordinary line on layer
    // 0 that follows is back at colour 7.
    expectAt(strokes[0].to, 15, 20);
    EXPECT_EQ(strokes[0].colour, 1);
    EXPECT_EQ(strokes[1].colour, 7);
}

TEST_F(Converters, AViewportShowsModelSpaceInsideItsBorderOnly) {
    // `place` gives the centre, size and numbers of the viewport on the sheet. The view that
    // follows looks straight down at the model's origin and is 10 units high. `frozen` lists the
    // layers hidden in this viewport alone.
    const auto viewport = [](const std::string& place, const std::string& frozen) {
        return "0=VIEWPORT 8=0 67=1 " + place +
               " 1001=OZRA 1000=MVIEW 1002={ 1070=16 1010=0 1020=0 1030=0 1010=0 1020=0 1030=1 "
               "1040=0 1040=10 1040=0 1040=0 1040=50 1040=0 1040=0 1070=0 1070=100 1070=1 1070=1 "
               "1070=0 1070=0 1070=0 1070=0 1040=0 1040=0 1040=0 1040=1 1040=1 1040=0 1040=0 "
               "1070=0 1002={ " +
               frozen + " 1002=} 1002=} ";
    };
    // Viewport 1 stands for the sheet itself. The other two are 30 by 20 around (25, 50) and (75,
    // 50) and show a height of 10, so the model appears at twice its size. The red line is much
    // longer than a viewport, so it has to be cut at the borders.
    const test::Drawing dwg =
        load("0=LINE 8=RED 10=-50 20=0 11=50 21=0 0=CIRCLE 8=0 10=0 20=0 40=3 " +
             viewport("10=50 20=50 40=100 41=100 68=1 69=1", "") +
             viewport("10=25 20=50 40=30 41=20 68=2 69=2", "") +
             viewport("10=75 20=50 40=30 41=20 68=3 69=3", "1003=RED"));
    draw(dwg.get(), newDevice(), [](ViewRecord* view) {
        // Paper space has to be chosen before the drawing call; the viewports belong to the sheet,
        // not to the model.
        viewDwgSetPaperSpace(view, true);
        return viewDwgDraw(view);
    });
    keepPicture("sheet");
    // The red line shows in the left viewport, and (25, 40) is on that viewport's lower border. In
    // the right one the circle of radius 3 reaches 75 + 6 = 81. The point (50, 50) lies between
    // the two viewports, and (65, 50) is on the red line's path where RED is frozen.
    EXPECT_TRUE(isInked(15, 50));
    EXPECT_TRUE(isInked(25, 40));
    EXPECT_TRUE(isInked(81, 50));
    EXPECT_FALSE(isInked(50, 50));
    EXPECT_FALSE(isInked(65, 50));
}

}  // namespace
