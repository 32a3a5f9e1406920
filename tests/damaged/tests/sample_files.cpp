#include "tests/damaged/tests/sample_files.h"

#include "tests/damaged/tests/raster_files.h"

#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/circle.h"
#include "database/include/dictionary.h"
#include "database/include/dynamic_linker.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/hatch.h"
#include "database/include/mtext.h"
#include "database/include/point.h"
#include "database/include/region.h"
#include "database/include/solid.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/runtime/preview_bitmap.h"
#include "database/vectorize/tests/font_files.h"
#include "dwfimport/stream/writer.h"
#include "modeler/testing/solid_builder.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "samples/sample_drawing.h"
#include "tests/support/scratch_folder.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewer/markup/redline/notes_links.h"

namespace test {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kLetterHeight = 2.5;
constexpr int kDecimals = 6;
constexpr int kBinaryDecimals = -1;

using sample::check;

void checkEngine(int status) {
    if (status != DWG_OK) throw std::runtime_error("engine status " + std::to_string(status));
}

// Text, binary DXF and release-14 drawings: one database, written three ways.

/// Two layers, a dashed linetype, a numbered tag block with an attribute, and in model space a
/// line, an arc, a circle, polylines, texts, a hatch, a dimension, an ellipse, a spline, a
/// point, a solid, a face and two tags. Paper space has a frame, a title and a viewport.
class SampleDatabase : public sample::SampleDrawing {
public:
    SampleDatabase() {
        addLayer("WALLS", sample::kRed);
        addLayer("NOTES", sample::kBlue);
        addDashedLinetype();
        const KxDbObjectId tag = defineTag();
        useBlock("*MODEL_SPACE");
        drawCurves();
        drawSurfaces();
        writeTexts();
        placeTags(tag);
        drawHatch();
        dimension(at(0, 0), at(40, 0), -5, {kLetterHeight, 1, 0.5});
        useBlock("*PAPER_SPACE");
        drawSheet();
    }

    KxDbDatabase& database() { return m_db; }

    /// Two images of the file in model space: one cut to a polygon, one faded, brightened and
    /// turned.
    void placeImages(const std::string& imagePath) {
        // The database loads the raster image module for a drawing that it reads with images.
        kxrxLoadModule("pxml20.dll", false);
        useBlock("*MODEL_SPACE");
        m_layer = "0";
        const KxDbObjectId definition = defineImage(imagePath);
        auto clipped = placeImage(definition, at(0, 62), {20, 0, 0}, {0, 10, 0});
        const KxGePoint2dArray polygon{{0, 0}, {15, 1}, {8, 7}, {1, 5}, {0, 0}};
        check(clipped->setClipBoundary(kClipPolygon, polygon));
        clipped->setDisplayOpt(KxDbRasterImage::kImageClip, true);
        auto faded = placeImage(definition, at(60, 60), {16, 12, 0}, {-6, 8, 0});
        check(faded->setFade(50));
        check(faded->setBrightness(60));
    }

private:
    KxDbObjectId defineImage(const std::string& imagePath) {
        KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(&m_db);
        if (!dictionaryId) check(KxDbRasterImageDef::createImageDictionary(&m_db, dictionaryId));
        KxDbOpened<KxDbRasterImageDef> definition(new KxDbRasterImageDef);
        KxDbObjectId id;
        check(KxDbOpened<KxDbDictionary>(dictionaryId, KxDb::kForWrite)
                  ->setAt("SCAN", definition.get(), id));
        check(definition->setSourceFileName(imagePath.c_str()));
        check(definition->load());
        return id;
    }

    KxDbOpened<KxDbRasterImage> placeImage(KxDbObjectId definitionId, const KxGePoint3d& origin,
                                           const KxGeVector3d& u, const KxGeVector3d& v) {
        KxDbOpened<KxDbRasterImageDefReactor> reactor(RasterImageDefImp::getCreateReactor()());
        KxDbObjectId reactorId;
        check(m_db.addKxDbObject(reactorId, reactor.get()));
        check(KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForWrite)
                  ->addPersistentReactor(reactorId));
        KxDbOpened<KxDbRasterImage> image = add<KxDbRasterImage>();
        check(image->setImageDefId(definitionId));
        image->setReactorId(reactorId);
        KxGeVector2d size = image->imageSize();
        check(image->setClipBoundaryToWholeImage(size));
        if (!image->setOrientation(origin, u, v)) throw std::runtime_error("an image lies nowhere");
        reactor->setOwnerId(image->objectId());
        return image;
    }

