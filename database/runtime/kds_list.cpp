#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "database/core/host_defaults.h"
#include "database/include/kds.h"
#include "database/include/memory.h"
#include "database/include/resource_strings.h"

namespace {

constexpr int kNoRoomForChunkText = 18621;
constexpr int kInvalidCodeText = 18622;

/// What follows a code among the arguments.
enum class Argument { Invalid, Nothing, Text, Binary, Point, Real, Int16, Int32, Name };

Argument argumentOfResultType(int code) {
    switch (code) {
        case Kds::kReal:
        case Kds::kAngle:
        case Kds::kOrientation:
            return Argument::Real;
        case Kds::kPoint:
        case Kds::kPoint3d:
            return Argument::Point;
        case Kds::kShort:
            return Argument::Int16;
        case Kds::kLong:
            return Argument::Int32;
        case Kds::kText:
        case Kds::kGroupZero:
            return Argument::Text;
        case Kds::kEntityName:
        case Kds::kSelectionSet:
            return Argument::Name;
        case Kds::kVoid:
        case Kds::kListBegin:
        case Kds::kListEnd:
        case Kds::kDottedPairEnd:
        case Kds::kNil:
        case Kds::kTrue:
            return Argument::Nothing;
        default:
            return Argument::Invalid;
    }
}

Argument argumentOfGroup(int code) {
    if (code == KxDb::kDxfEntityName || code == KxDb::kDxfHeadEntityName) return Argument::Name;
    if (code == KxDb::kDxfXDataMark) return Argument::Nothing;
    if (code == KxDb::kDxfXDataBinary) return Argument::Binary;
    if (code == KxDb::kDxfXDataInt32) return Argument::Int32;

    // Each row holds up to the next.
    static constexpr struct {
        int firstCode;
        Argument argument;
    } kRanges[] = {
        {0, Argument::Text},      {10, Argument::Point},    {20, Argument::Real},
        {60, Argument::Int16},    {90, Argument::Int32},    {100, Argument::Text},
        {110, Argument::Invalid}, {140, Argument::Real},    {150, Argument::Invalid},
        {170, Argument::Int16},   {180, Argument::Invalid}, {210, Argument::Point},
        {220, Argument::Invalid}, {270, Argument::Int16},   {290, Argument::Invalid},
        {300, Argument::Text},    {310, Argument::Binary},  {320, Argument::Name},
        {370, Argument::Invalid},
    };
    constexpr unsigned kCodePeriod = 512;
    const long magnitude =
        code >= KxDb::kDxfXDataText ? code - KxDb::kDxfXDataText : std::labs(code);
    const int reduced = magnitude % kCodePeriod;
    const auto next =
        std::ranges::find_if(kRanges, [&](auto row) { return row.firstCode > reduced; });
    return std::prev(next)->argument;
}

int storedCode(int code) {
    if (code == Kds::kAngle || code == Kds::kOrientation) return Kds::kReal;
    return code == Kds::kGroupZero ? KxDb::kDxfObjectType : code;
}

class ListBuilder {
public:
    explicit ListBuilder(va_list arguments) { va_copy(m_arguments, arguments); }
    ListBuilder(const ListBuilder&) = delete;
    ListBuilder& operator=(const ListBuilder&) = delete;
    ~ListBuilder() { va_end(m_arguments); }

    resbuf* build(int code) {
        for (; code != 0 && std::labs(code) != Kds::kNone; code = take<int>()) {
            if (code == Kds::kChain) {
                link(take<resbuf*>());
            } else if (!addItem(code)) {
                return nullptr;
            }
        }
        return m_chain.release();
    }

private:
    template <typename T>
    T take() {
        ++m_taken;
        return va_arg(m_arguments, T);
    }

    void link(resbuf* chain) {
        if (m_tail) {
            m_tail->next = chain;
        } else {
            m_chain.reset(chain);
        }
        for (; chain; chain = chain->next) m_tail = chain;
    }

    bool addItem(int code) {
        const Argument argument =
            code > Kds::kNone ? argumentOfResultType(code) : argumentOfGroup(code);
        if (argument == Argument::Invalid) {
            kxrxPrintf(kxdbString(kInvalidCodeText), m_taken);
            return false;
        }
        resbuf* item = kxdbNewResBuf(storedCode(code));
        if (!item) return false;
        link(item);
        return fill(*item, argument);
    }

    bool fill(resbuf& item, Argument argument) {
        resbuf::Value& value = item.value;
        switch (argument) {
            case Argument::Text:
                return fillText(item, take<const char*>());
            case Argument::Binary:
                return fillBytes(item, *take<const kds_binary*>());
            case Argument::Point:
                std::copy_n(take<const double*>(), std::size(value.point), value.point);
                break;
            case Argument::Name:
                std::copy_n(take<const intptr_t*>(), std::size(value.name), value.name);
                break;
            case Argument::Real:
                value.real = take<double>();
                break;
            case Argument::Int16:
                value.int16 = static_cast<std::int16_t>(take<int>());
                break;
            case Argument::Int32:
                value.int32 = take<std::int32_t>();
                break;
            case Argument::Nothing:
            case Argument::Invalid:
                value.int16 = -1;
                break;
        }
        return true;
    }

    static bool fillText(resbuf& item, const char* text) { return item.setText(text ? text : ""); }

    static bool fillBytes(resbuf& item, const kds_binary& chunk) {
        const bool isFilled = chunk.length > 0
                                  ? item.setBytes(std::string_view(chunk.bytes, chunk.length))
                                  : setEmptyChunk(item);
        if (!isFilled) kxrxPrintf("%s", kxdbString(kNoRoomForChunkText));
        return isFilled;
    }

    /// An empty chunk still gets a block of its own, of one byte.
    static bool setEmptyChunk(resbuf& item) {
        char* block = nullptr;
        if (newKxDbBuffer(block, 1) != Ozra::eOk) return false;
        *block = '\0';
        item.value.binary = {0, block};
        return true;
    }

    va_list m_arguments;
    int m_taken = 1;
    KxDbResBufChain m_chain;
    resbuf* m_tail = nullptr;
};

}  // namespace

resbuf* kds_buildlist(int code, ...) {
    va_list arguments;
    va_start(arguments, code);
    resbuf* chain = ListBuilder(arguments).build(code);
    va_end(arguments);
    return chain;
}
