/*
 * Runs the modeler's entries on small kernel bodies whose topology, area and volume can be worked
 * out by hand. Bodies come straight from the kernel and are then saved and read back, exploded,
 * stepped through or written as STL. Some entries are fetched from the module by number and cast
 * to a signature declared here. The stream callbacks have no context argument, so they reach their
 * bytes through globals that a test must set before it calls the modeler.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "database/entities/tests/entity_fixture.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "modeler/kernel/kxil.h"
#include "platform/system/temporary.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace Ozra;

// Spans two opposite corners, so the sides are 3, 4 and 5; the area and the STL vertex expected
// below follow from them. The caller owns the body.
kxil::BODY* box() {
    kxil::BODY* body = nullptr;
    EXPECT_TRUE(kxil::api_make_cuboid({1, 2, 3}, {4, 6, 8}, body).ok());
    return body;
}

class Solids : public EntityTest {
protected:
    void SetUp() override { ASSERT_TRUE(kxdbIsModelerAvailable()); }
};

TEST_F(Solids, ABoxSurvivesDwgAndDxfWithItsTopologyAndFaceColour) {
    kxil::BODY* body = box();
    // The colour is looked up by the same index after reading, so the test also relies on the
    // faces keeping their order.
    KxModeler::setColor(kxil::body_faces(body)[2], 5, true);
    auto* solid = new KxDb3dSolid;
    ASSERT_EQ(solid->setBody(body), eOk);
    roundTrip(solid, [&](const KxDb3dSolid& read) {
        ASSERT_FALSE(read.isNull());
        const auto* readBody = static_cast<kxil::BODY*>(read.body());
        EXPECT_EQ(kxil::body_faces(readBody).size(), 6u);
        // Each edge is listed once although two faces share it: 6 faces with 4 edges each give 24
        // uses, hence 12 edges.
        EXPECT_EQ(kxil::body_face_edges(readBody).size(), 12u);
        EXPECT_EQ(kxil::body_vertices(readBody).size(), 8u);
        int color = 0;
        EXPECT_EQ(KxModeler::getColor(kxil::body_faces(readBody)[2], color), eOk);
        EXPECT_EQ(color, 5);
        double area = 0;
        EXPECT_EQ(read.getArea(area), eOk);
        // 2 * (12 + 15 + 20) = 94.
        EXPECT_NEAR(area, 2 * (3 * 4 + 3 * 5 + 4 * 5), 1e-6);
    });
}

TEST_F(Solids, AKernelFailureIsReportedWithItsNumberAndText) {
    kxil::EDGE* edge = nullptr;
    ASSERT_TRUE(kxil::api_mk_ed_line({0, 0, 0}, {1, 0, 0}, edge).ok());
    // The number is asked from the kernel and not written out here, so the expected text follows
    // the kernel's own numbering.
    const int code = kxil::message_code(kxil::kernel_api_errmod, kxil::kBadArgumentMessage);
    testing::internal::CaptureStdout();
    // Starts at 1, so that the 0 expected below shows that the failing call sets the area.
    double area = 1;
    // An edge is an entity but not a body, which is what makes the kernel fail.
    EXPECT_EQ(KxModeler::bodyArea(edge, area), eGeneralModelingFailure);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(area, 0);
    const std::string expected =
        "\n\nModeler error " + std::to_string(code) + ":\n     " + kxil::find_err_mess(code) + "\n";
    EXPECT_EQ(output, expected);
    KxModeler::deleteEntity(edge);
}

TEST_F(Solids, ExplodingABoxGivesSixSheets) {
    const std::unique_ptr<kxil::BODY> body(box());
    KxModeler::List pieces;
    ASSERT_EQ(KxModeler::explode(body.get(), pieces), eOk);
    ASSERT_EQ(pieces.usedLength(), 6);
    // The pieces are entities of their own, deleted one by one here, while the exploded box stays
    // with its pointer.
    for (void* piece : pieces) {
        EXPECT_TRUE(KxModeler::isRegion(piece));
        KxModeler::deleteEntity(piece);
    }
}

TEST_F(Solids, ARegionExplodesIntoItsBoundaryEdges) {
    kxil::BODY* plate = nullptr;
    ASSERT_TRUE(kxil::api_make_plate({0, 0, 0}, {4, 3, 0}, {0, 0, 0}, 0, plate).ok());
    KxModeler::List pieces;
    ASSERT_EQ(KxModeler::explode(plate, pieces), eOk);
    // The plate is flat, 4 by 3, so its boundary is four straight edges.
    EXPECT_EQ(pieces.usedLength(), 4);
    for (void* piece : pieces) {
        EXPECT_TRUE(KxModeler::isLinear(piece));
        KxModeler::deleteEntity(piece);
    }
    KxModeler::deleteEntity(plate);
}

using StlWrite = int(const char* path, int ascii, KxModeler::Handle body);

TEST_F(Solids, ABinaryStlOfABoxHasTwelveTriangles) {
    const std::unique_ptr<kxil::BODY> body(box());
    // The entry is looked up by number and comes without a type. Nothing checks the cast, so
    // StlWrite must match the entry's real signature.
    const auto write = reinterpret_cast<StlWrite*>(kxdbModelerResolve(24));
    ASSERT_NE(write, nullptr);
    const test::ScratchFolder folder;
    const std::filesystem::path path = folder.file("box.stl");
    ASSERT_EQ(write(path.c_str(), 0, body.get()), eOk);
    // A binary STL has an 80 byte header, a 4 byte count and 50 bytes for each triangle: 80 + 4 +
    // 12 * 50 = 684.
    EXPECT_EQ(std::filesystem::file_size(path), 684u);
    std::ifstream file(path, std::ios::binary);
    file.seekg(80);
    uint32_t count = 0;
    file.read(reinterpret_cast<char*>(&count), sizeof count);
    EXPECT_EQ(count, 12u);
}

TEST_F(Solids, AnAsciiStlWritesItsNumbersWithAFullStopInAnyLocale) {
    const std::unique_ptr<kxil::BODY> body(box());
    const auto write = reinterpret_cast<StlWrite*>(kxdbModelerResolve(24));
    const test::ScratchFolder folder;
    const std::string path = folder.file("box.stl");
    {
        // The locale with a decimal comma is in force only within this scope, so the write has to
        // happen inside it.
        const test::DecimalCommaLocale locale(folder.file("locales"));
        EXPECT_TRUE(locale.hasComma()) << "the locale has no decimal comma to avoid";
        ASSERT_EQ(write(path.c_str(), 1, body.get()), eOk);
    }
    const std::string text = test::contentOf(path);
    EXPECT_EQ(text.find(','), std::string::npos);
    // The box's lowest corner, (1, 2, 3), in the exact layout and number of digits expected.
    EXPECT_NE(text.find("         vertex 1.0000000e+00 2.0000000e+00 3.0000000e+00\n"),
              std::string::npos);
    size_t facets = 0;
    // The search resumes one character further on, so each facet is counted once: two triangles on
    // each of six faces make 12.
    for (size_t at = text.find("   facet normal "); at != std::string::npos;
         at = text.find("   facet normal ", at + 1))
        ++facets;
    EXPECT_EQ(facets, 12u);
}

TEST_F(Solids, AStlOutsideThePositiveOctantIsRemoved) {
    kxil::BODY* body = nullptr;
    ASSERT_TRUE(kxil::api_make_cuboid({-0.5, 0, 0}, {1, 1, 1}, body).ok());
    const auto write = reinterpret_cast<StlWrite*>(kxdbModelerResolve(24));
    const test::ScratchFolder folder;
    const std::filesystem::path path = folder.file("outside.stl");
    // The cuboid starts at x = -0.5. The writer must report this and also leave no file behind.
    EXPECT_EQ(write(path.c_str(), 1, body), eInvalidInput);
    EXPECT_FALSE(std::filesystem::exists(path));
    KxModeler::deleteEntity(body);
}

}  // namespace

namespace {

TEST_F(Solids, StepsThroughTheEdgesOfABoxAndAroundAgain) {
    const std::unique_ptr<kxil::BODY> body(box());
    KxModeler::Handle map = KxModeler::newMap(nullptr);
    std::vector<int> indices;
    // A new id is passed at every step, so the place reached is kept between the calls and not in
    // the id. After edge 12 comes 0, for no edge, and then 1 again: 14 steps show the whole round.
    for (int step = 0; step < 14; ++step) {
        KxDbSubentId id;
        ASSERT_EQ(KxModeler::subentIdOfMarker(map, body.get(), KxDb::kEdgeSubentType, id), eOk);
        indices.push_back(id.index());
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1}));
    const std::unique_ptr<kxil::BODY> other(box());
    KxDbSubentId id;
    // An edge of an equal but different box is not one of this body's, so it gets index 0.
    KxModeler::subentIdOf(map, body.get(), kxil::body_face_edges(other.get())[0], id);
    EXPECT_EQ(id, KxDbSubentId(KxDb::kEdgeSubentType, 0));
    KxModeler::deleteMap(map);
}

using CharacteristicPoints = KxModeler::Status(KxModeler::Handle, KxGePoint3dArray&, KxDbIntArray&);
using CircleWire = KxModeler::Status(const KxGeVector3d&, const KxGePoint3d&, double, double,
                                     double, KxModeler::Handle&);

TEST_F(Solids, ACircleGivesItsCentreOnlyWhereItBoundsAFaceAlone) {
    const auto points = reinterpret_cast<CharacteristicPoints*>(kxdbModelerResolve(93));
    const auto circle = reinterpret_cast<CircleWire*>(kxdbModelerResolve(107));
    ASSERT_TRUE(points && circle);
    KxModeler::Handle ring = nullptr;
    // A full turn about the z direction, with centre (1, 2, 3) and radius 2.
    ASSERT_EQ(circle({0, 0, 1}, {1, 2, 3}, 2, 0, 2 * std::numbers::pi, ring), eOk);
    kxil::BODY* block = nullptr;
    ASSERT_TRUE(kxil::api_make_block_with_hole({0, 0, 0}, {10, 10, 4}, {5, 5, 0}, 2, block).ok());

    KxGePoint3dArray found;
    KxDbIntArray unused;
    ASSERT_EQ(points(ring, found, unused), eOk);
    ASSERT_EQ(found.length(), 1);
    EXPECT_TRUE(found[0].isEqualTo({1, 2, 3}));

    // The rims of the hole meet the seam of its wall, so their vertices stand for themselves.
    ASSERT_EQ(points(block, found, unused), eOk);
    // The block has 8 corners and each rim has one vertex, 8 + 2 = 10. The array still held the
    // ring's centre, so the call must replace its contents; adding to them would give 11.
    ASSERT_EQ(found.length(), 10);
    int onRims = 0;
    for (const KxGePoint3d& point : found) {
        // A rim vertex lies 2 from the hole's axis at (5, 5), while a corner of the block lies
        // about 7.07 from it.
        if (std::abs(std::hypot(point.x - 5, point.y - 5) - 2) < 1e-9) ++onRims;
    }
    EXPECT_EQ(onRims, 2);
    KxModeler::deleteEntity(ring);
    KxModeler::deleteEntity(block);
}

// Not owned: the bytes must outlive the call that reads them, and g_at must go back to 0 for each
// new source.
const std::vector<uint8_t>* g_bytes = nullptr;
size_t g_at = 0;

bool readBytes(void* bytes, size_t count) {
    // A request that goes past the end fails as a whole, with no partial copy: at position 4 of 4
    // bytes, asking for 8 answers false and leaves g_at at 4.
    if (g_at + count > g_bytes->size()) return false;
    std::memcpy(bytes, g_bytes->data() + g_at, count);
    g_at += count;
    return true;
}

TEST_F(Solids, DamagedBinaryBodiesAreRefused) {
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        {'k', 'x', 'b', '1'},
        {'k', 'x', 'b', '1', 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f},
        {'k', 'x', 'b', '1', 5, 0, 0, 0, 0, 0, 0, 0, '1', '0', '6', '\n', '9'},
    };
    // The failure message gives the size, which tells the cases apart: 0, 4, 12 and 17 bytes.
    for (const std::vector<uint8_t>& bytes : damaged) {
        g_bytes = &bytes;
        g_at = 0;
        KxModeler::List bodies;
        EXPECT_NE(KxModeler::restoreStream(readBytes, false, bodies), eOk) << bytes.size();
        // A refused stream must hand out no bodies, since nobody here would delete them.
        EXPECT_EQ(bodies.usedLength(), 0);
    }
}

std::vector<uint8_t>* g_written = nullptr;

// Appends each piece to the bytes that g_written points to, however the modeler divides its
// output, and never refuses.
bool writeBytes(const void* bytes, size_t count) {
    const auto* first = static_cast<const uint8_t*>(bytes);
    g_written->insert(g_written->end(), first, first + count);
    return true;
}

TEST_F(Solids, TheTextOfAStreamIsTheTextOfAFileAndReadsToItsEnd) {
    const std::unique_ptr<kxil::BODY> body(box());
    KxModeler::List list;
    list.append(body.get());
    const test::ScratchFolder folder;
    const std::string path = folder.file("box.sat");
    ASSERT_EQ(KxModeler::saveFile(path.c_str(), true, list), eOk);
    std::vector<uint8_t> text;
    g_written = &text;
    ASSERT_EQ(KxModeler::saveStream(writeBytes, true, list), eOk);
    const std::string fileText = test::contentOf(path);
    ASSERT_EQ(std::string(text.begin(), text.end()), fileText);

    // Whatever its length, the text is read to its last byte.
    g_bytes = &text;
    g_at = 0;
    KxModeler::List bodies;
    ASSERT_EQ(KxModeler::restoreStream(readBytes, true, bodies), eOk);
    ASSERT_EQ(bodies.usedLength(), 1);
    // Stopping early would leave g_at short of the size, even if the body had been restored whole.
    EXPECT_EQ(g_at, text.size());
    EXPECT_EQ(kxil::body_face_edges(static_cast<kxil::BODY*>(bodies[0])).size(), 12u);
    KxModeler::deleteEntity(bodies[0]);

    const std::vector<uint8_t> empty;
    g_bytes = &empty;
    g_at = 0;
    // No text at all is a valid stream of no bodies, whereas the empty binary stream above is
    // refused. The list still held the handle just deleted, so the call must also empty it.
    EXPECT_EQ(KxModeler::restoreStream(readBytes, true, bodies), eOk);
    EXPECT_EQ(bodies.usedLength(), 0);
}

}  // namespace

namespace {

/// The volume that the triangles of a binary STL file enclose.
double stlVolume(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(80);
    uint32_t count = 0;
    file.read(reinterpret_cast<char*>(&count), sizeof count);
    double volume = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The first three floats are the facet's normal, which is not used; the corners start at
        // index 3.
        float values[12];
        uint16_t attributes = 0;
        file.read(reinterpret_cast<char*>(values), sizeof values);
        file.read(reinterpret_cast<char*>(&attributes), sizeof attributes);
        const KxGeVector3d a(values[3], values[4], values[5]);
        const KxGeVector3d b(values[6], values[7], values[8]);
        const KxGeVector3d c(values[9], values[10], values[11]);
        // Adds the signed volume of the tetrahedron from the origin to the triangle. The corners
        // (1, 0, 0), (0, 1, 0) and (0, 0, 1) give 1/6. Triangles facing the origin count as
        // negative, so the sum is the enclosed volume wherever the solid lies, and a mesh wound
        // inside out would come out negative.
        volume += a.dotProduct(b.crossProduct(c)) / 6;
    }
    return volume;
}

TEST_F(Solids, StlFilesEncloseTheVolumesOfTheSolids) {
    constexpr double kFineResolution = 10;
    // Set before any file is written: the curved solids need fine facets to come within the
    // tolerance of 0.1 percent.
    db.setFacetres(kFineResolution);
    const double pi = std::numbers::pi;
    kxil::BODY* bodies[6] = {};
    // All the solids keep to coordinates of zero or more, because the writer refuses what lies
    // outside the positive octant.
    kxil::api_make_cuboid({1, 1, 1}, {4, 5, 6}, bodies[0]);
    kxil::api_make_sphere({5, 5, 5}, 2, bodies[1]);
    kxil::api_make_torus({10, 10, 10}, 4, 1, bodies[2]);
    kxil::api_make_cylinder({5, 5, 0}, 2, 3, bodies[3]);
    kxil::api_make_cone({5, 5, 0}, 2, 0.5, 3, bodies[4]);
    kxil::api_make_block_with_hole({0, 0, 0}, {10, 6, 2}, {5, 3, 0}, 1, bodies[5]);
    // In the order of the bodies. The cone is cut off, with radii 2 and 0.5 and height 3, so its
    // volume is pi * 3 * (2 * 2 + 2 * 0.5 + 0.5 * 0.5) / 3, or 5.25 pi. The hole takes pi * 1 * 1
    // * 2 from the block's 120.
    const double volumes[6] = {
        60,          4 * pi * 8 / 3, 2 * pi * pi * 4 * 1, pi * 4 * 3, pi * 3 * (4 + 1 + 0.25) / 3,
        120 - pi * 2};
    const auto write = reinterpret_cast<StlWrite*>(kxdbModelerResolve(24));
    const test::ScratchFolder folder;
    const std::filesystem::path path = folder.file("solid.stl");
    for (int i = 0; i < 6; ++i) {
        // One path serves all six solids, so each write must replace the file before it.
        ASSERT_EQ(write(path.c_str(), 0, bodies[i]), eOk);
        EXPECT_NEAR(stlVolume(path), volumes[i], volumes[i] * 0.001) << i;
        KxModeler::deleteEntity(bodies[i]);
    }
}

}  // namespace