    void addDashedLinetype() {
        auto dashed = addRecord<KxDbLinetypeTableRecord>(m_db.linetypeTableId(), "DASHED");
        dashed->setNumDashes(2);
        dashed->setDashLengthAt(0, 1);
        dashed->setDashLengthAt(1, -0.5);
        dashed->setPatternLength(1.5);
        m_dashed = dashed->objectId();
    }

    KxDbObjectId defineTag() {
        const KxDbObjectId tag = beginBlock("TAG");
        add<KxDbCircle>(at(0, 0), KxGeVector3d::kZAxis, 2.0);
        add<KxDbAttributeDefinition>(at(-1, -1), "0", "NUMBER", "Number");
        return tag;
    }

    void drawCurves() {
        m_layer = "WALLS";
        check(add<KxDbLine>(at(0, 0), at(40, 0))->setLinetype(m_dashed));
        add<KxDbArc>(at(20, 10), 8.0, 0.0, kQuarterTurn * 3);
        add<KxDbCircle>(at(50, 20), KxGeVector3d::kZAxis, 5.0);
        auto outline = polyline({{0, 30}, {30, 30}, {30, 45}, {0, 45}}, 0);
        check(outline->setBulgeAt(1, 0.5));
        check(outline->setWidthsAt(2, 0.5, 1.5));
        outline->setClosed(true);
        add<KxDbEllipse>(at(70, 10), KxGeVector3d::kZAxis, KxGeVector3d(6, 2, 0), 0.4);
        const KxGePoint3dArray fitPoints{at(60, 30), at(65, 38), at(72, 31), at(80, 40)};
        add<KxDbSpline>(fitPoints);
    }

    void drawSurfaces() {
        add<KxDbPoint>(at(5, 5));
        add<KxDbSolid>(at(40, 50), at(50, 50), at(40, 55), at(50, 55));
        add<KxDbFace>(at(60, 50), at(70, 50), at(70, 58), at(60, 58));
        addSolid(solids::box(at(80, 50), {90, 60, 10}));
        addSolid(solids::plate(at(80, 70), {100, 80, 0}, at(90, 75), 2));
    }

    template <class Entity>
    void addSolid(std::unique_ptr<Entity> entity) {
        if (!entity) throw std::runtime_error("the modeler refused a solid");
        KxDbOpened<Entity> opened(entity.release());
        check(KxDbOpened<KxDbBlockTableRecord>(m_block, KxDb::kForWrite)
                  ->appendKxDbEntity(opened.get()));
    }

    void writeTexts() {
        m_layer = "NOTES";
        add<KxDbText>(at(2, 20), "HALL", KxDbObjectId(), kLetterHeight, kQuarterTurn / 3);
        auto note = add<KxDbMText>();
        check(note->setLocation(at(2, 60)));
        check(note->setTextHeight(kLetterHeight));
        note->setContents("{\\LGround floor}\\PMeasured in metres");
    }

    void placeTags(KxDbObjectId tag) {
        int number = 1;
        for (const KxGePoint3d& place : {at(10, 15), at(25, 15)}) {
            auto reference = add<KxDbBlockReference>(place, tag);
            const std::string text = std::to_string(number++);
            KxDbOpened<KxDbAttribute> attribute(
                new KxDbAttribute(place + KxGeVector3d(-1, -1, 0), text.c_str(), "NUMBER"));
            check(reference->appendAttribute(attribute.get()));
        }
    }

