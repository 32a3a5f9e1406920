#include "database/core/database_impl.h"
#include "database/include/database.h"
#include "database/include/object_queries.h"
#include "database/runtime/classes/class_impl.h"
#include "platform/system/ascii.h"

namespace {

// clang-format off
constexpr const char* kStandardClasses[] = {
    "KxDbDictionary", "KxDbObject", "KxDbMlineStyle", "KxDbGroup", "KxDbSymbolTable",
    "KxDbBlockTable", "KxDbLayerTable", "KxDbTextStyleTable", "KxDbFontTable", "KxDbLinetypeTable",
    "KxDbAbstractViewTable", "KxDbViewTable", "KxDbUCSTable", "KxDbViewportTable",
    "KxDbRegAppTable", "KxDbDimStyleTable", "KxDbVXTable", "KxDbSymbolTableRecord",
    "KxDbBlockTableRecord", "KxDbLayerTableRecord", "KxDbTextStyleTableRecord",
    "KxDbFontTableRecord", "KxDbLinetypeTableRecord", "KxDbAbstractViewTableRecord",
    "KxDbViewTableRecord", "KxDbUCSTableRecord", "KxDbViewportTableRecord", "KxDbRegAppTableRecord",
    "KxDbDimStyleTableRecord", "KxDbVXTableRecord", "KxDbEntity", "KxDb3dSolid", "KxDbBlockBegin",
    "KxDbBlockEnd", "KxDbBlockReference", "KxDbMInsertBlock", "KxDbBody", "KxDb2dPolyline",
    "KxDb3dPolyline", "KxDbArc", "KxDbCircle", "KxDbEllipse", "KxDbLeader", "KxDbLine",
    "KxDbPolyline", "KxDbRay", "KxDbSpline", "KxDbXline", "KxDbDimension",
    "KxDb2LineAngularDimension", "KxDb3PointAngularDimension", "KxDbAlignedDimension",
    "KxDbDiametricDimension", "KxDbOrdinateDimension", "KxDbRadialDimension",
    "KxDbRotatedDimension", "KxDbFace", "KxDbFcf", "KxDbHatch", "KxDbOleFrame", "KxDbMline",
    "KxDbMText", "KxDbPoint", "KxDbPolyFaceMesh", "KxDbPolygonMesh", "KxDbRegion",
    "KxDbSequenceEnd", "KxDbShape", "KxDbSolid", "KxDbText", "KxDbAttribute",
    "KxDbAttributeDefinition", "KxDbTrace", "KxDbVertex", "KxDb2dVertex", "KxDb3dPolylineVertex",
    "KxDbFaceRecord", "KxDbPolyFaceMeshVertex", "KxDbPolygonMeshVertex", "KxDbViewport",
    "KxDbZombieEntity",
};
// clang-format on

}  // namespace

int kxdbGetObjectSize(const char* className) {
    if (!className) return 0;
    if (platform::equalNoCase(className, "KxDbDatabase")) return kxrxObjectSize<KxDbDatabase>();

    for (const char* name : kStandardClasses) {
        if (!platform::equalNoCase(className, name)) continue;
        const KxRxImpClass* descriptor = KxRxImpClass::cast(kxrxFindClass(name));
        return descriptor ? descriptor->objectSize() : 0;
    }
    return 0;
}
