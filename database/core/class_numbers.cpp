#include "database/core/class_numbers.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "database/include/rx_class.h"

namespace {

constexpr struct {
    const char* className;
    uint16_t number;
} kFixedNumbers[] = {
    {"KxDbText", 1},
    {"KxDbAttribute", 2},
    {"KxDbAttributeDefinition", 3},
    {"KxDbBlockBegin", 4},
    {"KxDbBlockEnd", 5},
    {"KxDbSequenceEnd", 6},
    {"KxDbBlockReference", 7},
    {"KxDbMInsertBlock", 8},
    {"KxDb2dVertex", 10},
    {"KxDb3dPolylineVertex", 11},
    {"KxDbPolygonMeshVertex", 12},
    {"KxDbPolyFaceMeshVertex", 13},
    {"KxDbFaceRecord", 14},
    {"KxDb2dPolyline", 15},
    {"KxDb3dPolyline", 16},
    {"KxDbArc", 17},
    {"KxDbCircle", 18},
    {"KxDbLine", 19},
    {"KxDbOrdinateDimension", 20},
    {"KxDbRotatedDimension", 21},
    {"KxDbAlignedDimension", 22},
    {"KxDb3PointAngularDimension", 23},
    {"KxDb2LineAngularDimension", 24},
    {"KxDbRadialDimension", 25},
    {"KxDbDiametricDimension", 26},
    {"KxDbPoint", 27},
    {"KxDbFace", 28},
    {"KxDbPolyFaceMesh", 29},
    {"KxDbPolygonMesh", 30},
    {"KxDbSolid", 31},
    {"KxDbTrace", 32},
    {"KxDbShape", 33},
    {"KxDbViewport", 34},
    {"KxDbEllipse", 35},
    {"KxDbSpline", 36},
    {"KxDbRegion", 37},
    {"KxDb3dSolid", 38},
    {"KxDbBody", 39},
    {"KxDbRay", 40},
    {"KxDbXline", 41},
    {"KxDbDictionary", 42},
    {"KxDbMText", 44},
    {"KxDbLeader", 45},
    {"KxDbFcf", 46},
    {"KxDbMline", 47},
    {"KxDbBlockTable", 48},
    {"KxDbBlockTableRecord", 49},
    {"KxDbLayerTable", 50},
    {"KxDbLayerTableRecord", 51},
    {"KxDbTextStyleTable", 52},
    {"KxDbTextStyleTableRecord", 53},
    {"KxDbFontTable", 54},
    {"KxDbFontTableRecord", 55},
    {"KxDbLinetypeTable", 56},
    {"KxDbLinetypeTableRecord", 57},
    {"KxDbAbstractViewTable", 58},
    {"KxDbAbstractViewTableRecord", 59},
    {"KxDbViewTable", 60},
    {"KxDbViewTableRecord", 61},
    {"KxDbUCSTable", 62},
    {"KxDbUCSTableRecord", 63},
    {"KxDbViewportTable", 64},
    {"KxDbViewportTableRecord", 65},
    {"KxDbRegAppTable", 66},
    {"KxDbRegAppTableRecord", 67},
    {"KxDbDimStyleTable", 68},
    {"KxDbDimStyleTableRecord", 69},
    {"KxDbVXTable", 70},
    {"KxDbVXTableRecord", 71},
    {"KxDbGroup", 72},
    {"KxDbMlineStyle", 73},
    {"KxDbZombieEntity", KxDb::kZombieEntityClassNumber},
    {"KxDbZombieObject", KxDb::kZombieObjectClassNumber},
};

struct FixedClasses {
    std::vector<KxDbFixedClass> list;
    std::array<KxRxClass*, KxDb::kFirstCustomClassNumber> byNumber = {};
    std::unordered_map<const KxRxClass*, uint16_t> byClass;
    /// The class asked for last, and its answer: a file's objects come in runs of one class.
    const KxRxClass* lastAsked = nullptr;
    uint16_t lastNumber = 0;
};

FixedClasses& fixedClasses() {
    // Never destroyed: a database may outlive any static object.
    static FixedClasses& classes = *new FixedClasses;
    return classes;
}

}  // namespace

const std::vector<KxDbFixedClass>& kxdbFixedClasses() {
    return fixedClasses().list;
}

KxRxClass* kxdbClassOfFixedNumber(int number) {
    if (number < 0 || number >= KxDb::kFirstCustomClassNumber) return nullptr;
    return fixedClasses().byNumber[number];
}

uint16_t kxdbFixedNumberOfClass(const KxRxClass* rxClass) {
    FixedClasses& classes = fixedClasses();
    if (rxClass && rxClass == classes.lastAsked) return classes.lastNumber;
    const auto found = classes.byClass.find(rxClass);
    classes.lastAsked = rxClass;
    classes.lastNumber = found == classes.byClass.end() ? 0 : found->second;
    return classes.lastNumber;
}

void kxdbRefreshFixedClasses() {
    kxdbForgetFixedClasses();
    FixedClasses& classes = fixedClasses();
    for (const auto& [className, number] : kFixedNumbers) {
        KxRxClass* rxClass = kxrxFindClass(className);
        if (!rxClass) continue;
        classes.list.push_back({rxClass, number});
        classes.byNumber[number] = rxClass;
        classes.byClass[rxClass] = number;
    }
}

void kxdbForgetFixedClasses() {
    fixedClasses() = {};
}

bool kxdbIsZombieClass(const KxRxClass* rxClass) {
    for (const int number : {KxDb::kZombieEntityClassNumber, KxDb::kZombieObjectClassNumber}) {
        const KxRxClass* zombie = kxdbClassOfFixedNumber(number);
        if (rxClass && zombie && rxClass->isDerivedFrom(zombie)) return true;
    }
    return false;
}

bool kxdbIsClassOrDescendant(const KxRxClass* rxClass, const char* className) {
    for (; rxClass; rxClass = rxClass->myParent()) {
        if (std::strcmp(rxClass->name(), className) == 0) return true;
    }
    return false;
}