    void drawHatch() {
        constexpr double kSpacing = 1.5;
        auto floor = add<KxDbHatch>();
        check(floor->appendLoop(KxDbHatch::kLoopExternal,
                                KxGePoint2dArray{{32, 30}, {45, 30}, {45, 45}, {32, 45}, {32, 30}},
                                KxGeDoubleArray()));
        check(floor->setPatternAngle(kQuarterTurn / 2));
        check(floor->setPatternSpace(kSpacing));
        check(floor->setPattern(KxDbHatch::kPatternByUser, "U"));
        check(floor->evaluateHatch());
        auto filled = add<KxDbHatch>();
        check(filled->appendLoop(KxDbHatch::kLoopExternal,
                                 KxGePoint2dArray{{50, 30}, {55, 30}, {55, 35}, {50, 30}},
                                 KxGeDoubleArray()));
        check(filled->setPattern(KxDbHatch::kPatternStandard, "SOLID"));
        check(filled->evaluateHatch());
    }

    /// An A4 sheet with a frame, a title and a viewport onto the whole plan.
    void drawSheet() {
        constexpr double kSheetWidth = 297;
        constexpr double kSheetHeight = 210;
        constexpr double kViewScale = 0.5;
        rectangle(0, 0, kSheetWidth, kSheetHeight);
        add<KxDbText>(at(200, 10), "SAMPLE SHEET", KxDbObjectId(), kLetterHeight * 2);
        makeOverallViewport(kSheetWidth, kSheetHeight);
        placeViewport(at(150, 110), 200, 150, kViewScale, {40, 30});
        setSheetLimits(kSheetWidth, kSheetHeight);
    }

    KxDbObjectId m_dashed;
};

std::string written(const std::filesystem::path& path) {
    std::string content = contentOf(path);
    if (content.empty()) throw std::runtime_error("nothing written to " + path.string());
    return content;
}

/// A striped bitmap of 16 by 12 pixels in 256 colours, which a save keeps.
void addPreview(KxDbDatabase& db) {
    constexpr int kPreviewWidth = 16;
    constexpr int kPreviewHeight = 12;
    constexpr int kColours = 256;
    KxPreviewBitmap bitmap;
    bitmap.width = kPreviewWidth;
    bitmap.height = kPreviewHeight;
    bitmap.bitCount = 8;
    bitmap.colors.resize(kColours);
    for (int i = 0; i < kColours; ++i) {
        const auto level = static_cast<uint8_t>(i);
        bitmap.colors[i] = {level, static_cast<uint8_t>(kColours - 1 - i), level};
    }
    for (int i = 0; i < kPreviewWidth * kPreviewHeight; ++i) {
        bitmap.rows.push_back(static_cast<uint8_t>(i % kPreviewWidth * kPreviewHeight));
    }
    check(db.setThumbnailBitmap(bitmap.packed().data()));
    db.setThumbnailClearOnSave(false);
}

std::string databaseFile(FileKind kind, const std::filesystem::path& folder) {
    SampleDatabase sample;
    const std::filesystem::path image = folder / "scan.bmp";
    std::ofstream(image, std::ios::binary) << rasterSample(kBmpFormat, folder);
    sample.placeImages(image.string());
    const std::string path = folder / ("sample" + std::string(extensionOf(kind)));
    if (kind == FileKind::kRelease14Dwg) {
        addPreview(sample.database());
        check(sample.database().saveAs(path.c_str()));
    } else {
        const bool isBinary = kind == FileKind::kBinaryDxf;
        check(sample.database().dxfOut(path.c_str(), isBinary ? kBinaryDecimals : kDecimals));
    }
    return written(path);
}

// Release-12 drawings of the engine's own model.

DwgEntRecord withEed(DwgEntRecord record, std::vector<uint8_t>& data) {
    record.header.eed = data.data();
    record.header.eedSize = static_cast<uint16_t>(data.size());
    return record;
}

int addLayer(const Drawing& dwg, const char* name, int colour) {
    DwgLayer layer;
    dwgLayerReset(&layer);
    dwgLayerSetup(&layer, name, colour, 0, 0);
    int index = 0;
    checkEngine(dwgLayerAdd(dwg.get(), &layer, &index));
    return index;
}

void addDashedLinetype(const Drawing& dwg) {
    const double dashes[] = {1, -0.5};
    DwgLtype linetype;
    dwgLtypeReset(&linetype);
    dwgLtypeSetup(&linetype, "DASHED", "__ __", 'A', 2, 1.5, dashes);
    int index = 0;
    checkEngine(dwgLtypeAdd(dwg.get(), &linetype, &index));
}

