// A program without a window draws a file with these calls, in this order. The sample floor plan
// goes through them as DXF, as DWG, and as an xref of a sheet.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "database/include/body.h"
#include "database/include/ole_frame.h"
#include "database/include/opened.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/stroke_device.h"

using namespace test;

namespace {

constexpr double kWindowEdge = StrokeDevice::kWindowEdge;
constexpr double kTolerance = 1e-6;

bool isInWindow(const Vec2& point) {
    const auto inside = [](double value) {
        return value >= -kTolerance && value <= kWindowEdge + kTolerance;
    };
    return inside(point.x) && inside(point.y);
}

bool isSame(const Vec2& first, const Vec2& second) {
    return std::abs(first.x - second.x) < kTolerance && std::abs(first.y - second.y) < kTolerance;
}

class WindowlessDrawing : public testing::Test {
protected:
    WindowlessDrawing() {
        dwgSetModuleFileDir(m_folder.c_str());
        dwgInit();
        dwgShxDefaultLoad((m_folder + "txt.shx").c_str());
    }
    ~WindowlessDrawing() override { dwgTerm(); }

    /// Opens a file as the viewer does, with its xrefs, fonts and layer filter.
    Drawing open(const std::string& name) const {
        char path[DWG_MAX_PATH] = {};
        tarvos::setText(path, name);
        DwgRecord* dwg = nullptr;
        if (dwgFileIdentify(path) > 0) {
            dwg = dwgLoad(path, DWG_LOAD_IN_MEMORY);
        } else if (dxfFileIdentify(path) > 0) {
            dwg = dxfLoad(path, nullptr, 0);
        }
        if (!dwg) return Drawing();
        dwgXrefsLoadSearch(nullptr, dwg, "", 1, nullptr);
        dwgShxLoad(dwg, m_folder.c_str(), nullptr);
        dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
        dwgSetFilterOnOff(dwg, 1);
        dwgDrawingExtents(dwg);
        return Drawing(dwg);
    }

    /// What the generic device of 1000 by 1000 pixels is given for the extents of a space.
    /// `prepare(view)` comes before the draw.
    static std::vector<Stroke> strokesOf(
        const Drawing& dwg, int paperSpace = 0,
        const std::function<void(ViewRecord*)>& prepare = [](ViewRecord*) {}) {
        StrokeDevice device;
        ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
        ViewControl control{};
        viewGetViewControl(view, &control);
        control.circleSegments = 96;
        control.linetypes = 1;
        control.fill = 1;
        control.polylineWidths = 2;
        control.textOutline = 0;
        viewSetViewControl(view, &control);
        viewDwgSetPaperSpace(view, paperSpace);

        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        prepare(view);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
        return std::move(device.strokes);
    }

    /// The sample, copied into the test's folder.
    std::string plan(const char* name = "plan.dxf") const {
        const std::string path = m_files.file(name);
        std::filesystem::copy_file(BRISCA_SAMPLES_FOLDER "/plan.dxf", path);
        return path;
    }

    /// Saved without a preview, a drawing would forget its extents, and be seen at another scale.
    std::string savedAsDwg(const std::string& from, const char* name) const {
        const Drawing dwg = open(from);
        const std::string path = m_files.file(name);
        dwg13GetKxdbDatabasePtr(dwg.get())->setThumbnailClearOnSave(false);
        EXPECT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
        return path;
    }

