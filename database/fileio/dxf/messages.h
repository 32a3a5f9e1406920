/*
 * Pairs message numbers with the calls that send them. A reader names a message and passes its
 * arguments; kxdbDxfReport fetches the wording by number and kxdbDxfMessage passes both to the
 * host, while kxdbDxfFail does the same for code that must then give up. The enum does not say
 * whether a message ends the read; that is up to the caller.
 */
#pragma once

// What the DXF reader tells the host. The wording is in data/strings/files.txt.

#include "database/include/read_messages.h"
#include "database/include/resource_strings.h"

namespace KxDxf {

// Each value is the number by which kxdbString looks up the wording, so the two must change
// together. The numbers have gaps and are written out, so a new entry does not shift the ones
// after it.
enum Message {
    // The input filer, and objects that read themselves.
    kGroupUnreadable = 16021,
    kBadHexDigit = 16022,
    kPointLacksY = 16024,
    kGroupWithoutType = 16026,
    kOldHandleNotKept = 16031,
    kBrokenHandleAhead = 16032,
    kPointUnreadable = 16033,
    // Skipping an unknown object sends this with the DXF name, once for a name however many such
    // objects follow.
    kUnknownClass = 16037,
    kObjectNotCreated = 16038,
    kObjectLacksHandle = 16039,
    kObjectNotAdded = 16040,
    kNamedObjectsRefused = 16042,
    kBadHexDigitAhead = 16043,
    kNoEntity = 16044,
    kEntityNotAppended = 16045,
    kWrongRecordName = 16049,
    kRecordExpected = 16050,
    kTableExpected = 16055,
    kTableStartExpected = 16056,
    kOtherGroupExpected = 16057,
    kTableSkipped = 16058,
    kBadClasses = 16059,
    // Sent with the handle's text when the handle of an object is already in use; other failures
    // to add it use kObjectNotAdded.
    kHandleRefused = 16060,
    kBadTable = 16061,
    kClassesNotEnded = 16062,
    kNoModelSpace = 16063,
    kNoPaperSpace = 16064,
    kGroupDictionaryRefused = 16065,
    kMlineStylesRefused = 16066,
    kDuplicateRecord = 16067,

    // Sections and the header.
    kSectionExpected = 18800,
    kSectionUnreadable = 18801,
    kSectionLacksName = 18802,
    kBadHeader = 18803,
    kBadHandleSeed = 18804,
    kUnknownSection = 18805,
    kUndefinedBlock = 18806,
    kUnknownVariable = 18807,
    kBadVariableCode = 18808,

    // Tables of release 12.
    kTablesUnreadable = 18809,
    kNoTableHere = 18810,
    kTableUnreadable = 18811,
    kUnknownTable = 18812,
    kBadTableGroup = 18813,
    kTableHeadUnreadable = 18814,
    kTableLacksName = 18815,
    kWrongEntryType = 18816,
    kEntryUnreadable = 18817,
    kBadEntryName = 18818,
    kStyleLacksName = 18819,
    kBarWithoutDependency = 18820,
    kUnknownLayerLinetype = 18821,
    kDashBeforeCount = 18822,
    kDashBeyondCount = 18823,
    kBadDashCount = 18824,
    kUnknownEntryGroup = 18826,
    kEntryLacksName = 18827,
    kEntryNamedTwice = 18828,
    kEntryLacksFlags = 18829,
    kEntryFlaggedTwice = 18830,
    kViewLacksGroup = 18831,
    kUcsOrDimStyleLacksGroup = 18832,
    kEntryLacksGroup = 18833,
    kEntryRepeatsGroup = 18834,
    kBadUcsAxes = 18835,
    kBadPaperSpaceView = 18836,
    kCurrentLayerFrozen = 18837,
    kEntryNotStored = 18838,

