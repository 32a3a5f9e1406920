/*
 * Carries solid bodies between the kernel and drawing files, as DWG blocks and as DXF groups. A
 * DWG block is empty, binary or text; text is collected in memory, then cut into scrambled chunks
 * or lines. The kernel's stream callbacks have no context argument, so the file-scope variables
 * must be set before each stream call, and two such calls must not overlap. When the module is
 * missing or refuses a text, the text stays in the shape and is written back on saving.
 */
#include "database/solids/modeler/modeler_data.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/library.h"
#include "database/include/resbuf.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "database/solids/messages.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/statuses.h"
#include "platform/system/temporary.h"

namespace {

// Writer and reader share this limit: `readBlock` refuses longer chunks, so raising it for writing
// makes files that a reader with the old limit rejects.
constexpr size_t kChunkSize = 4096;
constexpr size_t kLineSize = 255;
// The number at the start of a text whose DWG form gets its decimal commas repaired.
constexpr int kDecimalCommaVersion = 106;
constexpr int kUndoSaveVersion = 0;
// Both versions are read, but only the scrambled one is written.
enum TextVersion : int16_t { kPlain = 0, kScrambled = 1 };
enum Group { kLineEnd = 1, kLinePiece = 3, kVersion = 70 };

std::optional<platform::TemporaryPath> g_tempFile;
// Borrowed from the caller, and meant for use only while a binary stream call is running.
KxDbDwgFiler* g_streamFiler = nullptr;
std::string* g_textOut = nullptr;
std::string_view g_textIn;

/// Is its own inverse.
void scramble(std::string& text) {
    for (char& c : text) {
        // Mirrors the printable range: '!' + '~' is 33 + 126 = 159, so 'A' (65) becomes '^' (94)
        // and '^' becomes 'A' again. Spaces and line ends lie outside the range and stay.
        if (c >= '!' && c <= '~') c = static_cast<char>('!' + '~' - c);
    }
}

void repairDecimalCommas(std::string& text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The bounds leave out the first and last character, so both neighbours exist and texts
    // shorter than three characters are untouched. "1,5" becomes "1.5", while "1, 5" stays.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) text[i] = '.';
    }
}

uint32_t checksumOf(std::string_view chunk) {
    uint32_t sum = 0;
    for (size_t i = 0; i < chunk.size(); ++i) {
        // Byte i goes to position i % 4: "AB" gives 0x41 ^ 0x4200 = 0x4241. The sign extension
        // belongs to the sum, as a byte from 0x80 up also flips the bits above its own place.
        sum ^= static_cast<uint32_t>(static_cast<int8_t>(chunk[i])) << (8 * (i % 4));
    }
    return sum;
}

