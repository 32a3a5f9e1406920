/*
 * Checks the runtime class registry against a table with one row for each class it covers, giving
 * the class's parent and the two names it is filed under. The test looks up each row's class by
 * name, follows its parent link and compares the names; nameOrNone turns a null C string into an
 * empty optional, so that having no name differs from having a blank one. It neither registers
 * classes nor builds the hierarchy, so both must be done before it runs. One reactor class is
 * checked apart from the table, because it is expected to have no descriptor.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "database/include/reactors.h"
#include "database/include/rx_class.h"

namespace {

/// What a registered class says of itself; a missing name is no name.
std::optional<std::string> nameOrNone(const char* name) {
    // The null test is needed because building a std::string from a null pointer is undefined
    // behaviour. The first branch spells out the optional type, since a plain const char* and
    // std::nullopt have no common type for the conditional.
    return name ? std::optional<std::string>(name) : std::nullopt;
}

// A class that is not found or has no parent ends the test at its row, so later rows go unchecked.
// A wrong parent or name is only reported, and the loop goes on. The rows do not depend on their
// order.
TEST(ClassRegistration, EveryClassHasItsParentAndItsFiledNames) {
    // Rows are filled by position, so the member order must match both the braces below and the
    // names bound in the loop. Swapping the last two members would still compile, as both are
    // optional strings.
    const struct {
        // The key for the lookup, and the label printed with each failed check.
        const char* name;
        // The direct parent only, not a more distant base: KxDbMInsertBlock is listed under
        // KxDbBlockReference, which has its own row under KxDbEntity.
        const char* parent;
        // Empty, written {}, means that the class must return null. The name is not a unique key:
        // KxDb2dPolyline, KxDb3dPolyline, KxDbPolyFaceMesh and KxDbPolygonMesh all expect
        // POLYLINE.
        std::optional<std::string> dxfName;
        // The quotation marks inside the raw literals are part of the expected text. R"("")" is a
        // string of two quote characters, not an empty one, and R"("Tessary")" has nine
        // characters, while the plain "Tessary" in the row of KxDbZombieEntity has seven.
        std::optional<std::string> appName;
    } classes[] = {
        {"KxDbDatabase", "KxRxObject", {}, {}},
        {"KxDbDatabaseReactor", "KxRxObject", {}, {}},
        {"KxDbEntity", "KxDbObject", {}, {}},
        {"KxDbEntityReactor", "KxDbObjectReactor", {}, {}},
        {"KxDbPersistentEntityReactor", "KxDbPersistentObjectReactor", {}, {}},
        {"KxDbObject", "KxRxObject", {}, {}},
        {"KxDbObjectIterator", "KxRxObject", {}, {}},
        {"KxDbObjectReactor", "KxRxObject", {}, {}},
        {"KxDbPersistentObjectReactor", "KxDbObjectReactor", {}, {}},
        {"KxDbServices", "KxRxService", {}, {}},
        {"KxDbXObject", "KxRxObject", {}, {}},
        {"KxDbCurve", "KxDbEntity", {}, {}},
        {"KxDbMline", "KxDbEntity", "MLINE", R"("")"},
        {"KxDbMText", "KxDbEntity", "MTEXT", "nullstr"},
        {"KxDbText", "KxDbEntity", "TEXT", R"("")"},
        {"KxDbAttribute", "KxDbText", "ATTRIB", R"("")"},
        {"KxDbAttributeDefinition", "KxDbText", "ATTDEF", R"("")"},
        {"KxDbBlockBegin", "KxDbEntity", "BLOCK", R"("")"},
        {"KxDbBlockEnd", "KxDbEntity", "ENDBLK", R"("")"},
        {"KxDbSequenceEnd", "KxDbEntity", "SEQEND", R"("")"},
        {"KxDbBlockReference", "KxDbEntity", "INSERT", R"("")"},
        {"KxDbMInsertBlock", "KxDbBlockReference", "INSERT", R"("")"},
        {"KxDbVertex", "KxDbEntity", {}, {}},
        {"KxDb2dVertex", "KxDbVertex", "VERTEX", R"("")"},
        {"KxDb3dPolylineVertex", "KxDbVertex", "VERTEX", R"("")"},
        {"KxDbPolygonMeshVertex", "KxDbVertex", "VERTEX", R"("")"},
        {"KxDbPolyFaceMeshVertex", "KxDbVertex", "VERTEX", R"("")"},
        {"KxDbFaceRecord", "KxDbEntity", "VERTEX", R"("")"},
        {"KxDb2dPolyline", "KxDbCurve", "POLYLINE", R"("")"},
        {"KxDb3dPolyline", "KxDbCurve", "POLYLINE", R"("")"},
        {"KxDbArc", "KxDbCurve", "ARC", R"("")"},
        {"KxDbCircle", "KxDbCurve", "CIRCLE", R"("")"},
        {"KxDbLine", "KxDbCurve", "LINE", R"("")"},
        {"KxDbDimension", "KxDbEntity", {}, {}},
        {"KxDbOrdinateDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDbRotatedDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDbAlignedDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDb3PointAngularDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDb2LineAngularDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDbRadialDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDbDiametricDimension", "KxDbDimension", "DIMENSION", R"("")"},
        {"KxDbPoint", "KxDbEntity", "POINT", R"("")"},
        {"KxDbFace", "KxDbEntity", "3DFACE", R"("")"},
        {"KxDbPolyFaceMesh", "KxDbEntity", "POLYLINE", R"("")"},
        {"KxDbPolygonMesh", "KxDbEntity", "POLYLINE", R"("")"},
        {"KxDbSolid", "KxDbEntity", "SOLID", R"("")"},
        {"KxDbTrace", "KxDbEntity", "TRACE", R"("")"},
        {"KxDbShape", "KxDbEntity", "SHAPE", R"("")"},
        {"KxDbViewport", "KxDbEntity", "VIEWPORT", R"("")"},
        {"KxDbFcf", "KxDbEntity", "TOLERANCE", R"("")"},
        {"KxDbLeader", "KxDbCurve", "LEADER", R"("")"},
        {"KxDbPolyline", "KxDbCurve", "LWPOLYLINE", R"("Tessary")"},
        {"KxDbHatch", "KxDbEntity", "HATCH", R"("OZRA_SKELDA")"},
        {"KxDbIndex", "KxDbObject", "INDEX", R"("Ozra")"},
        {"KxDbFilter", "KxDbObject", "FILTER", R"("Ozra")"},
        {"KxDbIdBuffer", "KxDbObject", "IDBUFFER", R"("Ozra")"},
        {"KxDbSpatialFilter", "KxDbFilter", "SPATIAL_FILTER", R"("Ozra")"},
        {"KxDbLayerFilter", "KxDbFilter", "LAYER_FILTER", R"("Ozra")"},
        {"KxDbSpatialIndex", "KxDbIndex", "SPATIAL_INDEX", R"("Ozra")"},
        {"KxDbLayerIndex", "KxDbIndex", "LAYER_INDEX", R"("Ozra")"},
        {"KxDbMlineStyle", "KxDbObject", "MLINESTYLE", R"("")"},
        {"KxDbEllipse", "KxDbCurve", "ELLIPSE", R"("Tessary")"},
        {"KxDbSpline", "KxDbCurve", "SPLINE", R"("Tessary")"},
        {"KxDbRegion", "KxDbEntity", "REGION", R"("Tessary")"},
        {"KxDb3dSolid", "KxDbEntity", "3DSOLID", R"("Tessary")"},
        {"KxDbBody", "KxDbEntity", "BODY", R"("Tessary")"},
        {"KxDbGroup", "KxDbObject", "GROUP", R"("Tessary")"},
        {"KxDbDwgFiler", "KxRxObject", {}, {}},
        {"KxDbDwgCopyFiler", "KxDbDwgFiler", {}, {}},
        {"KxDbDwgUndoFiler", "KxDbDwgCopyFiler", {}, {}},
        {"KxDbDxfFiler", "KxRxObject", {}, {}},
        {"KxDbDictionary", "KxDbObject", "DICTIONARY", R"("Tessary")"},
        {"KxDbDictionaryIterator", "KxRxObject", {}, {}},
        {"KxDbFrame", "KxDbEntity", "FRAME", R"("")"},
        {"KxDbOleFrame", "KxDbFrame", "OLEFRAME", R"("")"},
        {"KxDbOle2Frame", "KxDbOleFrame", "OLE2FRAME", R"("")"},
        {"KxDbXData", "KxRxObject", {}, {}},
        {"KxCmComplexColor", "KxDbXObject", {}, {}},
        {"KxDbProxyObject", "KxDbObject", {}, {}},
        {"KxDbProxyEntity", "KxDbEntity", {}, {}},
        {"KxDbProxyEntityData", "KxDbObject", "KXDB_PROXY_ENTITY_DATA", "Tessary"},
        {"KxDbZombieEntity", "KxDbProxyEntity", "OZRA_PROXY_ENTITY", "Tessary"},
        {"KxDbZombieObject", "KxDbProxyObject", "OZRA_PROXY_OBJECT", "Tessary"},
        {"KxDbSymbolTable", "KxDbObject", {}, {}},
        {"KxDbBlockTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbLayerTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbTextStyleTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbFontTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbLinetypeTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbAbstractViewTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbViewTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbUCSTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbViewportTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbRegAppTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbDimStyleTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbVXTable", "KxDbSymbolTable", "TABLE", R"("")"},
        {"KxDbSymbolTableRecord", "KxDbObject", "SYMBOL_TABLE_RECORD", R"("Tessary")"},
        {"KxDbBlockTableRecord", "KxDbSymbolTableRecord", "BLOCK_RECORD", R"("Tessary")"},
        {"KxDbLayerTableRecord", "KxDbSymbolTableRecord", "LAYER", R"("Tessary")"},
        {"KxDbTextStyleTableRecord", "KxDbSymbolTableRecord", "STYLE", R"("Tessary")"},
        {"KxDbFontTableRecord", "KxDbSymbolTableRecord", "FONT_TABLE_RECORD", R"("Tessary")"},
        {"KxDbLinetypeTableRecord", "KxDbSymbolTableRecord", "LTYPE", R"("Tessary")"},
        {"KxDbAbstractViewTableRecord", "KxDbSymbolTableRecord", "ABSTRACT_VIEW_TABLE_RECORD",
         R"("Tessary")"},
        {"KxDbViewTableRecord", "KxDbAbstractViewTableRecord", "VIEW", R"("Tessary")"},
        {"KxDbUCSTableRecord", "KxDbSymbolTableRecord", "UCS", R"("Tessary")"},
        {"KxDbViewportTableRecord", "KxDbAbstractViewTableRecord", "VPORT", R"("Tessary")"},
        {"KxDbRegAppTableRecord", "KxDbSymbolTableRecord", "APPID", R"("Tessary")"},
        {"KxDbDimStyleTableRecord", "KxDbSymbolTableRecord", "DIMSTYLE", R"("Tessary")"},
        {"KxDbVXTableRecord", "KxDbSymbolTableRecord", "VX_TABLE_RECORD", R"("Tessary")"},
        {"KxDbXline", "KxDbCurve", "XLINE", R"("")"},
        {"KxDbRay", "KxDbCurve", "RAY", R"("")"},
        {"KxDbIdMapping", "KxRxObject", {}, {}},
        {"KxDbIdMappingIter", "KxRxObject", {}, {}},
        {"KxDbSortentsTable", "KxDbObject", "SORTENTSTABLE", R"("Tessary")"},
        {"KxDbImage", "KxDbEntity", {}, {}},

    };
    for (const auto& [name, parent, dxfName, appName] : classes) {
        const KxRxClass* rxClass = kxrxFindClass(name);
        ASSERT_NE(rxClass, nullptr) << name;
        // Asserted rather than expected, because the next check dereferences the parent and would
        // crash on null.
        ASSERT_NE(rxClass->myParent(), nullptr) << name;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(rxClass->myParent()->name(), parent) << name;
        // Optionals are equal when both are empty or both hold the same text. A row with {}
        // therefore fails if the class returns any string, even a blank one, and a row with a name
        // fails if the class returns null.
        EXPECT_EQ(nameOrNone(rxClass->dxfName()), dxfName) << name;
        EXPECT_EQ(nameOrNone(rxClass->appName()), appName) << name;
    }
    // This needs a check of its own, because a row in the table demands a class that is found and
    // has a parent.
    EXPECT_EQ(KxDbOleClienItemReactor::desc(), nullptr);
}

}  // namespace
