// Writes the floor plan of a small house, in millimetres, or a later revision of it. The revision
// makes the same objects in the same order, so that they keep their handles: its table and chairs
// have moved, a cabinet is gone, a room has a new name and a plant stands by the window. Its paper
// space holds an A3 sheet with a title block and a viewport that shows the whole plan at 1:50.

#include <cstdio>
#include <numbers>
#include <string_view>

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/hatch.h"
#include "database/include/library.h"
#include "database/include/mtext.h"
#include "samples/sample_drawing.h"

namespace {

using sample::check;
using enum sample::Color;

// Builds the whole drawing in the constructor of Plan, and main saves the finished object under
// the name it was given. The drawing steps share state: the block chosen by beginBlock or
// useBlock, the layer name in m_layer, and the id of the table. Their order therefore matters:
// layers and block definitions come before what refers to them, the table before the floor hatch
// that leaves it out, and paper space after everything in model space. A std::runtime_error on the
// way ends the run with a message and exit code 1.
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kWidth = 12000;
constexpr double kDepth = 8000;
constexpr double kOuterWall = 240;
constexpr double kInnerWall = 100;
// The gaps in the walls are written out as coordinates in drawWalls, so a change to this width or
// the next must be matched there: 5000 to 5900 is one door, 1500 to 3000 one window.
constexpr double kDoorWidth = 900;
constexpr double kWindowWidth = 1500;
constexpr double kLetterHeight = 260;
/// The drawing's text size, of which a viewer's markup text takes a few times: notes made on the
/// plan come out a little taller than its own lettering.
constexpr double kTextSize = 60;

class Plan : public sample::SampleDrawing {
public:
    // The flag is stored before the body runs, because the steps called here read it to choose
    // positions, texts and objects.
    explicit Plan(bool isRevision) : m_isRevision(isRevision) {
        check(m_db.setTextsize(kTextSize));
        addLayers();
        const KxDbObjectId door = defineDoor();
        const KxDbObjectId window = defineWindow();
        useBlock("*MODEL_SPACE");
        drawWalls();
        placeOpenings(door, window);
        drawFurniture();
        drawAxes();
        writeTexts();
        drawDimensions();
        drawHatches();
        frameView();
        if (m_isRevision) placePlant();
        // Switches to paper space and does not switch back, so a step that draws in model space
        // belongs above this call.
        drawSheet();
    }

private:
    void addLayers() {
        // The names must match the strings that the drawing steps assign to m_layer.
        const std::pair<const char*, sample::Color> layers[] = {
            {"WALLS", kInk},      {"OPENINGS", kBlue}, {"FURNITURE", kGreen}, {"TEXT", kInk},
            {"DIMENSIONS", kRed}, {"AXES", kMagenta},  {"SHEET", kCyan}};
        for (const auto& [name, index] : layers) addLayer(name, index);
    }

    KxDbObjectId defineDoor() {
        const KxDbObjectId door = beginBlock("DOOR");
        // The hinge is the block's origin and the leaf stands open along +Y. The arc runs from the
        // closed position at (900, 0) to the tip of the leaf at (0, 900), so an unrotated door
        // fills the 900 to the right of its insertion point.
        add<KxDbLine>(at(0, 0), at(0, kDoorWidth));
        add<KxDbArc>(at(0, 0), kDoorWidth, 0.0, kQuarterTurn);
        return door;
    }

    KxDbObjectId defineWindow() {
        const KxDbObjectId window = beginBlock("WINDOW");
        // The origin lies on the centre line of the wall, at the window's left end, so the frame
        // reaches 120 to either side and ends flush with both wall faces.
        rectangle(0, -kOuterWall / 2, kWindowWidth, kOuterWall);
        add<KxDbLine>(at(0, 0), at(kWindowWidth, 0));
        return window;
    }

