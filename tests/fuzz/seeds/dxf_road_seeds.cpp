// DXF drawings of release 12 and 14, in text and in binary, whose entities take the reader's
// direct roads: lines, points, circles, arcs, traces, solids, texts, lightweight polylines,
// inserts and hatches in runs broken by other kinds, by the other space, by sequences, by layers
// the drawing lacks and by handles out of order, repeated or missing; and hatches whose counts,
// loops, splines and pattern lines their class would refuse; and texts of the longest values, and
// across the end of the read buffer, in CR LF and in binary.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/seeds/seeds.h"

namespace fuzz {
namespace {

/// Codes below this take one byte in a release-12 binary file; 255 escapes a wider one.
constexpr int kFirstWideCode = 255;
constexpr char kBinarySentinel[] = "Tessary Binary DXF\r\n\x1a";
constexpr int kCodesPerClass = 10;

enum class ValueKind { kText, kInt16, kInt32, kReal };

/// How a binary file stores the value of a group, by the class of ten codes it falls in.
ValueKind kindOf(int code) {
    switch (code / kCodesPerClass) {
        case 0:
        case 10:
        case 30 ... 36:
        case 100:
            return ValueKind::kText;
        case 6:
        case 7:
        case 17:
        case 27:
        case 28:
            return ValueKind::kInt16;
        case 9:
            return ValueKind::kInt32;
        default:
            return ValueKind::kReal;
    }
}

template <class Value>
void append(std::string& bytes, Value value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendBinaryCode(std::string& bytes, int code, bool hasWideCodes) {
    if (hasWideCodes) return append(bytes, static_cast<uint16_t>(code));
    if (code < kFirstWideCode) return append(bytes, static_cast<uint8_t>(code));
    append(bytes, static_cast<uint8_t>(kFirstWideCode));
    append(bytes, static_cast<uint16_t>(code));
}

void appendBinaryValue(std::string& bytes, int code, const std::string& value) {
    switch (kindOf(code)) {
        case ValueKind::kText:
            bytes += value;
            bytes += '\0';
            return;
        case ValueKind::kInt16:
            return append(bytes, static_cast<int16_t>(std::stoi(value)));
        case ValueKind::kInt32:
            return append(bytes, static_cast<int32_t>(std::stol(value)));
        case ValueKind::kReal:
            return append(bytes, std::stod(value));
    }
}

/// Calls `each(code, value)` for every group written as `code=value`, with blanks between them.
template <class Each>
void forEachGroup(const std::string& groups, Each each) {
    std::istringstream words(groups);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        each(std::stoi(word.substr(0, equals)), word.substr(equals + 1));
    }
}

std::string asText(const std::string& groups, const char* lineEnd = "\n") {
    std::string text;
    forEachGroup(groups, [&](int code, const std::string& value) {
        text += std::to_string(code) + lineEnd + value + lineEnd;
    });
    return text;
}

/// Release-12 binary files give a code one byte, later ones two.
std::string asBinary(const std::string& groups, bool hasWideCodes) {
    std::string bytes(kBinarySentinel, sizeof kBinarySentinel);
    forEachGroup(groups, [&](int code, const std::string& value) {
        appendBinaryCode(bytes, code, hasWideCodes);
        appendBinaryValue(bytes, code, value);
    });
    return bytes;
}

// Release 12 ------------------------------------------------------------------------------------

/// The first entity on each layer that a section has not met goes the record road; the plain
/// entities after them take the direct one.
constexpr const char* kRelease12LayersMet =
    "0=LINE 5=10 8=0 10=0 20=0 11=1 21=1 0=LINE 5=11 8=WALL 10=0 20=0 11=1 21=1 ";

/// Every kind of the direct road, in runs broken by other kinds, the other space, a sequence,
/// layers the drawing lacks, and handles out of order and of more than 32 bits.
constexpr const char* kRelease12Entities =
    "0=LINE 5=30 8=WALL 10=30 20=2 30=1 11=4 21=5 31=6 0=LINE 5=31 8=WALL 10=31 20=2 11=4 21=5 "
    "0=POINT 5=32 8=WALL 10=9 20=9 30=9 50=30 0=LINE 5=33 8=WALL 38=2 39=3 10=33 20=2 11=4 21=5 "
    "0=TRACE 5=34 8=WALL 10=0 20=0 11=1 21=0 12=0 22=1 13=1 23=1 "
    "0=SOLID 5=35 8=0 62=3 10=0 20=0 11=2 21=0 12=0 22=2 13=2 23=2 210=0 220=0 230=-1 "
    "0=CIRCLE 5=36 8=0 10=1 20=2 40=3 0=CIRCLE 5=37 8=0 10=1 20=2 40=-4 "
    "0=ARC 5=38 8=WALL 10=5 20=5 40=2 50=0 51=270 0=ARC 5=39 8=WALL 10=5 20=5 40=2 50=90 51=90 "
    "0=TEXT 5=3A 8=0 10=0 20=0 40=1 1=note 0=TEXT 5=3B 8=WALL 7=STANDARD 10=1 20=1 40=2.5 "
    "1=centred 50=45 41=0.8 51=15 71=2 72=1 73=2 11=4 21=4 "
    "0=LINE 5=3C 67=1 8=WALL 10=1 20=2 11=4 21=5 0=LINE 5=3D 8=WALL 67=1 10=2 20=2 11=4 21=5 "
    "0=LINE 5=3E 8=WALL 10=3 20=2 11=4 21=5 "
    "0=LINE 5=50 8=WALL 10=50 20=2 11=4 21=5 0=LINE 5=40 8=WALL 10=3 20=2 11=4 21=5 "
    "0=LINE 5=FFFFFFFFFFFFFFFF 8=WALL 10=1 20=2 11=4 21=5 "
    "0=POLYLINE 5=60 8=0 66=1 0=VERTEX 5=61 8=0 10=1 20=1 0=VERTEX 5=62 8=0 10=2 20=1 "
    "0=SEQEND 5=63 8=0 0=LINE 5=64 8=WALL 10=64 20=2 11=4 21=5 "
    "0=LINE 5=70 8=NEW 10=70 20=2 11=4 21=5 0=POINT 5=71 8=NEW 10=1 20=1 "
    "0=LINE 5=72 8=WALL 10=72 20=2 11=4 21=5 0=CIRCLE 5=73 8=GHOST 10=1 20=2 40=3 "
    "0=TEXT 5=74 8=0 10=0 20=0 40=1 1=late ";

/// A sequence that plain entities break, and a handle that a run took already, which ends the read.
constexpr const char* kRelease12Broken =
    "0=LINE 5=30 8=WALL 10=30 20=2 11=4 21=5 0=POLYLINE 5=31 8=0 66=1 0=VERTEX 5=32 8=0 10=1 20=1 "
    "0=LINE 5=33 8=WALL 10=33 20=2 11=4 21=5 0=TEXT 5=34 8=0 10=0 20=0 40=1 1=late "
    "0=LINE 5=33 8=WALL 10=3 20=2 11=4 21=5 ";

std::string release12Drawing(const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$LIMMAX 10=42 20=30 "
           "9=$CLAYER 8=WALL 9=$HANDLING 70=1 9=$HANDSEED 5=100 0=ENDSEC "
           "0=SECTION 2=TABLES 0=TABLE 2=LTYPE 70=1 "
           "0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 49=-0.25 0=ENDTAB "
           "0=TABLE 2=LAYER 70=1 0=LAYER 2=WALL 70=0 62=-5 6=DASHED 0=ENDTAB 0=ENDSEC "
           "0=SECTION 2=BLOCKS 0=BLOCK 5=20 8=0 2=B1 70=0 10=0 20=0 "
           "0=LINE 8=0 10=0 20=0 11=1 21=1 0=LINE 5=21 8=0 10=0 20=0 11=2 21=2 "
           "0=CIRCLE 8=0 10=0 20=0 40=1 0=TEXT 8=0 10=0 20=0 40=1 1=inside 0=ENDBLK 5=22 8=0 "
           "0=ENDSEC 0=SECTION 2=ENTITIES 0=INSERT 5=23 8=0 2=B1 10=5 20=5 " +
           entities + " 0=ENDSEC 0=EOF";
}

/// The same entities with no handles kept: their handles are heard and ignored.
std::string release12DrawingWithoutHandles(const std::string& entities) {
    std::string groups = release12Drawing(entities);
    const std::string handling = "9=$HANDLING 70=1 9=$HANDSEED 5=100 ";
    groups.erase(groups.find(handling), handling.size());
    return groups;
}

/// A file of entities alone, as a drawing takes one in.
std::string entitiesAlone(const std::string& entities) {
    return "0=SECTION 2=ENTITIES " + entities + " 0=ENDSEC 0=EOF";
}

// Release 14 ------------------------------------------------------------------------------------

std::string entity(const std::string& type, const std::string& handle, const std::string& more,
                   const std::string& kind, const std::string& groups) {
    return "0=" + type + " 5=" + handle + " 100=KxDbEntity " + more + " 100=KxDb" + kind + " " +
           groups + " ";
}

std::string line(const std::string& handle, const std::string& more = "8=WALL") {
    return entity("LINE", handle, more, "Line", "10=1 20=2 30=3 11=4 21=5 31=6");
}

std::string release14Entities() {
    return line("30") + line("31") + entity("POINT", "32", "8=0", "Point", "10=9 20=9 30=9") +
           line("33", "8=WALL 6=DASHED 62=3 48=2.5 60=1") +
           entity("TRACE", "34", "8=WALL", "Trace",
                  "10=0 20=0 30=0 11=1 21=0 31=0 12=0 22=1 32=0 13=1 23=1 33=0") +
           entity("SOLID", "35", "8=0", "Trace",
                  "39=2 10=0 20=0 30=0 11=2 21=0 31=0 12=0 22=2 32=0 13=2 23=2 33=0 "
                  "210=0 220=0.6 230=0.8") +
           entity("CIRCLE", "36", "8=0", "Circle", "10=1 20=2 30=0 40=3") +
           entity("ARC", "37", "8=0", "Circle", "10=1 20=2 30=0 40=3 100=KxDbArc 50=10 51=350") +
           entity("TEXT", "38", "8=0", "Text", "10=0 20=0 30=0 40=1 1=note 100=KxDbText") +
           entity("TEXT", "39", "8=WALL", "Text",
                  "10=1 20=1 30=0 40=2.5 1=centred 50=45 41=0.8 51=15 7=STANDARD 71=2 72=1 "
                  "11=4 21=4 31=0 100=KxDbText 73=2") +
           entity("LWPOLYLINE", "3E", "8=WALL", "Polyline",
                  "90=3 70=1 43=0 10=0 20=0 10=1 20=0 40=0.1 41=0.2 42=0.5 10=1 20=1 "
                  "210=0 220=0 230=1") +
           entity("LWPOLYLINE", "3F", "8=0", "Polyline", "90=4 38=2 39=1 10=0 20=0 10=1 20=1") +
           entity("INSERT", "44", "8=0", "BlockReference",
                  "2=B1 10=5 20=5 30=0 41=2 42=2 43=1 50=30") +
           line("3A", "67=1 8=WALL") + line("3B", "67=1 8=WALL") + line("3C") + line("100000000") +
           line("FFFFFFFF") + line("40", "8=NEW") + line("41") +
           entity("CIRCLE", "42", "8=GHOST", "Circle", "10=1 20=2 30=0 40=3") + line("43") +
           entity("POLYLINE", "60", "8=0", "2dPolyline", "66=1 10=0 20=0 30=0") +
           entity("VERTEX", "61", "8=0", "Vertex", "100=KxDb2dVertex 10=1 20=1 30=0") +
           "0=SEQEND 5=62 100=KxDbEntity 8=0 " + line("63");
}

/// A sequence broken and left open, a handle that a run took, and one that the block took.
std::string release14Broken() {
    return line("30") + entity("POLYLINE", "70", "8=0", "2dPolyline", "66=1 10=0 20=0 30=0") +
           entity("VERTEX", "71", "8=0", "Vertex", "100=KxDb2dVertex 10=1 20=1 30=0") + line("72") +
           line("73") + line("31") + line("31") + line("25");
}

std::string hatch(const std::string& handle, const std::string& groups) {
    return entity("HATCH", handle, "8=0", "Hatch", "10=0 20=0 30=0 210=0 220=0 230=1 " + groups);
}

constexpr char kSquareLoop[] = "92=3 72=0 73=1 93=4 10=0 20=0 10=4 20=0 10=4 20=4 10=0 20=4 97=0 ";

/// Hatches of every kind of loop, edge and pattern, one with the line before it as its boundary.
std::string release14Hatches() {
    return line("30") +
           hatch("31", "2=SOLID 70=1 71=0 91=1 " + std::string(kSquareLoop) +
                           "75=0 76=1 98=1 10=2 20=2") +
           hatch("32", "2=SOLID 70=1 71=1 91=2 " + std::string(kSquareLoop) +
                           "92=1 93=4 72=1 10=0 20=0 11=4 21=0 "
                           "72=2 10=4 20=2 40=2 50=-90 51=90 73=1 "
                           "72=3 10=2 20=4 11=2 21=0 40=0.5 50=0 51=180 73=1 "
                           "72=4 94=3 73=1 74=0 95=8 96=4 40=0 40=0 40=0 40=0 40=1 40=1 40=1 40=1 "
                           "10=0 20=4 42=1 10=-1 20=3 42=0.5 10=-1 20=1 42=0.5 10=0 20=0 42=1 "
                           "97=1 330=30 75=1 76=1 98=2 10=1 20=1 10=2 20=2") +
           hatch("33",
                 "2=_USER 70=0 71=0 91=1 92=7 72=1 73=1 93=3 10=0 20=0 42=0.5 "
                 "10=4 20=0 42=0 10=4 20=4 42=0 97=0 75=0 76=0 52=30 41=2 77=1 78=2 "
                 "53=30 43=0 44=0 45=-0.5 46=0.8 79=2 49=1 49=-0.5 "
                 "53=120 43=0 44=0 45=-0.8 46=-0.5 79=0 47=0.25 98=0") +
           line("34");
}

/// Hatches that their class refuses or reads otherwise, each after a line, for a drawing of its
/// own since the first refusal ends a read: counts that the groups do not meet, a loop without
/// edges, a spline whose knots fall, a pattern line without an offset, a vertex twice, and a
/// hatch cut short inside a loop.
std::vector<std::string> release14BrokenHatches() {
    const std::string hatches[] = {
        hatch("31", "2=SOLID 70=1 71=0 91=3 " + std::string(kSquareLoop) + "75=0 76=1 98=0"),
        hatch("31",
              "2=SOLID 70=1 71=0 91=1 92=3 72=0 73=1 93=9 10=0 20=0 10=4 20=0 97=0 "
              "75=0 76=1 98=0"),
        hatch("31", "2=SOLID 70=1 71=0 91=1 92=1 93=0 97=0 75=0 76=1 98=0"),
        hatch("31",
              "2=SOLID 70=1 71=0 91=1 92=1 93=1 72=4 94=1 73=0 74=0 95=4 96=2 "
              "40=0 40=1 40=0.5 40=1 10=0 20=0 10=1 20=1 97=0 75=0 76=1 98=0"),
        hatch("31", "2=_USER 70=0 71=0 91=1 " + std::string(kSquareLoop) +
                        "75=0 76=0 52=0 41=1 77=0 78=1 53=0 43=0 44=0 45=0 46=0 79=0 98=0"),
        hatch("31",
              "2=SOLID 70=1 71=0 91=1 92=3 72=0 73=1 93=3 10=0 20=0 10=0 20=0 "
              "10=4 20=4 97=0 75=0 76=1 98=0"),
        hatch("31", "2=SOLID 70=1 71=0 91=1 92=3 72=0 73=1 93=4 10=0 20=0 10=4"),
    };
    std::vector<std::string> drawings;
    for (const std::string& broken : hatches) drawings.push_back(line("30") + broken + line("32"));
    return drawings;
}

std::string table(const std::string& name, const std::string& handle,
                  const std::string& records = "") {
    return "0=TABLE 2=" + name + " 5=" + handle + " 100=KxDbSymbolTable " + records + " 0=ENDTAB ";
}

std::string record(const std::string& type, const std::string& handle, const std::string& kind,
                   const std::string& groups) {
    return "0=" + type + " 5=" + handle + " 100=KxDbSymbolTableRecord 100=KxDb" + kind +
           "TableRecord " + groups + " ";
}

std::string blockEntity(const std::string& type, const std::string& handle, const std::string& kind,
                        const std::string& groups = "") {
    return entity(type, handle, "8=0", kind, groups);
}

std::string release14Drawing(const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 "
           "9=$EXTMIN 10=0 20=0 30=0 9=$EXTMAX 10=10 20=10 30=0 9=$HANDSEED 5=100 0=ENDSEC "
           "0=SECTION 2=TABLES " +
           table("VPORT", "1") +
           table("LTYPE", "2",
                 record("LTYPE", "10", "Linetype", "2=BYBLOCK 70=0") +
                     record("LTYPE", "11", "Linetype", "2=BYLAYER 70=0") +
                     record("LTYPE", "12", "Linetype",
                            "2=DASHED 70=0 73=2 40=0.75 49=0.5 74=0 49=-0.25 74=0")) +
           table("LAYER", "3",
                 record("LAYER", "13", "Layer", "2=0 70=0") +
                     record("LAYER", "14", "Layer", "2=WALL 70=0 62=1 6=DASHED")) +
           table("STYLE", "4") + table("VIEW", "5") + table("UCS", "6") +
           table("APPID", "7", record("APPID", "15", "RegApp", "2=OZRA 70=0")) +
           table("DIMSTYLE", "8") +
           table("BLOCK_RECORD", "9",
                 record("BLOCK_RECORD", "16", "Block", "2=*MODEL_SPACE") +
                     record("BLOCK_RECORD", "17", "Block", "2=*PAPER_SPACE") +
                     record("BLOCK_RECORD", "18", "Block", "2=B1")) +
           "0=ENDSEC 0=SECTION 2=BLOCKS " +
           blockEntity("BLOCK", "20", "BlockBegin", "2=*MODEL_SPACE") +
           blockEntity("ENDBLK", "21", "BlockEnd") +
           blockEntity("BLOCK", "22", "BlockBegin", "2=*PAPER_SPACE") +
           blockEntity("ENDBLK", "23", "BlockEnd") +
           blockEntity("BLOCK", "24", "BlockBegin", "2=B1") +
           blockEntity("LINE", "26", "Line", "10=0 20=0 11=1 21=1") +
           blockEntity("LINE", "27", "Line", "10=0 20=0 11=2 21=2") +
           blockEntity("TEXT", "28", "Text", "10=0 20=0 30=0 40=1 1=inside 100=KxDbText") +
           blockEntity("ENDBLK", "29", "BlockEnd") + "0=ENDSEC 0=SECTION 2=ENTITIES " + entities +
           "0=ENDSEC 0=SECTION 2=OBJECTS 0=DICTIONARY 5=A 100=KxDbDictionary 3=OZRA_GROUP 350=B "
           "3=OZRA_MLINESTYLE 350=C 0=DICTIONARY 5=B 100=KxDbDictionary "
           "0=DICTIONARY 5=C 100=KxDbDictionary 0=ENDSEC 0=EOF";
}

// The read buffer --------------------------------------------------------------------------

/// What the reader's stream takes from the file at a time: a text is kept where it lies in the
/// buffer until the buffer is filled again.
constexpr size_t kReadBufferSize = size_t(1) << 16;
/// The longest text value that a text file's line may hold.
constexpr size_t kLongestText = 2049;
/// The first handle of the lines that fill a file up to its buffer's end; each has four digits,
/// so that each line takes the same bytes.
constexpr int kFirstFillingHandle = 0x1000;
/// A text among the lines that fill the buffer, at every so many of them.
constexpr int kLinesBetweenTexts = 64;
constexpr char kBoundaryMark[] = "@BOUNDARY@";

std::string hexadecimal(int value) {
    std::ostringstream digits;
    digits << std::hex << std::uppercase << value;
    return digits.str();
}

std::string text(const std::string& handle, const std::string& value) {
    return entity("TEXT", handle, "8=WALL", "Text",
                  "10=0 20=0 30=0 40=1 1=" + value + " 100=KxDbText");
}

/// Lines in a run, broken now and then by a text of a long value.
std::string fillingEntities(int count) {
    std::string entities;
    for (int place = 0; place < count; ++place) {
        const std::string handle = hexadecimal(kFirstFillingHandle + place);
        const bool isText = place % kLinesBetweenTexts == kLinesBetweenTexts - 1;
        entities += isText ? text(handle, std::string(kLongestText / 2, 'T')) : line(handle);
    }
    return entities;
}

/// A drawing whose entities are so many filling ones, the marked text, and hatches after.
template <class Render>
std::string markedDrawing(int fillingCount, Render render) {
    return render(release14Drawing(fillingEntities(fillingCount) + text("2F", kBoundaryMark) +
                                   release14Hatches()));
}

/// The marked text's value, of the length that `valueLength(start)` asks for where it starts,
/// placed by filling entities so that it starts no later than `latestStart` bytes into the file.
template <class Render, class Length>
std::string drawingWithValueAt(size_t latestStart, Render render, Length valueLength) {
    const size_t bareStart = markedDrawing(0, render).find(kBoundaryMark);
    const size_t averageSize =
        (render(fillingEntities(kLinesBetweenTexts)).size() - render("").size()) /
        kLinesBetweenTexts;
    int count = static_cast<int>((latestStart - bareStart) / averageSize);
    std::string drawing = markedDrawing(count, render);
    while (drawing.find(kBoundaryMark) > latestStart) drawing = markedDrawing(--count, render);
    const size_t start = drawing.find(kBoundaryMark);
    drawing.replace(start, std::strlen(kBoundaryMark), std::string(valueLength(start), 'V'));
    return drawing;
}

/// A CR LF text file whose marked value ends at the buffer's last byte, so that its CR is the
/// last byte of one buffer and its LF the first of the next.
std::string textWithPairSplitByRefill() {
    const auto render = [](const std::string& groups) { return asText(groups, "\r\n"); };
    const auto toBufferEnd = [](size_t start) { return kReadBufferSize - 1 - start; };
    return drawingWithValueAt(kReadBufferSize - 1 - kLongestText / 4, render, toBufferEnd);
}

/// A binary file whose marked value, longer than the longest text, begins in one buffer and
/// ends in the next.
std::string binaryWithTextAcrossRefill() {
    const auto render = [](const std::string& groups) { return asBinary(groups, true); };
    const auto pastLongest = [](size_t) { return kLongestText + kLongestText / 2; };
    return drawingWithValueAt(kReadBufferSize - kLongestText / 4, render, pastLongest);
}

/// A CR LF text file longer than the read buffer whose first line's start point holds a real that
/// is no number but begins as an infinity would. No reading of such a line may look past it for a
/// zero byte, which a full buffer does not hold.
std::string textWithNoNumberInAFullBuffer() {
    std::string drawing = textWithPairSplitByRefill();
    const std::string point = "\r\n10\r\n1\r\n";
    const size_t at = drawing.find(point, drawing.find("ENTITIES"));
    drawing.replace(at, point.size(), "\r\n10\r\nine\r\n");
    return drawing;
}

/// Texts of the longest value a line holds and one past it, at which the read stops.
std::string textsOfLongestValues() {
    return release14Drawing(line("30") + text("31", std::string(kLongestText - 1, 'A')) +
                            text("32", std::string(kLongestText, 'B')) + line("33") +
                            text("34", std::string(kLongestText + 1, 'C')) + line("35"));
}

/// Lines that the quick road of text groups leaves to the line by line one: code lines of more
/// digits than it takes, one of them of ten, a text with a zero byte, which ends its line, and
/// last a code that no 32 bits hold, at which the read stops.
std::string textOfOddLines() {
    std::string drawing = asText(release14Drawing(line("30") + text("31", "ZERO") + line("32")));
    const auto replaceAfter = [&](const std::string& mark, const std::string& from,
                                  const std::string& to) {
        const size_t at = drawing.find(from, drawing.find(mark));
        drawing.replace(at, from.size(), to);
    };
    replaceAfter("\n5\n30\n", "\n11\n", "\n0000000011\n");
    replaceAfter("\n5\n32\n", "\n21\n", "\n00021\n");
    replaceAfter("\n5\n32\n", "\n31\n", "\n4294967306\n");
    replaceAfter("\n5\n31\n", "\nZERO\n", std::string("\nZE\0RO\n", 7));
    return drawing;
}

}  // namespace

void addDxfRoadSeeds(Seeds& seeds) {
    const std::string release12Entities = std::string(kRelease12LayersMet) + kRelease12Entities;
    const std::string release12Broken = std::string(kRelease12LayersMet) + kRelease12Broken;
    const std::string release12 = release12Drawing(release12Entities);
    const std::string release14 = release14Drawing(release14Entities());
    seeds.add("text_dxf", "runs-12.dxf", asText(release12, "\r\n"));
    seeds.add("text_dxf", "runs-12-no-handles.dxf",
              asText(release12DrawingWithoutHandles(release12Entities)));
    seeds.add("text_dxf", "runs-12-broken.dxf", asText(release12Drawing(release12Broken)));
    seeds.add("text_dxf", "runs-alone.dxf", asText(entitiesAlone(release12Entities)));
    seeds.add("text_dxf", "runs-14.dxf", asText(release14));
    seeds.add("text_dxf", "runs-14-broken.dxf", asText(release14Drawing(release14Broken())));
    seeds.add("binary_dxf", "runs-12.dxf", asBinary(release12, false));
    seeds.add("binary_dxf", "runs-12-broken.dxf",
              asBinary(release12Drawing(release12Broken), false));
    seeds.add("binary_dxf", "runs-14.dxf", asBinary(release14, true));
    const std::string hatches = release14Drawing(release14Hatches());
    seeds.add("text_dxf", "hatches-14.dxf", asText(hatches));
    seeds.add("binary_dxf", "hatches-14.dxf", asBinary(hatches, true));
    int broken = 0;
    for (const std::string& entities : release14BrokenHatches()) {
        const std::string name = "hatches-14-broken-" + std::to_string(++broken) + ".dxf";
        const std::string drawing = release14Drawing(entities);
        seeds.add("text_dxf", name, asText(drawing));
        seeds.add("binary_dxf", name, asBinary(drawing, true));
    }
    // A file that ends inside a hatch's loop.
    const std::string cut = release14Drawing(release14BrokenHatches().back());
    seeds.add("text_dxf", "hatches-14-cut.dxf", asText(cut.substr(0, cut.find(" 0=LINE 5=32"))));
    seeds.add("text_dxf", "hatches-14-crlf.dxf", asText(hatches, "\r\n"));
    seeds.add("text_dxf", "texts-at-refill.dxf", textWithPairSplitByRefill());
    seeds.add("text_dxf", "texts-longest.dxf", asText(textsOfLongestValues()));
    seeds.add("binary_dxf", "texts-at-refill.dxf", binaryWithTextAcrossRefill());
    seeds.add("text_dxf", "odd-lines-14.dxf", textOfOddLines());
    seeds.add("text_dxf", "no-number-14.dxf", textWithNoNumberInAFullBuffer());
}

}  // namespace fuzz
