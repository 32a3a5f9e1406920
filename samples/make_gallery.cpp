// Writes a gallery of every kind of entity, one kind to a labelled cell: curves, wide, fitted and
// 3D polylines, faces and meshes, texts and shapes, blocks with attributes, hatches, dimensions of
// every kind, leaders, tolerance frames, multilines, rays, embedded objects, regions and solids,
// and an external reference to the sample plan beside it, as DWG. Its paper space holds a sheet
// with two viewports: one onto the whole gallery, and one onto its hatches.
//
//     make_gallery FILE.dxf|FILE.dwg

#include <array>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/circle.h"
#include "database/include/dictionary.h"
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
#include "database/include/mline_style.h"
#include "database/include/mtext.h"
#include "database/include/ole_frame.h"
#include "database/include/point.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/shape.h"
#include "database/include/solid.h"
#include "database/include/spline.h"
#include "database/include/text_style_table.h"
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
// Six columns and six rows of 100 units make a gallery of 600 by 600. The 36 cells are all taken,
// so a further sample needs another row or column; cell, frameView and drawSheet follow these
// constants.
constexpr int kColumns = 6;
constexpr int kRows = 6;
constexpr double kLabelHeight = 5;
constexpr double kLetterHeight = 6;
// Set as the overall scale of the drawing's dimension style, which the leader and the tolerance
// frame use. The pictures of the dimensions take their sizes from a DimensionLook instead.
constexpr double kDimensionScale = 25;

// The constructor does all of the drawing, and main only saves the result. The draw methods share
// the current layer in m_layer, which they set before they add entities, and the current block,
// which useBlock selects.
class Gallery : public sample::SampleDrawing {
public:
    Gallery() {
        // The order matters from here on. The tables come first because the layers and the dashed
        // linetype are used later, and the blocks come before their references: definePairOfFlags
        // needs the id that defineFlag returns.
        addTables();
        const KxDbObjectId tagged = defineTaggedBox();
        const KxDbObjectId flag = defineFlag();
        const KxDbObjectId flags = definePairOfFlags(flag);
        const KxDbObjectId plan = defineReferenceToPlan();
        // The definitions above drew into blocks of their own. From here the samples go to model
        // space, until drawSheet selects paper space; that is why drawSheet comes last.
        useBlock("*MODEL_SPACE");
        drawCurves();
        drawPolylines();
        drawFaces();
        drawTexts();
        drawBlocks(tagged, flag, flags);
        drawHatches();
        drawAnnotations();
        drawMoreDimensions();
        drawLinesWithoutEnd();
        drawShapes();
        drawFramesAndSolids();
        drawSmoothedMesh();
        drawFittedCurves();
        referToPlan(plan);
        frameView();
        drawSheet();
    }

private:
    /// The centre of a cell, counted from the top left, after its label is written.
    KxGePoint3d cell(int column, int row, const char* label) {
        // Rows count downwards while y grows upwards, hence the subtraction. Column 2, row 1 has
        // its centre at x = 2.5 * 100 = 250 and y = 4.5 * 100 = 450.
        const double x = (column + 0.5) * kCell;
        const double y = (kRows - row - 0.5) * kCell;
        // The label borrows its own layer and the caller's layer is put back after it, so a method
        // may set m_layer before or after it asks for a cell.
        const char* layer = std::exchange(m_layer, "LABELS");
        // The label starts 45 below the centre and is 5 high, so it stays under a sample that
        // reaches down 35.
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
        // A positive length is drawn and a negative one is a gap: 6 on, 3 off. The pattern length
        // is the sum without signs, 6 + 3 = 9, and must be changed along with the dashes.
        dashed->setNumDashes(2);
        dashed->setDashLengthAt(0, 6);
        dashed->setDashLengthAt(1, -3);
        dashed->setPatternLength(9);
        // Kept for drawCurves and for the middle line of the multiline style.
        m_dashed = dashed->objectId();
        // The opened style is a temporary that ends with this statement, so it is not still open
        // for write when later methods use the style.
        KxDbOpened<KxDbDimStyleTableRecord>(m_db.dimstyle(), KxDb::kForWrite)
            ->setDimscale(kDimensionScale);
    }

    /// A box whose reference carries a visible name and an invisible number, which is asked for
    /// twice and preset, and whose every reference shows the same rating.
    KxDbObjectId defineTaggedBox() {
        const KxDbObjectId box = beginBlock("TAGGED");
        rectangle(-20, -10, 40, 20);
        // The places of NAME and NUMBER, (-16, 2) and (-16, -8), are repeated in drawBlocks, where
        // the attributes of the reference are put. Move both together.
        const auto name = add<KxDbAttributeDefinition>(at(-16, 2), "NAME", "NAME", "Name?");
        check(name->setHeight(kLetterHeight));
        const auto number = add<KxDbAttributeDefinition>(at(-16, -8), "0", "NUMBER", "Number?");
        check(number->setHeight(kLetterHeight));
        check(number->setInvisible(true));
        check(number->setVerifiable(true));
        check(number->setPreset(true));
        const auto rating = add<KxDbAttributeDefinition>(at(2, -8), "5KW", "RATING", "");
        check(rating->setHeight(kLetterHeight * 0.8));
        // A constant attribute has its value in the definition, so drawBlocks appends no attribute
        // for it to the reference.
        check(rating->setConstant(true));
        return box;
    }

