/*
 * Stores entities in a drawing and reads them back, through memory and through saved files, to
 * show that fields, order, ids and arrays survive. Most tests build records with the helpers of
 * test_drawing.h, add them and compare what ScopedEntity reads. Some look at the stored element
 * itself for its size or its option bits, and addElement builds elements by hand where a record
 * could not hold the content. Comparison is by raw bytes through fieldsOf, so it covers every
 * field of a type at once but needs care with padding and pointers.
 */
#include "viewengine/model/entities/element_access.h"
#include "viewengine/model/entities/element_encoder.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/tests/test_drawing.h"

using namespace tarvos;
using namespace test;
using testing::ElementsAre;
using E = DwgEntRecord;

namespace {

/// An entity of each type that has no arrays, with its optional fields in use.
std::vector<E> unusualEntities() {
    const Vec3 a{1, 2, 3};
    const Vec3 b{4, 5, 3};
    // Filled by position, like the records below, so a change in the order of a struct's members
    // changes what these values mean.
    const DwgText text{a, 2, "words", 0.5, 0.8, 0.1, 1, 2, 1, 0, b, 1};
    return {
        line(a, {4, 5, 6}),
        entity(DWG_ENT_POINT, [&](E& e) { e.point = {a}; }),
        entity(DWG_ENT_CIRCLE,
               [&](E& e) {
                   e.circle = {a, 7};
               }),
        entity(DWG_ENT_ARC,
               [&](E& e) {
                   e.arc = {a, 7, 1, 2};
               }),
        entity(DWG_ENT_SHAPE, [&](E& e) { e.shape = {a, 2, 130, 0.5, 0.8, 0.1, 1}; }),
        entity(DWG_ENT_TEXT, [&](E& e) { e.text = text; }),
        entity(DWG_ENT_ATTDEF,
               [&](E& e) {
                   e.attribute = {text, "TAG", "Prompt", 1, 9};
               }),
        entity(DWG_ENT_ATTRIB,
               [&](E& e) {
                   e.attribute = {text, "TAG", "", 1, 9};
               }),
        entity(DWG_ENT_SOLID,
               [&](E& e) {
                   e.trace = {{a, b, b, a}};
               }),
        entity(DWG_ENT_3DFACE,
               [&](E& e) {
                   e.face = {{a, b, {}, kZAxis}, 5};
               }),
        entity(DWG_ENT_INSERT, [&](E& e) { e.insert = {a, 0, b, 1, 2, 3, 4, 5, 0}; }),
        entity(DWG_ENT_POLYLINE,
               [&](E& e) {
                   e.polyline = {{0, 0, 3}, 1, 2, 3, 4, 5, 6, 7, 8};
               }),
        entity(DWG_ENT_VERTEX, [&](E& e) { e.vertex = {a, 8, 0, 2, 0.5, 1, {}}; }),
        entity(DWG_ENT_FACE_RECORD,
               [&](E& e) {
                   // One of the four indices is negative, so that a signed value makes the trip as
                   // well.
                   e.vertex = {{}, 128, 0, 0, 0, 0, {1, -2, 3, 4}};
               }),
        entity(DWG_ENT_SEQEND),
        entity(DWG_ENT_DIMENSION,
               [&](E& e) {
                   e.dimension = {
                       0, DWG_NO_DIMSTYLE, a, b, a, 0, "<>", a, b, {}, {}, 0, 0.5, 0, 0.2, 0.3};
               }),
        entity(DWG_ENT_RAY,
               [&](E& e) {
                   e.ray = {a, b};
               }),
        entity(DWG_ENT_ELLIPSE,
               [&](E& e) {
                   e.ellipse = {a, b, 0.5, 1, 2};
               }),
    };
}

/// The bytes of an entity's own fields, with whatever pads them cleared.
std::string fieldsOf(E record) {
    // Padding bytes have no defined value, so two equal records could differ in them. The record
    // came in by value, so clearing them does not touch the caller's.
    const auto bytes = [](auto& fields) {
        __builtin_clear_padding(&fields);
        return std::string(reinterpret_cast<const char*>(&fields), sizeof fields);
    };
    // A type whose fields contain padding needs a case of its own, because the default branch
    // compares the bytes as they are. Pointers are compared as addresses and not by what they
    // point at, so types with arrays do not suit this function.
    switch (record.header.type) {
        case DWG_ENT_SHAPE:
            return bytes(record.shape);
        case DWG_ENT_TEXT:
            return bytes(record.text);
        case DWG_ENT_ATTDEF:
        case DWG_ENT_ATTRIB:
            return bytes(record.attribute);
        case DWG_ENT_3DFACE:
            return bytes(record.face);
        case DWG_ENT_INSERT:
            return bytes(record.insert);
        case DWG_ENT_POLYLINE:
            return bytes(record.polyline);
        case DWG_ENT_VERTEX:
        case DWG_ENT_FACE_RECORD:
            return bytes(record.vertex);
        case DWG_ENT_DIMENSION:
            return bytes(record.dimension);
        default:
            // The fields of all types begin where line does, so the length is the size of the
            // type's record less what comes before.
            return std::string(reinterpret_cast<const char*>(&record.line),
                               dwgEntSize(record.header.type) - offsetof(E, line));
    }
}

DwgEntId addViewport(const Drawing& dwg, std::vector<uint16_t> frozen) {
    // The frozen layers are borrowed from the parameter, which lives until add has returned. The
    // corners are 8 wide and 4 high, so a view height of 10 means a width of 20, which a test
    // below checks.
    return add(dwg, entity(DWG_ENT_VIEWPORT, [&](E& e) {
                   e.viewport.config.corners = {1, 1, 9, 5};
                   e.viewport.config.view.height = 10;
                   e.viewport.frozenLayers = frozen.data();
                   e.viewport.frozenLayerCount = static_cast<int>(frozen.size());
               }));
}

}  // namespace

