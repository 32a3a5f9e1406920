/*
 * Turns an Ozra::ErrorStatus into text that a message or log can show. A status listed in the
 * switch gives its own identifier as a string literal, picked at compile time by the macro. A
 * value that the switch doesn't list falls through to the public function, which formats its
 * number into one static buffer. Callers therefore always get a non-null pointer that they must
 * not free, but only the identifiers stay unchanged for the whole run.
 */
#include "database/include/status_text.h"

#include <cstdio>

// Writes one case of the switch, so that the label and its text cannot drift apart:
// KXDB_NAMED(eOk) becomes case Ozra::eOk: return "eOk". The # operator takes the argument as it is
// spelled, hence without the Ozra:: qualifier. The closing semicolon is left to the place of use.
#define KXDB_NAMED(status) \
    case Ozra::status:     \
        return #status

namespace {

// Gives null for a status without a line here, which is how the caller knows to format the number
// instead. A new status needs one more line to be shown by name. The order of the lines has no
// effect, but two enumerators of equal value cannot both be listed, since a switch refuses
// duplicate cases.
const char* identifierOf(Ozra::ErrorStatus status) {
    switch (status) {
        KXDB_NAMED(eOk);
        KXDB_NAMED(eNotImplemented);
        KXDB_NAMED(eNotApplicable);
        KXDB_NAMED(eInvalidInput);
        KXDB_NAMED(eAmbiguousInput);
        KXDB_NAMED(eAmbiguousOutput);
        KXDB_NAMED(eOutOfMemory);
        KXDB_NAMED(eBufferTooSmall);
        KXDB_NAMED(eHandleExists);
        KXDB_NAMED(eNullHandle);
        KXDB_NAMED(eBrokenHandle);
        KXDB_NAMED(eUnknownHandle);
        KXDB_NAMED(eHandleInUse);
        KXDB_NAMED(eNullObjectPointer);
        KXDB_NAMED(eNullObjectId);
        KXDB_NAMED(eNullBlockName);
        KXDB_NAMED(eNullEntityPointer);
        KXDB_NAMED(eIllegalEntityType);
        KXDB_NAMED(eKeyNotFound);
        KXDB_NAMED(eDuplicateKey);
        KXDB_NAMED(eInvalidIndex);
        KXDB_NAMED(eDuplicateIndex);
        KXDB_NAMED(eAlreadyInDb);
        KXDB_NAMED(eOutOfDisk);
        KXDB_NAMED(eDeletedEntry);
        KXDB_NAMED(eNegativeValueNotAllowed);
        KXDB_NAMED(eInvalidExtents);
        KXDB_NAMED(eInvalidKdsName);
        KXDB_NAMED(eInvalidSymbolTableName);
        KXDB_NAMED(eInvalidKey);
        KXDB_NAMED(eWrongObjectType);
        KXDB_NAMED(eWrongDatabase);
        KXDB_NAMED(eObjectToBeDeleted);
        KXDB_NAMED(eInvalidDwgVersion);
        KXDB_NAMED(eAnonymousEntry);
        KXDB_NAMED(eIllegalReplacement);
        KXDB_NAMED(eEndOfObject);
        KXDB_NAMED(eEndOfFile);
        KXDB_NAMED(eIsReading);
        KXDB_NAMED(eIsWriting);
        KXDB_NAMED(eNotOpenForRead);
        KXDB_NAMED(eNotOpenForWrite);
        KXDB_NAMED(eNotThatKindOfClass);
        KXDB_NAMED(eInvalidDxfCode);
        KXDB_NAMED(eInvalidResBuf);
        KXDB_NAMED(eBadDxfSequence);
        KXDB_NAMED(eFilerError);
        KXDB_NAMED(eVertexAfterFace);
        KXDB_NAMED(eInvalidFaceVertexIndex);
        KXDB_NAMED(eInvalidMeshVertexIndex);
        KXDB_NAMED(eOtherObjectsBusy);
        KXDB_NAMED(eMustFirstAddBlockToDb);
        KXDB_NAMED(eCannotNestBlockDefs);
        KXDB_NAMED(eDwgRecoveredOK);
        KXDB_NAMED(eDwgNotRecoverable);
        KXDB_NAMED(eDxfPartiallyRead);
        KXDB_NAMED(eDxfReadAborted);
        KXDB_NAMED(eDxbPartiallyRead);
        KXDB_NAMED(eDwgCRCDoesNotMatch);
        KXDB_NAMED(eDwgSentinelDoesNotMatch);
        KXDB_NAMED(eDwgObjectImproperlyRead);
        KXDB_NAMED(eNoInputFiler);
        KXDB_NAMED(eDxbReadAborted);
        KXDB_NAMED(eFileLockedByOZRA);
        KXDB_NAMED(eFileAccessErr);
        KXDB_NAMED(eFileSystemErr);
        KXDB_NAMED(eFileInternalErr);
        KXDB_NAMED(eFileTooManyOpen);
        KXDB_NAMED(eWasErased);
        KXDB_NAMED(ePermanentlyErased);
        KXDB_NAMED(eWasOpenForRead);
        KXDB_NAMED(eWasOpenForWrite);
        KXDB_NAMED(eWasOpenForUndo);
        KXDB_NAMED(eWasNotifying);
        KXDB_NAMED(eWasOpenForNotify);
        KXDB_NAMED(eOnLockedLayer);
        KXDB_NAMED(eMustOpenThruOwner);
        KXDB_NAMED(eSubentitiesStillOpen);
        KXDB_NAMED(eAtMaxReaders);
        KXDB_NAMED(eIsWriteProtected);
        KXDB_NAMED(eIsXRefObject);
        KXDB_NAMED(eNotAnEntity);
        KXDB_NAMED(eHadMultipleReaders);
        KXDB_NAMED(eDuplicateRecordName);
        KXDB_NAMED(eXRefDependent);
        KXDB_NAMED(eWasNotOpenForWrite);
        KXDB_NAMED(eCloseWasNotifying);
        KXDB_NAMED(eCloseModifyAborted);
        KXDB_NAMED(eClosePartialFailure);
        KXDB_NAMED(eCloseFailObjectDamaged);
        KXDB_NAMED(eCannotBeErasedByCaller);
        KXDB_NAMED(eInsertAfter);
        KXDB_NAMED(eFixedAllErrors);
        KXDB_NAMED(eLeftErrorsUnfixed);
        KXDB_NAMED(eUnrecoverableErrors);
        KXDB_NAMED(eNoDatabase);
        KXDB_NAMED(eXdataSizeExceeded);
        KXDB_NAMED(eRegappIdNotFound);
        KXDB_NAMED(eRepeatEntity);
        KXDB_NAMED(eRecordNotInTable);
        KXDB_NAMED(eIteratorDone);
        KXDB_NAMED(eNullIterator);
        KXDB_NAMED(eNotInBlock);
        KXDB_NAMED(eOwnerNotInDatabase);
        KXDB_NAMED(eOwnerNotOpenForRead);
        KXDB_NAMED(eOwnerNotOpenForWrite);
        KXDB_NAMED(eExplodeBeforeTransform);
        KXDB_NAMED(eGeneralModelingFailure);
        KXDB_NAMED(eOutOfRange);
        KXDB_NAMED(eNonCoplanarGeometry);
        KXDB_NAMED(eDegenerateGeometry);
        KXDB_NAMED(eInvalidAxis);
        KXDB_NAMED(ePointNotOnEntity);
        KXDB_NAMED(eSingularPoint);
        KXDB_NAMED(eStringTooLong);
        KXDB_NAMED(eInvalidSymTableFlag);
        KXDB_NAMED(eUndefinedLineType);
        KXDB_NAMED(eInvalidTextStyle);
        KXDB_NAMED(eTooFewLineTypeElements);
        KXDB_NAMED(eTooManyLineTypeElements);
        KXDB_NAMED(eExcessiveItemCount);
        KXDB_NAMED(eIgnoredLinetypeRedef);
        KXDB_NAMED(eBadUCS);
        KXDB_NAMED(eBadPaperspaceView);
        KXDB_NAMED(eSomeInputDataLeftUnread);
        KXDB_NAMED(eNoInternalSpace);
        KXDB_NAMED(eUserBreak);
        // Takes enumerators that have no line above as well as integers cast to the enum. With a
        // default present, the usual compiler warning about unhandled enumerators stays quiet, so
        // a forgotten status shows only as a number at run time.
        default:
            return nullptr;
    }
}

}  // namespace

// The text for an unlisted status lives in a buffer that the next such call overwrites; a caller
// that wants to keep it must copy it. Unlike the identifiers, that text ends in a newline.
const char* ozraErrorStatusText(Ozra::ErrorStatus status) {
    if (const char* identifier = identifierOf(status)) return identifier;

    // Sized by the longest text possible with a 32-bit int: 14 characters of words and space, 11
    // for the lowest number, the newline and the terminating null make 27 bytes.
    static char unknown[sizeof "Unknown error -2147483648\n"];
    // The cast gives the variadic call the int that %d expects, whatever type underlies the enum.
    // A status of -5 comes out as "Unknown error -5" and a newline.
    std::snprintf(unknown, sizeof unknown, "Unknown error %d\n", static_cast<int>(status));
    return unknown;
}