int leadingNumber(std::string_view text) {
    // For a blank text the search answers `npos`, and the minimum turns that into the whole
    // length. Without digits the result is 0; "  106 0" gives 106.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

KxModeler::List listOf(void* body) {
    KxModeler::List list;
    list.append(body);
    return list;
}

void deleteAll(KxModeler::List& bodies) {
    // The kernel's objects have to go before the list is emptied, since the list holds their only
    // handles here.
    for (void* body : bodies) KxModeler::deleteEntity(body);
    bodies.reset(0);
}

// The kernel's text, which passes through memory.

bool appendText(const void* bytes, size_t count) {
    g_textOut->append(static_cast<const char*>(bytes), count);
    return true;
}

/// Takes nothing when fewer bytes are left than asked for, which the kernel takes as the end.
bool takeText(void* bytes, size_t count) {
    if (count > g_textIn.size()) return false;
    std::copy_n(g_textIn.data(), count, static_cast<char*>(bytes));
    g_textIn.remove_prefix(count);
    return true;
}

// Collects into a local string, so `text` keeps its old content when the kernel fails.
Ozra::ErrorStatus textOf(const KxModeler::List& bodies, std::string& text) {
    std::string written;
    g_textOut = &written;
    const Ozra::ErrorStatus status = KxModeler::saveStream(appendText, true, bodies);
    g_textOut = nullptr;
    if (status == Ozra::eOk) text = std::move(written);
    return status;
}

Ozra::ErrorStatus restoreText(std::string_view text, KxModeler::List& bodies) {
    // Only a view is stored, so the caller's text must stay alive and unchanged until the stream
    // call returns.
    g_textIn = text;
    const Ozra::ErrorStatus status = KxModeler::restoreStream(takeText, true, bodies);
    g_textIn = {};
    if (status != Ozra::eOk) bodies.reset(0);
    return status;
}

// DWG blocks.

void writeBlockStart(KxDbDwgFiler* filer, bool asText) {
    // The order is fixed by `readBlock`: not empty, the form, the version. The version is written
    // for the binary form too, although no scrambling is applied to it.
    filer->write(false, asText, int16_t{kScrambled});
}

uint32_t writeChunks(KxDbDwgFiler* filer, const std::string& text) {
    uint32_t sum = 0;
    // A text of 5000 bytes gives chunks of 4096 and 904. An empty text gives none, only the
    // closing zero.
    for (size_t start = 0; start < text.size() && filer->isOk(); start += kChunkSize) {
        std::string chunk = text.substr(start, kChunkSize);
        // Summed before scrambling, because the reader sums after undoing it.
        sum ^= checksumOf(chunk);
        scramble(chunk);
        filer->writeUInt32(static_cast<uint32_t>(chunk.size()));
        filer->writeBytes(chunk.data(), chunk.size());
    }
    // A length of zero ends the block, and the loop in `readBlock` stops on it.
    filer->writeUInt32(0);
    return sum;
}

struct Block {
    enum Form { kEmpty, kBinary, kText } form = kEmpty;
    std::string text;
    uint32_t checksum = 0;
};

/// Stops before the bytes of the binary form, which only the kernel can read.
Ozra::ErrorStatus readBlock(KxDbDwgFiler* filer, Block& block) {
    if (filer->next<bool>()) return Ozra::eOk;
    block.form = filer->next<bool>() ? Block::kText : Block::kBinary;
    const int16_t version = filer->next<int16_t>();
    if (!filer->isOk() || (version != kPlain && version != kScrambled))
        return Ozra::eGeneralModelingFailure;
    if (block.form == Block::kBinary) return Ozra::eOk;

    // Commas are repaired chunk by chunk, as stored files expect: one at the edge of a chunk
    // stays.
    std::string chunk;
    bool repairsCommas = false;
    // A zero length ends the loop, and so may a failed read. The check of the filer after the loop
    // tells the two apart.
    for (bool isFirst = true; const uint32_t length = filer->next<uint32_t>(); isFirst = false) {
        // The length comes from the file, so it is checked before a buffer of that size is filled.
        if (length > kChunkSize || filer->readByteArray(chunk, length) != Ozra::eOk)
            return Ozra::eGeneralModelingFailure;
        if (version == kScrambled) {
            scramble(chunk);
            // Has to precede the comma repair, which changes bytes that the writer had included in
            // its sum.
            block.checksum ^= checksumOf(chunk);
            // Only the first chunk starts with the version number, so the decision made there
            // holds for the rest.
            if (isFirst) repairsCommas = leadingNumber(chunk) == kDecimalCommaVersion;
            if (repairsCommas) repairDecimalCommas(chunk);
        }
        block.text += chunk;
    }
    return filer->isOk() ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

bool writeStream(const void* bytes, size_t count) {
    return g_streamFiler->writeBytes(bytes, count) == Ozra::eOk;
}

bool readStream(void* bytes, size_t count) {
    return g_streamFiler->readBytes(bytes, count) == Ozra::eOk;
}

Ozra::ErrorStatus restoreBlock(const Block& block, KxDbDwgFiler* filer, KxModeler::List& bodies) {
    if (block.form == Block::kEmpty) return Ozra::eOk;
    if (block.form == Block::kBinary) {
        // A failed stream is an error and not the end of the program: a damaged drawing may hold
        // a block in the binary form.
        g_streamFiler = filer;
        const bool isRead = KxModeler::restoreStream(readStream, false, bodies) == Ozra::eOk;
        // Both must agree: the kernel may accept what it got although the filer has failed.
        return isRead && filer->isOk() ? Ozra::eOk : Ozra::eGeneralModelingFailure;
    }
    return restoreText(block.text, bodies);
}

// DXF lines.

void writeLine(KxDbDxfFiler* filer, std::string line) {
    if (line.ends_with('\r')) line.pop_back();
    scramble(line);
    std::ranges::replace(line, '\t', ' ');
    size_t start = 0;
    // 600 characters give pieces of 255 and 255 and an end of 90. Exactly 255 give one piece and
    // an empty end, so a line always closes with `kLineEnd`.
    for (; line.size() - start >= kLineSize; start += kLineSize) {
        filer->write(kLinePiece, line.substr(start, kLineSize));
    }
    filer->write(kLineEnd, line.substr(start));
}

Ozra::ErrorStatus readLines(KxDbDxfFiler* filer, std::string& text) {
    resbuf group;
    if (!filer->nextGroupIs(kVersion, group)) return Ozra::eGeneralModelingFailure;
    const int16_t version = group.value.int16;
    if (version != kPlain && version != kScrambled) return Ozra::eGeneralModelingFailure;

    // Each group is repaired by itself, as stored files expect.
    while (filer->nextGroup(group)) {
        if (group.code != kLineEnd && group.code != kLinePiece) {
            // This group belongs to whatever follows the solid, and the next reader has to see it.
            filer->pushBackItem();
            break;
        }
        std::string piece = group.text();
        if (version == kScrambled) scramble(piece);
        // Applies to both versions and any leading number, unlike the repair in `readBlock`.
        repairDecimalCommas(piece);
        text += piece;
        // Only the end of a line brings its line feed back; pieces are joined without one.
        if (group.code == kLineEnd) text += '\n';
    }
    return filer->isOk() ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus takeOnlyBody(KxDbDxfFiler* filer, KxModeler::List& bodies, void*& body) {
    // Taken before `deleteAll` empties the list, because the choice of message below depends on
    // it.
    const int count = bodies.usedLength();
    if (count == 1 && KxModeler::isBody(bodies[0])) {
        body = bodies[0];
        return Ozra::eOk;
    }
    deleteAll(bodies);
    if (count > 1) return filer->setError(kxdbString(kSeveralBodiesInText), count);
    return filer->setError(kxdbString(count == 0 ? kNoBodyInText : kTextIsNoBody));
}

}  // namespace

Ozra::ErrorStatus kxdbModelerSaveBodies(int flags, uint32_t* checksum, KxDbDwgFiler* filer,
                                        const KxDbInlinePtrArray& bodies) {
    // A single true is the whole empty block, the first flag that `readBlock` looks at.
    if (bodies.usedLength() == 0) return filer->write(true);
    if (filer->filerType() == KxDb::kFilerUndo) KxModeler::setSaveVersion(kUndoSaveVersion);

    const bool asText = (flags & kModelerAsText) != 0;
    writeBlockStart(filer, asText);
    Ozra::ErrorStatus status = Ozra::eOk;
    if (asText) {
        std::string text;
        status = textOf(bodies, text);
        // Runs even when the kernel failed: the text is then empty, and the closing zero still
        // completes the block.
        const uint32_t sum = writeChunks(filer, text);
        if (flags & kModelerChecksum) *checksum = sum;
    } else {
        g_streamFiler = filer;
        status = KxModeler::saveStream(writeStream, false, bodies);
    }
    return filer->isOk() ? status : Ozra::eGeneralModelingFailure;
}

Ozra::ErrorStatus kxdbModelerRestoreBodies(int flags, uint32_t* checksum, KxDbDwgFiler* filer,
                                           KxDbInlinePtrArray& bodies) {
    bodies.reset(0);
    Block block;
    const Ozra::ErrorStatus status = readBlock(filer, block);
    if (status != Ozra::eOk) return status;

    if (flags & kModelerChecksum) *checksum = block.checksum;
    // Text has been read completely by now, so it can be dropped. A binary block is still in the
    // stream and must go through the kernel even when no restoring was asked for.
    if (block.form == Block::kText && !(flags & kModelerRestore)) return Ozra::eOk;
    return restoreBlock(block, filer, bodies);
}

Ozra::ErrorStatus kxdbModelerSkipBodies(KxDbDwgFiler* filer) {
    Block block;
    const Ozra::ErrorStatus status = readBlock(filer, block);
    if (status != Ozra::eOk) return status;
    // Only the kernel knows where the binary form ends, so the filer cannot be moved past it.
    return block.form == Block::kBinary ? Ozra::eGeneralModelingFailure : Ozra::eOk;
}

Ozra::ErrorStatus kxdbAcisSaveEntityToDwgFiler(KxDbDwgFiler* filer, const KxDbModelerShape& shape) {
    // Kept text goes out without asking the kernel, and in the text form for any type of filer.
    if (shape.text) {
        writeBlockStart(filer, true);
        writeChunks(filer, *shape.text);
        return filer->filerStatus();
    }
    const int flags = filer->filerType() == KxDb::kFilerFile ? kModelerAsText : 0;
    return kxdbModelerSaveBodies(flags, nullptr, filer, listOf(shape.body));
}

Ozra::ErrorStatus kxdbAcisRestoreEntityFromDwgFiler(KxDbDwgFiler* filer, KxDbModelerShape& shape) {
    shape = {};
    Block block;
    Ozra::ErrorStatus status = readBlock(filer, block);
    if (status != Ozra::eOk) return status;
    // Asked only for a text block, so that an empty one does not load the module. Binary blocks go
    // on to the kernel in any case.
    if (block.form == Block::kText && !kxdbIsModelerAvailable()) {
        shape.text = std::move(block.text);
        return Ozra::eOk;
    }

    KxModeler::List bodies;
    status = restoreBlock(block, filer, bodies);
    if (status == Ozra::eOk && bodies.usedLength() > 1) status = Ozra::eGeneralModelingFailure;
    // Empties the list, so the next line can set a body only after success. No body at all is
    // accepted and leaves the shape empty.
    if (status != Ozra::eOk) deleteAll(bodies);
    if (bodies.usedLength() == 1) shape.body = bodies[0];
    // Text that the kernel refuses is kept as it was read, so that saving the drawing loses
    // nothing.
    if (status != Ozra::eOk && block.form == Block::kText && filer->isOk()) {
        shape.text = std::move(block.text);
        return Ozra::eModelerTextRefused;
    }
    return status;
}

Ozra::ErrorStatus kxdbModelerDxfOut(KxDbDxfFiler* filer, const KxDbModelerShape& shape) {
    // Written for an empty solid as well; `readLines` fails without this group.
    filer->write(kVersion, int32_t{kScrambled});
    std::string text = shape.text.value_or("");
    if (shape.body) {
        KxModeler::setSaveVersion(kxdbModelerSaveVersion());
        const Ozra::ErrorStatus status = textOf(listOf(shape.body), text);
        // Put back before the status is examined, so that a failed save does not leave the
        // drawing's version in force.
        KxModeler::setSaveVersion(kDefaultModelerSaveVersion);
        if (status != Ozra::eOk) return status;
    }
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its line feed: the search then answers `npos`, and the minimum
        // ends the line with the text. "a\nb" and "a\nb\n" both give two lines.
        const size_t end = std::min(text.find('\n', start), text.size());
        writeLine(filer, text.substr(start, end - start));
        start = end + 1;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus kxdbModelerDxfIn(KxDbDxfFiler* filer, KxDbModelerShape& shape) {
    shape = {};
    std::string text;
    const Ozra::ErrorStatus status = readLines(filer, text);
    // No lines is the empty solid, as it is written.
    if (status != Ozra::eOk || text.empty()) return status;
    if (!kxdbIsModelerAvailable()) {
        shape.text = std::move(text);
        return Ozra::eOk;
    }

    KxModeler::List bodies;
    if (restoreText(text, bodies) != Ozra::eOk) {
        kxdbPrintf("\n%s\n", kxdbString(kModelerTextRefused));
        // An entity that takes the refusal keeps the text, so that saving it loses nothing.
        shape.text = std::move(text);
        return Ozra::eModelerTextRefused;
    }
    return takeOnlyBody(filer, bodies, shape.body);
}

const char* kxdbModelerTempName() {
    // The file is made at the first request and shared by later ones. After a failure the answer
    // is null, and the next call tries again.
    if (!g_tempFile) g_tempFile = platform::TemporaryPath::makeFile({}, kxdbGetTempPath());
    return g_tempFile ? g_tempFile->path().c_str() : nullptr;
}

void kxdbModelerRemoveTempFile() {
    // Pointers handed out by `kxdbModelerTempName` end here; its next call makes a new file.
    g_tempFile.reset();
}