    const std::string m_folder = platform::programFolder() + "/";
    ScratchFolder m_files;
};

TEST_F(WindowlessDrawing, ThePlanDrawsAlikeFromDxfAndFromDwg) {
    const std::string dxfPath = plan();
    const std::vector<Stroke> fromDxf = strokesOf(open(dxfPath));
    const std::vector<Stroke> fromDwg = strokesOf(open(savedAsDwg(dxfPath, "plan.dwg")));

    ASSERT_GT(fromDxf.size(), 500u);
    ASSERT_EQ(fromDwg.size(), fromDxf.size());
    for (size_t i = 0; i < fromDxf.size(); ++i) {
        EXPECT_EQ(fromDwg[i].colour, fromDxf[i].colour) << i;
        EXPECT_TRUE(isSame(fromDwg[i].from, fromDxf[i].from) &&
                    isSame(fromDwg[i].to, fromDxf[i].to))
            << i;
        EXPECT_TRUE(isInWindow(fromDxf[i].from) && isInWindow(fromDxf[i].to)) << i;
    }
    // Every layer of the plan has its own colour.
    std::set<int> colours;
    for (const Stroke& stroke : fromDxf) colours.insert(stroke.colour);
    EXPECT_THAT(colours, testing::IsSupersetOf({1, 3, 5, 6, 7}));
}

/// A sheet of 420 by 297 whose model space holds the plan as an xref, stored under a folder that
/// is gone, and whose paper space shows it through a viewport inside a frame.
Drawing sheetOverPlan() {
    Drawing sheet = newDrawing(DWG_VERSION_13);
    const DwgEntRecord overall = entity(DWG_ENT_VIEWPORT, [](DwgEntRecord& e) {
        e.viewport.config.corners = {0, 0, 420, 297};
        e.viewport.config.view.centre = {210, 148.5};
        e.viewport.config.view.height = 297;
        e.viewport.number = 1;
    });
    add(sheet, overall);
    add(sheet, entity(DWG_ENT_VIEWPORT, [](DwgEntRecord& e) {
            e.viewport.config.corners = {20, 20, 400, 277};
            e.viewport.config.view.centre = {6000, 4000};
            e.viewport.config.view.height = 9000;
            e.viewport.number = 2;
        }));
    DwgEntRecord frame = line({0, 0, 0}, {420, 297, 0});
    frame.header.paperSpace = 1;
    frame.header.colour = 4;
    add(sheet, frame);
    add(sheet, insertOf(addBlock(sheet, "PLAN", {}, DWG_BLOCK_XREF, R"(C:\GONE\PLAN.DWG)")));

    // As the program that drew the sheet would have measured it, with the plan.
    const Vec3 modelCorners[] = {{-2200, -2200, 0}, {14200, 10200, 0}};
    const Vec3 paperCorners[] = {{0, 0, 0}, {420, 297, 0}};
    dwgSetExtents(sheet.get(), DWG_MODEL_SPACE, &modelCorners[0], &modelCorners[1]);
    dwgSetExtents(sheet.get(), DWG_PAPER_SPACE, &paperCorners[0], &paperCorners[1]);
    dwg13SetKxDbExtentsFromTarvos(sheet.get());
    dwg13GetKxdbDatabasePtr(sheet.get())->setThumbnailClearOnSave(false);
    return sheet;
}

TEST_F(WindowlessDrawing, ASheetFindsThePlanBesideItAndShowsItInBothSpaces) {
    const std::vector<Stroke> planStrokes = strokesOf(open(savedAsDwg(plan(), "plan.dwg")));
    const std::string sheetPath = m_files.file("sheet.dwg");
    ASSERT_EQ(dwgSave(sheetOverPlan().get(), sheetPath.c_str()), DWG_OK);

    const Drawing sheet = open(sheetPath);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(dwgXrefCount(sheet.get()), 1);
    char found[DWG_MAX_PATH] = {};
    dwgXrefGetAll(sheet.get(), 0, nullptr, found, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(m_files.file("plan.dwg")));

    const std::vector<Stroke> model = strokesOf(sheet);
    EXPECT_EQ(model.size(), planStrokes.size());

    // The sheet's switch of the plan's walls reaches the plan.
    ASSERT_EQ(dwgAddXrefLayersToBase(sheet.get()), DWG_OK);
    int walls = -1;
    ASSERT_EQ(dwgLayerFind(sheet.get(), "PLAN|WALLS", &walls), DWG_OK);
    const auto wallsOff = [&](ViewRecord* view) {
        viewDwgSetLayer(view, walls, VIEW_LAYER_OFF);
        EXPECT_EQ(viewSetupXrefsLayersVisibilityFromBase(view), DWG_OK);
    };
    const auto inkOf = [](const std::vector<Stroke>& strokes) {
        return std::ranges::count_if(strokes, [](const Stroke& s) { return s.colour == 7; });
    };
    const std::vector<Stroke> withoutWalls = strokesOf(sheet, 0, wallsOff);
    EXPECT_LT(inkOf(withoutWalls), inkOf(model) / 2);
    EXPECT_GT(inkOf(withoutWalls), 0);

    const std::vector<Stroke> paper = strokesOf(sheet, 1);
    const auto isFrame = [](const Stroke& stroke) { return stroke.colour == 4; };
    EXPECT_EQ(std::ranges::count_if(paper, isFrame), 1);
    EXPECT_GT(paper.size(), planStrokes.size() / 2);
    for (const Stroke& stroke : paper) {
        EXPECT_TRUE(isInWindow(stroke.from) && isInWindow(stroke.to));
    }
}

/// The entities of the top level of a space that draw something of their own, by id, with their
/// types. The overall viewport is the sheet, and has no frame.
std::map<DwgEntId, int> entitiesOf(const Drawing& dwg, int paperSpace) {
    constexpr int kSheet = 1;
    std::map<DwgEntId, int> entities;
    for (DwgEntId id = dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg.get())) {
        const tarvos::ScopedEntity entity(dwg.get(), id);
        const int type = entity.header.type;
        const bool isPart = type == DWG_ENT_VERTEX || type == DWG_ENT_FACE_RECORD ||
                            type == DWG_ENT_ATTRIB || type == DWG_ENT_SEQEND;
        const bool isSheet = type == DWG_ENT_VIEWPORT && entity.viewport.number == kSheet;
        if (!isPart && !isSheet && (entity.header.paperSpace != 0) == (paperSpace != 0))
            entities[id] = type;
    }
    return entities;
}

