#pragma once

// Counts of pixels that the bridge's picture tests compare.

#include "platform/canvas/image.h"

namespace test {

/// How many pixels of two pictures of one size differ.
inline int differingPixels(const canvas::Image& first, const canvas::Image& second) {
    int differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) differing += first.at(x, y) != second.at(x, y);
    }
    return differing;
}

/// How many pixels of a picture on a black ground are drawn.
inline int inkedPixels(const canvas::Image& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked += image.at(x, y) != canvas::kBlack;
    }
    return inked;
}

}  // namespace test
