#pragma once

// The statuses that travel through the reader as exceptions: a category in the high 16 bits and a
// code in the low 16 bits.

#include <cstdint>

using CStatus = uint32_t;

/// The categories other than the fixed one are numbered on their first use.
enum class StatusCategory { kBuilder, kTranslation, kResource, kStream };

/// The fixed category's codes.
enum GeneralCode : uint16_t { kMarkerFailed = 1, kOutOfMemory = 2 };
inline constexpr uint16_t kGeneralCategory = 1;

enum BuilderCode : uint16_t {
    kBuilderReadFailed = 0,
    kBuilderNoBlockTable = 1,
    kBuilderNoLayerTable = 2,
    kBuilderNoViewTable = 3,
    kBuilderNoViewportTable = 4,
    kBuilderNoTextStyleTable = 5,
    kBuilderAppendFailed = 6,
    kBuilderActiveViewportFailed = 8,
    kBuilderRecordFailed = 10,
    kBuilderLookupFailed = 11,
    kBuilderNoRegAppTable = 12,
    kBuilderNoLayerZero = 13,
    kBuilderTransformBlockFailed = 14,
    kBuilderImageDictionaryFailed = 15,
    kBuilderImageDefinitionFailed = 16,
    kBuilderImageFailed = 17,
    kBuilderStopped = 18,
};

enum TranslationCode : uint16_t {
    kTranslationBuilderFailed = 0,
    kTranslationPolyline = 2,
    kTranslationEllipse = 7,
    kTranslationViewport = 10,
    kTranslationView = 11,
    kTranslationLayer = 12,
    kTranslationTextStyle = 13,
    kTranslationLightweightPolyline = 14,
    kTranslationImageDefinition = 15,
    kTranslationExtendedData = 19,
    kTranslationFont = 20,
    kTranslationImageLoad = 22,
    kTranslationNoStream = 25,
};

enum ResourceCode : uint16_t {
    kResourceMarkerSymbol = 0,
    kResourceFontName = 1,
    kResourceLayerUndefined = 2,
    kResourceImageFile = 3,
};

enum StreamCode : uint16_t { kStreamFileError = 0, kStreamInternetError = 1, kStreamNoFile = 2 };

CStatus makeStatus(uint16_t category, uint16_t code);
CStatus makeStatus(StatusCategory category, uint16_t code);
/// Throws the status.
[[noreturn]] void raise(StatusCategory category, uint16_t code);
[[noreturn]] void raiseOutOfMemory();

/// Keeps the first failure: a status is stored only while the word is 0.
void storeFirst(CStatus& word, CStatus status);