TEST(Entities, EveryTypeSurvivesASaveInBothVersionsAndEveryWayOfLoading) {
    const ScratchFolder folder;
    const std::string path = folder.file("Types.dwg");
    for (const int version : {DWG_VERSION_10, DWG_VERSION_12}) {
        const Drawing dwg = newDrawing(version);
        std::vector<E> entities = unusualEntities();
        // Taken by reference, so whatever dwgEntAdd changes in a record, such as its handle, is
        // part of what is expected after loading.
        for (E& record : entities) {
            dwgEntSetup(&record, DWG_KEEP, DWG_KEEP, 3, DWG_LTYPE_BYBLOCK);
            record.header.thickness = 2;
            ASSERT_NE(dwgEntAdd(dwg.get(), DWG_ENTITY_SECTION, &record), 0u);
        }
        // Both versions are saved under the same path, so the second replaces the first. The
        // version check that follows shows that the file is the new one.
        ASSERT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
        EXPECT_EQ(dwgFileVersion(path.c_str()), version);

        // Loading with and without DWG_LOAD_ALL has to give the same entities.
        for (const int flags : {0, int{DWG_LOAD_ALL}}) {
            const Drawing loaded = loadDrawing(path, flags);
            ASSERT_TRUE(loaded);
            DwgEntId id = dwgEntFirst(loaded.get(), DWG_ENTITY_SECTION);
            for (const E& expected : entities) {
                SCOPED_TRACE(int{expected.header.type});
                const ScopedEntity read(loaded.get(), id);
                ASSERT_EQ(read.status, DWG_OK);
                EXPECT_EQ(read.header.type, expected.header.type);
                EXPECT_EQ(read.header.linetype, DWG_LTYPE_BYBLOCK);
                EXPECT_EQ(read.header.thickness, 2);
                EXPECT_THAT(read.header.handle, testing::ElementsAreArray(expected.header.handle));
                EXPECT_EQ(fieldsOf(read), fieldsOf(expected));
                // Goes on from the walk that dwgEntFirst started. Reading an entity in between
                // must not disturb it.
                id = dwgEntNext(loaded.get());
            }
            // The walk ends with id 0 right after the last expected entity, so nothing extra was
            // stored.
            EXPECT_EQ(id, 0u);
        }
    }
}

TEST(Entities, APlainLineTakes58Bytes) {
    const Drawing dwg = newDrawing();
    const int16_t off = 0;
    // The size is measured with HANDLING off and a plain header. Another number here means that
    // the stored layout has changed, and with it the files.
    dwgSetHeaderVar(dwg.get(), "HANDLING", &off);
    EXPECT_EQ(elementAt(*dwg, add(dwg, line({}, kXAxis))).head.size, 58);
}

