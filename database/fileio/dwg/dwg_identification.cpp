/*
 * Tells which release a drawing file belongs to and whether the file is whole. identify looks up
 * the tag from the first bytes in the version table, and for older releases it notes the table
 * index and the code page on the file; the header reader and the version query both go through it.
 * The check for completeness combines that answer with what stands at the end of the file, either
 * a mark of incompleteness or, for older releases, a trailer with a checksum. Reading moves the
 * file's position, and kxdbGetDwgFileVersion is the function that puts it back.
 */
#include "database/fileio/dwg/dwg_identification.h"

#include <cstdio>
#include <cstring>

#include "database/core/legacy/legacy_services.h"
#include "database/fileio/dwg/dwg_version.h"
#include "database/fileio/dwg/file_code_page.h"
#include "database/fileio/dwg/sentinel.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/crc16.h"
#include "platform/system/bytes.h"

namespace {

constexpr int kFirstReadableEarlyMaintenance = 4;
constexpr int kTrailerSize = 154;
constexpr KxDbSentinel kIncompleteMark = {0x51, 0x19, 0xEE, 0xD3, 0x53, 0x5E, 0x69, 0x75,
                                          0xAD, 0x87, 0xEA, 0xFE, 0xF3, 0xA8, 0x39, 0x94};
constexpr int kIncompleteMarkSize = 2 * sizeof kIncompleteMark;

/// The first bytes of any drawing.
struct Prefix {
    static constexpr int kSize = 22;
    static constexpr int kMaintenanceByte = 11;
    static constexpr int kKindByte = 12;

    bool read(KxAfFile* file) {
        return afseek(file, 0, SEEK_SET) == 0 && afread(text, kSize, 1, file) == 1;
    }
    // Read as signed: a byte of 0xFF gives -1 and so falls below kFirstReadableEarlyMaintenance.
    int maintenance() const { return static_cast<signed char>(text[kMaintenanceByte]); }
    bool isOfKnownKind() const {
        // Accepts 1, or 0 followed by a byte that is not 0. The pairs 0, 5 and 1, 0 pass; 0, 0 and
        // 2, 0 do not.
        return text[kKindByte] == 1 || (text[kKindByte] == 0 && text[kKindByte + 1] != 0);
    }

    /// The place of its release in the table, or -1.
    int versionIndex() const {
        // The search runs backward, so a tag listed twice gives its later place: KX1014 gives 22,
        // not 21. The place is not the release's code; KX2.10 has place 4 and code 5.
        const std::span<const KxDbDwgVersionEntry> versions = kxdbDwgVersions();
        // The maintenance byte follows the tag's padding, so the text ends before it.
        auto index = static_cast<int>(versions.size()) - 1;
        while (index >= 0 && std::strcmp(versions[index].tag, text) != 0) --index;
        return index;
    }

    // One byte longer than what is read, so the text is terminated even if the file's bytes hold
    // no zero.
    char text[kSize + 1] = {};
};

int identify(KxDbLegacyContext& context, KxAfFile* file, Prefix& prefix) {
    if (!prefix.read(file)) return KxDwgFile::kUnreadable;
    const int index = prefix.versionIndex();
    if (index < 0)
        return std::string_view(prefix.text).starts_with("KX") ? KxDwgFile::kUnknownRelease
                                                               : KxDwgFile::kNoDrawing;

    const KxDbDwgVersionEntry& release = kxdbDwgVersions()[index];
    // A release that is too old is not held to the kind bytes and can still be reported as too
    // old.
    if (release.support != KxDbDwgVersionEntry::kTooOld && !prefix.isOfKnownKind())
        return KxDwgFile::kUnknownRelease;
    if (release.code == KxDwgVersion::kEarlyRelease14 &&
        prefix.maintenance() < kFirstReadableEarlyMaintenance) {
        return KxDwgFile::kUnknownRelease;
    }
    if (release.code < kDwgVersionR14) afsetdwgversion(file, index);
    // Support and KxDwgFile::Identity agree number for number, so the one is returned as the
    // other: kRefused, 2, arrives as kUnknownRelease. Changing either enum means changing both.
    if (release.code >= kDwgVersionR13)
        return release.support;  // its file header has the code page

    const int items[] = {kR12CodePageItem};
    KxDbR12HeaderValue values[] = {int32_t{0}};
    if (const int status = kxdbReadR12HeaderVars(context, file, items, values); status != 0)
        return status;
    // Null if the item came back as another type than int32_t; 0 then stands in for the stated
    // page.
    const auto* stated = std::get_if<int32_t>(values);
    afsetcodepage(file, kxdbRelease12FileCodePage(stated ? *stated : 0));
    return release.support;
}

}  // namespace

