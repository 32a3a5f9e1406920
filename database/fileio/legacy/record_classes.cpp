/*
 * Maps the engine's entity records to runtime classes and moves data between a record and an
 * object. The record's type picks the class, with flags or counts deciding among the kinds of
 * polyline, vertex, insert and dimension. Both the making of a new entity and the update of an
 * existing one go through that same choice, so an object's class follows its record. The object's
 * own implementation then does the reading and writing, through fromLegacy and toLegacy.
 */
#include "database/fileio/legacy/record_classes.h"

#include <algorithm>

#include "database/core/entity_impl.h"
#include "database/entities/block_reference_impl.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/rx_class.h"
#include "database/tables/named_class.h"

namespace {

using namespace KxR12;

/// A class's name, as the argument of a template.
template <size_t Size>
struct ClassName {
    // Size counts the literal's terminating null, which is copied too, so text can be used as a C
    // string.
    constexpr ClassName(const char (&name)[Size]) { std::copy_n(name, Size, text); }

    // It has to stay public: only a type with public members can be the type of a template
    // argument. Equal texts are then the same argument.
    char text[Size];
};

/// Null while the class is not registered.
template <ClassName name>
KxRxClass* classNamed() {
    // One lookup object exists for each distinct name, shared by all uses of that name, and it is
    // set up at compile time. It may keep the pointer, since the text of a template argument lives
    // as long as the program.
    static constinit KxDbNamedClass named(name.text);
    return named.desc();
}

// The tests run from the top and the first flag that is set decides. With none of the three the
// polyline is a 2d one.
KxRxClass* polylineClass(int flags) {
    if (flags & kPolyFaceMesh) return classNamed<"KxDbPolyFaceMesh">();
    if (flags & kPolygonMesh) return classNamed<"KxDbPolygonMesh">();
    return flags & k3dPolyline ? classNamed<"KxDb3dPolyline">() : classNamed<"KxDb2dPolyline">();
}

// kMeshVertex means different things with and without kPolyFaceVertex, so the polyface flag is
// tested first. Both together give a polyface mesh vertex, kPolyFaceVertex alone a face record,
// and kMeshVertex alone a polygon mesh vertex.
KxRxClass* vertexClass(int flags) {
    if (flags & kPolyFaceVertex) {
        return flags & kMeshVertex ? classNamed<"KxDbPolyFaceMeshVertex">()
                                   : classNamed<"KxDbFaceRecord">();
    }
    if (flags & kMeshVertex) return classNamed<"KxDbPolygonMeshVertex">();
    return flags & k3dPolylineVertex ? classNamed<"KxDb3dPolylineVertex">()
                                     : classNamed<"KxDb2dVertex">();
}

KxRxClass* dimensionClass(int type) {
    // The flag bits share the number with the kind. Left in, they would keep a flagged dimension
    // from matching its case.
    switch (type & ~kDimensionFlags) {
        case kRotatedDimension:
            return classNamed<"KxDbRotatedDimension">();
        case kAlignedDimension:
            return classNamed<"KxDbAlignedDimension">();
        case k2LineAngularDimension:
            return classNamed<"KxDb2LineAngularDimension">();
        case kDiametricDimension:
            return classNamed<"KxDbDiametricDimension">();
        case kRadialDimension:
            return classNamed<"KxDbRadialDimension">();
        case k3PointAngularDimension:
            return classNamed<"KxDb3PointAngularDimension">();
        case kOrdinateDimension:
            return classNamed<"KxDbOrdinateDimension">();
        default:
            return nullptr;
    }
}

}  // namespace