TEST(Entities, ArraysAreAsLongAsAnElementAllows) {
    const Drawing dwg = newDrawing();
    std::string text(20000, 'x');
    E mtext = entity(DWG_ENT_MTEXT, [&](E& e) { e.mtext.text = text.data(); });
    // The temporary lives until the end of the statement, so its text is still there to be
    // compared.
    EXPECT_EQ(ScopedEntity(dwg.get(), add(dwg, mtext)).mtext.text, text);

    // An element's size is a 16-bit number. At 24 bytes a point, 3000 points need 72000 bytes and
    // are refused, while 2000 need 48000 and fit.
    std::vector<Vec3> points(3000, kYAxis);
    E spline = entity(DWG_ENT_SPLINE, [&](E& e) { e.spline.controlPoints = points.data(); });
    spline.spline.controlPointCount = 3000;
    EXPECT_EQ(add(dwg, spline), 0u);
    spline.spline.controlPointCount = 2000;
    // Starts as another type to show that copying replaces everything. The entity it is copied
    // from is gone when the block below ends, so the check after it proves that the copy has an
    // array of its own.
    ScopedEntity copy(DWG_ENT_LINE);
    {
        const ScopedEntity read(dwg.get(), add(dwg, spline));
        dwgEntCopy(&copy, &read);
    }
    EXPECT_EQ(copy.spline.controlPoints[1999], kYAxis);

    const E mline = entity(
        DWG_ENT_MLINE, [&](E& e) { e.mline = {0, 0, 1, 0, 3, points.data(), nullptr, nullptr}; });
    EXPECT_EQ(ScopedEntity(dwg.get(), add(dwg, mline)).mline.vertices[2], kYAxis);
}

TEST(Entities, OrderAndIdsOutliveReplacingErasingAndGrowth) {
    const Drawing dwg = newDrawing();
    add(dwg, entity(DWG_ENT_POINT));
    const DwgEntId middle = add(dwg, entity(DWG_ENT_CIRCLE));
    const DwgEntId polyline = addPolyline(dwg, {}, {vertex(0, 0)});
    // Taken before the drawing grows, and turned back into an id after it has, to show that the
    // offset still leads to the polyline.
    const int32_t offset = dwgEntidToOffset(dwg.get(), polyline);

    E longer = entity(DWG_ENT_SOLID);
    // A solid does not fit in the place of a circle that has others after it, so it gets a new id.
    // The old id must still lead to it, as the check below shows.
    EXPECT_NE(dwgEntReplace(dwg.get(), DWG_ENTITY_SECTION, middle, &longer), middle);
    // Ten thousand lines make the drawing's storage grow while ids from before are still held.
    const int block = addBlock(dwg, "B", std::vector<E>(10000, line({}, {})));
    const DwgEntId last = add(dwg, entity(DWG_ENT_POINT));
    longer = entity(DWG_ENT_ARC);
    // The last entity has nothing behind it, so it can become longer where it is and keep its id.
    EXPECT_EQ(dwgEntReplace(dwg.get(), DWG_ENTITY_SECTION, last, &longer), last);
    add(dwg, entity(DWG_ENT_TEXT));
    EXPECT_EQ(ScopedEntity(dwg.get(), middle).header.type, DWG_ENT_SOLID);

    // Erasing the polyline takes its vertex and its SEQEND along.
    dwgEntDelete(dwg.get(), DWG_ENTITY_SECTION, dwgOffsetToEntid(dwg.get(), offset));
    const auto withoutPolyline =
        ElementsAre(DWG_ENT_POINT, DWG_ENT_SOLID, DWG_ENT_ARC, DWG_ENT_TEXT);
    EXPECT_THAT(typesIn(dwg), withoutPolyline);
    const ScratchFolder folder;
    ASSERT_EQ(dwgSave(dwg.get(), folder.file("a.red").c_str()), DWG_OK);
    const Drawing saved = loadDrawing(folder.file("a.red"), DWG_LOAD_BLOCKS);
    EXPECT_THAT(typesIn(saved), withoutPolyline);
    // The 10000 lines and two more entities that belong to the block itself.
    EXPECT_EQ(typesIn(saved, block).size(), 10002u);

    // Erasing an entity a second time brings it back, with its sequence and at its old place in
    // the order.
    dwgEntDelete(dwg.get(), DWG_ENTITY_SECTION, polyline);
    EXPECT_THAT(typesIn(dwg),
                ElementsAre(DWG_ENT_POINT, DWG_ENT_SOLID, DWG_ENT_POLYLINE, DWG_ENT_VERTEX,
                            DWG_ENT_SEQEND, DWG_ENT_ARC, DWG_ENT_TEXT));
}

