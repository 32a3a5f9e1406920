/*
 * Exercises the kernel's public calls on small solids whose counts, coordinates and areas can be
 * worked out by hand. The tests cover topology, saving and restoring text, manifold
 * classification, interrupts, surface areas and damaged input. Entities handed out by the kernel
 * belong to the test, which holds them in Body or passes them to api_del_entity. The polling test
 * shares two global counters with its callback, so it sets them before each run that relies on
 * them. The damage test builds one sound text and restores many randomly altered copies of it.
 */
#include <gtest/gtest.h>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "modeler/kernel/kxil.h"
#include "modeler/kernel/shape_data.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace kxil;

struct BodyDeleter {
    // Bodies are freed through the kernel's own call. unique_ptr does not invoke the deleter for
    // null, so an empty Body is fine.
    void operator()(BODY* body) const { api_del_entity(body); }
};
using Body = std::unique_ptr<BODY, BodyDeleter>;

Body cuboid() {
    BODY* body = nullptr;
    // The sides are 3, 4 and 5 long. EXPECT is used because the fatal ASSERT macros need a
    // function that returns void.
    EXPECT_TRUE(api_make_cuboid({1, 2, 3}, {4, 6, 8}, body).ok());
    return Body(body);
}

TEST(Kernel, ABoxHasSixFacesTwelveEdgesAndEightVertices) {
    const Body box = cuboid();
    EXPECT_EQ(body_faces(box.get()).size(), 6u);
    EXPECT_EQ(body_face_edges(box.get()).size(), 12u);
    EXPECT_EQ(body_vertices(box.get()).size(), 8u);
    EXPECT_TRUE(body_wire_edges(box.get()).empty());
    for (FACE* face : body_faces(box.get())) {
        EXPECT_EQ(face->surface_type(), PLANE_TYPE);
        // Six faces with four coedges each make 24, two for each of the 12 edges, which is why
        // every coedge must have a partner.
        EXPECT_EQ(loop_coedges(face->loop()).size(), 4u);
        for (COEDGE* coedge : loop_coedges(face->loop())) {
            // This must be fatal, as the next line dereferences the partner.
            ASSERT_NE(coedge->partner(), nullptr);
            EXPECT_EQ(coedge->partner()->partner(), coedge);
            EXPECT_EQ(coedge->next()->previous(), coedge);
        }
    }
}

TEST(Kernel, TextRoundTripKeepsTheOrderAndIsExact) {
    const Body box = cuboid();
    std::string text;
    ASSERT_TRUE(api_save_entity_list_text({box.get()}, text).ok());
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_TRUE(text.starts_with("106\n"));
    std::vector<ENTITY*> read;
    ASSERT_TRUE(api_restore_entity_list_text(text, read).ok());
    ASSERT_EQ(read.size(), 1u);
    // The restored body now belongs to the test, and Body frees it even if a later assertion ends
    // the test.
    Body copy(static_cast<BODY*>(read[0]));
    const auto before = body_vertices(box.get());
    const auto after = body_vertices(copy.get());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Coordinates are compared for exact equality, without a tolerance, so the text has to
        // carry enough digits to give back the same double.
        EXPECT_EQ(before[i]->point().x, after[i]->point().x);
        EXPECT_EQ(before[i]->point().y, after[i]->point().y);
        EXPECT_EQ(before[i]->point().z, after[i]->point().z);
    }
    std::string again;
    ASSERT_TRUE(api_save_entity_list_text({copy.get()}, again).ok());
    // Saving the copy must give identical text, which also covers order and topology that the
    // vertex loop does not look at.
    EXPECT_EQ(again, text);
}

TEST(Kernel, TextIsTheSameInALocaleWithADecimalComma) {
    BODY* made = nullptr;
    // The centre and radii have fractions, so a decimal separator must be written and a comma
    // would show.
    ASSERT_TRUE(api_make_torus({0.25, 1.5, -2.75}, 3.125, 0.5, made).ok());
    const Body torus(made);
    std::string plain;
    // The reference text is saved before the locale is switched.
    ASSERT_TRUE(api_save_entity_list_text({torus.get()}, plain).ok());
    const test::ScratchFolder folder;
    // Declared after the folder, so it is destroyed first, while the folder still exists.
    const test::DecimalCommaLocale locale(folder.file("locales"));
    EXPECT_TRUE(locale.hasComma()) << "the locale has no decimal comma to avoid";
    std::string text;
    ASSERT_TRUE(api_save_entity_list_text({torus.get()}, text).ok());
    EXPECT_EQ(text, plain);
    std::vector<ENTITY*> read;
    ASSERT_TRUE(api_restore_entity_list_text(text, read).ok());
    ASSERT_EQ(read.size(), 1u);
    // Reading is tested under the comma locale too: the restored torus must save to the reference
    // text again.
    const Body copy(static_cast<BODY*>(read[0]));
    std::string again;
    ASSERT_TRUE(api_save_entity_list_text({copy.get()}, again).ok());
    EXPECT_EQ(again, plain);
}

