/*
 * Turns what the readers have to say into numbered texts of the string table. Remarks go out
 * through kxdbPrintf, failures through the host's console. The text of a failure is itself a
 * format, which takes the words found for a status, a text of the caller's, or nothing.
 */
#include "database/fileio/reader_messages.h"

#include <cstdarg>

#include "database/include/host_services.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"

namespace {

/// Followed by the plural, and then by both for a 3D polyline.
constexpr int kAddedVertexString = 16188;
constexpr int kObjectRemarkString = 16192;

// The format comes from the string table, so its placeholders have to agree with the arguments
// that the caller passes.
void tellHost(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    kxdbHostApplicationServices()->consoleMessage(format, arguments);
    va_end(arguments);
}

/// The words that say why a part of a drawing cannot be read, to follow a colon.
enum FailureWords {
    // The values are numbers of the string table and go to kxdbString as they are.
    kEndsTooEarly = 18930,
    kWrongCheckSum = 18931,
    kWrongMarker = 18932,
    kUnreadableRelease = 18933,
    kUnknownCodePage = 18934,
    kNoMemory = 18935,
    kNotOpened = 18936,
    kTooManyOpen = 18937,
    kOutOfRange = 18938,
    kNotInForm = 18939,
    kMissingObject = 18940,
    kSameHandle = 18941,
    kWrongKind = 18942,
    kBeyondRepair = 18943,
    kTextTooLong = 18944,
    kNotValid = 18945,
};

/// Every status that a reader of drawing files answers has words of its own; any other has the
/// last ones.
constexpr struct {
    // Several statuses may share the same words, but a status should stand here once, as the
    // search stops at the first match.
    Ozra::ErrorStatus status;
    FailureWords words;
} kWordsOfStatus[] = {
    {Ozra::eEndOfFile, kEndsTooEarly},
    {Ozra::ePastEndOfData, kEndsTooEarly},
    {Ozra::eDwgCRCDoesNotMatch, kWrongCheckSum},
    {Ozra::eDwgSentinelDoesNotMatch, kWrongMarker},
    {Ozra::eInvalidDwgVersion, kUnreadableRelease},
    {Ozra::eBadCodePage, kUnknownCodePage},
    {Ozra::eOutOfMemory, kNoMemory},
    {Ozra::eFileInternalErr, kNotOpened},
    {Ozra::eFileAccessErr, kNotOpened},
    {Ozra::eFileTooManyOpen, kTooManyOpen},
    {Ozra::eOutOfRange, kOutOfRange},
    {Ozra::eInvalidInput, kOutOfRange},
    {Ozra::eInvalidIndex, kOutOfRange},
    {Ozra::eFilerError, kNotInForm},
    {Ozra::eDwgObjectImproperlyRead, kNotInForm},
    {Ozra::eBrokenHandle, kMissingObject},
    {Ozra::eUnknownHandle, kMissingObject},
    {Ozra::eNullObjectId, kMissingObject},
    {Ozra::eHandleInUse, kSameHandle},
    {Ozra::eHandleExists, kSameHandle},
    {Ozra::eWrongObjectType, kWrongKind},
    {Ozra::eUnexpectedClass, kWrongKind},
    {Ozra::eIllegalEntityType, kWrongKind},
    {Ozra::eNotThatKindOfClass, kWrongKind},
    {Ozra::eBadDwgTrailer, kBeyondRepair},
    {Ozra::eDwgNotRecoverable, kBeyondRepair},
    {Ozra::eStringTooLong, kTextTooLong},
};

// For example, eHandleExists gives 18941, and a status that is not in the table gives 18945.
int readFailureWords(Ozra::ErrorStatus status) {
    for (const auto& [known, words] : kWordsOfStatus) {
        if (known == status) return words;
    }
    return kNotValid;
}

}  // namespace

void kxdbReportAddedVertices(bool is2d, int added) {
    // One vertex for a 2D polyline gives 16188; two for a 3D one give 16188 + 1 + 2 = 16191. A
    // count other than 1 takes the plural.
    kxdbPrintf("%s", kxdbString(kAddedVertexString + (added == 1 ? 0 : 1) + (is2d ? 0 : 2)));
}

void kxdbReportObjectMessage(const char* text) {
    // The remark is an argument and not the format, so a percent sign in it is printed as it
    // stands.
    kxdbPrintf(kxdbString(kObjectRemarkString), text);
}

void kxdbReportReadFailure(int message, Ozra::ErrorStatus status) {
    tellHost(kxdbString(message), kxdbString(readFailureWords(status)));
}

void kxdbReportReadFailure(int message, const char* argument) {
    tellHost(kxdbString(message), argument);
}

void kxdbReportReadFailure(int message) {
    tellHost(kxdbString(message));
}