TEST(Entities, AnOpenPolylineTakesOnlyItsSequence) {
    const Drawing dwg = newDrawing();
    add(dwg, entity(DWG_ENT_POLYLINE));
    // Id 0 means refused: until the SEQEND is in, a line would land in the middle of the
    // polyline's sequence.
    EXPECT_EQ(add(dwg, line({}, {})), 0u);
    add(dwg, entity(DWG_ENT_SEQEND));
    EXPECT_NE(add(dwg, line({}, {})), 0u);
}

TEST(Entities, FiltersChooseWhatAWalkMeets) {
    const Drawing dwg = newDrawing();
    DwgLayer off;
    // The negative colour is what marks the layer as off. It gets index 1, which the circle below
    // uses.
    dwgLayerSetup(&off, "OFF", -1, 0, 0);
    dwgLayerAdd(dwg.get(), &off, nullptr);
    const DwgEntId polyline = addPolyline(dwg, {}, {vertex(0, 0), vertex(1, 0, 1)});
    add(dwg, entity(DWG_ENT_CIRCLE, [](E& e) { e.header.layer = 1; }));
    add(dwg, entity(DWG_ENT_POINT, [](E& e) { e.header.paperSpace = 1; }));

    // The layer flags name what is left out: with DWG_FILTER_OFF_LAYERS the circle on the layer
    // that is off disappears, and with DWG_FILTER_VISIBLE_LAYERS it alone remains. The space flags
    // name what is kept instead. Where the last member is 1, the polyline is met without its
    // vertices and SEQEND.
    const struct {
        DwgFilters filters;
        std::vector<int> types;
    } cases[] = {
        {{1, 0, DWG_FILTER_OFF_LAYERS, 0, 1}, {DWG_ENT_POLYLINE, DWG_ENT_POINT}},
        {{1, 0, DWG_FILTER_VISIBLE_LAYERS, 0, 0}, {DWG_ENT_CIRCLE}},
        {{1, DWG_FILTER_PAPER_SPACE_ONLY, 0, 0, 0}, {DWG_ENT_POINT}},
        {{1, DWG_FILTER_MODEL_SPACE_ONLY, 0, 0, 1}, {DWG_ENT_POLYLINE, DWG_ENT_CIRCLE}},
    };
    for (const auto& [filters, types] : cases) {
        dwgSetFilters(dwg.get(), &filters);
        EXPECT_EQ(typesIn(dwg), types);
    }
    // Works together with the filters of the last case, which are still set. They let the polyline
    // and the circle through, and the function then drops the circle.
    dwgFilterFuncPush(dwg.get(), [](DwgRecord*, const DwgEntHeader* header) -> int {
        return header->type == DWG_ENT_POLYLINE;
    });
    EXPECT_THAT(typesIn(dwg), ElementsAre(DWG_ENT_POLYLINE));

    DwgPlineInfo info;
    // The filters above still hide the vertices from a walk, yet both are counted here.
    dwgPlineInfo(dwg.get(), DWG_ENTITY_SECTION, polyline, &info);
    EXPECT_THAT(info, testing::FieldsAre(2, 0, 1, 0));
}

TEST(Entities, ViewportsKeepTheirViewsAndNumbers) {
    const ScratchFolder folder;
    const Drawing dwg = newDrawing();
    addViewport(dwg, {});
    // A list of 300 frozen layers makes the second viewport much larger than the first, and is
    // checked again after loading.
    addViewport(dwg, std::vector<uint16_t>(300, 5));
    EXPECT_EQ(viewportData(entity(DWG_ENT_VIEWPORT).viewport).size(), 224u);
    dwgSetStartView(dwg.get(), 1);
    ASSERT_EQ(dwgSave(dwg.get(), folder.file("sheet.dwg").c_str()), DWG_OK);

    for (const int flags : {0, int{DWG_LOAD_ALL}}) {
        const Drawing loaded = loadDrawing(folder.file("sheet.dwg"), flags);
        // Index 0 is taken before the two viewports arrive, so they land at 1 and 2, and the first
        // of them is the head of the chain.
        ASSERT_EQ(dwgPSpaceVPortCount(loaded.get()), 3);
        int paper = 0;
        DwgViewBlock view;
        EXPECT_EQ(dwgGetStartView(loaded.get(), &paper, &view), DWG_OK);
        // The view was stored with a height of 10 in a viewport of 8 by 4, so its width is 10 * 8
        // / 4.
        EXPECT_EQ(view.width, 20);

        DwgEntId id = 0;
        dwgPSpaceVPortGetEntid(loaded.get(), 2, &id);
        const ScopedEntity second(loaded.get(), id);
        // The number is the place in the chain, which viewportNumber counts from 1.
        EXPECT_EQ(second.viewport.number, 2);
        EXPECT_EQ(second.viewport.frozenLayerCount, 300);
    }
}

