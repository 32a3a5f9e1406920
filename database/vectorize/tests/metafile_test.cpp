/*
 * Records drawing calls into a metafile and checks that playing it back gives the same primitives
 * as drawing directly. The recorder and the traits of the fixture both write into one metafile, so
 * attribute changes and geometry keep their order in a single list of records. Copies are made
 * through the packed block and through a filer, then played into a RecordingDraw for comparison.
 * Other tests cover damaged blocks, layers that are off, the pending transform and layers stored
 * by name.
 */
#include "database/tables/tests/new_drawing.h"
#include "database/vectorize/database_draw.h"
#include "database/vectorize/metafile/recorder.h"
#include "database/vectorize/tests/recording_draw.h"

namespace {

const KxGePoint3d kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
constexpr KxGeVector3d kX = KxGeVector3d::kXAxis;
constexpr KxGeVector3d kZ = KxGeVector3d::kZAxis;

class Metafile : public NewDrawing {
protected:
    Metafile() {
        recorder.setMetafile(&metafile);
        traits.setMetafile(&metafile);
    }

    // Makes the same calls on whatever sink it gets, so that the recorder and a RecordingDraw can
    // be fed alike and compared. It calls both forms of circle, arc and text.
    void drawEverything(KxGiWorldGeometry& sink, KxGiSubEntityTraits& attributes) const {
        // Four entries suffice for both users: the 2 by 2 mesh has 4 edges and 1 face, the single
        // triangle of the shell 3 edges and 1 face.
        const int16_t colors[] = {1, 2, 3, 4};
        const KxDbObjectId layers[] = {layer, layer, db.clayer(), layer};
        const uint8_t visibility[] = {1, 0, 2, 1};
        const int32_t faceList[] = {3, 0, 1, 2};
        KxGiEdgeData edges;
        edges.setColors(colors);
        edges.setLayerIds(layers);
        edges.setVisibility(visibility);
        KxGiFaceData faces;
        faces.setColors(colors);
        faces.setNormals(&kZ);
        const KxGiTextStyle style("txt", nullptr, 2, 3, 0.5, 1, false, false, false, false, true);

        attributes.setLayer(layer);
        attributes.setColor(5);
        sink.circle(kPoints[1], 2, kZ);
        sink.circle(kPoints[0], kPoints[1], kPoints[2]);
        sink.arc(kPoints[1], 2, kZ, kX, 1.5);
        sink.arc(kPoints[0], kPoints[1], kPoints[2]);
        // A polyline without points must also survive as a record of its own.
        sink.polyline(0, kPoints);
        sink.polygon(3, kPoints);
        sink.mesh(2, 2, kPoints, &edges, &faces);
        sink.shell(4, kPoints, 4, faceList, &edges, &faces);
        sink.text(kPoints[3], kZ, kX, 2, 0.5, 0.25, "abc");
        // The length 4 cuts the text, so "abcd" has to come back and not the whole string.
        sink.text(kPoints[3], kZ, kX, "abcdef", 4, true, style);
        sink.xline(kPoints[0], kPoints[1]);
        sink.ray(kPoints[0], kPoints[2]);
    }

    void expectPlaysEverything(KxGiMetafile& copy) const {
        test::RecordingDraw expected;
        drawEverything(expected.sink, expected.sink.traits);
        test::RecordingDraw played;
        copy.draw(&played);
        // Equal kinds mean equally many primitives, which makes the indexing of both lists below
        // valid; hence the assertion that stops here.
        ASSERT_EQ(played.kinds(), expected.kinds());
        const auto values = [](const test::Primitive& p) {
            return std::tie(p.points, p.vectors, p.numbers, p.text, p.font, p.faceList,
                            p.edgeColors, p.edgeLayers, p.edgeVisibility, p.faceColors,
                            p.traits.layer, p.traits.color);
        };
        for (size_t i = 0; i < played.primitives.size(); ++i) {
            EXPECT_TRUE(values(played.primitives[i]) == values(expected.primitives[i])) << i;
        }
    }