    void drawWalls() {
        m_layer = "WALLS";
        // Each polyline follows the centre line of a wall and breaks off where a door or window
        // goes. This one starts at the window in the south wall, turns two corners and stops at
        // the window in the north wall.
        polyline({{1500, 0}, {0, 0}, {0, kDepth}, {2500, kDepth}}, kOuterWall);
        polyline({{4000, kDepth}, {9000, kDepth}}, kOuterWall);
        polyline({{10500, kDepth}, {kWidth, kDepth}, {kWidth, 0}, {10500, 0}}, kOuterWall);
        polyline({{9000, 0}, {5900, 0}}, kOuterWall);
        polyline({{5000, 0}, {3000, 0}}, kOuterWall);
        polyline({{7500, 0}, {7500, 1800}}, kInnerWall);
        polyline({{7500, 2700}, {7500, 4000}}, kInnerWall);
        polyline({{7500, 4900}, {7500, kDepth}}, kInnerWall);
        polyline({{7500, 3400}, {kWidth, 3400}}, kInnerWall);
    }

    void placeOpenings(KxDbObjectId door, KxDbObjectId window) {
        m_layer = "OPENINGS";
        add<KxDbBlockReference>(at(5000, 0), door);
        // A quarter turn clockwise makes the closed door run down the partition from its insertion
        // point: the one at 2700 fills the gap from 1800 to 2700, the one at 4900 that from 4000
        // to 4900. Both leaves open towards +X.
        for (const double y : {2700, 4900})
            check(add<KxDbBlockReference>(at(7500, y), door)->setRotation(-kQuarterTurn));
        for (const KxGePoint3d& place :
             {at(1500, 0), at(9000, 0), at(2500, kDepth), at(9000, kDepth)})
            add<KxDbBlockReference>(place, window);
    }

    void drawFurniture() {
        constexpr int kChairs = 6;
        m_layer = "FURNITURE";
        constexpr double kTableMove = 300;
        const KxGePoint3d table = at(2400 + (m_isRevision ? kTableMove : 0), 5600);
        // The id is kept rather than the opened object, since drawHatches needs the circle again
        // much later.
        m_table = add<KxDbCircle>(table, KxGeVector3d::kZAxis, 700.0)->objectId();
        for (int i = 0; i < kChairs; ++i) {
            // The chairs stand 60 degrees apart, a full turn of four quarter turns shared among
            // six. At 1050 from the centre, a chair of radius 220 stays 130 clear of the table's
            // edge at 700.
            const KxGeVector3d out =
                KxGeVector3d(1050, 0, 0)
                    .rotateBy(4 * kQuarterTurn * i / kChairs, KxGeVector3d::kZAxis);
            add<KxDbCircle>(table + out, KxGeVector3d::kZAxis, 220.0);
        }
        rectangle(300, 1000, 900, 2200);
        // The outline of the bed, from 9700 to 11800 and 5300 to 7100. The solid hatch in
        // drawHatches repeats these corners as numbers, so the two must be changed together.
        rectangle(9700, 5300, 2100, 1800);
        const KxDbObjectId cabinet = rectangle(11000, 1300, 800, 1900);
        // Made and erased, the cabinet leaves the handles of what follows as they were.
        if (m_isRevision) check(KxDbOpened<KxDbPolyline>(cabinet, KxDb::kForWrite)->erase());
    }

    void placePlant() {
        m_layer = "FURNITURE";
        add<KxDbCircle>(at(1000, 7000), KxGeVector3d::kZAxis, 300.0);
    }

    void drawAxes() {
        constexpr double kOverrun = 700;
        auto dashed = addRecord<KxDbLinetypeTableRecord>(m_db.linetypeTableId(), "DASHED");
        dashed->setNumDashes(2);
        // A positive length is a dash and a negative one a gap; the pattern length is the sum
        // without signs, 300 + 150 = 450.
        dashed->setDashLengthAt(0, 300);
        dashed->setDashLengthAt(1, -150);
        dashed->setPatternLength(450);
        const KxDbObjectId linetype = dashed->objectId();
        // Closes the record before the line refers to it by id, instead of leaving it open until
        // the end of the method.
        dashed.close();
        m_layer = "AXES";
        check(add<KxDbLine>(at(kWidth / 2, -kOverrun), at(kWidth / 2, kDepth + kOverrun))
                  ->setLinetype(linetype));
    }