DwgEntRecord textAt(const Vec3& where, const char* text, int type = DWG_ENT_TEXT) {
    return entity(type, [&](DwgEntRecord& e) {
        tarvos::setText(e.text.text, text);
        e.text.insertion = where;
        e.text.height = kLetterHeight;
    });
}

DwgEntRecord attributeOf(int type, const Vec3& where, const char* value) {
    return entity(type, [&](DwgEntRecord& e) {
        e.attribute.value = textAt(where, value).text;
        tarvos::setText(e.attribute.tag, "NUMBER");
        tarvos::setText(e.attribute.prompt, "Number");
    });
}

DwgEntRecord corners(int type, const Vec3& low, const Vec3& high) {
    return entity(type, [&](DwgEntRecord& e) {
        e.trace.corners[0] = low;
        e.trace.corners[1] = {high.x, low.y, 0};
        e.trace.corners[2] = {low.x, high.y, 0};
        e.trace.corners[3] = high;
    });
}

void addTaggedInserts(const Drawing& dwg) {
    const int tag = addBlock(dwg, "TAG",
                             {entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle.radius = 2; }),
                              attributeOf(DWG_ENT_ATTDEF, {-1, -1, 0}, "0")});
    DwgEntRecord insert = insertOf(tag);
    insert.insert.insertion = {10, 15, 0};
    insert.insert.attributesFollow = 1;
    add(dwg, insert);
    add(dwg, attributeOf(DWG_ENT_ATTRIB, {9, 14, 0}, "1"));
    add(dwg, entity(DWG_ENT_SEQEND));
}

void addDimension(const Drawing& dwg) {
    const int picture =
        addBlock(dwg, "*D1", {line({0, -5, 0}, {40, -5, 0}), textAt({18, -4.5, 0}, "40")},
                 DWG_BLOCK_ANONYMOUS);
    add(dwg, entity(DWG_ENT_DIMENSION, [&](DwgEntRecord& e) {
            e.dimension.block = picture;
            e.dimension.definitionPoint = {40, -5, 0};
            e.dimension.textMidpoint = {20, -3.5, 0};
            e.dimension.point2 = {0, 0, 0};
            e.dimension.point3 = {40, 0, 0};
            e.dimension.kind = DWG_DIM_ROTATED;
        }));
}

/// Every entity that a release-12 drawing holds, on two layers, with extended data on a line.
void fillRelease12(const Drawing& dwg) {
    const int walls = addLayer(dwg, "WALLS", 1);
    addLayer(dwg, "NOTES", 5);
    addDashedLinetype(dwg);
    DwgAppid application;
    dwgAppidReset(&application);
    dwgAppidSetup(&application, "SAMPLE");
    int applicationIndex = 0;
    checkEngine(dwgAppidAdd(dwg.get(), &application, &applicationIndex));
    std::vector<uint8_t> eed = {DWG_EED_APPLICATION,
                                static_cast<uint8_t>(applicationIndex),
                                0,
                                DWG_EED_TEXT,
                                4,
                                'w',
                                'a',
                                'l',
                                'l',
                                DWG_EED_INT16,
                                7,
                                0};

    DwgEntRecord wall = withEed(line({0, 0, 0}, {40, 0, 0}), eed);
    wall.header.layer = static_cast<uint16_t>(walls);
    add(dwg, wall);
    add(dwg, entity(DWG_ENT_ARC, [](DwgEntRecord& e) { e.arc = {{20, 10, 0}, 8, 0, 4.7}; }));
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle = {{50, 20, 0}, 5}; }));
    DwgPolyline outline = {};
    outline.flags = DWG_PLINE_CLOSED;
    DwgEntRecord wide = vertex(30, 45);
    wide.vertex.startWidth = 0.5;
    wide.vertex.endWidth = 1.5;
    addPolyline(dwg, outline, {vertex(0, 30), vertex(30, 30, 0.5), wide, vertex(0, 45)});
    add(dwg, textAt({2, 20, 0}, "HALL"));
    add(dwg, entity(DWG_ENT_POINT, [](DwgEntRecord& e) { e.point.position = {5, 5, 0}; }));
    add(dwg, corners(DWG_ENT_SOLID, {40, 50, 0}, {50, 55, 0}));
    add(dwg, corners(DWG_ENT_TRACE, {40, 60, 0}, {50, 61, 0}));
    add(dwg, corners(DWG_ENT_3DFACE, {60, 50, 0}, {70, 58, 0}));
    addTaggedInserts(dwg);
    addDimension(dwg);
}