    /// The sample floor plan, as an external reference to the file beside this one.
    KxDbObjectId defineReferenceToPlan() {
        const auto plan = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), "PLAN");
        // The record gets no entities here. The flag and the path say where its content comes
        // from, and a reader resolves the path when it loads the drawing.
        plan->setIsFromExternalReference(true);
        check(plan->setPathName("plan.dwg"));
        return plan->objectId();
    }

    void referToPlan(KxDbObjectId plan) {
        constexpr double kPlanScale = 1.0 / 200;
        constexpr double kPlanMiddle = 6000;
        m_layer = "SHAPES";
        const KxGePoint3d c = cell(3, 4, "XREF (PLAN.DWG)");
        // Moves the reference back by the scaled middle of the plan: 6000 / 200 = 30 and 3000 /
        // 200 = 15. The plan's point (6000, 3000) so lands on the centre of the cell.
        const auto reference = add<KxDbBlockReference>(
            c - KxGeVector3d(kPlanMiddle, kPlanMiddle / 2, 0) * kPlanScale, plan);
        check(reference->setScaleFactors(KxGeScale3d(kPlanScale, kPlanScale, kPlanScale)));
    }

    /// A flag that leans to the right, so that a mirrored reference shows.
    KxDbObjectId defineFlag() {
        const KxDbObjectId flag = beginBlock("FLAG");
        add<KxDbLine>(at(0, 0), at(0, 20));
        // Three corners give a triangle on the upper part of the pole, from y 12 to 20, with its
        // tip at x 12. Having no symmetry from left to right, it shows in drawBlocks which
        // references are mirrored.
        add<KxDbSolid>(at(0, 20), at(0, 12), at(12, 16));
        return flag;
    }

    // A block made only of references to another block, for the nested sample. The second flag is
    // turned 30 degrees clockwise, so a reader has to combine the rotation with the transform of
    // the outer reference.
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
        // Puts points at -20, -10, 0, 10 and 20 from the centre.
        for (int i = 0; i < 5; ++i) add<KxDbPoint>(c + KxGeVector3d(-20 + 10 * i, 0, 0));
        constexpr double kPostHeight = 25;  // seen from the side, a post
        check(add<KxDbPoint>(c + KxGeVector3d(0, -20, 0))->setThickness(kPostHeight));

        c = cell(2, 0, "CIRCLE, ARC");
        add<KxDbCircle>(c, KxGeVector3d::kZAxis, 30.0);
        // Angles are in radians and run counter-clockwise: the first arc is the upper half, the
        // second goes from 180 to 315 degrees.
        add<KxDbArc>(c, 20.0, 0.0, kPi);
        add<KxDbArc>(c, 10.0, kPi, 1.75 * kPi);

        c = cell(3, 0, "ELLIPSE");
        add<KxDbEllipse>()->set(c, KxGeVector3d::kZAxis, KxGeVector3d(30, 12, 0), 0.5);
        // The vector is the major axis and the ratio gives the minor one: 15 * 0.6 = 9. Angles
        // count from the major axis, which points up here, so the arc starts at the top and covers
        // 270 degrees.
        add<KxDbEllipse>()->set(c, KxGeVector3d::kZAxis, KxGeVector3d(0, 15, 0), 0.6, 0.0,
                                1.5 * kPi);

        c = cell(4, 0, "SPLINE");
        KxGePoint3dArray fit;
        for (int i = 0; i <= 6; ++i) {
            // A zigzag that dies down to the right: y is -20 at i = 0, 20 * 0.9 = 18 at i = 1 and
            // -20 * 0.4 = -8 at i = 6.
            const double y = (i % 2 ? 20 : -20) * (1 - i / 10.0);
            fit.append(c + KxGeVector3d(-30 + 10 * i, y, 0));
        }
        add<KxDbSpline>(fit);

        c = cell(5, 0, "ARC SPLINE");
        // This constructor takes an elliptical arc in place of fit points: half axes of 30 and 30
        // * 0.7 = 21, over 270 degrees.
        add<KxDbSpline>(c, KxGeVector3d::kZAxis, KxGeVector3d(30, 0, 0), 0.7, 0.0, 1.5 * kPi);
    }

    void drawPolylines() {
        m_layer = "SHAPES";
        KxGePoint3d c = cell(0, 1, "LWPOLYLINE, WIDTH");
        const auto wide = polyline(
            {{c.x - 30, c.y - 20}, {c.x, c.y - 20}, {c.x, c.y + 20}, {c.x + 30, c.y + 20}}, 4);
        // Bends the upright segment, which starts at vertex 1. Its chord is 40 long, so the arc
        // rises 0.6 * 20 = 12 from it, and being counter-clockwise it bows to the right.
        check(wide->setBulgeAt(1, 0.6));

        c = cell(1, 1, "POLYLINE, TAPERED");
        const auto tapered = add<KxDb2dPolyline>();
        // Widths and bulge belong to the segment that leaves the vertex. The first two segments
        // swell to 12 and shrink back to 0, the third is a half circle of width 3, since a bulge
        // of 1 spans 180 degrees. The last row has only zeros because the polyline is open and no
        // segment follows it.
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
        // Each vertex also lies 5 higher than the one before, up to 30, which shows only from the
        // side.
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
        // The type of the polyline and the types of its vertices have to agree: the three control
        // vertices are marked as such and appended first, then the 13 points of the curve.
        check(fitted->setPolyType(KxDb::k2dQuadSplinePoly));
        const auto append = [&](const KxGeVector3d& offset, KxDb::Vertex2dType type) {
            const KxDbOpened<KxDb2dVertex> vertex(new KxDb2dVertex(c + offset));
            vertex->setVertexType(type);
            check(fitted->appendVertex(vertex.get()));
        };
        for (const KxGeVector3d& control : controls) append(control, KxDb::k2dSplineCtlVertex);
        for (int step = 0; step <= kFitSteps; ++step) {
            const double t = double(step) / kFitSteps;
            // With three control vertices the spline is a single quadratic Bezier curve. At t =
            // 0.5 the weights are 0.25, 0.5 and 0.25, so y = -6.25 + 20 - 6.25 = 7.5, well under
            // the middle control vertex at 40.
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
        // A trace takes its corners in a zigzag, so the third is at the upper left and the fourth
        // at the upper right. Listed around the outline they would give a bow tie.
        const KxGeVector3d corners[] = {{5, -25, 0}, {15, -25, 0}, {25, 25, 0}, {35, 25, 0}};
        for (uint16_t i = 0; i < 4; ++i) check(trace->setPointAt(i, c + corners[i]));

        c = cell(4, 1, "3DFACE");
        const auto face = add<KxDbFace>();
        // Unlike the trace above, a face takes its corners in order around the outline.
        const KxGeVector3d faceCorners[] = {
            {-30, -25, 0}, {30, -25, 10}, {20, 25, 20}, {-25, 20, 0}};
        for (uint16_t i = 0; i < 4; ++i) check(face->setVertexAt(i, c + faceCorners[i]));
        // Edges count from zero and start at the corner of the same number, so this hides the one
        // from the third corner to the fourth, the upper edge.
        check(face->makeEdgeInvisibleAt(2));

        c = cell(5, 1, "POLYGON MESH");
        constexpr int16_t kMeshSide = 6;
        KxGePoint3dArray grid;
        for (int m = 0; m < kMeshSide; ++m) {
            for (int n = 0; n < kMeshSide; ++n) {
                // The points run from -30 to 30 in steps of 12. Vertices must be appended with n
                // running fastest, as the inner loop does, or the mesh would join the wrong
                // neighbours.
                const double x = -30 + 12.0 * m;
                const double y = -30 + 12.0 * n;
                // Shears the grid by a fifth of y and lifts it in a sine wave along x, so that
                // neither the plan nor the side view is a plain rectangle.
                grid.append(c + KxGeVector3d(x + 0.2 * y, y, 10 * std::sin(x / 10)));
            }
        }
        add<KxDbPolygonMesh>(KxDb::kSimpleMesh, kMeshSide, kMeshSide, grid);

        c = cell(0, 2, "POLYFACE MESH");
        const auto box = add<KxDbPolyFaceMesh>();
        // Vertices 1 to 4 are the bottom and 5 to 8 the top, which is shifted by (10, 10) so that
        // the box does not look like one rectangle in plan. The faces below refer to this order,
        // so the vertices go in first.
        for (const KxGeVector3d& corner :
             {KxGeVector3d(-25, -25, 0), KxGeVector3d(15, -25, 0), KxGeVector3d(15, 5, 0),
              KxGeVector3d(-25, 5, 0), KxGeVector3d(-15, -15, 20), KxGeVector3d(25, -15, 20),
              KxGeVector3d(25, 15, 20), KxGeVector3d(-15, 15, 20)}) {
            const KxDbOpened<KxDbPolyFaceMeshVertex> vertex(new KxDbPolyFaceMeshVertex(c + corner));
            check(box->appendVertex(vertex.get()));
        }
        // Vertex numbers start at 1, which leaves the sign free: a negative number hides the edge
        // that starts at that vertex. In the last face -5 hides the edge from 5 to 8, for that
        // face alone.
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
        // The code %%d draws the degree sign, and in the next text %%u turns underlining on.
        // Angles are in radians, so kPi / 6 is the 30 degrees that the text names.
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
        // The backslashes are doubled for C++. \C1; sets colour 1 within its braces, \L and \l
        // switch underlining on and off, \P starts a paragraph, and \H1.5x; makes the letters half
        // as high again. The A after \P is already the first letter of the new line.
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
            // The attribute is made with new and not through add, so its layer is set by hand.
            check(attribute->setLayer(m_layer));
            check(reference->appendAttribute(attribute.get()));
        }

        c = cell(4, 2, "NESTED, MIRRORED");
        add<KxDbBlockReference>(c + KxGeVector3d(-30, -20, 0), flags);
        // A scale of -1 in x mirrors the pair about its insertion point, so it extends to the left
        // from x 25, while the plain pair extends to the right from x -30.
        check(add<KxDbBlockReference>(c + KxGeVector3d(25, -20, 0), flags)
                  ->setScaleFactors(KxGeScale3d(-1, 1, 1)));

        c = cell(5, 2, "ARRAY OF REFERENCES");
        // Four columns 18 apart and two rows 25 apart, all in one entity. With the flag 12 wide,
        // the array spans from -30 to -30 + 3 * 18 + 12 = 36.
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
        // Returns five points for four corners: the first is repeated at the end to close the
        // loop.
        const auto square = [&](double left, double bottom, double side) {
            return KxGePoint2dArray{{c.x + left, c.y + bottom},
                                    {c.x + left + side, c.y + bottom},
                                    {c.x + left + side, c.y + bottom + side},
                                    {c.x + left, c.y + bottom + side},
                                    {c.x + left, c.y + bottom}};
        };
        const auto hatch = add<KxDbHatch>();
        // The empty array of bulges means that the edges are straight.
        check(hatch->appendLoop(KxDbHatch::kLoopExternal, square(-30, -30, 60), KxGeDoubleArray()));
        if (hasHoles) {
            // The square hole covers -22 to -4 in both directions and the round one 2 to 22, so
            // the two do not touch and both lie inside the outer square of -30 to 30.
            check(hatch->appendLoop(0, square(-22, -22, 18), KxGeDoubleArray()));
            const KxDbObjectId hole =
                add<KxDbCircle>(c + KxGeVector3d(12, 12, 0), KxGeVector3d::kZAxis, 10.0)
                    ->objectId();
            // This loop is given by the id of a circle in the drawing, not by points. The circle
            // itself stays as an entity and is drawn too.
            check(hatch->appendLoop(0, KxDbObjectIdArray{hole}));
        }
        // Compared as a string_view because == on two char pointers would compare addresses.
        const bool isSolid = std::string_view(pattern) == "SOLID";
        // The scale is set before the pattern is chosen, and a solid fill has no lines to scale.
        // evaluateHatch comes last, once the loops and the pattern are both in place.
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
        // \Fgdt; changes to the font whose letters are tolerance symbols, for the text within the
        // braces. %%v divides the compartments and the line break starts a second row.
        frame->setText("{\\Fgdt;j}%%v0.1%%vA\n{\\Fgdt;u}%%v0.05");

        c = cell(0, 4, "MLINE");
        const auto wall = add<KxDbMline>();
        check(wall->setStyle(m_db.cmlstyleID()));
        check(wall->setNormal(KxGeVector3d::kZAxis));
        check(wall->setJustification(KxDbMline::kZero));
        // With this scale the multiline's lines lie eight times as far from the path as their
        // offsets in the style say.
        check(wall->setScale(8));
        for (const KxGeVector3d& step : {KxGeVector3d(-30, -25, 0), KxGeVector3d(20, -25, 0),
                                         KxGeVector3d(20, 20, 0), KxGeVector3d(-20, 25, 0)}) {
            check(wall->appendSeg(c + step));
        }
        drawStyledMline(c);
    }

    /// A multiline of three lines, filled between them, with a round cap at its start and a
    /// square one at its end, inside the plain one.
    void drawStyledMline(const KxGePoint3d& c) {
        constexpr double kScale = 6;
        const auto track = add<KxDbMline>();
        check(track->setStyle(defineTrackStyle()));
        check(track->setNormal(KxGeVector3d::kZAxis));
        // With this justification the path runs through offset 0 of the style. The lines at 0.5
        // and -0.5 so lie 0.5 * 6 = 3 to either side of it, and the middle line on it.
        check(track->setJustification(KxDbMline::kZero));
        check(track->setScale(kScale));
        for (const KxGeVector3d& step :
             {KxGeVector3d(-18, -13, 0), KxGeVector3d(8, -13, 0), KxGeVector3d(8, 12, 0)}) {
            check(track->appendSeg(c + step));
        }
    }

    KxDbObjectId defineTrackStyle() {
        const KxDbOpened<KxDbMlineStyle> style(new KxDbMlineStyle);
        // Brings the new style to its initial state before the name, caps, fill and lines are set.
        style->initMlineStyle();
        check(style->setName("TRACK"));
        check(style->setDescription("Rails with a dashed middle"));
        style->setShowMiters(true);
        style->setStartRoundCap(true);
        style->setEndSquareCap(true);
        style->setFilled(true);
        check(style->setFillColor(kYellow));
        const struct {
            double offset;
            sample::Color color;
            bool isDashed;
        } elements[] = {{0.5, kRed, false}, {0, kInk, true}, {-0.5, kBlue, false}};
        for (const auto& each : elements) {
            KxCmColor color;
            check(color.setColorIndex(each.color));
            // addElement reports the position of the new line here; nothing below needs it.
            int index = 0;
            // The null id leaves the two rails without a linetype of their own. m_dashed is set by
            // addTables, which must have run.
            check(style->addElement(index, each.offset, color,
                                    each.isDashed ? m_dashed : KxDbObjectId()));
        }
        KxDbDictionary* styles = nullptr;
        check(m_db.getMLStyleDictionary(styles, KxDb::kForWrite));
        // Takes over the dictionary that was opened for write, so that it is closed on return and
        // also when a check throws.
        const KxDbOpened<KxDbDictionary> owner(styles);
        KxDbObjectId id;
        // Puts the style into the drawing under its name and fills in the id that setStyle needs.
        check(owner->setAt(style->name(), style.get(), id));
        return id;
    }

    /// A ray that leaves the gallery to the right, between two rows of cells, and a line
    /// without ends below it.
    void drawLinesWithoutEnd() {
        constexpr double kBetweenRows = kCell * 0.45;
        m_layer = "CURVES";
        const KxGePoint3d c = cell(1, 4, "RAY, XLINE");
        const auto ray = add<KxDbRay>();
        // The cell's centre is at y 150, so the ray runs at 195. That is clear of the samples in
        // its own row, which end at 185, and of the labels of the row above, which start at 205.
        ray->setBasePoint(c + KxGeVector3d(-kReach, kBetweenRows, 0));
        ray->setUnitDir(KxGeVector3d::kXAxis);
        const auto xline = add<KxDbXline>();
        // Ten units below the bottom row, within the margin of 20 that frameView asks for. Any x
        // would do for the base point, as the line has no ends.
        xline->setBasePoint(at(0, -kCell * 0.1));
        xline->setUnitDir(KxGeVector3d::kXAxis);
    }

    /// A plate with a chamfer: its slanted edge measured along itself, and two of its corners
    /// by their distances from the first one.
    void drawAlignedAndOrdinate(const DimensionLook& look) {
        const KxGePoint3d c = cell(4, 4, "ALIGNED, ORDINATE");
        const KxGePoint3d corner = c + KxGeVector3d(-20, -15, 0);
        // Gives a point of the plate from its distances to the lower left corner, the same
        // distances that the ordinate dimensions show.
        const auto plate = [&](double x, double y) { return corner + KxGeVector3d(x, y, 0); };
        m_layer = "SHAPES";
        const auto outline = polyline({{plate(0, 0).x, plate(0, 0).y},
                                       {plate(40, 0).x, plate(40, 0).y},
                                       {plate(40, 10).x, plate(40, 10).y},
                                       {plate(20, 30).x, plate(20, 30).y},
                                       {plate(0, 30).x, plate(0, 30).y}},
                                      0);
        outline->setClosed(true);
        m_layer = "NOTES";

        constexpr double kOffset = 8;
        const KxGePoint3d from = plate(20, 30);
        const KxGePoint3d to = plate(40, 10);
        // The left side of the direction from the first point to the second. From (20, 30) down to
        // (40, 10) that is up and to the right, away from the plate; with the two points exchanged
        // the dimension would fall inside it.
        const KxGeVector3d left = KxGeVector3d::kZAxis.crossProduct((to - from).normal());
        KxGePoint3d textPosition;
        // Draws the block that shows the dimension and fills in textPosition, so it has to come
        // before setTextPosition.
        const KxDbObjectId block = linearPicture(from, to, kOffset, look, textPosition);
        const auto aligned = add<KxDbAlignedDimension>(from, to, to + left * kOffset);
        check(aligned->setTextPosition(textPosition));
        check(aligned->setDimBlockId(block));

        constexpr double kLeader = 12;
        // These two read 40 and 30, the width and the height of the plate.
        ordinate(true, corner, plate(40, 0), kLeader, look);
        ordinate(false, corner, plate(0, 30), kLeader, look);
    }

    /// The X or Y distance of `point` from `origin`, written at the end of a leader that leaves
    /// the point downwards or to the left.
    void ordinate(bool usesXAxis, const KxGePoint3d& origin, const KxGePoint3d& point,
                  double leaderLength, const DimensionLook& look) {
        const KxGeVector3d out = usesXAxis ? -KxGeVector3d::kYAxis : -KxGeVector3d::kXAxis;
        const KxGePoint3d leaderEnd = point + out * leaderLength;
        const double value = usesXAxis ? point.x - origin.x : point.y - origin.y;
        const std::string label = std::to_string(std::lround(value));
        // The entity wants the middle of its text but a KxDbText starts at its lower left, so half
        // of the width and height is added for the one and taken off again for the other.
        const double halfWidth = labelWidth(label, look) / 2;
        const double halfHeight = look.letterHeight / 2;
        const KxGePoint3d middle =
            leaderEnd + (usesXAxis ? KxGeVector3d(0, -look.gap - halfHeight, 0)
                                   : KxGeVector3d(-look.gap - halfWidth, 0, 0));
        const KxDbObjectId block = picture([&] {
            // Starts a small gap away from the point so that the leader does not touch the
            // outline.
            add<KxDbLine>(point + out * look.gap, leaderEnd);
            add<KxDbText>(middle - KxGeVector3d(halfWidth, halfHeight, 0), label.c_str(),
                          KxDbObjectId(), look.letterHeight);
        });
        const auto entity = add<KxDbOrdinateDimension>(usesXAxis, point, leaderEnd);
        // The value counts from this origin, which has to be the one used for the label above.
        // Counted from the drawing's zero, the plate's right corner would read 470 and not 40.
        check(entity->setOrigin(origin));
        check(entity->setTextPosition(middle));
        check(entity->setDimBlockId(block));
    }

    /// Two lines that do not meet, and the angle between them.
    void drawTwoLineAngle(const DimensionLook& look) {
        // 40 degrees. The lines begin 5 away from the vertex, so they would meet there only if
        // they were extended.
        constexpr double kOpening = kPi * 2 / 9;
        const KxGePoint3d c = cell(5, 4, "ANGULAR, 2 LINES");
        const KxGePoint3d vertex = c + KxGeVector3d(-30, -25, 0);
        const KxGePoint3d firstStart = vertex + ray(0) * 5;
        const KxGePoint3d firstEnd = vertex + ray(0) * 60;
        const KxGePoint3d secondStart = vertex + ray(kOpening) * 5;
        const KxGePoint3d secondEnd = vertex + ray(kOpening) * 30;
        m_layer = "SHAPES";
        add<KxDbLine>(firstStart, firstEnd);
        add<KxDbLine>(secondStart, secondEnd);
        m_layer = "NOTES";

        // At radius 40 on the bisector, the arc crosses the first line, which ends at 60, but
        // passes beyond the second, which ends at 30. Only the second gets an extension line.
        const KxGePoint3d arcPoint = vertex + ray(kOpening / 2) * 40;
        KxGePoint3d textPosition;
        const KxDbObjectId block =
            angularPicture(vertex, firstEnd, secondEnd, arcPoint, look, textPosition);
        const auto entity =
            add<KxDb2LineAngularDimension>(firstStart, firstEnd, secondStart, secondEnd, arcPoint);
        check(entity->setTextPosition(textPosition));
        check(entity->setDimBlockId(block));
    }

    /// An arc, and the angle between its ends seen from its centre.
    void drawThreePointAngle(const DimensionLook& look) {
        constexpr double kRadius = 40;
        // The arc goes from 15 to 80 degrees, so the label reads 65. The dimension's arc lies 10
        // outside it, which gives both ends an extension line.
        constexpr double kStart = kPi / 12;
        constexpr double kEnd = kPi * 4 / 9;
        const KxGePoint3d c = cell(0, 5, "ANGULAR, 3 POINTS");
        const KxGePoint3d center = c + KxGeVector3d(-25, -25, 0);
        m_layer = "SHAPES";
        add<KxDbArc>(center, kRadius, kStart, kEnd);
        centerMark(center, look.tick * 2);
        m_layer = "NOTES";

        const KxGePoint3d first = center + ray(kStart) * kRadius;
        const KxGePoint3d second = center + ray(kEnd) * kRadius;
        const KxGePoint3d arcPoint = center + ray((kStart + kEnd) / 2) * (kRadius + 10);
        KxGePoint3d textPosition;
        const KxDbObjectId block =
            angularPicture(center, first, second, arcPoint, look, textPosition);
        const auto entity = add<KxDb3PointAngularDimension>(center, first, second, arcPoint);
        check(entity->setTextPosition(textPosition));
        check(entity->setDimBlockId(block));
    }

    /// The picture of the angle at `vertex` from the direction of `first` counter-clockwise to
    /// that of `second`, whose arc runs through `arcPoint`. Extension lines reach the arc from
    /// measured points inside it. Its text goes to `textPosition`.
    KxDbObjectId angularPicture(const KxGePoint3d& vertex, const KxGePoint3d& first,
                                const KxGePoint3d& second, const KxGePoint3d& arcPoint,
                                const DimensionLook& look, KxGePoint3d& textPosition) {
        const double radius = vertex.distanceTo(arcPoint);
        const double start = angleOf(first - vertex);
        double end = angleOf(second - vertex);
        // Keeps the sweep counter-clockwise across angle 0. From 350 to 20 degrees the end becomes
        // 380, so the angle is 30 and the middle 365, where without this step the middle would be
        // 185, on the opposite side.
        if (end < start) end += 2 * kPi;
        const double middle = (start + end) / 2;
        textPosition = vertex + ray(middle) * (radius + look.gap + look.letterHeight / 2);
        const std::string label = std::to_string(std::lround((end - start) * 180 / kPi)) + "%%d";
        // The text stands at right angles to the bisector, so above the vertex, where the middle
        // is 90 degrees, it is level.
        const double textAngle = middle - kPi / 2;
        // Goes from the middle of the text to its lower left corner, half the width back along the
        // text and half the height towards the vertex, because that corner is where a KxDbText
        // starts.
        const KxGePoint3d textStart = textPosition -
                                      ray(textAngle) * (labelWidth(label, look) / 2) -
                                      ray(middle) * (look.letterHeight / 2);
        return picture([&] {
            add<KxDbArc>(vertex, radius, start, end);
            for (const auto& [point, angle] : {std::pair(first, start), std::pair(second, end)}) {
                // No extension line when the measured point is at or beyond the arc, or so close
                // that the gap leaves nothing to draw. With a gap of 2 and a radius of 40, a point
                // at 30 gets a line from 32 to 42, and one at 60 gets none.
                if (vertex.distanceTo(point) + look.gap >= radius) continue;
                add<KxDbLine>(point + ray(angle) * look.gap,
                              vertex + ray(angle) * (radius + look.tick));
            }
            // The arrows lie along the tangents and point away from each other: clockwise at the
            // start and counter-clockwise at the end.
            arrowhead(vertex + ray(start) * radius, ray(start - kPi / 2), look);
            arrowhead(vertex + ray(end) * radius, ray(end + kPi / 2), look);
            add<KxDbText>(textStart, label.c_str(), KxDbObjectId(), look.letterHeight, textAngle);
        });
    }

    /// A circle measured by its radius, and one by its diameter.
    void drawRadiusAndDiameter(const DimensionLook& look) {
        constexpr double kRadius = 16;
        constexpr double kSmallRadius = 13;
        constexpr double kLeader = 12;
        const KxGePoint3d c = cell(1, 5, "RADIAL, DIAMETRIC");
        const KxGePoint3d center = c + KxGeVector3d(-15, 10, 0);
        const KxGePoint3d smallCenter = c + KxGeVector3d(15, -18, 0);
        m_layer = "SHAPES";
        add<KxDbCircle>(center, KxGeVector3d::kZAxis, kRadius);
        add<KxDbCircle>(smallCenter, KxGeVector3d::kZAxis, kSmallRadius);
        centerMark(center, look.tick * 2);
        m_layer = "NOTES";

        const KxGeVector3d out = ray(kPi / 6);
        // The point on the circle that is measured. The leader goes on for 12 beyond it, and the
        // text begins a gap after that.
        const KxGePoint3d chord = center + out * kRadius;
        const std::string radiusLabel = "R" + std::to_string(std::lround(kRadius));
        const KxGePoint3d leaderEnd = chord + out * kLeader;
        const KxGePoint3d radiusText = leaderEnd + KxGeVector3d(look.gap, 0, 0);
        const KxDbObjectId radial = picture([&] {
            add<KxDbLine>(center, leaderEnd);
            arrowhead(chord, out, look);
            // Lowered by half the letter height so that the text is centred on the end of the
            // leader.
            add<KxDbText>(radiusText - KxGeVector3d(0, look.letterHeight / 2, 0),
                          radiusLabel.c_str(), KxDbObjectId(), look.letterHeight);
        });
        const auto radius = add<KxDbRadialDimension>(center, chord, kLeader);
        check(radius->setTextPosition(radiusText));
        check(radius->setDimBlockId(radial));

        const KxGePoint3d near = smallCenter - KxGeVector3d::kXAxis * kSmallRadius;
        const KxGePoint3d far = smallCenter + KxGeVector3d::kXAxis * kSmallRadius;
        // %%c draws the diameter sign, so the label is that sign followed by 26.
        const std::string diameterLabel = "%%c" + std::to_string(std::lround(2 * kSmallRadius));
        const KxGePoint3d diameterText = smallCenter + KxGeVector3d(0, look.gap, 0);
        const KxDbObjectId diametric = picture([&] {
            add<KxDbLine>(near, far);
            arrowhead(near, -KxGeVector3d::kXAxis, look);
            arrowhead(far, KxGeVector3d::kXAxis, look);
            add<KxDbText>(diameterText - KxGeVector3d(labelWidth(diameterLabel, look) / 2, 0, 0),
                          diameterLabel.c_str(), KxDbObjectId(), look.letterHeight);
        });
        // The leader length is 0 because the text sits inside the circle, just above the dimension
        // line.
        const auto diameter = add<KxDbDiametricDimension>(near, far, 0.0);
        check(diameter->setTextPosition(diameterText));
        check(diameter->setDimBlockId(diametric));
    }

    /// A filled arrow whose tip points along `direction`.
    void arrowhead(const KxGePoint3d& tip, const KxGeVector3d& direction,
                   const DimensionLook& look) {
        constexpr double kLength = 2;  ///< in ticks
        constexpr double kHalfWidth = 0.5;
        // The direction is normalized first, so only its heading counts. With a tick of 2 the
        // arrow is 4 long.
        const KxGeVector3d back = -direction.normal() * (kLength * look.tick);
        // Perpendicular to the arrow and as long as back, hence the division: 4 * 0.5 / 2 = 1 to
        // each side of the tip's line.
        const KxGeVector3d side = KxGeVector3d::kZAxis.crossProduct(back) * kHalfWidth / kLength;
        add<KxDbSolid>(tip, tip + back + side, tip + back - side);
    }

    void centerMark(const KxGePoint3d& center, double size) {
        add<KxDbLine>(center - KxGeVector3d::kXAxis * size, center + KxGeVector3d::kXAxis * size);
        add<KxDbLine>(center - KxGeVector3d::kYAxis * size, center + KxGeVector3d::kYAxis * size);
    }

    /// How wide a dimension's text is, about.
    static double labelWidth(std::string_view label, const DimensionLook& look) {
        constexpr double kCharacterWidth = 0.9;  ///< of the letter height
        constexpr std::string_view kSignEscape = "%%";
        // A code such as %%c is three characters that draw one sign, so the loop takes off the two
        // percent signs and leaves the letter to count. "%%c26" counts 5 - 2 = 3 characters, and
        // at a letter height of 6 it is 0.9 * 6 * 3 = 16.2 wide.
        size_t characters = label.size();
        for (size_t at = label.find(kSignEscape); at != std::string_view::npos;
             at = label.find(kSignEscape, at + 1)) {
            characters -= kSignEscape.size();
        }
        return kCharacterWidth * look.letterHeight * double(characters);
    }

    // The unit vector at an angle in the drawing's plane; multiplied by a radius it gives an
    // offset from a centre.
    static KxGeVector3d ray(double angle) { return {std::cos(angle), std::sin(angle), 0}; }
    // atan2 gives negative angles below the x axis, which are moved up by a full turn: straight
    // down is 270 degrees and not -90. angularPicture counts on this when it compares its start
    // and end.
    static double angleOf(const KxGeVector3d& direction) {
        const double angle = std::atan2(direction.y, direction.x);
        return angle < 0 ? angle + 2 * kPi : angle;
    }

    void drawMoreDimensions() {
        m_layer = "NOTES";
        constexpr double kTick = 2;
        const DimensionLook look{kLetterHeight, kTick, kTick};
        drawAlignedAndOrdinate(look);
        drawTwoLineAngle(look);
        drawThreePointAngle(look);
        drawRadiusAndDiameter(look);
    }

    /// The symbols of our shape library, plain, turned, widened and slanted, and mirrored.
    void drawShapes() {
        // These values go to setShapeNumber, so they must match the numbers of the shapes in
        // symbols.shx.
        enum Symbol : int16_t { kEarth = 1, kNorth, kPump, kValve };
        const KxDbObjectId library = defineShapeLibrary("symbols.shx");
        m_layer = "SHAPES";
        const KxGePoint3d c = cell(2, 5, "SHAPE");
        constexpr double kSize = 16;
        const struct {
            Symbol symbol;
            double x, y, rotation, widthFactor, oblique;
        } shapes[] = {{kPump, -30, 8, 0, 1, 0},
                      {kValve, 2, 10, kPi / 6, 1, 0},
                      {kEarth, -30, -28, 0, 1.5, kPi / 12},
                      {kNorth, 25, -28, 0, -1, 0}};
        for (const auto& each : shapes) {
            const auto shape = add<KxDbShape>();
            check(shape->setPosition(c + KxGeVector3d(each.x, each.y, 0)));
            check(shape->setSize(kSize));
            // A shape is found by two values: the id of the library's record here and the number
            // within that library below.
            check(shape->setShapeIndex(library));
            check(shape->setShapeNumber(each.symbol));
            check(shape->setRotation(each.rotation));
            check(shape->setWidthFactor(each.widthFactor));
            check(shape->setOblique(each.oblique));
        }
    }

    /// A shape file is known by its file name alone: its record has no name.
    KxDbObjectId defineShapeLibrary(const char* fileName) {
        const KxDbOpened<KxDbTextStyleTableRecord> library(new KxDbTextStyleTableRecord);
        library->setIsShapeFile(true);
        check(library->setFileName(fileName));
        // Shape libraries share the table of text styles, and the flag set above tells them apart.
        // The record gets its place in the drawing through this call, before its id is returned.
        check(KxDbOpened<KxDbSymbolTable>(m_db.textStyleTableId(), KxDb::kForWrite)
                  ->add(library.get()));
        return library->objectId();
    }

    /// The frame that all others derive from, two frames of embedded items, which only their
    /// host could show, and a region, a 3D solid and a body. The library has no modeler, so it
    /// keeps their shapes as the text that describes them, and does not draw them.
    void drawFramesAndSolids() {
        constexpr size_t kFirstSize = 70;  ///< two whole chunks of a DXF file and a part
        constexpr size_t kSecondSize = 100;
        m_layer = "TEXTS";
        const KxGePoint3d c = cell(3, 5, "OLE FRAMES, SOLIDS");
        const auto note = add<KxDbMText>();
        check(note->setLocation(c + KxGeVector3d(-kReach, 20, 0)));
        check(note->setTextHeight(kLetterHeight * 0.8));
        check(note->setWidth(2 * kReach));
        note->setContents(
            "Frames are drawn by their host.\\PRegions, solids and bodies are kept, not drawn.");

        m_layer = "SHAPES";
        add<KxDbFrame>();
        frame<KxDbOleFrame>(kFirstSize);
        frame<KxDbOle2Frame>(kSecondSize);
        // The cell's centre is at (350, 50), so this gives "at 350 50" and a line break. The break
        // is needed: addModelerEntity looks for one at the end of each line.
        const std::string at = "at " + std::to_string(std::lround(c.x)) + " " +
                               std::to_string(std::lround(c.y)) + "\n";
        addModelerEntity("REGION", "shape text 1\nregion square 60 by 60 " + at);
        addModelerEntity("3DSOLID", "shape text 1\nsolid box 40 by 40 by 20 " + at);
        addModelerEntity("BODY", "shape text 1\nbody sphere of radius 15 " + at);
    }

    template <class Frame>
    void frame(size_t size) {
        constexpr int kStep = 37;  ///< so that every value of a byte comes by
        KxDbOleData data;
        // The cast keeps the low byte, so values wrap: byte 6 is 222 and byte 7 is 259 - 256 = 3.
        // As 37 is odd, no value repeats within 256 bytes, and a chunk that is lost or out of
        // place shows up.
        for (size_t i = 0; i < size; ++i) data.bytes.push_back(static_cast<char>(i * kStep));
        add<Frame>()->setOleObject(&data);
    }

    /// With its modeler text unscrambled, as a file may hold it.
    void addModelerEntity(const char* dxfName, const std::string& text) {
        constexpr int kShapeVersion = 70;
        constexpr int kPlainText = 0;
        constexpr char kShapeClass[] = "KxDbModelerGeometry";
        // The list alternates group codes and values and ends with 0. The call takes a variable
        // number of arguments, so the codes from the enumeration are passed explicitly as int.
        resbuf* groups =
            kds_buildlist(Kds::kGroupZero, dxfName, int{KxDb::kDxfSubclass}, "KxDbEntity",
                          int{KxDb::kDxfSubclass}, kShapeClass, kShapeVersion, kPlainText, 0);
        // The text groups are hung on at the end of the chain, so the last one is looked up once
        // and then moved along.
        resbuf* last = groups;
        while (last->next) last = last->next;
        // Makes one text group for each line, without its line break. The text must end in a line
        // break, as the callers' texts do, because the search for the next one decides where a
        // line stops.
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            last->next =
                kds_buildlist(int{KxDb::kDxfText}, text.substr(start, end - start).c_str(), 0);
            last = last->next;
            start = end + 1;
        }
        // Gives the whole chain away to be freed there. The opened entity that comes back is not
        // needed.
        addFromGroups(groups, dxfName);
    }

    /// Makes an entity from the groups that a file would hold for it, which this frees, for what
    /// no setter gives.
    KxDbOpened<KxDbEntity> addFromGroups(resbuf* groups, const char* what) {
        // The chain is freed on the way out, also when making the entity or a check throws.
        const std::unique_ptr<resbuf, void (*)(resbuf*)> owned(groups, kxdbDeleteResBuf);
        KxDbObject* made = kxdbObjectFromResBufs(groups, nullptr);
        if (!made) {
            throw std::runtime_error(std::string("cannot make a ") + what + ", error " +
                                     std::to_string(kxdbKdsErrorNumber));
        }
        KxDbOpened<KxDbEntity> entity(KxDbEntity::cast(made));
        // The block is opened in a temporary that ends with the statement, so it is closed again
        // before the next entity is added.
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForWrite)
                  ->appendKxDbEntity(entity.get()));
        check(entity->setLayer(m_layer));
        return entity;
    }

    /// A quadratic surface over a net of three by three control vertices, with the points of
    /// the surface that smoothing gives. Only a file can say that a mesh holds a surface.
    void drawSmoothedMesh() {
        constexpr int16_t kNetSide = 3;
        constexpr int16_t kDensity = 7;
        constexpr int kSmoothed = 4;
        constexpr int kPolygonMesh = 16;
        constexpr int kQuadraticSurface = 5;
        constexpr int kFlagsGroup = 70;
        constexpr int kMSizeGroup = 71;
        constexpr int kNSizeGroup = 72;
        constexpr int kMDensityGroup = 73;
        constexpr int kNDensityGroup = 74;
        constexpr int kSurfaceTypeGroup = 75;
        m_layer = "SHAPES";
        const KxGePoint3d c = cell(4, 5, "SMOOTHED MESH");
        const KxDbOpened<KxDbEntity> entity = addFromGroups(
            kds_buildlist(Kds::kGroupZero, "POLYLINE", int{KxDb::kDxfSubclass}, "KxDbEntity",
                          int{KxDb::kDxfSubclass}, "KxDbPolygonMesh", kFlagsGroup,
                          kSmoothed | kPolygonMesh, kMSizeGroup, int{kNetSide}, kNSizeGroup,
                          int{kNetSide}, kMDensityGroup, int{kDensity}, kNDensityGroup,
                          int{kDensity}, kSurfaceTypeGroup, kQuadraticSurface, 0),
            "smoothed mesh");
        // Appending vertices needs the mesh's own class, and addFromGroups returns a plain entity.
        KxDbPolygonMesh* mesh = KxDbPolygonMesh::cast(entity.get());
        if (!mesh) throw std::runtime_error("a POLYLINE of mesh groups is no mesh");

        // The middle of the net is pulled aside and up, so that the surface bends in plan too.
        KxGeVector3d net[kNetSide][kNetSide];
        for (int m = 0; m < kNetSide; ++m) {
            for (int n = 0; n < kNetSide; ++n) net[m][n] = {-30.0 + 30 * m, -30.0 + 30 * n, 0};
        }
        // The surface follows only in part. In its middle all the weights are 0.25, 0.5 and 0.25,
        // so this point counts for 0.5 * 0.5 = 0.25 and the others cancel out: the surface is at
        // (3, 3, 10).
        net[1][1] = {12, 12, 40};
        const auto append = [&](const KxGeVector3d& offset, KxDb::Vertex3dType type) {
            const KxDbOpened<KxDbPolygonMeshVertex> vertex(new KxDbPolygonMeshVertex(c + offset));
            vertex->setVertexType(type);
            check(mesh->appendVertex(vertex.get()));
        };
        // The control vertices go in before the points of the surface, and in both groups the
        // second index runs fastest.
        for (const auto& row : net) {
            for (const KxGeVector3d& control : row) append(control, KxDb::k3dControlVertex);
        }
        const auto weights = [](double t) {
            return std::array{(1 - t) * (1 - t), 2 * t * (1 - t), t * t};
        };
        for (int i = 0; i < kDensity; ++i) {
            for (int j = 0; j < kDensity; ++j) {
                // Divides by one less than the density so that the first and the last point fall
                // on 0 and 1. The surface then reaches the corners of the net.
                const auto u = weights(double(i) / (kDensity - 1));
                const auto v = weights(double(j) / (kDensity - 1));
                KxGeVector3d point;
                for (int m = 0; m < kNetSide; ++m) {
                    for (int n = 0; n < kNetSide; ++n) point += net[m][n] * (u[m] * v[n]);
                }
                append(point, KxDb::k3dFitVertex);
            }
        }
    }

    void drawFittedCurves() {
        m_layer = "SHAPES";
        const KxGePoint3d c = cell(5, 5, "CURVE-FIT, 3D SPLINE");
        // The two curves share the cell, one 15 above its centre and one 15 below.
        drawCurveFitPolyline(c + KxGeVector3d(0, 15, 0));
        drawSplinePolyline3d(c + KxGeVector3d(0, -15, 0));
    }

    /// An S of two half circles, which is what fitting arcs through its three points gives. The
    /// two points between them are the ones that fitting adds, and each point that was given
    /// keeps its tangent.
    void drawCurveFitPolyline(const KxGePoint3d& c) {
        constexpr double kRadius = 15;
        // The bulge is the tangent of a quarter of the arc's angle: 90 / 4 = 22.5 degrees gives
        // about 0.414. Each half circle is made of two such arcs.
        const double quarterBulge = std::tan(kPi / 8);
        const auto fitted = add<KxDb2dPolyline>();
        check(fitted->setPolyType(KxDb::k2dFitCurvePoly));
        // The first half circle goes over the top, clockwise, so its bulges are negative; the
        // second goes below, counter-clockwise. The curve so heads up at its start, down in the
        // middle and up again at its end, as the tangents say.
        const struct {
            double x, y, bulge;
            std::optional<double> tangent;
        } vertices[] = {{-2 * kRadius, 0, -quarterBulge, kPi / 2},
                        {-kRadius, kRadius, -quarterBulge, {}},
                        {0, 0, quarterBulge, 3 * kPi / 2},
                        {kRadius, -kRadius, quarterBulge, {}},
                        {2 * kRadius, 0, 0, kPi / 2}};
        for (const auto& v : vertices) {
            const KxDbOpened<KxDb2dVertex> vertex(
                new KxDb2dVertex(c + KxGeVector3d(v.x, v.y, 0), v.bulge));
            // A tangent marks a point that was given. One without is a point that fitting adds,
            // and gets the vertex type for that.
            if (v.tangent) {
                check(vertex->setTangent(*v.tangent));
                check(vertex->useTangent());
            } else {
                vertex->setVertexType(KxDb::k2dCurveFitVertex);
            }
            check(fitted->appendVertex(vertex.get()));
        }
    }

    /// A quadratic spline that climbs over three control vertices, and the points of the curve.
    void drawSplinePolyline3d(const KxGePoint3d& c) {
        constexpr int kFitSteps = 10;
        const KxGeVector3d controls[] = {{-30, -10, 0}, {0, 30, 15}, {30, -10, 30}};
        const auto spline = add<KxDb3dPolyline>();
        check(spline->setPolyType(KxDb::k3dQuadSplinePoly));
        const auto append = [&](const KxGeVector3d& offset, KxDb::Vertex3dType type) {
            const KxDbOpened<KxDb3dPolylineVertex> vertex(new KxDb3dPolylineVertex(c + offset));
            vertex->setVertexType(type);
            check(spline->appendVertex(vertex.get()));
        };
        // As in drawFittedPolyline, the control vertices come first and the points of the curve
        // follow.
        for (const KxGeVector3d& control : controls) append(control, KxDb::k3dControlVertex);
        for (int step = 0; step <= kFitSteps; ++step) {
            const double t = double(step) / kFitSteps;
            // At t = 0.5 this gives y = -2.5 + 15 - 2.5 = 10 and z = 7.5 + 7.5 = 15, halfway up
            // the climb from 0 to 30.
            const KxGeVector3d point = controls[0] * ((1 - t) * (1 - t)) +
                                       controls[1] * (2 * t * (1 - t)) + controls[2] * (t * t);
            append(point, KxDb::k3dFitVertex);
        }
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
        // Everything below is added to the sheet and no longer to the model.
        useBlock("*PAPER_SPACE");
        m_layer = "LABELS";
        rectangle(kBorder, kBorder, kSheetWidth - 2 * kBorder, kSheetHeight - 2 * kBorder);
        add<KxDbText>(at(2 * kBorder, 2 * kBorder), "GALLERY OF ENTITIES", KxDbObjectId(),
                      kLabelHeight);
        // Made before the other two because the first viewport of a paper space stands for the
        // sheet itself.
        makeOverallViewport(kSheetWidth, kSheetHeight);
        const double galleryHeight = kRows * kCell;
        // 600 / 200 = 3 units of the gallery to one of the sheet, so the height of 220 shows 660
        // and leaves 30 free above and below. The view is centred on the middle of the gallery.
        placeViewport(at(150, 160), 240, 220, galleryHeight / 200,
                      {kColumns * kCell / 2, galleryHeight / 2});
        constexpr int kHatchRow = 3;
        // The middle of the hatches' row, (6 - 3 - 0.5) * 100 = 250, by the same formula as in
        // cell. kHatchRow has to follow if drawHatches moves.
        const double hatchMiddle = (kRows - kHatchRow - 0.5) * kCell;
        // Centred at x 200, the border between columns 1 and 2. The size of 120 at 200 / 110 shows
        // about 218 units, so those two cells fit with a little room.
        placeViewport(at(340, 160), 120, 120, 2 * kCell / 110, {2 * kCell, hatchMiddle});
        setSheetLimits(kSheetWidth, kSheetHeight);
    }

    // Null until addTables has made the linetype.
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
        // The Gallery is a temporary, so it is destroyed before kxdbShutDown runs, whether save
        // returns or something throws while drawing.
        Gallery().save(arguments[1]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_gallery: %s\n", error.what());
        exitCode = 1;
    }
    // Reached after a failure too, since the error has been caught by then. The exit code is 0 for
    // success, 1 for a failure and 2 for wrong arguments.
    kxdbShutDown();
    return exitCode;
}
