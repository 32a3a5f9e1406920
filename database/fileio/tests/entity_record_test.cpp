// The legacy entity record: its form in files, and what an insertion makes of it.

#include "database/core/legacy/insert_transform.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/recovery.h"
#include "database/fileio/tests/r12_file.h"
#include "database/tables/tests/new_drawing.h"

using namespace r12;

namespace {

// Builds release-12 entity records byte by byte, decodes them, and checks the fields, the damage
// text or the bytes that encoding gives back. The tests share one context and one record, which
// outlive each decode. A vertex therefore takes widths from the polyline decoded before it, and a
// test must copy whatever it wants to compare after a further decode.
class EntityRecord : public NewDrawing {
protected:
    /// Answers the damage, which is empty for a sound record.
    std::string decode(const std::string& content, int version = 16) {
        // Decoding runs only when the read answers 0, so damage found by the read comes back
        // without a decode on top of it.
        if (kxdbReadEntityRecord(context, opened(content, version).get()) == 0) {
            kxdbDecodeEntityRecord(context);
        }
        return kxdbTakeDamage(context.state());
    }

    KxDbLegacyContext& context = kxdbLegacyContext();
    KxDbEntityRecord& record = context.entityRecord();
};

}  // namespace

TEST_F(EntityRecord, CommonValuesComeInTheirOrder) {
    // The six bytes here (1 + 2 + 1 + 2) are the size expected at the end of the test.
    const std::string xdata = byte(1) + word(0) + byte(70) + word(5);
    // The last values of this run are a handle, whose length 3 precedes its bytes 1, 2, 3 and so
    // gives 0x010203, and the word for paper space. The layer index 5 is not among them: it is
    // passed to entity() itself.
    const std::string common = byte(0x1E) + word(xdata.size()) + xdata + word(7) + word(8) +
                               byte(3) + word(2) + bytes(0.5, 9.0, 4.0) + "\3\1\2\3" + word(1);
    ASSERT_EQ(decode(entity(3, common + bytes(1.0, 2.0, 6.0), 0xFF, 0, 5)), "");

    EXPECT_EQ(std::tie(record.layerIndex, record.color, record.linetypeIndex), std::tuple(5, 3, 2));
    EXPECT_EQ(std::tie(record.linetypeScale, record.elevation, record.thickness),
              std::tuple(0.5, 9, 4));
    EXPECT_EQ(std::tie(record.paperSpace, record.invisible, record.entitiesFollow),
              std::tuple(1, 1, false));
    EXPECT_EQ(record.handle, KxDbHandle(0x010203));
    EXPECT_EQ(record.radius, 6);
    EXPECT_EQ(xdByteSize(context.entityXdata()), 6);
}

TEST_F(EntityRecord, LayoutsFollowTheVersion) {
    ASSERT_EQ(decode(entity(1, bytes(1.0, 2.0, 3.0, 4.0), 0x04)), "");
    EXPECT_EQ(record.points[1], KxGePoint3d(3, 4, 0));
    // In version 11 the linetype takes one byte, and 255 becomes the index 32766. The 7.0 after it
    // is the elevation, which moves into the z of the points and leaves the record's own elevation
    // 0.
    ASSERT_EQ(decode(entity(1, byte(255) + bytes(7.0, 1.0, 2.0, 3.0, 4.0), 0x06), 11), "");
    EXPECT_EQ(record.points[1], KxGePoint3d(3, 4, 7));
    EXPECT_EQ(std::tie(record.elevation, record.linetypeIndex), std::tuple(0, 32766));
    // Five numbers make two points here: the first has only x and y, the second is (3, 4, 5). Type
    // 21 is turned into an ordinary line.
    ASSERT_EQ(decode(entity(21, bytes(1.0, 2.0, 3.0, 4.0, 5.0), 0, 0b10), 11), "");
    EXPECT_EQ(record.type, KxR12::kLine);
    EXPECT_EQ(record.points[1], KxGePoint3d(3, 4, 5));
}

TEST_F(EntityRecord, VerticesTakeTheirPolylinesWidths) {
    ASSERT_EQ(decode(entity(19, bytes(0.25, 0.75), 0, 0b110)), "");
    EXPECT_TRUE(record.entitiesFollow);
    // The vertex brings only its end width, 0.5, so its start width is the 0.25 of the polyline
    // above. Its elevation 6 becomes the z of its position.
    ASSERT_EQ(decode(entity(20, bytes(6.0, 1.0, 2.0, 0.5) + byte(0x20), 0x04, 0b1010)), "");
    EXPECT_EQ(std::tie(record.startWidth, record.endWidth), std::tuple(0.25, 0.5));
    EXPECT_EQ(record.vertexPosition, KxGePoint3d(1, 2, 6));

    // This vertex holds no coordinates, just the byte 0x80 and one face index.
    ASSERT_EQ(decode(entity(20, byte(0x80) + word(3), 0, 0x4000 | 0b101000)), "");
    EXPECT_EQ(record.faceIndexes[0], 3);
}

