/*
 * Checks the vertices of flat and spatial polylines and of polygon meshes, and how their owners
 * read, transform and draw them. Records go in as group lists through readEntity and come out
 * through groupsOf, while drawing is caught by a RecordingDraw whose primitives are compared. Mesh
 * tests number their vertices by x, so that the drawn order can be read off. The objects live in
 * memory without being appended, yet one test steers the drawing through a setting of the
 * fixture's db.
 */
#include "database/entities/mesh_vertex_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/entities/vertex_2d_impl.h"
#include "database/include/database.h"
#include "database/include/entity_helpers.h"
#include "database/include/extents.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_3d.h"
#include "database/vectorize/tests/recording_draw.h"
#include "geometry/foundation/scale.h"

namespace {

using namespace Ozra;
using Vertices = EntityTest;

std::vector<double> xsOf(const test::Primitive& primitive) {
    std::vector<double> xs;
    for (const KxGePoint3d& point : primitive.points) xs.push_back(point.x);
    return xs;
}

TEST_F(Vertices, TwoDimensionalVertexKeepsItsEndWidth) {
    KxDb2dVertex vertex({0, 0, 0}, 0, 2, 2);
    EXPECT_EQ(vertex.endWidth(), 2);
    // The end width was given as 2 in the constructor and must not follow a later change of the
    // start width.
    vertex.setStartWidth(3);
    EXPECT_EQ(vertex.endWidth(), 2);

    vertex.imp()->setVertexFlags(1 + 2 + 16);
    vertex.setVertexType(KxDb::k2dSplineFitVertex);
    // 19 becomes 10: setting the type clears 1 and 16, sets 8 for a spline fit vertex and keeps 2.
    EXPECT_EQ(vertex.imp()->vertexFlags(), 2 + 8);
    EXPECT_EQ(vertex.vertexType(), KxDb::k2dSplineFitVertex);
}

TEST_F(Vertices, DxfVertexNeedsItsPosition) {
    KxDb2dVertex flat;
    // The record has its subclass markers and a width but no group 10, and nothing stands in for
    // the position.
    EXPECT_EQ(readEntity(flat, {{100, "KxDbVertex"}, {100, "KxDb2dVertex"}, {40, 1.0}}),
              eMissingDxfCode);
    KxDb3dPolylineVertex spatial;
    EXPECT_EQ(readEntity(spatial, {{100, "KxDbVertex"}, {100, "KxDb3dPolylineVertex"}, {70, 32}}),
              eMissingDxfCode);
}

TEST_F(Vertices, SpatialVertexReportsItsPolylineFlag) {
    KxDb3dPolylineVertex vertex;
    ASSERT_EQ(readEntity(vertex, {{100, "KxDbVertex"},
                                  {100, "KxDb3dPolylineVertex"},
                                  {10, KxGePoint3d(1, 2, 3)},
                                  {70, 32 + 16}}),
              eOk);
    EXPECT_EQ(vertex.vertexType(), KxDb::k3dControlVertex);
    // 48 is 32, the mark of a spatial polyline's vertex, plus 16 for a control vertex.
    EXPECT_EQ(groupsOf(vertex).back(), DxfGroup(70, 48));

    vertex.imp()->setVertexFlags(1 + 2);
    vertex.setVertexType(KxDb::k3dFitVertex);
    // The 32 is present although setVertexFlags was given only 3, and 1 and 2 are gone once the
    // type is set.
    EXPECT_EQ(vertex.imp()->vertexFlags(), 8 + 32);
}

TEST_F(Vertices, SpatialPolylineTakesItsKindFromTheFlagsAndCurveType) {
    const struct {
        int16_t flags;
        int16_t curveType;
        KxDb::Poly3dType type;
        bool isClosed;
    } cases[] = {
        {8 + 4 + 1, 6, KxDb::k3dCubicSplinePoly, true},
        {8 + 4, 5, KxDb::k3dQuadSplinePoly, false},
        {8 + 4, 8, KxDb::k3dSimplePoly, false},
        {8 + 1, 6, KxDb::k3dSimplePoly, true},
    };
    // The curve type counts only together with flag 4: flags 9 with curve type 6 stay simple. With
    // flag 4 set, a curve type of 8 also gives a simple polyline. Flag 1 closes the polyline
    // whatever its kind.
    for (const auto& [flags, curveType, type, isClosed] : cases) {
        SCOPED_TRACE(flags);
        SCOPED_TRACE(curveType);
        KxDb3dPolyline polyline;
        ASSERT_EQ(
            readEntity(polyline, {{100, "KxDb3dPolyline"}, {70, flags}, {75, curveType}, {66, 1}}),
            eOk);
        EXPECT_EQ(polyline.polyType(), type);
        EXPECT_EQ(polyline.isClosed(), isClosed);
    }
    KxDb3dPolyline cubic(KxDb::k3dCubicSplinePoly, {}, true);
    const DxfGroups groups = groupsOf(cubic);
    // 13 is 8 + 4 + 1: spatial, spline and closed.
    EXPECT_NE(std::ranges::find(groups, DxfGroup(70, 13)), groups.end());
    EXPECT_NE(std::ranges::find(groups, DxfGroup(75, 6)), groups.end());
}

TEST_F(Vertices, SpatialPolylineAnswersOnlyItsPlaneAndArea) {
    const KxDb3dPolyline polyline(KxDb::k3dSimplePoly,
                                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    KxGePoint3d point(7, 7, 7);
    // A refused query must leave its output argument alone, so the point starts with values that
    // could not be an answer.
    EXPECT_EQ(polyline.getStartPoint(point), eNotImplemented);
    EXPECT_EQ(point, KxGePoint3d(7, 7, 7));
    double area = 0;
    EXPECT_EQ(polyline.getArea(area), eOk);
    EXPECT_DOUBLE_EQ(area, 1);
    EXPECT_TRUE(polyline.isPlanar());
}

TEST_F(Vertices, SpatialPolylineDrawsEachSegmentAlone) {
    const KxGePoint3dArray points{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const bool closed : {false, true}) {
        test::RecordingDraw draw;
        KxDb3dPolyline(KxDb::k3dSimplePoly, points, closed).worldDraw(&draw);
        // Three points make two segments, and closing adds the one from the last point back to the
        // first.
        EXPECT_EQ(draw.primitives.size(), closed ? 3u : 2u);
        EXPECT_EQ(draw.primitives.back().points.size(), 2u);
    }
}

TEST_F(Vertices, OwnersMoveTheirVerticesOrSayWhyNot) {
    KxDb3dPolyline polyline(KxDb::k3dSimplePoly, {{1, 0, 0}, {0, 1, 0}});
    // The refusal must come before a vertex moves: the points checked below show the factor 2 of
    // the second call and nothing else.
    EXPECT_EQ(polyline.transformBy(KxGeScale3d(1, 2, 1)), eCannotScaleNonUniformly);
    ASSERT_EQ(polyline.transformBy(KxGeScale3d(2)), eOk);
    KxGePoint3dArray points;
    kxdbScanPline(&polyline, points);
    EXPECT_EQ(points, KxGePoint3dArray({{2, 0, 0}, {0, 2, 0}}));

    // Mesh vertices take any matrix.
    KxDbPolygonMesh mesh(KxDb::kSimpleMesh, 1, 2, {{1, 1, 1}, {2, 2, 2}}, false, false);
    ASSERT_EQ(mesh.transformBy(KxGeScale3d(1, 2, 3)), eOk);
    KxDbExtents extents;
    ASSERT_EQ(mesh.getGeomExtents(extents), eOk);
    EXPECT_EQ(extents.maxPoint(), KxGePoint3d(2, 4, 6));
}

TEST_F(Vertices, MeshClosesItsRowsAndColumns) {
    KxGePoint3dArray points;
    // With x equal to the index, a repeated vertex can be recognised in the drawn list.
    for (int i = 0; i < 12; ++i) points.append({double(i), 0, 0});
    const struct {
        bool isMClosed;
        bool isNClosed;
        std::vector<double> shape;
    } cases[] = {{false, false, {3, 4}}, {false, true, {3, 5}}, {true, true, {4, 5}}};
    // Closing in N adds a column and closing in M adds a row, so 3 by 4 grows to 3 by 5 and then
    // to 4 by 5.
    for (const auto& [isMClosed, isNClosed, shape] : cases) {
        KxDbPolygonMesh mesh(KxDb::kSimpleMesh, 3, 4, points, isMClosed, isNClosed);
        test::RecordingDraw draw;
        EXPECT_TRUE(mesh.worldDraw(&draw));
        ASSERT_EQ(draw.kinds(), "mesh");
        EXPECT_EQ(draw.primitives[0].numbers, shape);
        const std::vector<double> xs = xsOf(draw.primitives[0]);
        if (isNClosed) {
            EXPECT_EQ(xs[4], xs[0]);
        }
        if (isMClosed) {
            // M is closed here only together with N, so a row has 5 points and the last row has to
            // repeat the first.
            EXPECT_TRUE(std::equal(xs.end() - 5, xs.end(), xs.begin()));
        }
    }
}

TEST_F(Vertices, ShortMeshClosesAfterItsLastVertex) {
    KxDbPolygonMesh shortened;
    shortened.setMSize(2);
    shortened.setNSize(2);
    shortened.makeMClosed();
    shortened.makeNClosed();
    for (const double x : {1, 2, 3}) shortened.appendVertex(new KxDbPolygonMeshVertex({x, 0, 0}));
    test::RecordingDraw draw;
    shortened.worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "mesh");
    // A closed 2 by 2 mesh draws 3 by 3 points, but one of its four vertices is absent. The first
    // row gives 1 2 1, then comes the last vertex 3, and the repeated first row 1 2 1 follows at
    // once in place of the absent vertex. The two points left over stay at the origin.
    EXPECT_EQ(xsOf(draw.primitives[0]), (std::vector<double>{1, 2, 1, 3, 1, 2, 1, 0, 0}));
}

TEST_F(Vertices, SmoothedMeshShowsItsFrameByTheSetting) {
    KxDbPolygonMesh mesh;
    ASSERT_EQ(
        readEntity(mesh,
                   {{100, "KxDbPolygonMesh"}, {70, 16 + 4}, {71, 2}, {72, 2}, {73, 3}, {74, 3}}),
        eOk);
    // Vertices 0 to 3 form the 2 by 2 control frame and 4 to 12 the 3 by 3 smoothed surface. The
    // first drawn x is therefore 0 for the frame and 4 for the surface.
    for (int i = 0; i < 13; ++i) {
        auto* vertex = new KxDbPolygonMeshVertex({double(i), 0, 0});
        vertex->setVertexType(i < 4 ? KxDb::k3dControlVertex : KxDb::k3dFitVertex);
        mesh.appendVertex(vertex);
    }
    for (const int16_t splframe : {0, 1}) {
        db.setSplframe(splframe);
        test::RecordingDraw draw;
        mesh.worldDraw(&draw);
        ASSERT_EQ(draw.kinds(), "mesh");
        const double side = splframe ? 2 : 3;
        EXPECT_EQ(draw.primitives[0].numbers, (std::vector<double>{side, side}));
        EXPECT_EQ(draw.primitives[0].points[0].x, splframe ? 0 : 4);
    }
}

TEST_F(Vertices, MeshRecordsTakeTheirDefaults) {
    KxDbPolygonMesh mesh;
    // Must not survive the reading: the record has no group 71, so the size falls back to 0.
    mesh.setMSize(5);
    ASSERT_EQ(readEntity(mesh, {{100, "KxDbPolygonMesh"}, {66, 1}}), eOk);
    const DxfGroups groups = groupsOf(mesh);
    EXPECT_NE(std::ranges::find(groups, DxfGroup(70, 16)), groups.end());
    EXPECT_EQ(mesh.mSize(), 0);

    KxDbPolygonMeshVertex control({1, 2, 3});
    control.setVertexType(KxDb::k3dControlVertex);
    const DxfGroups vertexGroups = groupsOf(control);
    // 80 is 64, the mark of a mesh vertex, plus 16 for a control vertex.
    EXPECT_NE(std::ranges::find(vertexGroups, DxfGroup(70, 80)), vertexGroups.end());
}

}  // namespace
