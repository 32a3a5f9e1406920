#include "database/runtime/plain_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "database/runtime/locale_info.h"
#include "platform/system/ascii.h"
#include "platform/system/code_page.h"

namespace {

constexpr int kByteValues = 256;
constexpr uint8_t kFirstNonAscii = 0x80;
constexpr uint8_t kFirstTrailByte = 0x40;
constexpr uint8_t kLastTrailByte = 0xFE;
constexpr uint8_t kDelete = 0x7F;

/// How much longer than its new text a block may be and still be kept.
constexpr size_t kMaxSlack = 16;

constexpr struct {
    std::string_view oldCode;
    std::string_view newCode;
} kPercentCodes[] = {{"%%127", "%%d"}, {"%%128", "%%p"}, {"%%129", "%%c"}};

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](uint8_t byte) { return byte < kFirstNonAscii; });
}

}  // namespace

int kxdbStrICmp(const char* left, const char* right) {
    const platform::CodePage& page = kxdbLocaleInfo().page();
    const int order = isAscii(left) && isAscii(right)
                          ? platform::compareNoCase(left, right)
                          : page.lowerCased(left).compare(page.lowerCased(right));
    return (order > 0) - (order < 0);
}

void kxdbToUpper(char* text) {
    kxdbLocaleInfo().toUpper(text);
}

int kxdbConcat(char* destination, const char* first, const char* second) {
    const std::string joined = std::string(first) + second;
    kxdbStrNCopy(destination, joined.c_str(), joined.size());
    return 0;
}

char* kxdbStrNCopy(char* destination, const char* text, size_t count) {
    const size_t length = text ? strnlen(text, count) : 0;
    if (length > 0) std::memmove(destination, text, length);
    destination[length] = '\0';
    return destination;
}

void* kxdbAllocZero(size_t size) {
    return std::calloc(std::max<size_t>(size, 1), 1);
}

void kxdbFreeText(char** holder) {
    std::free(*holder);
    *holder = nullptr;
}

char* kxdbAssignText(const char* text, char** holder) {
    if (text && *holder) {
        const size_t length = std::strlen(text);
        const size_t room = std::strlen(*holder);
        if (room >= length && room <= length + kMaxSlack)
            return kxdbStrNCopy(*holder, text, length);
    }
    char* const copy = text ? strdup(text) : nullptr;
    kxdbFreeText(holder);
    *holder = copy;
    return copy;
}

void kxdbConvertOldPercentCodes(std::string& text) {
    for (const auto& [oldCode, newCode] : kPercentCodes) {
        for (size_t at = text.find(oldCode); at != std::string::npos; at = text.find(oldCode, at)) {
            text.replace(at, oldCode.size(), newCode);
        }
    }
}

void kxdbConvertOldPercentCodes(char* text) {
    std::string converted = text;
    kxdbConvertOldPercentCodes(converted);
    kxdbStrNCopy(text, converted.c_str(), converted.size());
}

KxMbcsCharKind kxdbMbcsCharKind(uint16_t code) {
    const platform::CodePage& page = kxdbLocaleInfo().page();
    const auto first = static_cast<uint8_t>(code / kByteValues);
    const auto second = static_cast<uint8_t>(code % kByteValues);
    if (first == 0) return page.isLeadByte(second) ? kLoneLeadByte : kSingleByteChar;
    if (!page.isLeadByte(first)) return kSingleByteChar;
    const bool isTrail = second >= kFirstTrailByte && second <= kLastTrailByte && second != kDelete;
    return isTrail ? kDoubleByteChar : kLeadByteWithBadTrail;
}
