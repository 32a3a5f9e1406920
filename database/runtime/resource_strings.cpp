#include "database/include/resource_strings.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/runtime/resource_library.h"

namespace {

constexpr int kStaticBufferSize = 512;
constexpr int kShortBufferSize = 256;

const char* findString(const KxResourceLibrary& library, int id) {
    const auto found =
        std::ranges::lower_bound(library.strings, id, {}, &KxResourceLibrary::String::id);
    return found != library.strings.end() && found->id == id ? found->text : nullptr;
}

int copyCut(std::string_view text, char* destination, int capacity) {
    const size_t length = text.copy(destination, capacity - 1);
    destination[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace

const char* kxdbString(int id) {
    const char* text = findString(kxdbres, id);
    return text ? text : "";
}

const char* get_rc_str_static(int id) {
    static char buffer[kStaticBufferSize];
    copyCut(kxdbString(id), buffer, sizeof buffer);
    return buffer;
}

const char* get_rc_str_short(int id) {
    static char buffer[kShortBufferSize];
    copyCut(kxdbString(id), buffer, sizeof buffer);
    return buffer;
}

char* get_rc_str_dynamic(int id) {
    return strdup(kxdbString(id));
}

char kxdbMessageChar(int id) {
    return kxdbString(id)[0];
}

int kxdbLoadText(int id, const char* defaultText, char* destination, int capacity,
                 const KxResourceLibrary* library) {
    if (capacity < 1) return 0;
    if (const char* text = library ? findString(*library, id) : nullptr) {
        return copyCut(text, destination, capacity);
    }
    if (defaultText) return copyCut(defaultText, destination, capacity) + 1;
    return copyCut("", destination, capacity);
}