    // Entities of release 12.
    kEntitiesUnreadable = 18839,
    kBlockNotEnded = 18840,
    kSequenceNotEnded = 18841,
    kEntityExpected = 18842,
    kBlockOutsideBlocks = 18843,
    kNestedBlock = 18844,
    kBlockEndOutsideBlock = 18845,
    kBlockEndInSequence = 18846,
    kEntityUnreadable = 18847,
    kSecondLayer = 18848,
    kBadLayerName = 18849,
    kBadLinetypeName = 18850,
    kBadColor = 18851,
    kSecondHandle = 18852,
    kHandlesWithoutSeed = 18853,
    kBadHandle = 18854,
    kNothingMayFollow = 18855,
    kVerticesMustFollow = 18856,
    kSecondBlockName = 18857,
    kSecondBlockFlags = 18858,
    kBadDimStyleName = 18859,
    kUnknownShape = 18860,
    kZeroScale = 18861,
    kUnknownEntityGroup = 18863,
    kNoLayerZero = 18864,
    kEntityLacksLayer = 18865,
    kEntityLacksHandle = 18866,
    kIncompleteField = 18868,
    kEntityLacksGroup = 18869,
    kEntityRepeatsGroup = 18870,
    kZeroExtrusion = 18871,
    kExtrusionNormalized = 18872,
    kBlockLacksName = 18873,
    kBlockLacksFlags = 18874,
    kWrongAnonymousFlag = 18875,
    kBlockDefinedTwice = 18876,
    kVertexOutsidePolyline = 18877,
    kOutsideSequence = 18878,
    kPolylineLacksFollowFlag = 18879,
    kPolylineLacksVertices = 18880,
    k3dLineConverted = 18881,
    kLegacyHandleNotKept = 18882,
    // Carries the group code, unlike kUnknownApplication, which is for a later application within
    // the same data.
    kUnknownFirstApplication = 18883,
    kXDataUnreadable = 18884,
    // Does not stop the read, which goes on without the extended data.
    kXDataTooLong = 18885,
    kBadControlString = 18886,
    kUnknownApplication = 18887,
    kUnknownXDataLayer = 18888,
    kBadXDataBinary = 18889,
    kBadXDataHandle = 18890,
    kUnknownXDataGroup = 18891,
    kBadBlockName = 18892,
    kChunkTooLong = 18893,
    kTextTooLong = 18894,
    // These four take their numbers from KxDbReadMessage, so a change there carries over to here.
    kErrorAtOffset = KxDbReadMessage::kDxfErrorAtByte,
    kErrorAtLine = KxDbReadMessage::kDxfErrorAtLine,
    kWarningAtOffset = KxDbReadMessage::kDxfWarningAtByte,
    kWarningAtLine = KxDbReadMessage::kDxfWarningAtLine,
    // Covers an excess closing brace, a new application inside open braces and data that ends with
    // braces open.
    kUnbalancedBraces = 18899,
    kElevationIgnored = 18900,
    kByLayerSpellings = 18901,
    kByBlockSpellings = 18902,
    kBadCodePageGroup = 18903,
    kHandleTaken = 18904,
    kSpaceBlockSkipped = 18905,
    kUnknownVersion = 18907,
    kGroupSkipped = 18908,
    kEntityWithoutMarkers = 18909,
    kHandleGiven = 18910,
    kStandardContentsMade = 18912,
    kOwnersPassedOver = 18913,
    kApplicationListPassedOver = 18914,
    kEntityMarkersImplied = 18915,
};

}  // namespace KxDxf

/// Hands a message to the host's `dxfinMessage`.
void kxdbDxfMessage(const char* format, ...);

// The arguments end up in a C variadic call, so they must be plain values such as int or const
// char*; a std::string has to go in through c_str(). Nothing here checks them against the
// placeholders of the wording.
template <class... Arguments>
void kxdbDxfReport(KxDxf::Message message, Arguments... arguments) {
    kxdbDxfMessage(kxdbString(message), arguments...);
}

/// The same, and answers false.
template <class... Arguments>
bool kxdbDxfFail(KxDxf::Message message, Arguments... arguments) {
    kxdbDxfReport(message, arguments...);
    // Because of the false, a reader can join a check and this call with ||: the message goes out
    // only when the check fails, and the whole expression is the result.
    return false;
}