/// Frames are drawn by the program that made them, and the modeler's entities only with a modeler,
/// which the tests do not load: the drawing keeps both without drawing them.
bool isKeptUndrawn(const Drawing& dwg, DwgEntId id) {
    const KxDbOpened<KxDbEntity> entity(tarvos::objectIdOf(*dwg.get(), id), KxDb::kForRead);
    if (!entity) return false;
    for (const KxRxClass* kind :
         {KxDbFrame::desc(), KxDbRegion::desc(), KxDb3dSolid::desc(), KxDbBody::desc()}) {
        if (entity->isKindOf(kind)) return true;
    }
    return false;
}

TEST_F(WindowlessDrawing, EveryEntityOfTheGalleryReachesTheDevice) {
    // Hatches are read as type 0, solids as traces.
    const std::set<int> modelKinds{
        DWG_ENT_NONE,      DWG_ENT_LINE,   DWG_ENT_POINT,  DWG_ENT_CIRCLE,    DWG_ENT_TEXT,
        DWG_ENT_ARC,       DWG_ENT_TRACE,  DWG_ENT_INSERT, DWG_ENT_POLYLINE,  DWG_ENT_3DFACE,
        DWG_ENT_DIMENSION, DWG_ENT_RAY,    DWG_ENT_XLINE,  DWG_ENT_MLINE,     DWG_ENT_MTEXT,
        DWG_ENT_ELLIPSE,   DWG_ENT_SPLINE, DWG_ENT_LEADER, DWG_ENT_TOLERANCE, DWG_ENT_LWPLINE};
    for (const char* name : {"gallery.dxf", "gallery.dwg", "plan.dwg"}) {
        std::filesystem::copy_file(std::string(BRISCA_SAMPLES_FOLDER "/") + name,
                                   m_files.file(name));
    }
    for (const char* name : {"gallery.dxf", "gallery.dwg"}) {
        SCOPED_TRACE(name);
        const Drawing gallery = open(m_files.file(name));
        ASSERT_TRUE(gallery);
        EXPECT_EQ(dwgXrefCount(gallery.get()), 1);
        for (const int paperSpace : {0, 1}) {
            const std::set<DwgEntId> drawn = entitiesDrawn(strokesOf(gallery, paperSpace));
            std::set<int> kinds;
            for (const auto& [id, type] : entitiesOf(gallery, paperSpace)) {
                kinds.insert(type);
                // Neither device of the engine draws lines without end.
                if (type == DWG_ENT_RAY || type == DWG_ENT_XLINE) continue;
                if (isKeptUndrawn(gallery, id)) continue;
                EXPECT_TRUE(drawn.contains(id)) << "type " << type;
            }
            const std::set<int> expected =
                paperSpace ? std::set<int>{DWG_ENT_VIEWPORT, DWG_ENT_LWPLINE} : modelKinds;
            EXPECT_THAT(kinds, testing::IsSupersetOf(expected));
        }
    }
}