std::string release12File(const std::filesystem::path& folder) {
    const Drawing dwg = newDrawing();
    fillRelease12(dwg);
    const std::string path = folder / "sample.dwg";
    checkEngine(dwgSave(dwg.get(), path.c_str()));
    return written(path);
}

/// The redline template with markup of every kind: a line, a rectangle, a circle, a text, a
/// cloud, a note and a link.
std::string redlineFile(const std::filesystem::path& folder) {
    const Drawing dwg = loadDrawing(dataFile("REDLINE.ENG"));
    if (!dwg) throw std::runtime_error("no redline template");
    dwgSetEEDFilter(dwg.get(), DWG_KEEP_ALL_EED);
    add(dwg, line({0, 0, 0}, {30, 20, 0}));
    add(dwg, corners(DWG_ENT_3DFACE, {5, 5, 0}, {25, 15, 0}));
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle = {{40, 10, 0}, 6}; }));
    add(dwg, textAt({2, 25, 0}, "Check this wall"));
    addPolyline(dwg, {}, {vertex(50, 0, 1), vertex(55, 0, 1), vertex(55, 5, 1)});

    CQvNote note;
    checkEngine(note.WriteEntity(dwg.get(), 12, 18, 0, 1) == 1 ? DWG_OK : DWG_FAILED);
    note.m_strText = "NOTE=Move the door";
    note.WriteText(dwg.get());
    CQvLink link;
    const Vec2 outline[] = {{60, 0}, {70, 0}, {70, 8}, {60, 8}};
    checkEngine(link.WriteEntity(dwg.get(), outline, 0) > 0 ? DWG_OK : DWG_FAILED);
    link.m_strTarget = "/plans/door.pdf";
    link.WriteTarget(dwg.get());

    const std::string path = folder / "sample.red";
    checkEngine(dwgSave(dwg.get(), path.c_str()));
    return written(path);
}

// Plots, slides and fonts are small enough to be written here byte by byte.

/// Lines, relative moves, circles, arcs, a wedge, rectangles, a filled polygon, labels in two
/// sizes and directions, pens of several widths and a line type, over a scaled frame.
std::string plotFile() {
    return "IN;IP0,0,10000,7500;SC0,100,0,75;SP1;PU0,0;PD100,0,100,75,0,75,0,0;"
           "SP2;PW0.5;PU10,10;PR;PD20,0,0,20,-20,0,0,-20;PA;PU50,40;CI8;"
           "SP3;LT2,4;PU60,10;PD90,10;LT;PU70,50;AA70,40,135;PU20,60;AR5,5,-90;"
           "SP4;PU80,60;WG6,0,120;EA95,70;RA25,30;PM0;PU30,50;PD40,55,30,60;PM2;FP;EP;"
           "SP5;SI0.3,0.4;DI0,1;PU5,70;LBPlan\x03;DI1,0;SR1,1.5;PU40,70;LBGround floor\x03;"
           "DT#;LBEND#;SP0;PG;";
}

std::string littleWords(std::initializer_list<int> words) {
    platform::Bytes bytes;
    for (const int word : words) platform::appendLittle(bytes, static_cast<uint16_t>(word));
    return std::string(platform::asText(bytes));
}