TEST_F(EntityRecord, DamageIsNamedAndNothingIsReadBeyondTheRecord) {
    // These bytes after a record give a reader that overruns its end something to read, so the
    // damage must be found from the record's own length and not from the end of the file.
    const std::string next(100, '\1');
    // Type 3 needs three numbers and gets two; a length of 4 covers no more than the type, the
    // flags and the length itself; 500 bytes of extended data are announced but not held. The last
    // case shows the word 0xFFFE reported as a signed number, -2.
    const std::pair<std::string, const char*> cases[] = {
        {entity(3, bytes(1.0, 2.0)) + next, "EREAD 1 3"},
        {byte(3) + byte(0) + word(4) + next, "EREAD 1 3"},
        {byte(3) + byte(0) + word(0xFFFF) + address(0) + word(0x7FFF), "EREAD 3 "},
        {entity(27, ""), "EREAD 4 27"},
        {entity(13, byte(9) + next, 0x20), "EREAD 8 9"},
        {entity(13, byte(2) + word(500), 0x40) + next, "EREAD 1 13"},
        {entity(7, bytes(0.0, 0.0, 1.0) + word(0xFFFE)), "EREAD 9 -2"},
    };
    for (const auto& [content, damage] : cases) EXPECT_EQ(decode(content), damage);
}

TEST_F(EntityRecord, EncodingGivesTheBytesOfAFile) {
    // The byte of the generation flags holds the high bits of the style index.
    const std::string attribute =
        entity(16,
               byte(1) + bytes(1.0, 2.0, 3.0) + text("value") + text("TAG") + byte(8) + bytes(0.5) +
                   byte(1) + byte(0x0B) + byte(2),
               0x01, 0b1000110010);
    ASSERT_EQ(decode(attribute), "");
    // 0x0B is 0b1011: bit 1 gives the generation flags 2, and bits 0 and 3 supply 0x2100, which
    // with the low byte 1 makes the style index 0x2101.
    EXPECT_EQ(std::tie(record.textStyleIndex, record.generationFlags, record.verticalMode),
              std::tuple(0x2101, 2, 2));
    kxdbEncodeEntityRecord(context);
    EXPECT_EQ(platform::asText(context.recordBuffer().bytes), attribute);

    // Two such texts need over 40000 bytes, more than a signed 16-bit length can express but
    // within an unsigned one.
    record.text = record.tag = std::string(20000, 'x');
    kxdbEncodeEntityRecord(context);
    // Without this, the tag left from before the encoding would satisfy the last comparison.
    record.tag.clear();
    ASSERT_EQ(decode(std::string(platform::asText(context.recordBuffer().bytes))), "");
    EXPECT_EQ(record.tag, record.text);
}

TEST_F(EntityRecord, TheNextSoundRecordIsFoundAfterDamage) {
    const std::string unflaggedPolyline = entity(19, "");
    const KxAfFilePtr file = opened("junk" + unflaggedPolyline + entity(19, "", 0x80));
    int64_t found = 0;
    ASSERT_EQ(kxdbR12FindEntity(file.get(), 0, 1000, found), 0);
    // The polyline at 4 is passed over for want of the flag 0x80; it takes ten bytes, so the
    // flagged one starts at 14. The end of the search is exclusive, as the next call shows.
    EXPECT_EQ(found, 14);
    EXPECT_EQ(kxdbR12FindEntity(file.get(), 0, 14, found), -1);
}

TEST_F(EntityRecord, AnInsertionMovesPlaneAndWorldEntitiesAlike) {
    const KxGePoint3d base(1, 0, 0);
    const KxGePoint3d origin(10, 20, 30);
    const double scale = 3;
    const KxDbAxes quarterTurn = {{0, 1, 0}, {-1, 0, 0}};
    e3xformBegin(context, &base, &origin, &scale, &quarterTurn);

    // The distance 2 is scaled to 6, while the point under code 13 is only turned, from (1, 0, 0)
    // to (0, 1, 0), neither scaled nor moved.
    const std::string xdata =
        byte(1) + word(0) + byte(42) + bytes(2.0) + byte(13) + bytes(1.0, 0.0, 0.0);
    decode(entity(1, byte(2) + word(xdata.size()) + xdata + bytes(2.0, 0.0, 1.0, 0.0, 0.0, 0.0),
                  0x40));
    e3xformEntity(context);
    // Copied because the decode of the arc below reuses the record.
    const KxGePoint3d moved = record.points[0];
    KxDbLegacyXdataItem items[3];
    xdBeginRead(context.entityXdata(), items[0]);
    for (KxDbLegacyXdataItem& item : items) xdNextItem(context.entityXdata(), item);

    // With its elevation 1 first, the arc's centre is the same world point (2, 0, 1) as the line's
    // start. Less the base it is (1, 0, 1), scaled (3, 0, 3), turned (0, 3, 3), and with the
    // origin added (10, 23, 33).
    decode(entity(8, bytes(1.0, 2.0, 0.0, 0.5, 0.0, 1.0), 0x04));
    e3xformEntity(context);
    e3xformEnd();

    EXPECT_EQ(moved, KxGePoint3d(10, 23, 33));
    EXPECT_EQ(items[1].real, 6);
    EXPECT_EQ(items[2].point, KxGePoint3d(0, 1, 0));
    EXPECT_EQ(KxGePoint3d(record.center.x, record.center.y, record.elevation), moved);
    EXPECT_EQ(record.radius, 1.5);
    EXPECT_DOUBLE_EQ(record.startAngle, KxGe::kHalfPi);
}