TEST(Entities, ExtendedDataIsScannedByApplication) {
    const Drawing dwg = newDrawing();
    uint8_t data[] = {1, 7, 0, 4, 2, 1, 1, 1, 0, 0, 0, 2, 'h', 'i', 0, 200};
    const DwgEntId id = add(dwg, entity(DWG_ENT_LINE, [&](E& e) {
                                e.header.eed = data;
                                e.header.eedSize = sizeof data;
                            }));
    // Extended data is left out of what is read until the filter below asks for it.
    EXPECT_EQ(ScopedEntity(dwg.get(), id).header.eed, nullptr);

    dwgSetEEDFilter(dwg.get(), DWG_KEEP_ALL_EED);
    const ScopedEntity read(dwg.get(), id);
    uint8_t* item = dwgEEDIndex(dwg.get(), &read, "ozra");
    // The lookup by name ignores case, and both ways lead to the same application's item. There is
    // no other after it, so the next step answers null.
    ASSERT_EQ(item, dwgEEDNext(read.header.eed, &read));
    EXPECT_EQ(dwgEEDNext(item, &read), nullptr);
    int code = -1;
    char value[DWG_EED_VALUE_SIZE];
    // The inner call runs first and moves to the second value, so value ends up with the text of
    // the outer call.
    item = dwgEEDScan(dwgEEDScan(item, &code, value), &code, value);
    EXPECT_STREQ(value, "hi");
    dwgEEDScan(item, &code, value);  // cut short, and still inside the copy
}

TEST(Entities, OptionalFieldsAreWrittenOnlyWhenTheyDifferFromTheirDefaults) {
    const auto dimensionOfKind = [](int kind, auto change) {
        return entity(DWG_ENT_DIMENSION, [&](E& e) {
            // Set before change runs, so a case can still override it.
            e.dimension.kind = static_cast<uint8_t>(kind);
            change(e.dimension);
        });
    };
    // The options word tells which optional fields an element carries, so a field at its default
    // costs no bytes and no bit. Vertical alignment sets 0x40 and 0x100 in release 12 but just
    // 0x40 in release 10, where it is therefore not read back as written. Cases that end without
    // the last member expect an exact round trip.
    const struct {
        const char* what;
        int version;
        E record;
        uint16_t options;
        bool isReadAsWritten = true;
    } cases[] = {
        {"default vertex", DWG_VERSION_12, entity(DWG_ENT_VERTEX), 0},
        {"vertex with start width 0", DWG_VERSION_12,
         entity(DWG_ENT_VERTEX, [](E& e) { e.vertex.startWidth = 0; }), 0x1},
        {"default insert", DWG_VERSION_12, insertOf(0), 0},
        {"text aligned vertically", DWG_VERSION_12,
         entity(DWG_ENT_TEXT, [](E& e) { e.text.verticalAlignment = 2; }), 0x40 | 0x100},
        {"text aligned vertically, release 10", DWG_VERSION_10,
         entity(DWG_ENT_TEXT, [](E& e) { e.text.verticalAlignment = 2; }), 0x40, false},
        {"text of width factor 0", DWG_VERSION_12,
         entity(DWG_ENT_TEXT, [](E& e) { e.text.widthFactor = 0; }), 0x2},
        {"default mtext", DWG_VERSION_12, entity(DWG_ENT_MTEXT), 0, false},
        {"mtext of width factor 0", DWG_VERSION_12,
         entity(DWG_ENT_MTEXT, [](E& e) { e.mtext.widthFactor = 0; }), 0, false},
        {"diametric dimension", DWG_VERSION_12,
         dimensionOfKind(DWG_DIM_DIAMETRIC, [](DwgDimension& d) { d.leaderLength = 2; }),
         0x2 | 0x20 | 0x80},
        {"rotated and oblique dimension", DWG_VERSION_12,
         dimensionOfKind(DWG_DIM_ROTATED,
                         [](DwgDimension& d) {
                             d.rotation = 0.5;
                             d.oblique = 0.2;
                         }),
         0x8 | 0x10 | 0x100 | 0x200},
    };
    for (const auto& [what, version, record, options, isReadAsWritten] : cases) {
        SCOPED_TRACE(what);
        const Drawing dwg = newDrawing(version);
        const DwgEntId id = add(dwg, record);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(elementAt(*dwg, id).head.options, options);
        const ScopedEntity read(dwg.get(), id);
        // Skipped where something is known to be lost, as in the release 10 text and the two
        // mtexts.
        if (isReadAsWritten) {
            EXPECT_EQ(fieldsOf(read), fieldsOf(record));
        }
        if (record.header.type == DWG_ENT_MTEXT) {
            // Holds for the mtext stored with factor 0 as well: the factor leaves no option bit,
            // and reading gives 1.
            EXPECT_EQ(read.mtext.widthFactor, 1);
        }
    }
}