/// Of 640 by 480 pixels: vectors in three colours, offset and common-endpoint vectors, and a
/// filled triangle.
std::string slideFile() {
    constexpr int kNewColour = 0xFF00;
    constexpr int kOffsetVector = 0xFB00;
    constexpr int kCommonEndpoint = 0xFE00;
    constexpr int kFill = 0xFD00;
    constexpr int kEnd = 0xFC00;
    const auto offsets = [](int kind, std::initializer_list<int8_t> steps) {
        std::string record = littleWords({kind | static_cast<uint8_t>(*steps.begin())});
        for (auto step = steps.begin() + 1; step != steps.end(); ++step) {
            record += static_cast<char>(*step);
        }
        return record;
    };
    std::string file = std::string("Tessary Slide\r\n\x1A\0\x56\x02", 18) +
                       littleWords({639, 479}) + std::string("\x50\x66\xCB\0", 4) +
                       littleWords({2, 0x1234});
    file += littleWords({kNewColour | 1, 10, 10, 600, 10});
    file += littleWords({600, 10, 600, 460});
    file += offsets(kOffsetVector, {-20, 5, -30, 5});
    file += offsets(kCommonEndpoint, {-40, 30});
    file += littleWords({kNewColour | 3});
    file += offsets(kCommonEndpoint, {10, -10});
    constexpr int kFillBoundary = -1;
    file += littleWords({kFill, 0, kFillBoundary});
    file += littleWords({kFill, 100, 100, kFill, 200, 100, kFill, 150, 200});
    file += littleWords({kFill, 0, kFillBoundary});
    file += littleWords({kNewColour | 5, 320, 240, 100, 400, kEnd});
    return file;
}

/// Capital letters and digits drawn with every kind of shape command: vectors, pen moves, arcs
/// of three kinds, scale changes, the position stack, displacements and a subshape.
std::string fontFile() {
    constexpr int kLettersTall = 10;
    constexpr int kLettersBelow = 2;
    Glyphs glyphs = {{0, {kLettersTall, kLettersBelow, 0, 0}, "Damaged sample"},
                     {' ', {2, 0x80, 0}},
                     {'1', {2, 0x84, 1, 0x4C, 2, 0x84, 0}},
                     {'2', {2, 0x28, 1, 10, 3, 0x42, 0x4C, 0x40, 2, 0x60, 0}}};
    for (uint16_t code = 'A'; code <= 'Z'; ++code) {
        switch (code % 5) {
            case 0:
                glyphs.push_back({code, {1, 0x2A, 10, 6, 0x23, 2, 0x70, 0}});
                break;
            case 1:
                glyphs.push_back({code, {1, 5, 0x0B, 10, 20, 0, 4, 0x12, 6, 2, 8, 8, 0, 0}});
                break;
            case 2:
                glyphs.push_back({code, {4, 2, 1, 0x0C, 6, 0, 0x7F, 3, 2, 2, 0x80, 0}});
                break;
            case 3:
                glyphs.push_back(
                    {code, {1, 0x0D, 3, 3, 40, 3, -3, 0x90, 0, 0, 2, 9, 2, 0, 0, 0, 0}});
                break;
            default:
                glyphs.push_back({code, {7, '1', 0x0E, 8, 0, 5, 2, 0x60, 0}});
                break;
        }
    }
    return shapeFile(glyphs);
}

// DWF: every kind of object that the import translates, and images of every kind.

void writeDwfFigures(ZT_Writer& writer) {
    writer.layer({1, true, ZT_String(u"WALLS"), true});
    writer.color_index(1);
    writer.line_weight(20);
    const ZT_Logical_Point outline[] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}};
    writer.polygon(ZT_Polygon(5, outline, true));
    writer.polyline(ZT_Polyline(3, outline, true));
    writer.layer({2, true, ZT_String(u"NOTES"), false});
    writer.color_rgb(0x3080F0);
    writer.url("https://example.org/room");
    ZT_Font font;
    font.m_has_wide_name = true;
    font.m_wide_name = ZT_String(u"Sans");
    font.m_height = 120;
    font.m_rotation = 1024;
    writer.font(font);
    writer.text({{500, 1500}, ZT_String(u"LIVING \u4E2D")});
    writer.url("");
    writer.ellipse({{2000, 1500}, 600, 300, 4096, 0, 65536});
    writer.ellipse({{2000, 1500}, 200, 400, 0, 16384, 49152});
    writer.layer({1, false, {}, true});
    writer.fill({true});
    writer.polygon(ZT_Polygon(5, outline, true));
    writer.fill({false});
    const ZT_Logical_Point strip[] = {{100, 100}, {100, 300}, {300, 100}, {300, 300}, {500, 100}};
    writer.polytriangle(ZT_Polytriangle(5, strip, true));
    for (const int symbol : {0, 1, 2, 3, 4}) {
        writer.marker_symbol(symbol);
        const ZT_Logical_Point markers[] = {{0, 0}, {3500, 2500}, {2147483647, 2147483647}};
        writer.polymarker(ZT_Polymarker(3, markers, true));
    }
    writer.visibility(false);
    writer.polyline(ZT_Polyline(2, strip, true));
    writer.visibility(true);
    writer.comment({"the sample of the damaged files"});
}

