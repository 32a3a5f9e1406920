// The bytes of single groups. The sections of a drawing are in writer.cpp.

#include "database/fileio/dxf/file_filer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "database/core/fatal.h"
#include "database/core/id_ref_queue.h"
#include "database/fileio/dxf/shortest_fixed_text.h"
#include "database/runtime/number_text.h"
#include "database/runtime/plain_text.h"

namespace {

// Turns single DXF groups into bytes on one stream, as padded text lines or as raw binary values.
// The typed writers such as `writeDouble` look at the filer's status first, send the group code,
// then the value, and finish with `endObject`, which takes a stream failure into that status.
// After a failure they write nothing more until the status is reset. The value writers below them
// do not look at the status, so a caller that uses them directly must check it. The precision is
// shared state: a writer of reals sets it for its own group and `endReals` puts the default back.
constexpr char kModule[] = "dbdxf";
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kCodesPerRange = 10;
constexpr int kCodeWidth = 3;
constexpr int kInt16Width = 6;
constexpr int kInt32Width = 9;
constexpr int kRealWidth = 23;
// Room in characters, so the sign and the point count too; a value whose shortest text is longer
// takes the rounding path.
constexpr int kExactDigits = 15;
constexpr int kDatePlaces = 10;
constexpr size_t kNumberRoom = 48;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEscape = '^';
constexpr char kControlOffset = 64;
constexpr int kByteCodes[] = {80, 180};
/// A binary file gives a chunk one length byte, and readers refuse a length above this.
constexpr size_t kMaxBinaryChunkLength = 127;

bool isInRange(int code, int first) {
    return code >= first && code < first + kCodesPerRange;
}

/// Most reals of a drawing have a short form that needs no rounding. Empty for the others.
std::string_view shortRealText(double value, int places, char (&room)[kNumberRoom]) {
    // Negative zero compares equal to 0, so this assignment drops its sign.
    if (value == 0) value = 0;  // no negative zero
    auto [end, error] = kxdbShortestFixedText(room, room + kExactDigits, value);
    if (error != std::errc() || !std::isfinite(value)) return {};
    const char* const point = std::find(room, end, '.');
    if (point == end) end = std::ranges::copy(std::string_view(".0"), end).out;
    // The decimals must fit the precision, and the whole part with its point must leave room for
    // all `places` within the width. At 16 places 12.5 needs 2 + 1 + 16 = 19 characters and
    // passes; 12345678.5 needs 25 and is left to `roundedRealText`. At 0 places nothing passes, as
    // even ".0" has one decimal.
    const bool fits = end - point - 1 <= places && point - room + 1 + places <= kRealWidth;
    return fits ? std::string_view(room, end) : std::string_view();
}

// Takes the values that `shortRealText` answers with an empty text. Zeros at the end are dropped
// down to one decimal: "2.500" becomes "2.5" and "3.000" becomes "3.0".
std::string roundedRealText(double value, int places) {
    KxUnitSettings settings;
    settings.explicitPrecision = places;
    std::string text = kxdbFormatReal(KxUnits::modeWord(KxUnits::kNumber, KxUnits::kExplicitFormat),
                                      value, kRealWidth, settings);
    // A negative value whose digits all round to zero is written as zero, without its sign.
    if (text.starts_with('-') && text.find_first_of("123456789") == std::string::npos) {
        text.erase(0, 1);
    }
    // Without a point, or with an exponent, the last zeros carry value: stripping would turn "100"
    // into "1" and "1.5E+10" into "1.5E+1".
    if (text.find('.') == std::string::npos || text.find('E') != std::string::npos) return text;
    while (text.ends_with('0') && !text.ends_with(".0")) text.pop_back();
    return text;
}

// Keeps control bytes from breaking the line structure: a tab (9) becomes "^I" (9 + 64 = 73), and
// a caret becomes a caret and a blank. The reader's `decodeText` undoes both, so the two must
// change together.
std::string caretEscaped(std::string_view text) {
    std::string escaped;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte > INT8_MAX && kxdbMbcsCharKind(byte) != kSingleByteChar) {
            // Both bytes of a double-byte character are copied unread, because the second may have
            // the value of a caret. The increment steps over it, and `substr` copes with a lead
            // byte at the very end.
            escaped += text.substr(at++, 2);
        } else if (byte < ' ' || byte == kEscape) {
            escaped += kEscape;
            escaped += byte == kEscape ? ' ' : static_cast<char>(byte + kControlOffset);
        } else {
            escaped += text[at];
        }
    }
    return escaped;
}

}  // namespace