std::string g_answerPath;
std::string g_askedFor;

/// Offers the file that the test chose, or stops the search when it chose none.
int answerMissing(char* name, char**) {
    g_askedFor = name;
    if (g_answerPath.empty()) return FILE_MISSING_STOP;
    tarvos::copyText(name, DWG_MAX_PATH, g_answerPath);
    return FILE_MISSING_RETRY;
}

TEST_F(WindowlessDrawing, AnXrefFoundNowhereIsAskedForAndTheAnswerHolds) {
    std::filesystem::create_directory(m_files.file("elsewhere"));
    const std::string planPath = savedAsDwg(plan(), "elsewhere/plan.dwg");
    const std::string sheetPath = m_files.file("sheet.dwg");
    ASSERT_EQ(dwgSave(sheetOverPlan().get(), sheetPath.c_str()), DWG_OK);

    for (const std::string& answer : {planPath, std::string()}) {
        g_answerPath = answer;
        const Drawing sheet(dwgLoad(sheetPath.c_str(), DWG_LOAD_IN_MEMORY));
        ASSERT_TRUE(sheet);
        const int status = dwgXrefsLoadSearch(nullptr, sheet.get(), "", 1, answerMissing);
        // The stored path, with the default extension.
        EXPECT_TRUE(platform::equalNoCase(g_askedFor, R"(C:\GONE\PLAN.DWG)")) << g_askedFor;
        EXPECT_EQ(status, answer.empty() ? DWG_STOPPED : DWG_OK);
        EXPECT_EQ(dwgXrefCount(sheet.get()), answer.empty() ? 0 : 1);
    }
}

/// The seconds that a walk over every entity of a drawing with `count` lines takes.
double walkTime(const Drawing& dwg) {
    const auto start = std::chrono::steady_clock::now();
    int walked = 0;
    for (DwgEntId id = dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg.get()))
        ++walked;
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_GT(walked, 0);
    return taken.count();
}

TEST_F(WindowlessDrawing, WalkingTheEntitiesTakesLinearTime) {
    constexpr int kFewer = 4000;
    constexpr int kFactor = 8;
    std::vector<double> times;
    for (const int count : {kFewer, kFewer * kFactor}) {
        std::string groups;
        for (int i = 0; i < count; ++i) {
            groups +=
                "0=LINE 8=0 10=" + std::to_string(i) + " 20=0 11=" + std::to_string(i) + " 21=1 ";
        }
        const std::string path = m_files.write(("lines" + std::to_string(count) + ".dxf").c_str(),
                                               dxfText(release12Groups(groups)));
        const Drawing dwg = open(path);
        ASSERT_TRUE(dwg);
        double fastest = walkTime(dwg);
        for (int run = 0; run < 2; ++run) fastest = std::min(fastest, walkTime(dwg));
        times.push_back(fastest);
    }
    // A walk that seeks from the start at every step would take kFactor times as long again.
    EXPECT_LT(times[1], times[0] * kFactor * 3);
}

}  // namespace