/// A JPEG file of a gray picture 5 wide and 2 high, which the raster library reads.
constexpr uint8_t kGrayJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x10, 0x0B, 0x0C, 0x0E, 0x0C, 0x0A, 0x10,
    0x0E, 0x0D, 0x0E, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1A, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
    0x25, 0x1D, 0x28, 0x3A, 0x33, 0x3D, 0x3C, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5C, 0x4E, 0x40,
    0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6D, 0x51, 0x57, 0x5F, 0x62, 0x67, 0x68, 0x67, 0x3E, 0x4D,
    0x71, 0x79, 0x70, 0x64, 0x78, 0x5C, 0x65, 0x67, 0x63, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x02,
    0x00, 0x05, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xC4, 0x00, 0x14,
    0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x35, 0xFF, 0xD9,
};

void writeDwfImages(ZT_Writer& writer) {
    const ZT_Logical_Point low{100, 100};
    const ZT_Logical_Point high{900, 700};
    const struct {
        uint8_t kind;
        std::vector<uint8_t> data;
    } images[] = {
        {ZT_Image::Bitonal, {0xC3, 0x80, 0x3C, 0x40}},
        {ZT_Image::Mapped, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {ZT_Image::RGB, std::vector<uint8_t>(30, 0x7F)},
        {ZT_Image::RGBA, std::vector<uint8_t>(40, 0x40)},
        {ZT_Image::JPEG, {std::begin(kGrayJpeg), std::end(kGrayJpeg)}},
    };
    for (const auto& [kind, data] : images) {
        ZT_Image image;
        image.set(5, 2, kind, data);
        image.set_corners(low, high);
        writer.image(image);
    }
    ZT_Image own;
    own.set(2, 2, ZT_Image::Mapped_Own, {0, 1, 1, 0});
    own.set_color_map(ZT_Color_Map({0xFF0000, 0x0000FF}));
    writer.image(own);
}

std::string dwfFile() {
    ZT_Writer writer;
    ZT_Matrix matrix;
    matrix(0, 0) = 0.01;
    matrix(1, 1) = 0.01;
    matrix(3, 0) = 10;
    ZT_Units units;
    units.set_dwf_to_application_adjoint_transform(matrix);
    units.set_units(ZT_String(u"m"));
    writer.units(units);
    writer.view({{{0, 0}, {4000, 3000}}});
    writer.named_view({ZT_String(u"DOOR"), {{0, 0}, {1000, 1000}}});
    writer.color_map(ZT_Color_Map({0x000000, 0xFF0000, 0x00FF00, 0x0000FF}));
    writeDwfFigures(writer);
    writeDwfImages(writer);
    matrix(0, 0) = 0.02;
    units.set_dwf_to_application_adjoint_transform(matrix);
    writer.units(units);
    writeDwfFigures(writer);
    writer.end_of_dwf();
    const std::vector<uint8_t>& bytes = writer.bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string_view nameOf(FileKind kind) {
    switch (kind) {
        case FileKind::kTextDxf:
            return "text-dxf";
        case FileKind::kBinaryDxf:
            return "binary-dxf";
        case FileKind::kRelease12Dwg:
            return "r12-dwg";
        case FileKind::kRelease14Dwg:
            return "r14-dwg";
        case FileKind::kRedline:
            return "redline";
        case FileKind::kPlot:
            return "plot";
        case FileKind::kSlide:
            return "slide";
        case FileKind::kShapeFont:
            return "shape-font";
        case FileKind::kDwf:
            return "dwf";
        case FileKind::kBmpImage:
            return "bmp";
        case FileKind::kTiffImage:
            return "tiff";
        case FileKind::kJpegImage:
            return "jpeg";
        case FileKind::kPngImage:
            return "png";
        case FileKind::kTgaImage:
            return "tga";
        case FileKind::kPcxImage:
            return "pcx";
        case FileKind::kCalsImage:
            return "cals";
    }
    return "unknown";
}

const char* rasterFormatOf(FileKind kind) {
    switch (kind) {
        case FileKind::kBmpImage:
            return kBmpFormat;
        case FileKind::kTiffImage:
            return kTiffFormat;
        case FileKind::kJpegImage:
            return kJpegFormat;
        case FileKind::kPngImage:
            return kPngFormat;
        case FileKind::kTgaImage:
            return kTgaFormat;
        case FileKind::kPcxImage:
            return kPcxFormat;
        case FileKind::kCalsImage:
            return kCalsFormat;
        default:
            return nullptr;
    }
}

std::string_view extensionOf(FileKind kind) {
    switch (kind) {
        case FileKind::kTextDxf:
        case FileKind::kBinaryDxf:
            return ".dxf";
        case FileKind::kRelease12Dwg:
        case FileKind::kRelease14Dwg:
            return ".dwg";
        case FileKind::kRedline:
            return ".red";
        case FileKind::kPlot:
            return ".plt";
        case FileKind::kSlide:
            return ".sld";
        case FileKind::kShapeFont:
            return ".shx";
        case FileKind::kDwf:
            return ".dwf";
        case FileKind::kBmpImage:
            return ".bmp";
        case FileKind::kTiffImage:
            return ".tif";
        case FileKind::kJpegImage:
            return ".jpg";
        case FileKind::kPngImage:
            return ".png";
        case FileKind::kTgaImage:
            return ".tga";
        case FileKind::kPcxImage:
            return ".pcx";
        case FileKind::kCalsImage:
            return ".cal";
    }
    return "";
}

FileStyle styleOf(FileKind kind) {
    switch (kind) {
        case FileKind::kTextDxf:
            return FileStyle::kGroups;
        case FileKind::kPlot:
            return FileStyle::kText;
        case FileKind::kRelease12Dwg:
        case FileKind::kRedline:
            return FileStyle::kSealedRecords;
        default:
            return FileStyle::kBinary;
    }
}

std::string sampleFile(FileKind kind, const std::filesystem::path& folder) {
    switch (kind) {
        case FileKind::kTextDxf:
        case FileKind::kBinaryDxf:
        case FileKind::kRelease14Dwg:
            return databaseFile(kind, folder);
        case FileKind::kRelease12Dwg:
            return release12File(folder);
        case FileKind::kRedline:
            return redlineFile(folder);
        case FileKind::kPlot:
            return plotFile();
        case FileKind::kSlide:
            return slideFile();
        case FileKind::kShapeFont:
            return fontFile();
        case FileKind::kDwf:
            return dwfFile();
        default:
            return rasterSample(rasterFormatOf(kind), folder);
    }
}

void drawingUsingFont(const std::string& path) {
    const Drawing dwg = newDrawing();
    DwgTstyle style;
    dwgTstyleReset(&style);
    dwgTstyleSetup(&style, "SAMPLE", std::string(kFontName).c_str(), "", 0, 0, 0, 1, 0);
    int index = 0;
    checkEngine(dwgTstyleAdd(dwg.get(), &style, &index));
    const std::pair<Vec3, const char*> texts[] = {
        {{0, 0, 0}, "ABCDEFGHIJKLM"}, {{0, 5, 0}, "NOPQRSTUVWXYZ 12"}, {{0, 10, 0}, "%%d%%p%%c"}};
    for (const auto& [where, text] : texts) {
        DwgEntRecord record = textAt(where, text);
        record.text.style = static_cast<uint16_t>(index);
        add(dwg, record);
    }
    // The same font as a big font too, with characters of two bytes.
    dwgTstyleReset(&style);
    dwgTstyleSetup(&style, "SAMPLEBIG", std::string(kFontName).c_str(),
                   std::string(kFontName).c_str(), 0, 0, 0, 1, 0);
    int bigIndex = 0;
    checkEngine(dwgTstyleAdd(dwg.get(), &style, &bigIndex));
    DwgEntRecord wide = textAt({0, 15, 0},
                               "A\x81\x40"
                               "B\x82\x41");
    wide.text.style = static_cast<uint16_t>(bigIndex);
    add(dwg, wide);
    checkEngine(dwgSave(dwg.get(), path.c_str()));
}

}  // namespace test