    KxDbObjectId layer = addRecord<KxDbLayerTableRecord>(header().layerTableId(), "WALLS");
    KxGiMetafile metafile;
    KxGiMetafileWorldGeometry recorder;
    KxGiMetafileTraits traits;
};

TEST_F(Metafile, EveryPrimitiveSurvivesTheBlockAndTheFiler) {
    drawEverything(recorder, traits);
    KxGiMetafile loaded;
    ASSERT_EQ(loaded.loadBuffer(metafile.packedBuffer(), &db), Ozra::eOk);
    expectPlaysEverything(loaded);

    KxDbDwgCopyFiler filer;
    ASSERT_EQ(metafile.dwgOutFields(&filer), Ozra::eOk);
    filer.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(loaded.dwgInFields(&filer), Ozra::eOk);
    expectPlaysEverything(loaded);
}

TEST_F(Metafile, RecordSizes) {
    // The first four bytes hold the length of the whole block, lowest byte first and these eight
    // bytes included, so an empty metafile says 8.
    EXPECT_EQ(metafile.packedBuffer(), (platform::Bytes{8, 0, 0, 0, 0, 0, 0, 0}));
    recorder.text({}, kZ, kX, 1, 1, 0, "abc");
    EXPECT_EQ(metafile.packedBuffer().size(), 8u + 108);
    recorder.text({}, kZ, kX, nullptr, -1, false, KxGiTextStyle());
    EXPECT_EQ(metafile.packedBuffer().size(), 8u + 108 + 152);
}

TEST_F(Metafile, ADamagedBlockIsRefusedOrPlaysSafely) {
    drawEverything(recorder, traits);
    const platform::Bytes block = metafile.packedBuffer();
    // Starts at 4 so that the length word always fits into the shortened copy.
    for (size_t at = sizeof(uint32_t); at < block.size(); ++at) {
        platform::Bytes damaged(block.begin(), block.begin() + at);
        // The length word is made to agree with the cut, so the refusal cannot rest on a mismatch
        // between the two. Even a cut between two records has to be refused.
        platform::storeLittle<uint32_t>(damaged.data(), at);
        EXPECT_EQ(metafile.loadBuffer(damaged, &db), Ozra::eOutOfRange);

        damaged = block;
        damaged[at] = 0xFF;
        if (metafile.loadBuffer(damaged, &db) != Ozra::eOk) continue;
        test::RecordingDraw draw;
        metafile.draw(&draw);
        KxDbExtents box;
        metafile.getGeomExtents(box);
        KxDbVoidPtrArray entities;
        metafile.explode(entities);
        // The exploded entities belong to the caller. They arrive as void pointers and need the
        // cast for their destructors to run.
        for (void* entity : entities) delete static_cast<KxDbEntity*>(entity);
    }
}

TEST_F(Metafile, HiddenGeometryIsSkippedButTransformedOnce) {
    traits.setLayer(layer);
    recorder.circle({}, 1, kZ);
    traits.setColor(3);
    recorder.appendMarkerRecord();
    KxDbOpened<KxDbLayerTableRecord>(layer, KxDb::kForWrite)->setIsOff(true);
    // The radius of 1 must read 2 after both draws: 1 would mean that the hidden circle missed the
    // transform, 4 that the second draw applied it again.
    metafile.pendingTransform = KxGeMatrix3d::scaling(2);
    test::RecordingDraw draw;
    metafile.draw(&draw);
    EXPECT_EQ(draw.kinds(), "");
    EXPECT_EQ(draw.sink.traits.color(), 3);
    EXPECT_TRUE(metafile.hasEndMarker());

    KxDbOpened<KxDbLayerTableRecord>(layer, KxDb::kForWrite)->setIsOff(false);
    metafile.draw(&draw);
    EXPECT_EQ(draw.primitives.at(0).numbers[0], 2);
}

TEST_F(Metafile, ALayerNamedInTheRecordsIsThatOfTheDrawingDrawnFor) {
    const KxDbDatabase other;
    kxdbMakeDatabaseCurrent(&db);
    const KxDbObjectId otherLayer = addRecord<KxDbLayerTableRecord>(other.layerTableId(), "WALLS");
    KxGiMetafile::Record byName;
    byName.opcode = KxGiMetafile::kLayerName;
    byName.name = "WALLS";
    metafile.appendRecord(std::move(byName));
    recorder.circle({}, 1, kZ);

    test::RecordingDraw forOther;
    // The same metafile is drawn for two drawings in turn, so the layer found for the first must
    // not stick for the second. The second draw names no drawing and thereby falls back to the
    // current one, db.
    forOther.sink.transforms.drawing = const_cast<KxDbDatabase*>(&other);
    metafile.draw(&forOther);
    test::RecordingDraw forCurrent;
    metafile.draw(&forCurrent);

    EXPECT_EQ(forOther.primitives.at(0).traits.layer, otherLayer);
    EXPECT_EQ(forCurrent.primitives.at(0).traits.layer, layer);
}

}  // namespace