int kxdbReadDwgFileHeader(KxDbLegacyContext& context, KxAfFile* file) {
    Prefix prefix;
    return identify(context, file, prefix);
}

bool kxdbGetDwgFileVersion(KxDbLegacyContext& context, KxAfFile* file, int* version,
                           int* maintenanceVersion) {
    // Neither output is written on this return, so callers have to give them values beforehand.
    if (afsize(file) <= kxdbEmptyDwgHeaderSize()) return false;
    const int64_t position = aftell(file);
    Prefix prefix;
    const int identity = identify(context, file, prefix);
    const bool isReadable = identity == KxDwgFile::kReadable;
    *version = isReadable ? kxdbDwgVersionFromTag(prefix.text) : KxDwgVersion::kUnknown;
    *maintenanceVersion = isReadable && *version >= kDwgVersionR13 ? prefix.maintenance() : 0;
    // An unknown release still counts as an answer. A file tagged KX1010, which the table refuses,
    // gives true with the version kUnknown and maintenance 0.
    return afseek(file, position, SEEK_SET) == 0 &&
           (isReadable || identity == KxDwgFile::kUnknownRelease);
}

bool kxdbIsR13DwgFile(KxDbLegacyContext& context, KxAfFile* file) {
    int version = 0;
    int maintenance = 0;
    // kUnknown is 32766 and would pass as a late release by the comparison alone, hence the last
    // test.
    return kxdbGetDwgFileVersion(context, file, &version, &maintenance) &&
           version >= kDwgVersionR13 && version != KxDwgVersion::kUnknown;
}

bool kxdbDwgFileIncomplete(KxDbLegacyContext& context, KxAfFile* file) {
    if (afsize(file) <= kIncompleteMarkSize || kxdbEndsWithIncompleteMark(file)) return true;
    if (kxdbIsR13DwgFile(context, file)) return false;
    // The header is read first because it notes the version that afdwgversion returns. Releases
    // before the first with a trailer have nothing more to check.
    if (kxdbReadDwgFileHeader(context, file) >= 0 &&
        afdwgversion(file) < KxDwgVersion::kFirstWithTrailer)
        return false;
    // The seek also sets the position at which kxdbCheckR12Trailer starts.
    return afsize(file) <= kTrailerSize || afseek(file, -kTrailerSize, SEEK_END) != 0 ||
           !kxdbCheckR12Trailer(file);
}

bool kxdbEndsWithIncompleteMark(KxAfFile* file) {
    KxDbSentinel found[2];
    // A file whose end cannot be read is treated like one that carries the mark.
    if (afseek(file, -kIncompleteMarkSize, SEEK_END) != 0 ||
        afread(found, sizeof found, 1, file) != 1)
        return true;
    return found[0] == kIncompleteMark && found[1] == kxdbComplementOf(kIncompleteMark);
}

bool kxdbCheckR12Trailer(KxAfFile* file) {
    constexpr int kCountOffset = 30;
    constexpr int kEntriesOffset = 32;
    constexpr int kEntrySize = 10;
    constexpr int kFewestEntries = 8;
    constexpr int kMostEntries = 10;

    const int64_t start = aftell(file);
    // Zeroed, so that after a short read the missing fields are 0 and the version test refuses
    // them.
    uint8_t bytes[kTrailerSize] = {};
    const size_t size = afread(bytes, 1, sizeof bytes, file);
    const auto version = platform::loadLittle<int16_t>(bytes);
    const auto count = platform::loadLittle<int16_t>(bytes + kCountOffset);
    if (version < KxDwgVersion::kFirstWithTrailer || version > kDwgVersionR14 ||
        count < kFewestEntries || count > kMostEntries)
        return false;

    // The number of entries moves the fields behind them. With 8 entries the back pointer is at 32
    // + 80 = 112 and the checksum at 116; with 10 they are at 132 and 136, which still fits into
    // the 154 bytes.
    const size_t backPointerOffset = kEntriesOffset + kEntrySize * count;
    const size_t crcOffset = backPointerOffset + sizeof(int32_t);
    // The back pointer has to name the place one sentinel's length before the trailer. The
    // checksum covers everything in front of it, the back pointer included.
    return crcOffset + sizeof(uint16_t) <= size &&
           platform::loadLittle<int32_t>(bytes + backPointerOffset) ==
               start - std::ssize(kIncompleteMark) &&
           platform::loadLittle<uint16_t>(bytes + crcOffset) ==
               kxdbCrc16(kCrc16Seed, bytes, crcOffset);
}