/// Two cubes of one body that touch only at a corner.
Body cubesMeetingAtACorner() {
    const TopoDS_Shape first = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1)).Shape();
    TopoDS_Shape second = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), gp_Pnt(2, 2, 2)).Shape();
    // Finds the vertex at a point, or returns a null vertex if none lies within 1e-9.
    const auto vertexAt = [](const TopoDS_Shape& shape, const gp_Pnt& point) {
        for (TopExp_Explorer each(shape, TopAbs_VERTEX); each.More(); each.Next()) {
            const TopoDS_Vertex& vertex = TopoDS::Vertex(each.Current());
            if (BRep_Tool::Pnt(vertex).Distance(point) < 1e-9) return vertex;
        }
        return TopoDS_Vertex();
    };
    const Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
    // Each box is made with its own vertex at (1, 1, 1). Coincident points alone do not connect
    // shapes, so the second box is given the first one's vertex; otherwise the body would have 16
    // vertices and no shared corner.
    reshape->Replace(vertexAt(second, gp_Pnt(1, 1, 1)), vertexAt(first, gp_Pnt(1, 1, 1)));
    second = reshape->Apply(second);
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, first);
    builder.Add(both, second);
    // Built directly from the compound, which gives one body with two separate solids.
    return Body(BodyData::make(both));
}

TEST(Kernel, ManifoldClassFindsPiecesTouchingAtAVertex) {
    const Body box = cuboid();
    manifold_report report;
    ASSERT_TRUE(api_manifold_class(box.get(), report).ok());
    EXPECT_TRUE(report.non_manifold_vertices.empty());
    EXPECT_TRUE(report.non_manifold_edges.empty());

    const Body cubes = cubesMeetingAtACorner();
    // Eight vertices for each cube, less the shared one: 8 + 8 - 1 = 15.
    ASSERT_EQ(body_vertices(cubes.get()).size(), 15u);
    ASSERT_TRUE(api_manifold_class(cubes.get(), report).ok());
    // Three faces of each cube meet at the corner, and no edge links the two groups, so there are
    // two fans. All other vertices have one.
    ASSERT_EQ(report.non_manifold_vertices.size(), 1u);
    const position corner = report.non_manifold_vertices[0]->point();
    EXPECT_EQ(corner.x, 1);
    EXPECT_EQ(corner.y, 1);
    EXPECT_EQ(corner.z, 1);
    EXPECT_TRUE(report.non_manifold_edges.empty());
}

TEST(Kernel, DamagedTextIsAnError) {
    const Body box = cuboid();
    std::string text;
    ASSERT_TRUE(api_save_entity_list_text({box.get()}, text).ok());
    std::vector<ENTITY*> read;
    EXPECT_TRUE(api_restore_entity_list_text("", read).ok());
    EXPECT_TRUE(read.empty());
    // The first line, "106" and its newline, is four characters long. A cut at 1 therefore breaks
    // that line, and a cut at 5 leaves one character of the next. The last cut drops just the
    // final three characters.
    for (size_t cut : {size_t{1}, size_t{5}, text.size() / 2, text.size() - 3}) {
        EXPECT_FALSE(api_restore_entity_list_text(text.substr(0, cut), read).ok()) << cut;
        EXPECT_TRUE(read.empty());
    }
    // Saved text starts with 106; a first line of 107 must be refused.
    EXPECT_FALSE(api_restore_entity_list_text("107\n1\n", read).ok());
}

int g_polls = 0;
int g_pollsBeforeInterrupt = 0;

void countingPoll() {
    // The counter is raised before the comparison, so a limit of 0 is not met and the run goes
    // through, while a limit of 1 interrupts at the first poll.
    if (++g_polls == g_pollsBeforeInterrupt) raise_interrupt();
}

TEST(Kernel, LongOperationsPollAndStopAtAnInterrupt) {
    const Body box = cuboid();
    const FACE* face = body_faces(box.get()).front();
    sendOzraProgressPollingPtrToAcis(countingPoll);
    std::vector<EDGE*> edges;
    g_polls = 0;
    g_pollsBeforeInterrupt = 0;
    ASSERT_TRUE(api_face_nu_nv_isolines(face, 3, 3, nullptr, edges).ok());
    EXPECT_GT(g_polls, 0);
    EXPECT_FALSE(edges.empty());
    // The isolines are free edges owned by the caller. The vector still holds the dead pointers
    // afterwards.
    for (EDGE* edge : edges) api_del_entity(edge);

    g_polls = 0;
    g_pollsBeforeInterrupt = 1;
    const outcome interrupted = api_face_nu_nv_isolines(face, 3, 3, nullptr, edges);
    EXPECT_EQ(interrupted.error_number, message_code(kernel_errorsys_errmod, kInterruptMessage));
    // The list must come back empty although it went in with the pointers of the first run, so an
    // interrupted call leaves nothing to delete.
    EXPECT_TRUE(edges.empty());
    // The interrupt is answered once: the next run goes through.
    g_pollsBeforeInterrupt = 0;
    EXPECT_TRUE(api_face_nu_nv_isolines(face, 3, 3, nullptr, edges).ok());
    for (EDGE* edge : edges) api_del_entity(edge);
    // Without this the callback would stay registered for later tests in the same process.
    removeOzraProgressPollingCallback();
}

