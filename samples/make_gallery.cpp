// Writes a gallery of every kind of entity that the viewer draws, one kind to a labelled cell:
// curves, wide and 3D polylines, faces and meshes, texts, blocks with attributes, hatches,
// dimensions, leaders, tolerance frames, multilines, rays and an external reference to the sample
// plan beside it, as DWG. Its paper space holds a sheet with two viewports: one onto the whole
// gallery, and one onto its hatches.
//
//     make_gallery FILE.dxf|FILE.dwg

#include <cstdio>
#include <numbers>
#include <string_view>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/face_record.h"
#include "database/include/fcf.h"
#include "database/include/hatch.h"
#include "database/include/leader.h"
#include "database/include/library.h"
#include "database/include/mesh_vertex.h"
#include "database/include/minsert_block.h"
#include "database/include/mline.h"
#include "database/include/mtext.h"
#include "database/include/point.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/solid.h"
#include "database/include/spline.h"
#include "database/include/trace.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "database/include/xline.h"
#include "samples/sample_drawing.h"

namespace {

using sample::check;
using enum sample::Color;

constexpr double kPi = std::numbers::pi;
constexpr double kCell = 100;
constexpr double kReach = 35;  ///< how far from its cell's centre a sample reaches
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr double kLabelHeight = 5;
constexpr double kLetterHeight = 6;
constexpr double kDimensionScale = 25;

class Gallery : public sample::SampleDrawing {
public:
    Gallery() {
        addTables();
        const KxDbObjectId tagged = defineTaggedBox();
        const KxDbObjectId flag = defineFlag();
        const KxDbObjectId flags = definePairOfFlags(flag);
        const KxDbObjectId plan = defineReferenceToPlan();
        useBlock("*MODEL_SPACE");
        drawCurves();
        drawPolylines();
        drawFaces();
        drawTexts();
        drawBlocks(tagged, flag, flags);
        drawHatches();
        drawAnnotations();
        drawLinesWithoutEnd();
        referToPlan(plan);
        frameView();
        drawSheet();
    }

private:
    /// The centre of a cell, counted from the top left, after its label is written.
    KxGePoint3d cell(int column, int row, const char* label) {
        const double x = (column + 0.5) * kCell;
        const double y = (kRows - row - 0.5) * kCell;
        const char* layer = std::exchange(m_layer, "LABELS");
        add<KxDbText>(at(x - kReach, y - kCell * 0.45), label, KxDbObjectId(), kLabelHeight);
        m_layer = layer;
        return at(x, y);
    }

    void addTables() {
        const std::pair<const char*, sample::Color> layers[] = {
            {"LABELS", kInk}, {"CURVES", kYellow}, {"SHAPES", kGreen},
            {"TEXTS", kCyan}, {"HATCHES", kBlue},  {"NOTES", kRed}};
        for (const auto& [name, index] : layers) addLayer(name, index);
        auto dashed = addRecord<KxDbLinetypeTableRecord>(m_db.linetypeTableId(), "DASHED");
        dashed->setNumDashes(2);
        dashed->setDashLengthAt(0, 6);
        dashed->setDashLengthAt(1, -3);
        dashed->setPatternLength(9);
        m_dashed = dashed->objectId();
        KxDbOpened<KxDbDimStyleTableRecord>(m_db.dimstyle(), KxDb::kForWrite)
            ->setDimscale(kDimensionScale);
    }

    /// A box whose reference carries a visible name and an invisible number.
    KxDbObjectId defineTaggedBox() {
        const KxDbObjectId box = beginBlock("TAGGED");
        rectangle(-20, -10, 40, 20);
        const auto name = add<KxDbAttributeDefinition>(at(-16, 2), "NAME", "NAME", "Name?");
        check(name->setHeight(kLetterHeight));
        const auto number = add<KxDbAttributeDefinition>(at(-16, -8), "0", "NUMBER", "Number?");
        check(number->setHeight(kLetterHeight));
        check(number->setInvisible(true));
        return box;
    }