TEST(Entities, ABeforeRelease11LinearDimensionKeepsItsExtensionLinesUpright) {
    const Drawing dwg = newDrawing(DWG_VERSION_10);
    const DwgEntId id = add(dwg, entity(DWG_ENT_DIMENSION, [](E& e) {
                                e.dimension.kind = DWG_DIM_ALIGNED;
                                // A value that a release 10 drawing must not turn into a slant:
                                // bit 0x200 stays clear, and the oblique angle reads back as 0.
                                e.dimension.horizontalDirection = 0.3;
                            }));
    EXPECT_EQ(elementAt(*dwg, id).head.options & 0x200, 0);
    EXPECT_EQ(ScopedEntity(dwg.get(), id).dimension.oblique, 0);
}

namespace {

/// Stores an element of a type's fields as given, and answers its id.
DwgEntId addElement(const Drawing& dwg, int type, const FieldWriter& fields) {
    FieldWriter element;
    // Leaves room for the header, which is filled in last because it needs the size of the whole
    // element.
    element.bytes.resize(DwgEntElementHeader::kSize);
    element.field(platform::ByteView(fields.bytes));
    // These two bytes have to be in place before the header is made, since its size counts them.
    element.field(uint16_t{0});
    const DwgEntElementHeader head{static_cast<uint8_t>(type), 0,
                                   static_cast<uint16_t>(element.bytes.size()), 0, 0};
    head.storeAt(element.bytes.data());
    // Comes after the header is stored, so that it works on the finished bytes.
    sealElement(*dwg, element.bytes);
    return dwg->entityStore.append(dwg->entityChain, element.bytes);
}

void countedText(FieldWriter& out, const std::string& text) {
    // The length goes first as 16 bits and no terminator follows, so the reader has to rely on the
    // count.
    out.field(static_cast<uint16_t>(text.size()));
    out.field(platform::asBytes(text));
}

}  // namespace

TEST(Entities, LongTextsAreCutToTheirFields) {
    const Drawing dwg = newDrawing();
    const std::string value(300, 'v');
    FieldWriter text;
    text.fields(1.0, 2.0, 3.0);
    countedText(text, value);
    // An attribute definition begins with the same fields as a text, so those bytes are reused.
    // The prompt comes before the tag, and the letters p and t would show an exchange of the two.
    FieldWriter attdef = text;
    countedText(attdef, std::string(300, 'p'));
    countedText(attdef, std::string(300, 't'));
    attdef.field(uint8_t{0});

    const ScopedEntity readText(dwg.get(), addElement(dwg, DWG_ENT_TEXT, text));
    ASSERT_EQ(readText.status, DWG_OK);
    // Of the 300 characters stored, 255 are kept, which leaves room for the terminator in a field
    // of 256.
    EXPECT_EQ(textOf(readText.text.text), value.substr(0, 255));
    const ScopedEntity readAttdef(dwg.get(), addElement(dwg, DWG_ENT_ATTDEF, attdef));
    ASSERT_EQ(readAttdef.status, DWG_OK);
    EXPECT_EQ(textOf(readAttdef.attribute.value.text), value.substr(0, 255));
    EXPECT_EQ(textOf(readAttdef.attribute.prompt), std::string(255, 'p'));
    EXPECT_EQ(textOf(readAttdef.attribute.tag), std::string(255, 't'));
    // The element was stored without option bits, so the width factor comes from the defaults.
    EXPECT_EQ(readAttdef.attribute.value.widthFactor, 1);
}

