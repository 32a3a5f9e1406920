#pragma once

#include <string>

#include "database/fileio/legacy/entity_record.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/crc16.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/vector2d.h"
#include "platform/system/bytes.h"

/// Reads the next bytes of a release-12 file, as many as it still has, and then takes the fields of
/// a header or a table record from them.
class KxDbR12FieldReader {
public:
    KxDbR12FieldReader(KxAfFile* file, size_t size)
        : m_file(file), m_bytes(fetch(file, size)), m_reader(m_bytes) {}
    KxDbR12FieldReader(const KxDbR12FieldReader&) = delete;

    bool failed() const { return m_reader.failed(); }
    size_t remaining() const { return m_reader.remaining(); }
    /// Of all the bytes that were taken so far.
    uint16_t checksum() const { return kxdbCrc16(kCrc16Seed, m_bytes.data(), m_reader.position()); }
    platform::ByteView take(size_t count) { return m_reader.take(count); }

    template <class Stored>
    Stored next() {
        return m_reader.read<Stored>();
    }

    /// Values that are stored at their own width, and points and vectors.
    template <class... Values>
    void read(Values&... values) {
        (readOne(values), ...);
    }

    /// Integers that are stored in a byte each.
    template <class... Values>
    void readBytes(Values&... values) {
        ((values = next<int8_t>()), ...);
    }

    /// A field of that width with its terminator, converted from the file's code page.
    std::string name(size_t width) {
        const bool isTagged = afdwgversion(m_file) >= KxR12::kFirstWithTaggedNames;
        const int codePage = isTagged ? next<uint8_t>() : afcodepage(m_file);
        const std::string_view field = platform::asText(take(width)).substr(0, width - 1);
        std::string text(field.substr(0, field.find('\0')));
        convertStringCodePage(currentCodePage(), text, codePage);
        return text;
    }

private:
    static platform::Bytes fetch(KxAfFile* file, size_t size) {
        platform::Bytes bytes(size);
        bytes.resize(size == 0 ? 0 : afread(bytes.data(), 1, size, file));
        return bytes;
    }

    template <class Value>
    void readOne(Value& value) {
        if constexpr (requires { value.z; }) {
            read(value.x, value.y, value.z);
        } else if constexpr (requires { value.y; }) {
            read(value.x, value.y);
        } else if constexpr (std::is_same_v<Value, KxCmColor>) {
            value = KxCmColor(next<uint16_t>());
        } else {
            value = next<Value>();
        }
    }

    KxAfFile* m_file;
    platform::Bytes m_bytes;
    platform::ByteReader m_reader;
};