    /// The sample floor plan, as an external reference to the file beside this one.
    KxDbObjectId defineReferenceToPlan() {
        const auto plan = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), "PLAN");
        plan->setIsFromExternalReference(true);
        check(plan->setPathName("plan.dwg"));
        return plan->objectId();
    }

    void referToPlan(KxDbObjectId plan) {
        constexpr double kPlanScale = 1.0 / 200;
        constexpr double kPlanMiddle = 6000;
        m_layer = "SHAPES";
        const KxGePoint3d c = cell(3, 4, "XREF (PLAN.DWG)");
        const auto reference = add<KxDbBlockReference>(
            c - KxGeVector3d(kPlanMiddle, kPlanMiddle / 2, 0) * kPlanScale, plan);
        check(reference->setScaleFactors(KxGeScale3d(kPlanScale, kPlanScale, kPlanScale)));
    }

    /// A flag that leans to the right, so that a mirrored reference shows.
    KxDbObjectId defineFlag() {
        const KxDbObjectId flag = beginBlock("FLAG");
        add<KxDbLine>(at(0, 0), at(0, 20));
        add<KxDbSolid>(at(0, 20), at(0, 12), at(12, 16));
        return flag;
    }

    KxDbObjectId definePairOfFlags(KxDbObjectId flag) {
        const KxDbObjectId pair = beginBlock("FLAGS");
        add<KxDbBlockReference>(at(0, 0), flag);
        check(add<KxDbBlockReference>(at(10, 0), flag)->setRotation(-kPi / 6));
        return pair;
    }

    void drawCurves() {
        m_layer = "CURVES";
        KxGePoint3d c = cell(0, 0, "LINE, DASHED");
        add<KxDbLine>(c + KxGeVector3d(-kReach, -20, 0), c + KxGeVector3d(kReach, 20, 0));
        check(add<KxDbLine>(c + KxGeVector3d(-kReach, 20, 0), c + KxGeVector3d(kReach, -20, 0))
                  ->setLinetype(m_dashed));

        c = cell(1, 0, "POINT");
        for (int i = 0; i < 5; ++i) add<KxDbPoint>(c + KxGeVector3d(-20 + 10 * i, 0, 0));

        c = cell(2, 0, "CIRCLE, ARC");
        add<KxDbCircle>(c, KxGeVector3d::kZAxis, 30.0);
        add<KxDbArc>(c, 20.0, 0.0, kPi);
        add<KxDbArc>(c, 10.0, kPi, 1.75 * kPi);

        c = cell(3, 0, "ELLIPSE");
        add<KxDbEllipse>()->set(c, KxGeVector3d::kZAxis, KxGeVector3d(30, 12, 0), 0.5);
        add<KxDbEllipse>()->set(c, KxGeVector3d::kZAxis, KxGeVector3d(0, 15, 0), 0.6, 0.0,
                                1.5 * kPi);

        c = cell(4, 0, "SPLINE");
        KxGePoint3dArray fit;
        for (int i = 0; i <= 6; ++i) {
            const double y = (i % 2 ? 20 : -20) * (1 - i / 10.0);
            fit.append(c + KxGeVector3d(-30 + 10 * i, y, 0));
        }
        add<KxDbSpline>(fit);

        c = cell(5, 0, "ARC SPLINE");
        add<KxDbSpline>(c, KxGeVector3d::kZAxis, KxGeVector3d(30, 0, 0), 0.7, 0.0, 1.5 * kPi);
    }

    void drawPolylines() {
        m_layer = "SHAPES";
        KxGePoint3d c = cell(0, 1, "LWPOLYLINE, WIDTH");
        const auto wide = polyline(
            {{c.x - 30, c.y - 20}, {c.x, c.y - 20}, {c.x, c.y + 20}, {c.x + 30, c.y + 20}}, 4);
        check(wide->setBulgeAt(1, 0.6));

        c = cell(1, 1, "POLYLINE, TAPERED");
        const auto tapered = add<KxDb2dPolyline>();
        const struct {
            double x, y, startWidth, endWidth, bulge;
        } vertices[] = {{-30, -10, 0, 12, 0},
                        {0, -10, 12, 0, 0},
                        {10, -10, 3, 3, 1},
                        {10, 10, 3, 0, 0},
                        {-30, 10, 0, 0, 0}};
        for (const auto& v : vertices) {
            const KxDbOpened<KxDb2dVertex> vertex(
                new KxDb2dVertex(c + KxGeVector3d(v.x, v.y, 0), v.bulge, v.startWidth, v.endWidth));
            check(tapered->appendVertex(vertex.get()));
        }

        c = cell(2, 1, "3D POLYLINE");
        KxGePoint3dArray zigzag;
        for (int i = 0; i <= 6; ++i)
            zigzag.append(c + KxGeVector3d(-30 + 10 * i, i % 2 ? 15 : -15, 5.0 * i));
        add<KxDb3dPolyline>(KxDb::k3dSimplePoly, zigzag);

        drawFittedPolyline(cell(2, 4, "FITTED POLYLINE"));
    }

    /// A quadratic spline fit over three control vertices, whose fit vertices are the points of
    /// the curve: the database keeps both and computes neither.
    void drawFittedPolyline(const KxGePoint3d& c) {
        constexpr int kFitSteps = 12;
        const KxGeVector3d controls[] = {{-30, -25, 0}, {0, 40, 0}, {30, -25, 0}};
        const auto fitted = add<KxDb2dPolyline>();
        check(fitted->setPolyType(KxDb::k2dQuadSplinePoly));
        const auto append = [&](const KxGeVector3d& offset, KxDb::Vertex2dType type) {
            const KxDbOpened<KxDb2dVertex> vertex(new KxDb2dVertex(c + offset));
            vertex->setVertexType(type);
            check(fitted->appendVertex(vertex.get()));
        };
        for (const KxGeVector3d& control : controls) append(control, KxDb::k2dSplineCtlVertex);
        for (int step = 0; step <= kFitSteps; ++step) {
            const double t = double(step) / kFitSteps;
            const KxGeVector3d point = controls[0] * ((1 - t) * (1 - t)) +
                                       controls[1] * (2 * t * (1 - t)) + controls[2] * (t * t);
            append(point, KxDb::k2dSplineFitVertex);
        }
    }

    void drawFaces() {
        m_layer = "SHAPES";
        KxGePoint3d c = cell(3, 1, "SOLID, TRACE");
        add<KxDbSolid>(c + KxGeVector3d(-30, -25, 0), c + KxGeVector3d(-5, -25, 0),
                       c + KxGeVector3d(-17, 20, 0));
        const auto trace = add<KxDbTrace>();
        const KxGeVector3d corners[] = {{5, -25, 0}, {15, -25, 0}, {25, 25, 0}, {35, 25, 0}};
        for (uint16_t i = 0; i < 4; ++i) check(trace->setPointAt(i, c + corners[i]));

        c = cell(4, 1, "3DFACE");
        const auto face = add<KxDbFace>();
        const KxGeVector3d faceCorners[] = {
            {-30, -25, 0}, {30, -25, 10}, {20, 25, 20}, {-25, 20, 0}};
        for (uint16_t i = 0; i < 4; ++i) check(face->setVertexAt(i, c + faceCorners[i]));
        check(face->makeEdgeInvisibleAt(2));

        c = cell(5, 1, "POLYGON MESH");
        constexpr int16_t kMeshSide = 6;
        KxGePoint3dArray grid;
        for (int m = 0; m < kMeshSide; ++m) {
            for (int n = 0; n < kMeshSide; ++n) {
                const double x = -30 + 12.0 * m;
                const double y = -30 + 12.0 * n;
                grid.append(c + KxGeVector3d(x + 0.2 * y, y, 10 * std::sin(x / 10)));
            }
        }
        add<KxDbPolygonMesh>(KxDb::kSimpleMesh, kMeshSide, kMeshSide, grid);

        c = cell(0, 2, "POLYFACE MESH");
        const auto box = add<KxDbPolyFaceMesh>();
        for (const KxGeVector3d& corner :
             {KxGeVector3d(-25, -25, 0), KxGeVector3d(15, -25, 0), KxGeVector3d(15, 5, 0),
              KxGeVector3d(-25, 5, 0), KxGeVector3d(-15, -15, 20), KxGeVector3d(25, -15, 20),
              KxGeVector3d(25, 15, 20), KxGeVector3d(-15, 15, 20)}) {
            const KxDbOpened<KxDbPolyFaceMeshVertex> vertex(new KxDbPolyFaceMeshVertex(c + corner));
            check(box->appendVertex(vertex.get()));
        }
        const int16_t faces[][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                    {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, -5, 8}};
        for (const auto& f : faces) {
            const KxDbOpened<KxDbFaceRecord> face(new KxDbFaceRecord(f[0], f[1], f[2], f[3]));
            check(box->appendFaceRecord(face.get()));
        }
    }

    void drawTexts() {
        m_layer = "TEXTS";
        KxGePoint3d c = cell(1, 2, "TEXT");
        add<KxDbText>(c + KxGeVector3d(-30, 15, 0), "Plain text", KxDbObjectId(), kLetterHeight);
        add<KxDbText>(c + KxGeVector3d(-30, -30, 0), "Turned 30%%d", KxDbObjectId(), kLetterHeight,
                      kPi / 6);
        const auto slanted = add<KxDbText>(c + KxGeVector3d(-30, 0, 0), "%%uNarrow, slanted",
                                           KxDbObjectId(), kLetterHeight);
        check(slanted->setWidthFactor(0.7));
        check(slanted->setOblique(kPi / 12));

        c = cell(2, 2, "MTEXT");
        const auto note = add<KxDbMText>();
        check(note->setLocation(c + KxGeVector3d(-kReach, 25, 0)));
        check(note->setTextHeight(kLetterHeight));
        check(note->setWidth(2 * kReach));
        note->setContents(
            "Paragraph text that wraps at its width. {\\C1;Red} and \\Lunderlined\\l "
            "words.\\PA new line, {\\H1.5x;bigger}.");
    }

    void drawBlocks(KxDbObjectId tagged, KxDbObjectId flag, KxDbObjectId flags) {
        m_layer = "SHAPES";
        KxGePoint3d c = cell(3, 2, "BLOCK, ATTRIBUTES");
        const auto reference = add<KxDbBlockReference>(c, tagged);
        const struct {
            const char* tag;
            const char* value;
            double y;
            bool isInvisible;
        } attributes[] = {{"NAME", "PUMP 1", 2, false}, {"NUMBER", "17", -8, true}};
        for (const auto& a : attributes) {
            const KxDbOpened<KxDbAttribute> attribute(
                new KxDbAttribute(c + KxGeVector3d(-16, a.y, 0), a.value, a.tag));
            check(attribute->setHeight(kLetterHeight));
            check(attribute->setInvisible(a.isInvisible));
            check(attribute->setLayer(m_layer));
            check(reference->appendAttribute(attribute.get()));
        }

        c = cell(4, 2, "NESTED, MIRRORED");
        add<KxDbBlockReference>(c + KxGeVector3d(-30, -20, 0), flags);
        check(add<KxDbBlockReference>(c + KxGeVector3d(25, -20, 0), flags)
                  ->setScaleFactors(KxGeScale3d(-1, 1, 1)));

        c = cell(5, 2, "ARRAY OF REFERENCES");
        add<KxDbMInsertBlock>(c + KxGeVector3d(-30, -25, 0), flag, uint16_t{4}, uint16_t{2}, 18.0,
                              25.0);
    }

    void drawHatches() {
        m_layer = "HATCHES";
        KxGePoint3d c = cell(0, 3, "SOLID HATCH");
        hatch(c, "SOLID", false);

        c = cell(1, 3, "PATTERN HATCH");
        hatch(c, "BRICKS", false);

        c = cell(2, 3, "HATCH WITH HOLES");
        hatch(c, "LINES45", true);

        c = cell(3, 3, "SOLID WITH HOLES");
        hatch(c, "SOLID", true);
    }

    /// A square, with a square hole and a round one when `hasHoles`.
    void hatch(const KxGePoint3d& c, const char* pattern, bool hasHoles) {
        constexpr double kPatternScale = 24;
        const auto square = [&](double left, double bottom, double side) {
            return KxGePoint2dArray{{c.x + left, c.y + bottom},
                                    {c.x + left + side, c.y + bottom},
                                    {c.x + left + side, c.y + bottom + side},
                                    {c.x + left, c.y + bottom + side},
                                    {c.x + left, c.y + bottom}};
        };
        const auto hatch = add<KxDbHatch>();
        check(hatch->appendLoop(KxDbHatch::kLoopExternal, square(-30, -30, 60), KxGeDoubleArray()));
        if (hasHoles) {
            check(hatch->appendLoop(0, square(-22, -22, 18), KxGeDoubleArray()));
            const KxDbObjectId hole =
                add<KxDbCircle>(c + KxGeVector3d(12, 12, 0), KxGeVector3d::kZAxis, 10.0)
                    ->objectId();
            check(hatch->appendLoop(0, KxDbObjectIdArray{hole}));
        }
        const bool isSolid = std::string_view(pattern) == "SOLID";
        if (!isSolid) check(hatch->setPatternScale(kPatternScale));
        check(hatch->setPattern(KxDbHatch::kPatternStandard, pattern));
        check(hatch->evaluateHatch());
    }

    void drawAnnotations() {
        m_layer = "NOTES";
        KxGePoint3d c = cell(4, 3, "DIMENSIONS");
        constexpr double kTick = 2;
        const DimensionLook look{kLetterHeight, kTick, kTick};
        dimension(c + KxGeVector3d(-30, -10, 0), c + KxGeVector3d(30, -10, 0), -12, look);
        dimension(c + KxGeVector3d(-30, 0, 0), c + KxGeVector3d(20, 30, 0), 8, look);

        c = cell(5, 3, "LEADER, TOLERANCE");
        const auto leader = add<KxDbLeader>();
        leader->setDimensionStyle(m_db.dimstyle());
        leader->appendVertex(c + KxGeVector3d(-25, -25, 0));
        leader->appendVertex(c + KxGeVector3d(-5, 0, 0));
        leader->appendVertex(c + KxGeVector3d(10, 0, 0));
        const auto frame = add<KxDbFcf>();
        frame->setDimensionStyle(m_db.dimstyle());
        frame->setLocation(c + KxGeVector3d(-30, 25, 0));
        frame->setText("{\\Fgdt;j}%%v0.1%%vA\n{\\Fgdt;u}%%v0.05");

        c = cell(0, 4, "MLINE");
        const auto wall = add<KxDbMline>();
        check(wall->setStyle(m_db.cmlstyleID()));
        check(wall->setNormal(KxGeVector3d::kZAxis));
        check(wall->setJustification(KxDbMline::kZero));
        check(wall->setScale(8));
        for (const KxGeVector3d& step : {KxGeVector3d(-30, -25, 0), KxGeVector3d(20, -25, 0),
                                         KxGeVector3d(20, 20, 0), KxGeVector3d(-20, 25, 0)}) {
            check(wall->appendSeg(c + step));
        }
    }

    /// A ray that leaves the gallery to the right, and a line without ends below it.
    void drawLinesWithoutEnd() {
        m_layer = "CURVES";
        const KxGePoint3d c = cell(1, 4, "RAY, XLINE");
        const auto ray = add<KxDbRay>();
        ray->setBasePoint(c);
        ray->setUnitDir(KxGeVector3d(1, 0.05, 0).normal());
        const auto xline = add<KxDbXline>();
        xline->setBasePoint(at(0, -kCell * 0.1));
        xline->setUnitDir(KxGeVector3d::kXAxis);
    }

    void frameView() {
        constexpr double kMargin = 20;
        frameModel(kColumns * kCell, kRows * kCell, kMargin);
    }

    /// An A3 sheet with a viewport onto the whole gallery and one onto its hatches.
    void drawSheet() {
        constexpr double kSheetWidth = 420;
        constexpr double kSheetHeight = 297;
        constexpr double kBorder = 10;
        useBlock("*PAPER_SPACE");
        m_layer = "LABELS";
        rectangle(kBorder, kBorder, kSheetWidth - 2 * kBorder, kSheetHeight - 2 * kBorder);
        add<KxDbText>(at(2 * kBorder, 2 * kBorder), "GALLERY OF ENTITIES", KxDbObjectId(),
                      kLabelHeight);
        makeOverallViewport(kSheetWidth, kSheetHeight);
        const double galleryHeight = kRows * kCell;
        placeViewport(at(150, 160), 240, 220, galleryHeight / 200,
                      {kColumns * kCell / 2, galleryHeight / 2});
        placeViewport(at(340, 160), 120, 120, 2 * kCell / 110, {2 * kCell, 1.5 * kCell});
        setSheetLimits(kSheetWidth, kSheetHeight);
    }

    KxDbObjectId m_dashed;
};

}  // namespace

int main(int count, char** arguments) {
    if (count != 2) {
        std::fputs("usage: make_gallery FILE.dxf|FILE.dwg\n", stderr);
        return 2;
    }
    int exitCode = 0;
    kxdbStartUp();
    try {
        Gallery().save(arguments[1]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_gallery: %s\n", error.what());
        exitCode = 1;
    }
    kxdbShutDown();
    return exitCode;
}
