// Every value of the legacy entity record that a class holds must come back from it unchanged.

#include <set>

#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/rx_class.h"
#include "database/tables/tests/new_drawing.h"

using namespace KxR12;

namespace {

using Field = KxDbEntityField;

// Checks that an entity survives the way from the legacy record to an object and back. For each
// case a record is filled with telling values and encoded, an object is made from it and converted
// back into the emptied record, and the second encoding must equal the first. The type and flags
// of a case lead to its class, and its groups say which optional values that class can give back;
// the others stay at their defaults.
struct Case {
    const char* className;
    int type;
    /// Of the group 70, where that chooses the class.
    std::optional<int> flags = {};
    /// The optional groups that the class holds; none stands for all.
    std::set<int> groups = {};
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would show the raw bytes of the parameter.
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.className;
}

class LegacyConversion : public NewDrawing, public testing::WithParamInterface<Case> {
protected:
    LegacyConversion() {
        // Three entries in each table make the indexes 0 to 2 valid everywhere. The test uses
        // layer 2, and fill() gives integer fields 1 or 2, some of which are table indexes.
        for (const KxDbObjectId table :
             {db.blockTableId(), db.textStyleTableId(), db.dimStyleTableId(), db.layerTableId(),
              header().vxTableId()}) {
            for (const char* name : {"A", "B", "C"}) {
                KxDbLegacyTableEntry entry;
                entry.name = name;
                smioPutEntryNoId(table, INT32_MAX, entry);
            }
        }
    }

    /// Gives a field a value that no other has, where its kind allows.
    static void fill(const Field& field) {
        // Group 40 gives 0.4 and group 41 gives 0.41, so two values swapped in a conversion show
        // up. A point of group 10 becomes (0.1, -0.1, 1.1), with three different coordinates.
        const double value = field.group / 100.0;
        if (auto* point = std::get_if<KxGePoint3d*>(&field.slot))
            **point = {value, -value, value + 1};
        // A unit vector, which normalizing would leave as it is.
        if (auto* vector = std::get_if<KxGeVector3d*>(&field.slot)) **vector = {0, 1, 0};
        if (auto* real = std::get_if<double*>(&field.slot)) **real = value;
        if (auto* text = std::get_if<std::string*>(&field.slot))
            **text = "T" + std::to_string(field.group);
        // Even groups get 2 and odd ones 1.
        if (auto* integer = std::get_if<int32_t*>(&field.slot)) **integer = 2 - field.group % 2;
    }

    /// The context that the drawing is current in, whose record the conversions work on.
    KxDbLegacyContext& context() { return *db.imp()->legacyContext(); }

    // Answers by value, since the first encoding has to outlast the second, which goes into the
    // same buffer.
    platform::Bytes encoded() {
        kxdbEncodeEntityRecord(context());
        return context().recordBuffer().bytes;
    }
};

}  // namespace

TEST_P(LegacyConversion, LosesNothing) {
    const Case& tested = GetParam();
    // The record is emptied in place, because the conversions and the field slots work on the
    // context's own record.
    KxDbEntityRecord& record = context().entityRecord() = {};
    xdReset(context().entityXdata());
    record.type = static_cast<int16_t>(tested.type);
    record.layerIndex = 2;
    record.color = 5;
    record.linetypeIndex = KxDb::kByBlockLinetypeIndex;
    record.linetypeScale = 3;
    record.invisible = 1;
    record.entitiesFollow = tested.type == kPolyline;
    for (const Field& field : kxdbEntityFields(context(), tested.type)) {
        const bool isHeld = tested.groups.empty() || tested.groups.contains(field.group);
        field.setDefault();
        // A required field is filled even when the case does not list it, except in a vertex: a
        // face record lists only 71 to 74, so its position, group 10, keeps its default.
        if (isHeld || (field.presence == Field::kRequired && tested.type != kVertex)) fill(field);
        // This must follow fill(), which would have put 2 into group 70 and so chosen another
        // class.
        if (field.group == 70 && tested.flags) field.value<int32_t>() = *tested.flags;
    }
    const platform::Bytes expected = encoded();

    KxDbOpened<KxDbEntity> entity;
    const auto make = [this](KxDbEntity*& made) {
        return kxdbNewEntityForLegacyType(context(), made);
    };
    ASSERT_EQ(entity.openWith(make), Ozra::eOk);
    EXPECT_STREQ(entity->isA()->name(), tested.className);
    // Emptied so that the conversion has to write every value again, the type included; values
    // left over would hide a loss.
    record = {};
    kxdbObjectToLegacy(context(), entity.get());
    EXPECT_EQ(encoded(), expected);
}

// The two kInsert cases have no flags and differ only in their groups, so the filled values alone
// decide between a block reference and its multiple form.
INSTANTIATE_TEST_SUITE_P(
    Classes, LegacyConversion,
    testing::ValuesIn(std::vector<Case>{
        {"KxDbLine", kLine},
        {"KxDbPoint", kPoint},
        {"KxDbCircle", kCircle},
        {"KxDbArc", kArc},
        {"KxDb2dPolyline", kPolyline, kClosed | kSplineFit, {40, 41, 210, 75}},
        {"KxDb3dPolyline", kPolyline, k3dPolyline | kClosed, {70}},
        {"KxDb2dVertex", kVertex, kHasTangent, {10, 40, 41, 42, 50}},
        {"KxDb3dPolylineVertex", kVertex, k3dPolylineVertex, {10}},
        {"KxDbTrace", kTrace},
        {"KxDbSolid", kSolid},
        {"KxDbFace", k3dFace},
        {"KxDbBlockReference", kInsert, {}, {41, 42, 43, 50, 210}},
        {"KxDbMInsertBlock", kInsert},
        {"KxDbViewport", kViewport},
        {"KxDbPolygonMesh", kPolyline, kPolygonMesh | kClosedInN, {71, 72, 73, 74}},
        {"KxDbPolyFaceMesh", kPolyline, kPolyFaceMesh, {71, 72}},
        {"KxDbPolygonMeshVertex", kVertex, kMeshVertex, {10}},
        {"KxDbPolyFaceMeshVertex", kVertex, kMeshVertex | kPolyFaceVertex, {10}},
        {"KxDbFaceRecord", kVertex, kPolyFaceVertex, {71, 72, 73, 74}},
        {"KxDbShape", kShape},
        {"KxDbText", kText},
        {"KxDbAttribute", kAttribute},
        {"KxDbAttributeDefinition", kAttributeDefinition},
        {"KxDbRotatedDimension",
         kDimension,
         kTextPlacedByUser | kOwnsBlock,
         {12, 1, 13, 14, 50, 52, 53, 43, 54, 51, 210, 63}},
        {"KxDbAlignedDimension", kDimension, kAlignedDimension, {13, 14, 52}},
        {"KxDb2LineAngularDimension", kDimension, k2LineAngularDimension, {13, 14, 15, 16}},
        {"KxDbDiametricDimension", kDimension, kDiametricDimension, {15, 40}},
        {"KxDbRadialDimension", kDimension, kRadialDimension, {15, 40}},
        {"KxDb3PointAngularDimension", kDimension, k3PointAngularDimension, {13, 14, 15}},
        {"KxDbOrdinateDimension", kDimension, kOrdinateDimension | kOrdinateAlongX, {13, 14}},
    }));