TEST(Entities, RecordsKnowTheirTypesByNameAndSize) {
    // Neither value is a usable type. The call says so, but must still fill in the header's
    // defaults, so the caller does not go on with random values.
    for (const int type : {DWG_ENT_NONE, DWG_ENT_TYPE_COUNT}) {
        E record;
        EXPECT_EQ(dwgEntDefault(&record, type), DWG_ERR_ARGUMENT);
        EXPECT_EQ(record.header.colour, DWG_COLOUR_BYLAYER);
        EXPECT_EQ(record.header.linetype, DWG_LTYPE_BYLAYER);
        EXPECT_THAT(record.header.extrusion, isAt(kZAxis));
    }
    // Names match in any case but not with a trailing space. An empty name gives DWG_ENT_NONE and
    // an unknown one -1, so the two can be told apart.
    const struct {
        const char* name;
        int type;
    } names[] = {{"line", DWG_ENT_LINE}, {"Vertex", DWG_ENT_VERTEX}, {"", DWG_ENT_NONE},
                 {"LINE ", -1},          {"BODY", DWG_ENT_BODY},     {"LWPLINE", DWG_ENT_LWPLINE}};
    for (const auto& [name, type] : names) EXPECT_EQ(dwgEntType(name), type) << name;

    char name[DWG_NAME_SIZE] = "old";
    const ScopedEntity face(DWG_ENT_FACE_RECORD);
    EXPECT_EQ(dwgEntName(&face, name), DWG_OK);
    // A face record is a vertex to the outside and has no name of its own.
    EXPECT_STREQ(name, "VERTEX");
    E unknown = entity(DWG_ENT_LINE, [](E& e) { e.header.type = DWG_ENT_TYPE_COUNT; });
    EXPECT_EQ(dwgEntName(&unknown, name), DWG_ERR_ARGUMENT);
    // A type without a name empties the caller's text, so the old one cannot be mistaken for an
    // answer.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(dwgEntName(&face, nullptr), DWG_ERR_ARGUMENT);

    EXPECT_EQ(dwgEntSize(DWG_ENT_JUMP), dwgEntSize(DWG_ENT_ENDBLK));
    // Types without a record have size 0, and numbers below or above the range are answered in the
    // same way.
    for (const int type : {5, 6, 10, int{DWG_ENT_BODY}, -1, int{DWG_ENT_TYPE_COUNT}})
        EXPECT_EQ(dwgEntSize(type), 0) << type;
}

TEST(Entities, AnAttributeTakesWhatItsDefinitionGives) {
    uint8_t data[] = {1, 2, 3};
    const E attdef = entity(DWG_ENT_ATTDEF, [&](E& e) {
        e.header.colour = 3;
        e.header.eed = data;
        e.header.eedSize = sizeof data;
        e.attribute = {{{1, 2, 3}, 2, "value", 0.5, 0.8, 0.1, 4, 2, 1, 0, {4, 5, 3}, 1},
                       "TAG",
                       "Prompt",
                       DWG_ATTRIBUTE_INVISIBLE,
                       9};
    });
    E attrib;
    EXPECT_EQ(dwgEntDefaultAttrib(&attrib, &attdef), DWG_OK);
    EXPECT_EQ(attrib.header.type, DWG_ENT_ATTRIB);
    EXPECT_EQ(attrib.header.colour, 3);
    // The same address, not merely the same bytes: the attribute shares the definition's extended
    // data, so the data must outlive both.
    EXPECT_EQ(attrib.header.eed, data);
    EXPECT_STREQ(attrib.attribute.prompt, "");
    E expected = attdef;
    // The prompt is the one field that is not taken over. The comparison covers the whole array,
    // so the bytes behind the terminator count as well.
    setText(expected.attribute.prompt, "");
    EXPECT_EQ(fieldsOf(attrib), fieldsOf(expected));
}
