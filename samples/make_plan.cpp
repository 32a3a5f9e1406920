// Writes the floor plan of a small house, in millimetres, or a later revision of it. The revision
// makes the same objects in the same order, so that they keep their handles: its table and chairs
// have moved, a cabinet is gone, a room has a new name and a plant stands by the window. Its paper
// space holds an A3 sheet with a title block and a viewport that shows the whole plan at 1:50.

#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "database/include/arc.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/database.h"
#include "database/include/dimension_kinds.h"
#include "database/include/hatch.h"
#include "database/include/kds.h"
#include "database/include/library.h"
#include "database/include/line.h"
#include "database/include/mtext.h"
#include "database/include/opened.h"
#include "database/include/polyline.h"
#include "database/include/reg_app_table.h"
#include "database/include/symbol_tables.h"
#include "database/include/text.h"
#include "database/include/viewport.h"

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kWidth = 12000;
constexpr double kDepth = 8000;
constexpr double kOuterWall = 240;
constexpr double kInnerWall = 100;
constexpr double kDoorWidth = 900;
constexpr double kWindowWidth = 1500;
constexpr double kLetterHeight = 260;

enum Color : uint16_t { kRed = 1, kYellow, kGreen, kCyan, kBlue, kMagenta, kInk };

void check(Ozra::ErrorStatus status) {
    if (status != Ozra::eOk) throw std::runtime_error("database status " + std::to_string(status));
}

class Plan {
public:
    explicit Plan(bool isRevision) : m_isRevision(isRevision) {
        addLayers();
        const KxDbObjectId door = defineDoor();
        const KxDbObjectId window = defineWindow();
        check(KxDbOpened<KxDbBlockTable>(m_db.blockTableId(), KxDb::kForRead)
                  ->getAt("*MODEL_SPACE", m_block));
        drawWalls();
        placeOpenings(door, window);
        drawFurniture();
        drawAxes();
        writeTexts();
        drawDimensions();
        drawHatches();
        frameView();
        if (m_isRevision) placePlant();
        drawSheet();
    }

    void save(const char* path) {
        constexpr int kDecimals = 6;
        check(m_db.dxfOut(path, kDecimals));
    }

private:
    template <class Record>
    KxDbOpened<Record> addRecord(KxDbObjectId table, const char* name) {
        KxDbOpened<Record> record(new Record);
        check(record->setName(name));
        check(KxDbOpened<KxDbSymbolTable>(table, KxDb::kForWrite)->add(record.get()));
        return record;
    }