KxRxClass* kxdbClassForLegacyType(const KxDbEntityRecord& record) {
    switch (record.type) {
        case kLine:
            return classNamed<"KxDbLine">();
        case kPoint:
            return classNamed<"KxDbPoint">();
        case kCircle:
            return classNamed<"KxDbCircle">();
        case kShape:
            return classNamed<"KxDbShape">();
        case kText:
            return classNamed<"KxDbText">();
        case kArc:
            return classNamed<"KxDbArc">();
        case kTrace:
            return classNamed<"KxDbTrace">();
        case kSolid:
            return classNamed<"KxDbSolid">();
        case kBlock:
            return classNamed<"KxDbBlockBegin">();
        case kEndBlock:
            return classNamed<"KxDbBlockEnd">();
        case kInsert:
            // One count above zero is enough: 3 columns and 0 rows give a KxDbMInsertBlock, 0 and
            // 0 a plain reference.
            if (record.columns > 0 || record.rows > 0) return classNamed<"KxDbMInsertBlock">();
            return classNamed<"KxDbBlockReference">();
        case kAttributeDefinition:
            return classNamed<"KxDbAttributeDefinition">();
        case kAttribute:
            return classNamed<"KxDbAttribute">();
        case kSequenceEnd:
            return classNamed<"KxDbSequenceEnd">();
        case kPolyline:
            return polylineClass(record.polylineFlags);
        case kVertex:
            return vertexClass(record.vertexFlags);
        case k3dFace:
            return classNamed<"KxDbFace">();
        case kDimension:
            return dimensionClass(record.dimensionType);
        case kViewport:
            return classNamed<"KxDbViewport">();
        default:
            return nullptr;
    }
}

bool kxdbIsPlainLegacyClass(const KxRxClass* entityClass) {
    const KxRxClass* plainClasses[] = {
        classNamed<"KxDbLine">(),  classNamed<"KxDbPoint">(), classNamed<"KxDbCircle">(),
        classNamed<"KxDbArc">(),   classNamed<"KxDbShape">(), classNamed<"KxDbText">(),
        classNamed<"KxDbTrace">(), classNamed<"KxDbSolid">(), classNamed<"KxDbFace">(),
    };
    // The match is by identity, so a class derived from a plain one is not plain. Null is ruled
    // out first because an unregistered class puts a null in the list, which a null argument would
    // match.
    return entityClass && std::ranges::find(plainClasses, entityClass) != std::end(plainClasses);
}

Ozra::ErrorStatus kxdbNewEntityForLegacyType(KxDbLegacyContext& context, KxDbEntity*& entity) {
    const KxRxClass* entityClass = kxdbClassForLegacyType(context.entityRecord());
    // The caller's pointer is written in either case, and is null when the call fails.
    entity = entityClass ? static_cast<KxDbEntity*>(entityClass->create()) : nullptr;
    if (!entity) return Ozra::eIllegalEntityType;
    entity->imp()->fromLegacy(context);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbUpdateEntityFromLegacy(KxDbLegacyContext& context, KxDbObject*& object) {
    if (!object) return Ozra::eNullObjectPointer;

    const KxRxClass* entityClass = kxdbClassForLegacyType(context.entityRecord());
    // A record without a class does not fail here, unlike in kxdbNewEntityForLegacyType: the
    // object keeps its class and is filled as it is.
    if (entityClass && entityClass != object->isA()) {
        std::unique_ptr<KxDbObject> successor(static_cast<KxDbObject*>(entityClass->create()));
        const Ozra::ErrorStatus status = object->handOverTo(successor.get(), true, true);
        // eObjectToBeDeleted is the answer that means the handover worked. With any other the
        // successor is deleted on return and the caller keeps the old object, not yet filled from
        // the record.
        if (status != Ozra::eObjectToBeDeleted) return status;
        const auto* oldInsert = KxDbBlockReference::cast(object);
        const auto* newInsert = KxDbBlockReference::cast(successor.get());
        // This has to come before the old insert is deleted below.
        if (oldInsert && newInsert) newInsert->imp()->takeAttributesFrom(*oldInsert->imp());
        // The caller's pointer already holds the successor when the old object is deleted.
        delete std::exchange(object, successor.release());
    }
    object->imp()->fromLegacy(context);
    return Ozra::eOk;
}

void kxdbObjectToLegacy(KxDbLegacyContext& context, const KxDbObject* object) {
    object->imp()->toLegacy(context);
}