TEST(Kernel, AreasOfSphereTorusAndPlateWithAHole) {
    const double pi = std::numbers::pi;
    BODY* sphere = nullptr;
    BODY* torus = nullptr;
    BODY* plate = nullptr;
    ASSERT_TRUE(api_make_sphere({5, 5, 5}, 2, sphere).ok());
    ASSERT_TRUE(api_make_torus({10, 10, 10}, 4, 1, torus).ok());
    ASSERT_TRUE(api_make_plate({0, 0, 0}, {10, 6, 0}, {5, 3, 0}, 1, plate).ok());
    // The expected areas are 4πr² = 16π, about 50.27, for the sphere; 4π²Rr = 16π², about 157.91,
    // for the torus; and 10 · 6 - π, about 56.86, for the plate, whose flat face counts once.
    const struct {
        BODY* body;
        double expected;
    } cases[] = {{sphere, 4 * pi * 4}, {torus, 4 * pi * pi * 4 * 1}, {plate, 60 - pi}};
    for (const auto& [body, expected] : cases) {
        double area = 0;
        double achieved = 0;
        ASSERT_TRUE(api_ent_area(body, 0.001, area, achieved).ok());
        // The tolerance is relative, matching the accuracy asked for: about 0.05 for the sphere.
        EXPECT_NEAR(area, expected, expected * 0.001);
        api_del_entity(body);
    }
}

}  // namespace

namespace {

/// The saved text of a box with coloured faces, a cylinder and a free edge.
std::string sampleText() {
    BODY* box = nullptr;
    BODY* cylinder = nullptr;
    EDGE* line = nullptr;
    api_make_cuboid({0, 0, 0}, {1, 2, 3}, box);
    api_make_cylinder({5, 5, 0}, 1, 2, cylinder);
    api_mk_ed_line({0, 0, 0}, {1, 1, 1}, line);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_text({box, cylinder, line}, text).ok());
    // The text stands on its own, so the entities can go before it is returned.
    api_del_entity(box);
    api_del_entity(cylinder);
    api_del_entity(line);
    return text;
}

/// Some changes of the kinds that damaged files show.
std::string damaged(const std::string& text, std::mt19937& random) {
    std::string result = text;
    const int changes = std::uniform_int_distribution(1, 3)(random);
    // Stops once the text is empty, because size() - 1 would wrap round to a huge index.
    for (int i = 0; i < changes && !result.empty(); ++i) {
        const size_t at = std::uniform_int_distribution<size_t>(0, result.size() - 1)(random);
        switch (std::uniform_int_distribution(0, 4)(random)) {
            case 0:
                result[at] = static_cast<char>(random());
                break;
            case 1:
                // erase stops at the end of the string, so the count may reach past it.
                result.erase(at, std::uniform_int_distribution<size_t>(1, 64)(random));
                break;
            case 2:
                result.insert(at, result.substr(at, 32));
                break;
            case 3: {
                // 2147483648 is one more than the largest signed 32-bit integer.
                static const char* const kStrange[] = {"-1",  "0",          "99999999", "1e308",
                                                       "nan", "2147483648", "-7"};
                // The number goes in at any position and can fuse with its neighbours: "-7" inside
                // "12" gives "1-72".
                result.insert(at, kStrange[random() % std::size(kStrange)]);
                break;
            }
            default:
                result.resize(at);
                break;
        }
    }
    return result;
}

TEST(Kernel, DamagedTextsGiveAnErrorOrWholeEntities) {
    constexpr int kCases = 400;
    const std::string text = sampleText();
    // The fixed seed makes a failing case repeatable with the same standard library.
    std::mt19937 random(20261230);
    int refused = 0;
    for (int i = 0; i < kCases; ++i) {
        std::vector<ENTITY*> read;
        const outcome result = api_restore_entity_list_text(damaged(text, random), read);
        if (!result.ok()) {
            EXPECT_TRUE(read.empty());
            ++refused;
        }
        for (ENTITY* entity : read) {
            // Damage may leave a readable text. What was restored must then be whole enough to be
            // walked and deleted.
            if (entity->identity() == BODY_TYPE) {
                body_faces(static_cast<BODY*>(entity));
                body_vertices(static_cast<BODY*>(entity));
            }
            api_del_entity(entity);
        }
    }
    // More than 100 of the 400 texts must be refused, so the test cannot pass on harmless changes
    // alone.
    EXPECT_GT(refused, kCases / 4);
}

}  // namespace
