#pragma once

#include <cstdint>

namespace KxDb {

/// The DXF group codes that mean the same everywhere, and the first code of each range. A class
/// names its own groups from these: `constexpr int kEndPoint = KxDb::kDxfPoint + 1;`.
enum DxfCode : int16_t {
    kDxfNoItem = -9999,  ///< A result buffer that holds nothing.
    kDxfDictionaryMark = -6,
    kDxfReactorChain = -5,
    kDxfCondition = -4,
    kDxfXDataMark = -3,
    kDxfHeadEntityName = -2,
    kDxfEntityName = -1,

    kDxfObjectType = 0,  ///< Begins an object, a table or a section.
    kDxfText = 1,
    kDxfName = 2,
    kDxfText2 = 3,
    kDxfText3 = 4,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfTextStyleName = 7,
    kDxfLayerName = 8,
    kDxfVariableName = 9,

    kDxfPoint = 10,  ///< 10-17. In a file, y and z follow with codes higher by 10 and by 20.
    kDxfPointY = 20,
    kDxfPointZ = 30,
    kDxfElevation = 38,
    kDxfThickness = 39,
    kDxfReal = 40,  ///< 40-47, 49
    kDxfLinetypeScale = 48,
    kDxfAngle = 50,  ///< 50-59
    kDxfVisibility = 60,
    kDxfColor = 62,
    kDxfEntitiesFollow = 66,
    kDxfPaperSpace = 67,
    kDxfViewportStatus = 68,
    kDxfViewportNumber = 69,
    kDxfInt16 = 70,  ///< 70-79
    kDxfFlags = 70,
    kDxfInt32 = 90,  ///< 90-99

    kDxfSubclass = 100,
    kDxfControlString = 102,
    kDxfDimStyleHandle = 105,
    kDxfReal2 = 140,        ///< 140-149
    kDxfInt16B = 170,       ///< 170-179
    kDxfNormal = 210,       ///< 210-219
    kDxfInt16C = 270,       ///< 270-279
    kDxfInt8 = 280,         ///< 280-289
    kDxfExtraText = 300,    ///< 300-309
    kDxfBinary = 310,       ///< 310-319
    kDxfRawHandle = 320,    ///< 320-329: handles that cloning leaves as they are.
    kDxfSoftPointer = 330,  ///< 330-339
    kDxfHardPointer = 340,  ///< 340-349
    kDxfSoftOwner = 350,    ///< 350-359
    kDxfHardOwner = 360,    ///< 360-369
    kDxfComment = 999,

    kDxfXDataText = 1000,
    kDxfXDataApplication = 1001,
    kDxfXDataBrace = 1002,
    kDxfXDataLayer = 1003,
    kDxfXDataBinary = 1004,
    kDxfXDataHandle = 1005,
    kDxfXDataPoint = 1010,
    kDxfXDataPosition = 1011,
    kDxfXDataDisplacement = 1012,
    kDxfXDataDirection = 1013,
    kDxfXDataReal = 1040,
    kDxfXDataDistance = 1041,
    kDxfXDataScale = 1042,
    kDxfXDataInt16 = 1070,
    kDxfXDataInt32 = 1071,
};

/// The kind of value that a group code carries.
enum DwgDataType {
    kDwgNull = 0,
    kDwgReal = 1,
    kDwgInt32 = 2,
    kDwgInt16 = 3,
    kDwgInt8 = 4,
    kDwgText = 5,
    kDwgBinaryChunk = 6,
    kDwgHandle = 7,
    kDwgHardOwnershipId = 8,
    kDwgSoftOwnershipId = 9,
    kDwgHardPointerId = 10,
    kDwgSoftPointerId = 11,
    kDwg3Real = 12,
    kDwgNotRecognized = 19,
};

/// Whether the type is one of the four kinds of object id.
constexpr bool isIdType(DwgDataType type) {
    return type >= kDwgHardOwnershipId && type <= kDwgSoftPointerId;
}

}  // namespace KxDb

/// Answers kDwgNotRecognized for a code that has no meaning.
KxDb::DwgDataType kxdbGroupCodeToType(int code);