    void writeTexts() {
        m_layer = "TEXT";
        add<KxDbText>(at(2600, 3000), "LIVING ROOM", KxDbObjectId(), kLetterHeight);
        add<KxDbText>(at(9200, 4200), m_isRevision ? "MAIN BEDROOM" : "BEDROOM", KxDbObjectId(),
                      kLetterHeight);
        add<KxDbText>(at(9000, 1200), "BATH", KxDbObjectId(), kLetterHeight);
        const auto title = add<KxDbMText>();
        check(title->setLocation(at(0, kDepth + 1500)));
        check(title->setTextHeight(kLetterHeight));
        // In the codes of multiline text, \L underlines up to the closing brace and \P starts a
        // new paragraph, so only the first line is underlined.
        title->setContents("{\\LGarden house, ground floor}\\PAll dimensions in millimetres");
    }

    void drawDimensions() {
        constexpr double kTick = 100;
        m_layer = "DIMENSIONS";
        const DimensionLook look{kLetterHeight, kTick, kOuterWall};
        // The two partial widths, 7500 and 4500, share a row 1000 below the wall's centre line.
        // The overall 12000 goes 700 further out, clear of them.
        dimension(at(0, 0), at(7500, 0), -1000, look);
        dimension(at(7500, 0), at(kWidth, 0), -1000, look);
        dimension(at(0, 0), at(kWidth, 0), -1700, look);
        dimension(at(0, 0), at(0, kDepth), 1200, look);
    }

    /// A cross-hatched living room floor that leaves out the table, and a solid bed with a
    /// pillow left open.
    void drawHatches() {
        constexpr double kFloorSpacing = 250;
        // The floor's edge follows the wall faces, not the centre lines: 120 inside the outer
        // walls, and 7450 at the partition, which is 7500 less half of 100.
        constexpr double kInside = kOuterWall / 2;
        constexpr double kPartition = 7500 - kInnerWall / 2;
        m_layer = "FURNITURE";
        const auto floor = add<KxDbHatch>();
        // The last point repeats the first to close the loop, as in the loops of the bed.
        check(floor->appendLoop(KxDbHatch::kLoopExternal,
                                KxGePoint2dArray{{kInside, kInside},
                                                 {kPartition, kInside},
                                                 {kPartition, kDepth - kInside},
                                                 {kInside, kDepth - kInside},
                                                 {kInside, kInside}},
                                KxGeDoubleArray()));
        // This inner loop comes from the circle itself, not from copied coordinates, so the
        // opening is where the table stands in either revision. It needs m_table, which
        // drawFurniture sets.
        check(floor->appendLoop(0, KxDbObjectIdArray{m_table}));
        // Lines at 45 degrees, 250 apart, are doubled by a second set across them. The hatch is
        // evaluated last, when its loops and pattern are complete.
        check(floor->setPatternAngle(kQuarterTurn / 2));
        check(floor->setPatternSpace(kFloorSpacing));
        check(floor->setPatternDouble(true));
        check(floor->setPattern(KxDbHatch::kPatternByUser, "U"));
        check(floor->evaluateHatch());

        const auto bed = add<KxDbHatch>();
        check(bed->appendLoop(
            KxDbHatch::kLoopExternal,
            KxGePoint2dArray{
                {9700, 5300}, {11800, 5300}, {11800, 7100}, {9700, 7100}, {9700, 5300}},
            KxGeDoubleArray()));
        check(bed->appendLoop(
            0,
            KxGePoint2dArray{
                {11200, 5500}, {11600, 5500}, {11600, 6900}, {11200, 6900}, {11200, 5500}},
            KxGeDoubleArray()));
        check(bed->setPattern(KxDbHatch::kPatternStandard, "SOLID"));
        check(bed->evaluateHatch());
    }

    void frameView() {
        // Leaves room for the overall dimension, 1700 below the plan, and for the title, which
        // starts 1500 above it.
        constexpr double kMargin = 2200;
        frameModel(kWidth, kDepth, kMargin);
    }

