#pragma once

#include "database/core/host_defaults.h"
#include "database/include/resource_strings.h"

/// The dynamic linker's strings.
enum KxRxLinkerMessage {
    kAlreadyLoadedText = 18001,
    kLoadFailedText = 18002,
    kNoEntryPointText = 18004,
    kNoHandleText = 18005,
    kServiceTakenText = 18006,
    kReactorsLeftText = 18007,
    kNoSymbolText = 18008,
    kNotRegisteredText = 18009,
    kLoadForbiddenText = 18010,
    kUnloadRefusedText = 18012,
    kSystemErrorText = 18022,
    kWrongVersionText = 18024,
    kNoSetPtpText = 18025,
    kUnloadableText = 18026,
    kMissingFunctionText = 18027,
    kMissingLibraryText = 18028,
};

/// Prints a message if that is wanted. Answers false, for a caller that fails with it.
template <typename... Arguments>
bool kxrxRefuse(bool print, KxRxLinkerMessage message, Arguments... arguments) {
    if (print) kxrxPrintf(kxdbString(message), arguments...);
    return false;
}