    template <class Entity, class... Arguments>
    KxDbOpened<Entity> add(Arguments... arguments) {
        KxDbOpened<Entity> entity(new Entity(arguments...));
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForWrite)
                  ->appendKxDbEntity(entity.get()));
        check(entity->setLayer(m_layer));
        return entity;
    }

    static KxGePoint3d at(double x, double y) { return {x, y, 0}; }

    KxDbOpened<KxDbPolyline> polyline(std::initializer_list<KxGePoint2d> points, double width) {
        KxDbOpened<KxDbPolyline> line = add<KxDbPolyline>();
        for (const KxGePoint2d& point : points) check(line->addVertexAt(line->numVerts(), point));
        check(line->setConstantWidth(width));
        return line;
    }

    KxDbObjectId rectangle(double x, double y, double width, double depth) {
        KxDbOpened<KxDbPolyline> outline =
            polyline({{x, y}, {x + width, y}, {x + width, y + depth}, {x, y + depth}}, 0);
        outline->setClosed(true);
        return outline->objectId();
    }

    void addLayers() {
        const std::pair<const char*, Color> layers[] = {
            {"WALLS", kInk},      {"OPENINGS", kBlue}, {"FURNITURE", kGreen}, {"TEXT", kInk},
            {"DIMENSIONS", kRed}, {"AXES", kMagenta},  {"SHEET", kCyan}};
        for (const auto& [name, index] : layers) {
            KxCmColor color;
            check(color.setColorIndex(index));
            addRecord<KxDbLayerTableRecord>(m_db.layerTableId(), name)->setColor(color);
        }
    }

    KxDbObjectId defineDoor() {
        m_block = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), "DOOR")->objectId();
        add<KxDbLine>(at(0, 0), at(0, kDoorWidth));
        add<KxDbArc>(at(0, 0), kDoorWidth, 0.0, kQuarterTurn);
        return m_block;
    }

    KxDbObjectId defineWindow() {
        m_block = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), "WINDOW")->objectId();
        rectangle(0, -kOuterWall / 2, kWindowWidth, kOuterWall);
        add<KxDbLine>(at(0, 0), at(kWindowWidth, 0));
        return m_block;
    }

    void drawWalls() {
        m_layer = "WALLS";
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
        m_table = add<KxDbCircle>(table, KxGeVector3d::kZAxis, 700.0)->objectId();
        for (int i = 0; i < kChairs; ++i) {
            const KxGeVector3d out =
                KxGeVector3d(1050, 0, 0)
                    .rotateBy(4 * kQuarterTurn * i / kChairs, KxGeVector3d::kZAxis);
            add<KxDbCircle>(table + out, KxGeVector3d::kZAxis, 220.0);
        }
        rectangle(300, 1000, 900, 2200);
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
        dashed->setDashLengthAt(0, 300);
        dashed->setDashLengthAt(1, -150);
        dashed->setPatternLength(450);
        const KxDbObjectId linetype = dashed->objectId();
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
        title->setContents("{\\LGarden house, ground floor}\\PAll dimensions in millimetres");
    }

    /// The database does not draw dimensions: each brings its picture along, as a block.
    void dimension(const KxGePoint3d& from, const KxGePoint3d& to, double offset) {
        constexpr double kTick = 100;
        const KxGeVector3d along = (to - from).normal();
        const KxGeVector3d left = KxGeVector3d::kZAxis.crossProduct(along);
        const double angle = std::atan2(along.y, along.x);
        const KxGePoint3d middle = from + (to - from) / 2 + left * (offset + kTick);
        const std::string label = std::to_string(std::lround(from.distanceTo(to)));
        const KxDbObjectId space = m_block;
        m_block = addRecord<KxDbBlockTableRecord>(m_db.blockTableId(), "*D")->objectId();
        add<KxDbLine>(from + left * offset, to + left * offset);
        for (const KxGePoint3d& end : {from, to}) {
            const KxGePoint3d foot = end + left * offset;
            add<KxDbLine>(end + left * std::copysign(kOuterWall, offset),
                          foot + left * std::copysign(kTick, offset));
            add<KxDbLine>(foot - (along + left) * kTick, foot + (along + left) * kTick);
        }
        add<KxDbText>(middle - along * 2 * kLetterHeight, label.c_str(), KxDbObjectId(),
                      kLetterHeight, angle);

        const KxDbObjectId picture = std::exchange(m_block, space);
        const auto entity = add<KxDbRotatedDimension>(angle, from, to, to + left * offset);
        check(entity->setTextPosition(middle));
        check(entity->setDimBlockId(picture));
    }

    void drawDimensions() {
        m_layer = "DIMENSIONS";
        dimension(at(0, 0), at(7500, 0), -1000);
        dimension(at(7500, 0), at(kWidth, 0), -1000);
        dimension(at(0, 0), at(kWidth, 0), -1700);
        dimension(at(0, 0), at(0, kDepth), 1200);
    }

    /// A cross-hatched living room floor that leaves out the table, and a solid bed with a
    /// pillow left open.
    void drawHatches() {
        constexpr double kFloorSpacing = 250;
        constexpr double kInside = kOuterWall / 2;
        constexpr double kPartition = 7500 - kInnerWall / 2;
        m_layer = "FURNITURE";
        const auto floor = add<KxDbHatch>();
        check(floor->appendLoop(KxDbHatch::kLoopExternal,
                                KxGePoint2dArray{{kInside, kInside},
                                                 {kPartition, kInside},
                                                 {kPartition, kDepth - kInside},
                                                 {kInside, kDepth - kInside},
                                                 {kInside, kInside}},
                                KxGeDoubleArray()));
        check(floor->appendLoop(0, KxDbObjectIdArray{m_table}));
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
        constexpr double kMargin = 2200;
        check(m_db.setExtmin(at(-kMargin, -kMargin)));
        check(m_db.setExtmax(at(kWidth + kMargin, kDepth + kMargin)));
        // The database has its active viewport already; a second one would be a further tile.
        KxDbObjectId active;
        check(KxDbOpened<KxDbSymbolTable>(m_db.viewportTableId(), KxDb::kForRead)
                  ->getAt("*ACTIVE", active));
        KxDbOpened<KxDbViewportTableRecord> view(active, KxDb::kForWrite);
        view->setCenterPoint({kWidth / 2, kDepth / 2});
        view->setHeight(kDepth + 2 * kMargin);
        view->setWidth(kWidth + 2 * kMargin);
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
        check(KxDbOpened<KxDbBlockTable>(m_db.blockTableId(), KxDb::kForRead)
                  ->getAt("*PAPER_SPACE", m_block));
        m_layer = "SHEET";
        rectangle(kBorder, kBorder, kRight - kBorder, kTop - kBorder);
        rectangle(kTitleLeft, kBorder, kTitleWidth, kTitleDepth);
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
        constexpr double kViewRight = kRight - kBorder;
        constexpr double kViewBottom = kTitleTop + kBorder;
        constexpr double kViewTop = kTop - kBorder;
        makeOverallViewport(kSheetWidth, kSheetHeight);
        placeViewport(at((kViewLeft + kViewRight) / 2, (kViewBottom + kViewTop) / 2),
                      kViewRight - kViewLeft, kViewTop - kViewBottom, kSheetScale,
                      {kWidth / 2, kDepth / 2 - kViewDrop});
        check(m_db.setPlimmin({0, 0}));
        check(m_db.setPlimmax({kSheetWidth, kSheetHeight}));
        check(m_db.setPextmin(at(0, 0)));
        check(m_db.setPextmax(at(kSheetWidth, kSheetHeight)));
    }

    /// The first viewport of paper space brings along the overall one, which shows the sheet and
    /// must come first among the viewports. So a first viewport is made only to be erased again,
    /// and the overall one, which is made to the size of the model limits, gets the sheet's size.
    void makeOverallViewport(double sheetWidth, double sheetHeight) {
        const KxDbObjectId starter = placeViewport(at(0, 0), 1, 1, 1, {0, 0});
        check(KxDbOpened<KxDbViewport>(starter, KxDb::kForWrite)->erase());
        const KxGePoint2d middle(sheetWidth / 2, sheetHeight / 2);
        KxDbBlockTableRecordIterator* walk = nullptr;
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForRead)->newIterator(walk));
        const std::unique_ptr<KxDbBlockTableRecordIterator> owned(walk);
        for (; !walk->done(); walk->step()) {
            KxDbObjectId id;
            check(walk->getEntityId(id));
            KxDbOpened<KxDbViewport> overall(id, KxDb::kForWrite);
            if (!overall) continue;
            setFrame(*overall, at(middle.x, middle.y), sheetWidth, sheetHeight, sheetHeight,
                     middle);
        }
    }

    /// A viewport whose view, kept in its extended data, shows the part of model space around
    /// viewCenter at the given scale.
    KxDbObjectId placeViewport(const KxGePoint3d& center, double width, double height, double scale,
                               const KxGePoint2d& viewCenter) {
        if (!KxDbOpened<KxDbSymbolTable>(m_db.regAppTableId(), KxDb::kForRead)
                 ->has(kViewApplication))
            addRecord<KxDbRegAppTableRecord>(m_db.regAppTableId(), kViewApplication);
        const auto viewport = add<KxDbViewport>();
        setFrame(*viewport, center, width, height, height * scale, viewCenter);
        check(viewport->setOn());
        return viewport->objectId();
    }

    static void setFrame(KxDbViewport& viewport, const KxGePoint3d& center, double width,
                         double height, double viewHeight, const KxGePoint2d& viewCenter) {
        check(viewport.setCenterPoint(center));
        check(viewport.setWidth(width));
        check(viewport.setHeight(height));
        const std::unique_ptr<resbuf, void (*)(resbuf*)> view(viewData(viewHeight, viewCenter),
                                                              kxdbDeleteResBuf);
        check(viewport.setXData(view.get()));
    }

    /// The view settings in the order in which a viewport reads them: target, direction, twist,
    /// height, centre, lens, clipping, view mode, circle zoom, fast zoom, UCS icon, snap, grid,
    /// snap style and plane, snap angle, base and spacing, grid spacing and hidden lines, then an
    /// empty list of frozen layers.
    static resbuf* viewData(double viewHeight, const KxGePoint2d& viewCenter) {
        constexpr int kVersion = 16;
        constexpr double kLens = 50;
        constexpr int kCircleZoom = 100;
        constexpr int kIconVisible = 1;
        constexpr double kSnapSpacing = 10;
        const double origin[3] = {0, 0, 0};
        const double up[3] = {0, 0, 1};
        return kds_buildlist(1001, kViewApplication, 1000, "MVIEW", 1002, "{", 1070, kVersion,  //
                             1010, origin, 1010, up, 1040, 0.0, 1040, viewHeight,               //
                             1040, viewCenter.x, 1040, viewCenter.y,                            //
                             1040, kLens, 1040, 0.0, 1040, 0.0,                                 //
                             1070, 0, 1070, kCircleZoom, 1070, 1, 1070, kIconVisible,           //
                             1070, 0, 1070, 0, 1070, 0, 1070, 0,                                //
                             1040, 0.0, 1040, 0.0, 1040, 0.0,                                   //
                             1040, kSnapSpacing, 1040, kSnapSpacing,                            //
                             1040, kSnapSpacing, 1040, kSnapSpacing,                            //
                             1070, 0, 1002, "{", 1002, "}", 1002, "}", 0);
    }

    /// The plan's dimensions reach further below it than its title above it.
    static constexpr double kViewDrop = 150;
    static constexpr int kSheetScale = 50;
    static constexpr char kViewApplication[] = "OZRA";

    bool m_isRevision;
    KxDbDatabase m_db;
    KxDbObjectId m_block;
    KxDbObjectId m_table;
    const char* m_layer = "0";
};

}  // namespace

int main(int count, char** arguments) {
    const bool isRevision = count == 3 && std::string_view(arguments[2]) == "--revision";
    if (count != 2 && !isRevision) {
        std::fputs("usage: make_plan FILE [--revision]\n", stderr);
        return 2;
    }
    int exitCode = 0;
    kxdbStartUp();
    try {
        Plan(isRevision).save(arguments[1]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_plan: %s\n", error.what());
        exitCode = 1;
    }
    kxdbShutDown();
    return exitCode;
}