// `m_defaultPrecision` also decides between text and binary, so it must stay as given here;
// `setPrecision` changes `m_precision` alone.
KxDbDxfFileFiler::KxDbDxfFileFiler(KxDxfWriteStream& output, int precision, KxDbDwgVersion version,
                                   KxDb::MaintenanceReleaseVersion maintenance)
    : m_output(output),
      m_precision(precision),
      m_defaultPrecision(precision),
      m_version(version),
      m_maintenance(maintenance) {}

Ozra::ErrorStatus KxDbDxfFileFiler::dwgVersion(KxDbDwgVersion& version,
                                               KxDb::MaintenanceReleaseVersion& maintenance) const {
    version = m_version;
    maintenance = m_maintenance;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDxfFileFiler::setErrorV(Ozra::ErrorStatus status, const char*, va_list) {
    // The first failure is kept, and later ones do not replace it. The message and its arguments
    // are dropped.
    if (m_status == Ozra::eOk) m_status = status;
    return m_status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::rewindFiler() {
    kxdbFatal(kModule);
}

Ozra::ErrorStatus KxDbDxfFileFiler::readResBuf(resbuf*) {
    kxdbFatal(kModule);
}

void KxDbDxfFileFiler::setPrecision(int places) {
    // A negative `places` leaves the precision as it is, and one above `kMaxPrecision` is lowered
    // to it.
    if (!isBinary() && places >= 0) m_precision = std::min(places, kMaxPrecision);
}

Ozra::ErrorStatus KxDbDxfFileFiler::endObject() {
    if (m_status == Ozra::eOk && m_output.error() != 0) m_status = Ozra::eFilerError;
    return m_status;
}

// Typed groups ----------------------------------------------------------------------------------

bool KxDbDxfFileFiler::beginGroup(int code) {
    // Checked before the code goes out, so that a failed filer does not leave a group code without
    // its value.
    if (endObject() != Ozra::eOk) return false;
    writeGroupCode(code);
    return true;
}

Ozra::ErrorStatus KxDbDxfFileFiler::endReals() {
    // Runs even if the group was refused, so that its precision does not leak into the next real.
    restorePrecision();
    return endObject();
}

// A null id may go out under any code, but any other id needs a code of an id type. The id is
// written as the text of its handle.
Ozra::ErrorStatus KxDbDxfFileFiler::writeObjectId(int code, const KxDbObjectId& id) {
    const KxDb::DwgDataType type = kxdbGroupCodeToType(code);
    if (id && !KxDb::isIdType(type)) {
        m_status = Ozra::eInvalidDxfCode;
        return m_status;
    }
    // Ids written under an ownership code are also noted in the queue, if there is one, with their
    // kind of ownership. Null ids and other references are not.
    if (KxDbIdRefQueue* owned = id ? kxdbDxfOutReferenceQueue() : nullptr) {
        if (type == KxDb::kDwgHardOwnershipId) owned->append(id, KxDb::kHardOwnershipRef);
        if (type == KxDb::kDwgSoftOwnershipId) owned->append(id, KxDb::kSoftOwnershipRef);
    }
    return writeKxDbHandle(code, id.handle());
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeChar(int code, char value) {
    if (beginGroup(code)) writeInt8Value(static_cast<int8_t>(value));
    return endObject();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeString(int code, const char* text) {
    // A null text is written as an empty one, since the group code must have a value behind it.
    if (beginGroup(code)) writeStringValue(text ? text : "");
    return endObject();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeBChunk(int code, const kds_binary& chunk) {
    const std::string_view bytes(chunk.bytes, static_cast<size_t>(chunk.length));
    // A text file takes the whole chunk as one line, whatever its length.
    if (!isBinary()) {
        if (beginGroup(code)) writeChunkValue(bytes);
        return endObject();
    }
    // A longer chunk goes out as a run of groups with the same code, which readers join again.
    size_t done = 0;
    // The test comes last so that an empty chunk still gives one group, of length 0. A chunk of
    // 300 bytes goes out as 127, 127 and 46.
    do {
        const std::string_view piece = bytes.substr(done, kMaxBinaryChunkLength);
        if (!beginGroup(code)) break;
        writeChunkValue(piece);
        done += piece.size();
    } while (done < bytes.size());
    return endObject();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeKxDbHandle(int code, const KxDbHandle& handle) {
    return writeString(code, handle.text().c_str());
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeInt32(int code, int32_t value) {
    if (beginGroup(code)) writeInt32Value(value);
    return endObject();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeInt16(int code, int16_t value) {
    if (beginGroup(code)) writeInt16Value(value);
    return endObject();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeDouble(int code, double value, int places) {
    setPrecision(places);
    // Angles come in as radians and are stored in degrees. `writeDoubleValue` does not convert, so
    // whoever calls it directly for an angle must do so first.
    if (isInRange(code, KxDb::kDxfAngle)) value *= kDegreesPerRadian;
    if (beginGroup(code)) writeDoubleValue(value);
    return endReals();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writePoint2d(int code, const KxGePoint2d& point, int places) {
    setPrecision(places);
    if (endObject() == Ozra::eOk) writeXY(code, point.x, point.y);
    return endReals();
}

Ozra::ErrorStatus KxDbDxfFileFiler::writePoint3d(int code, const KxGePoint3d& point, int places) {
    // Normals ignore the caller's precision and take the highest one.
    setPrecision(isInRange(code, KxDb::kDxfNormal) ? kMaxPrecision : places);
    if (endObject() == Ozra::eOk) writeXYZ(code, point);
    return endReals();
}

// Values ----------------------------------------------------------------------------------------

void KxDbDxfFileFiler::writeIntByCode(int code, int32_t value) {
    // Code 83, for example, goes out as group 73 with its value cut to a signed byte, so 200 would
    // become -56. The byte still takes the form of a 16-bit value in the file, as `writeInt8Value`
    // passes it on.
    const bool standsForByte =
        std::ranges::any_of(kByteCodes, [&](int first) { return isInRange(code, first); });
    writeGroupCode(standsForByte ? code - kCodesPerRange : code);
    if (standsForByte || isInRange(code, KxDb::kDxfInt8)) {
        writeInt8Value(static_cast<int8_t>(value));
    } else if (isInRange(code, KxDb::kDxfInt32) || code == KxDb::kDxfXDataInt32) {
        writeInt32Value(value);
    } else {
        writeInt16Value(static_cast<int16_t>(value));
    }
}

// Y follows under the code plus 10, and `writeXYZ` adds Z under the code plus 20: a point at 11
// uses 11, 21 and 31.
void KxDbDxfFileFiler::writeXY(int code, double x, double y) {
    writeGroupCode(code);
    writeDoubleValue(x);
    writeGroupCode(code + kCodesPerRange);
    writeDoubleValue(y);
}

void KxDbDxfFileFiler::writeXYZ(int code, const KxGePoint3d& point) {
    writeXY(code, point.x, point.y);
    writeGroupCode(code + 2 * kCodesPerRange);
    writeDoubleValue(point.z);
}

void KxDbDxfFileFiler::writeLine(std::string_view text) {
    // A short line goes to the stream with its end in one piece.
    char room[kNumberRoom];
    if (text.size() + kLineEnd.size() <= sizeof room) {
        char* const end = std::ranges::copy(kLineEnd, std::ranges::copy(text, room).out).out;
        m_output.write(room, static_cast<size_t>(end - room));
        return;
    }
    m_output.write(text.data(), text.size());
    m_output.write(kLineEnd.data(), kLineEnd.size());
}

// Aligns the number to the right without measuring it first: the digits are put behind `width`
// blanks, and the line starts `width` characters before their end. With width 6, the value 7 keeps
// five blanks.
void KxDbDxfFileFiler::writeIntegerLine(int32_t value, int width) {
    char room[kNumberRoom];
    char* const digits = std::fill_n(room, width, ' ');
    char* const end = std::to_chars(digits, std::end(room) - kLineEnd.size(), value).ptr;
    // A number wider than the field starts at its first digit and is not cut: 1071 at width 3
    // takes four characters.
    const char* const start = std::min(digits, end - width);
    m_output.write(start, std::ranges::copy(kLineEnd, end).out - start);
}

void KxDbDxfFileFiler::writeGroupCode(int code) {
    if (!isBinary()) return writeIntegerLine(code, kCodeWidth);
    m_output.putShort(static_cast<int16_t>(code));
}

void KxDbDxfFileFiler::writeInt16Value(int16_t value) {
    if (!isBinary()) return writeIntegerLine(value, kInt16Width);
    m_output.putShort(value);
}

void KxDbDxfFileFiler::writeInt32Value(int32_t value) {
    if (!isBinary()) return writeIntegerLine(value, kInt32Width);
    m_output.putLong(value);
}

void KxDbDxfFileFiler::writeDoubleValue(double value) {
    // The text from `shortRealText` is a view into this buffer, which must therefore outlive the
    // call to `writeLine`.
    char room[kNumberRoom];
    if (isBinary()) {
        m_output.putDouble(value);
    } else if (const std::string_view text = shortRealText(value, m_precision, room);
               !text.empty()) {
        writeLine(text);
    } else {
        writeLine(roundedRealText(value, m_precision));
    }
}

void KxDbDxfFileFiler::writeDate(const KxDbDate& date) {
    if (isBinary()) return writeDoubleValue(date.julianFraction());
    char room[kNumberRoom];
    // Dates have ten decimal places whatever the current precision is, and keep their trailing
    // zeros.
    writeLine({room, std::to_chars(room, std::end(room), date.julianFraction(),
                                   std::chars_format::fixed, kDatePlaces)
                         .ptr});
}

// A binary text ends at its zero byte, so one inside the text would end it early for a reader. In
// a text file, plain ASCII goes out unchanged; as the check takes bytes as signed, those above 127
// are negative and go through `caretEscaped` as well.
void KxDbDxfFileFiler::writeStringValue(std::string_view text) {
    if (isBinary()) {
        m_output.write(text.data(), text.size());
        m_output.putByte(0);
    } else if (std::ranges::all_of(
                   text, [](signed char byte) { return byte >= ' ' && byte != kEscape; })) {
        writeLine(text);
    } else {
        writeLine(caretEscaped(text));
    }
}

void KxDbDxfFileFiler::writeChunkValue(std::string_view bytes) {
    if (isBinary()) {
        // The length has one byte, so the caller must keep the chunk within
        // `kMaxBinaryChunkLength`, as `writeBChunk` does.
        m_output.putByte(static_cast<uint8_t>(bytes.size()));
        m_output.write(bytes.data(), bytes.size());
        return;
    }
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    // Read as unsigned, since a negative byte would give a wrong index. The byte 63 gives 63 / 16
    // = 3 and a remainder of 15, hence "3F".
    for (const uint8_t byte : bytes) {
        text += kDigits[byte / kDigits.size()];
        text += kDigits[byte % kDigits.size()];
    }
    writeLine(text);
}