    /// An A3 sheet in paper space, in millimetres: a frame, a title block along its foot and one
    /// viewport onto the plan.
    void drawSheet() {
        constexpr double kSheetWidth = 420;
        constexpr double kSheetHeight = 297;
        constexpr double kBorder = 10;
        constexpr double kTitleDepth = 25;
        constexpr double kTitleWidth = 180;
        constexpr double kTitleLetter = 5;
        constexpr double kNoteLetter = 3.5;
        constexpr double kRight = kSheetWidth - kBorder;
        constexpr double kTop = kSheetHeight - kBorder;
        constexpr double kTitleTop = kBorder + kTitleDepth;
        constexpr double kTitleLeft = kRight - kTitleWidth;
        constexpr double kTextInset = 4;
        constexpr double kTitleBaseline = kTitleTop - 9;
        useBlock("*PAPER_SPACE");
        m_layer = "SHEET";
        rectangle(kBorder, kBorder, kRight - kBorder, kTop - kBorder);
        rectangle(kTitleLeft, kBorder, kTitleWidth, kTitleDepth);
        // Halves the title block at a height of 22.5, between the title's baseline at 26 and that
        // of the note at 14.
        add<KxDbLine>(at(kTitleLeft, kBorder + kTitleDepth / 2),
                      at(kRight, kBorder + kTitleDepth / 2));
        add<KxDbText>(at(kTitleLeft + kTextInset, kTitleBaseline), "GARDEN HOUSE, GROUND FLOOR",
                      KxDbObjectId(), kTitleLetter);
        const std::string note = std::string("SCALE 1:") + std::to_string(kSheetScale) +
                                 (m_isRevision ? "    REVISION B" : "    REVISION A");
        add<KxDbText>(at(kTitleLeft + kTextInset, kBorder + kTextInset), note.c_str(),
                      KxDbObjectId(), kNoteLetter);
        // The viewport keeps a border's width from the frame and from the title block.
        constexpr double kViewLeft = 2 * kBorder;
        // The view spans 20 to 400 across and 45 to 277 up, which is 380 by 232 on paper.
        constexpr double kViewRight = kRight - kBorder;
        constexpr double kViewBottom = kTitleTop + kBorder;
        constexpr double kViewTop = kTop - kBorder;
        // The first viewport of a paper space stands for the sheet itself, so it is made before
        // the one that shows the plan.
        makeOverallViewport(kSheetWidth, kSheetHeight);
        // At 1:50 the viewport covers 19000 by 11600 of the model. Centred on a height of 3850, it
        // reaches from -1950 to 9650, which takes in the lowest dimension line at -1700 and the
        // top of the title at 9500.
        placeViewport(at((kViewLeft + kViewRight) / 2, (kViewBottom + kViewTop) / 2),
                      kViewRight - kViewLeft, kViewTop - kViewBottom, kSheetScale,
                      {kWidth / 2, kDepth / 2 - kViewDrop});
        setSheetLimits(kSheetWidth, kSheetHeight);
    }

    /// The plan's dimensions reach further below it than its title above it.
    static constexpr double kViewDrop = 150;
    static constexpr int kSheetScale = 50;

    bool m_isRevision;
    // Set by drawFurniture and read by drawHatches.
    KxDbObjectId m_table;
};

}  // namespace

int main(int count, char** arguments) {
    // The third argument is looked at only when there is one; any other word in its place leads to
    // the usage text and exit code 2.
    const bool isRevision = count == 3 && std::string_view(arguments[2]) == "--revision";
    if (count != 2 && !isRevision) {
        std::fputs("usage: make_plan FILE.dxf|FILE.dwg [--revision]\n", stderr);
        return 2;
    }
    int exitCode = 0;
    kxdbStartUp();
    try {
        // The temporary Plan, with its database, is destroyed at the end of this statement, before
        // the library shuts down.
        Plan(isRevision).save(arguments[1]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_plan: %s\n", error.what());
        exitCode = 1;
    }
    kxdbShutDown();
    return exitCode;
}
