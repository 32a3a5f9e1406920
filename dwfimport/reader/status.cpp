/*
 * Builds the 32-bit statuses, throws them, and keeps the first one in a status word. A category
 * other than the fixed one gets its number when a status of it is first made, so the numbers
 * depend on the order of use within the process.
 */
#include "dwfimport/reader/status.h"

namespace {

constexpr int kCategoryShift = 16;

uint16_t nextCategory() {
    // The fixed category has 1, so the first one asked for here gets 2.
    static uint16_t last = kGeneralCategory;
    return ++last;
}

uint16_t categoryNumber(StatusCategory category) {
    // Each is numbered when it is first asked for.
    switch (category) {
        case StatusCategory::kBuilder: {
            static const uint16_t number = nextCategory();
            return number;
        }
        case StatusCategory::kTranslation: {
            static const uint16_t number = nextCategory();
            return number;
        }
        case StatusCategory::kResource: {
            static const uint16_t number = nextCategory();
            return number;
        }
        case StatusCategory::kStream: {
            static const uint16_t number = nextCategory();
            return number;
        }
    }
    return kGeneralCategory;
}

}  // namespace

CStatus makeStatus(uint16_t category, uint16_t code) {
    // Category 2 with code 25 gives 2 * 65536 + 25 = 131097.
    return static_cast<CStatus>(category) << kCategoryShift | code;
}

CStatus makeStatus(StatusCategory category, uint16_t code) {
    return makeStatus(categoryNumber(category), code);
}

void raise(StatusCategory category, uint16_t code) {
    throw makeStatus(category, code);
}

void raiseOutOfMemory() {
    throw makeStatus(kGeneralCategory, kOutOfMemory);
}

void storeFirst(CStatus& word, CStatus status) {
    if (word == 0) word = status;
}
