/*
 * Names each message of the shape engine by a set and a number, and fetches the text at the moment
 * of use. The text serves as the format for kxdbPrintf, so its placeholders must agree in order
 * and type with the arguments at each call. Strings are passed as character pointers.
 */
#pragma once

#include "database/runtime/formatted_output.h"
#include "database/runtime/message_file.h"

/// A message of the shape engine, in data/messages/vectorize.txt.
struct KxDbFontMessage {
    const char* format() const { return xmfGetMessage(set, number); }

    template <class... Arguments>
    void print(Arguments... arguments) const {
        kxdbPrintf(format(), arguments...);
    }

    int set;
    int number;
};

namespace KxDbFontMessages {

inline constexpr KxDbFontMessage kNoShapeFile{305, 8};
inline constexpr KxDbFontMessage kDamagedShapeFile{305, 9};
inline constexpr KxDbFontMessage kDamagedBigFont{305, 11};
inline constexpr KxDbFontMessage kNoFontInformation{305, 12};
inline constexpr KxDbFontMessage kFoundElsewhere{305, 21};
inline constexpr KxDbFontMessage kNameTooLong{305, 22};
inline constexpr KxDbFontMessage kDuplicateGlyph{570, 1};
inline constexpr KxDbFontMessage kMissingGlyph{570, 2};
inline constexpr KxDbFontMessage kFailedGlyph{570, 3};
inline constexpr KxDbFontMessage kBadGlyphCommand{571, 1};
inline constexpr KxDbFontMessage kGlyphStackOverflow{571, 2};
inline constexpr KxDbFontMessage kGlyphStackUnderflow{571, 3};

}  // namespace KxDbFontMessages
