#pragma once

#include <span>

struct KxResourceLibrary {
    struct String {
        int id;
        const char* text;
    };

    /// In the order of their ids.
    std::span<const String> strings;
};

/// The build makes it from data/strings/.
extern const KxResourceLibrary kxdbres;
