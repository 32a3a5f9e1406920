/*
 * Saves bodies and free edges as text and restores them. The text holds a version and a count,
 * then for each entity its kind, a body's transform, the sealed lines of the shape, and the
 * attributes. The file form is that same text behind a mark and a length. Writers and readers
 * mirror each other field by field, so a change to one side needs the same change on the other.
 * Attributes refer to entities by position, so both sides must also list a shape's entities in the
 * same order.
 */
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <locale>
#include <sstream>
#include <string_view>

#include "modeler/kernel/shape_data.h"

namespace kxil {

AttribFactory attribFactory(const std::string& typeName);

namespace {

// Used both for the shapes and for the header that is cut off and put back, so the restored header
// fits the lines that follow it.
constexpr TopTools_FormatVersion kShapeFormat = TopTools_FormatVersion_VERSION_2;
constexpr char kBodyRecord[] = "body";
constexpr char kEdgeRecord[] = "edge";
constexpr char kTopologyMarker[] = "topology";
constexpr char kAttributesMarker[] = "attributes";
constexpr char kBinaryMagic[4] = {'k', 'x', 'b', '1'};
constexpr size_t kBinaryChunk = 1 << 16;
// Far more than any drawing holds; a larger count is damage.
constexpr int64_t kMostEntities = 1 << 24;
constexpr int64_t kMostTokens = 1 << 24;

// Shared by the whole process and written at the head of the text. The record layout here is the
// same whatever its value.
int g_saveVersion = kSaveVersion16;

outcome badText() {
    return failure(kernel_restore_errmod, kBadTextMessage);
}

// to_chars gives the shortest text that reads back as exactly the same double, whatever the
// locale. That takes at most 24 characters, so the buffer is large enough.
std::string realText(double value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string intText(int64_t value) {
    return std::to_string(value);
}

// These constants and the two separators below are part of the saved format: with other values the
// seals in existing texts would no longer match.
constexpr uint64_t kHashStart = 0xcbf29ce484222325;
constexpr uint64_t kHashPrime = 0x100000001b3;
constexpr char kTokenEnd = ' ';
constexpr char kLineEnd = '\n';

/// A seal over the words of the shape's lines, so that whitespace may change but a damaged shape
/// never reaches the shape reader, which trusts its input.
class ShapeSeal {
public:
    void addLine(std::string_view line) {
        // A line of two words, 1 and 0, enters the seal as 1, space, 0, space, line end, however
        // it is indented or spaced and with or without a carriage return. The separators keep "ab
        // c" apart from "a bc".
        size_t at = line.find_first_not_of(" \t\r");
        while (at != std::string_view::npos) {
            // For the last word find_first_of gives npos, which min turns into the end of the
            // line.
            const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
            for (size_t i = at; i < end; ++i) add(line[i]);
            add(kTokenEnd);
            at = line.find_first_not_of(" \t\r", end);
        }
        add(kLineEnd);
    }
    uint64_t value() const { return m_hash; }

private:
    void add(char c) {
        // The cast makes the seal independent of whether char is signed. The product wraps modulo
        // 2^64, which is well defined for unsigned values.
        m_hash ^= static_cast<uint8_t>(c);
        m_hash *= kHashPrime;
    }

    uint64_t m_hash = kHashStart;
};

/// The shape writer starts with an empty line and a line that names its format.
size_t headerLength(const std::string& text) {
    const size_t start = text.find_first_not_of('\n');
    if (start == std::string::npos) return text.size();
    const size_t end = text.find('\n', start);
    return end == std::string::npos ? text.size() : end + 1;
}

/// The first line that the shape writer puts before a shape, which the saved text leaves out.
const std::string& shapeHeader() {
    // A null shape is enough to make the writer put out its header. The result is computed once
    // and kept.
    static const std::string header = [] {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        BRepTools::Write(TopoDS_Shape(), stream, false, false, kShapeFormat);
        const std::string text = stream.str();
        return text.substr(0, headerLength(text));
    }();
    return header;
}

// Gathers an attribute's values first, because writeAttributes has to put their number in front of
// them.
class TokenWriter : public attrib_writer {
public:
    void write_int(int64_t value) override { m_tokens.push_back(intText(value)); }
    void write_real(double value) override { m_tokens.push_back(realText(value)); }
    const std::vector<std::string>& tokens() const { return m_tokens; }

private:
    std::vector<std::string> m_tokens;
};

// A token that fails to convert blocks all later reads. isWhole also wants the tokens used up, so
// an attribute that reads fewer values than were saved is detected.
class TokenReader : public attrib_reader {
public:
    explicit TokenReader(std::vector<std::string> tokens) : m_tokens(std::move(tokens)) {}

    bool read_int(int64_t& value) override {
        const std::string* token = next();
        if (!token) return false;
        const auto result = std::from_chars(token->data(), token->data() + token->size(), value);
        // The conversion must consume the whole token: "12x" stops after 12 and is refused.
        return remember(result.ec == std::errc() && result.ptr == token->data() + token->size());
    }
    bool read_real(double& value) override {
        const std::string* token = next();
        if (!token) return false;
        const auto result = std::from_chars(token->data(), token->data() + token->size(), value);
        return remember(result.ec == std::errc() && result.ptr == token->data() + token->size());
    }
    bool isWhole() const { return m_isOk && m_at == m_tokens.size(); }

private:
    const std::string* next() {
        if (!m_isOk || m_at >= m_tokens.size()) return nullptr;
        return &m_tokens[m_at++];
    }
    bool remember(bool isOk) {
        m_isOk = m_isOk && isOk;
        return m_isOk;
    }

    std::vector<std::string> m_tokens;
    size_t m_at = 0;
    bool m_isOk = true;
};

// The order edge, start, end is what attribute indices count on. A closed edge lists its one
// vertex once.
std::vector<ENTITY*> entitiesOfFreeEdge(EDGE* edge) {
    std::vector<ENTITY*> entities{edge};
    if (edge->start()) entities.push_back(edge->start());
    if (edge->end() && edge->end() != edge->start()) entities.push_back(edge->end());
    return entities;
}

void writeShape(std::ostream& out, const TopoDS_Shape& shape) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // The two false flags leave triangles and normals out, so facets are not saved.
    BRepTools::Write(shape, stream, false, false, kShapeFormat);
    std::string text = stream.str();
    text.erase(0, headerLength(text));
    // The loop below needs a newline after the last line: without one, find would give npos, end +
    // 1 would wrap to 0 and the loop would start over. It also makes the count of newlines the
    // count of lines.
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    const auto lineCount = std::count(text.begin(), text.end(), '\n');
    ShapeSeal seal;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        seal.addLine(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    out << kTopologyMarker << ' ' << lineCount << ' ' << seal.value() << '\n' << text;
}

// Writes only a 0 if there is no transform; otherwise 1, the rotation by rows, the translation,
// the scale and the reflection flag, in the order readTransform takes them.
void writeTransform(std::ostream& out, const std::optional<transf>& transform) {
    out << "transform " << (transform ? 1 : 0);
    if (transform) {
        for (const auto& row : transform->rotation) {
            for (double value : row) out << ' ' << realText(value);
        }
        out << ' ' << realText(transform->translation.x) << ' '
            << realText(transform->translation.y) << ' ' << realText(transform->translation.z)
            << ' ' << realText(transform->scale) << ' ' << (transform->reflects ? 1 : 0);
    }
    out << '\n';
}

// Each line holds the entity's index, the type name, the number of tokens and the tokens. The
// reader splits at whitespace, so a type name must be a single word.
void writeAttributes(std::ostream& out, const std::vector<ENTITY*>& entities) {
    int count = 0;
    for (const ENTITY* entity : entities) count += static_cast<int>(entity->attribs().size());
    out << kAttributesMarker << ' ' << count << '\n';
    for (size_t index = 0; index < entities.size(); ++index) {
        for (const auto& attribute : entities[index]->attribs()) {
            TokenWriter writer;
            attribute->save(writer);
            out << index << ' ' << attribute->type_name() << ' ' << writer.tokens().size();
            for (const std::string& token : writer.tokens()) out << ' ' << token;
            out << '\n';
        }
    }
}

// Reading.

class TextReader {
public:
    explicit TextReader(const std::string& text) : m_stream(text) {
        m_stream.imbue(std::locale::classic());
    }

    bool word(std::string& value) { return static_cast<bool>(m_stream >> value); }
    bool expect(const char* expected) {
        std::string value;
        return word(value) && value == expected;
    }
    bool integer(int64_t& value) {
        std::string token;
        if (!word(token)) return false;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        return result.ec == std::errc() && result.ptr == token.data() + token.size();
    }
    bool real(double& value) {
        std::string token;
        if (!word(token)) return false;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        return result.ec == std::errc() && result.ptr == token.data() + token.size();
    }
    // Whitespace may follow the last record, anything else may not.
    bool atEnd() {
        m_stream >> std::ws;
        return m_stream.eof();
    }
    /// The marker, the count of lines, and the lines of the shape writer but its first.
    bool shape(TopoDS_Shape& shape) {
        int64_t lineCount = 0;
        std::string sealText;
        if (!expect(kTopologyMarker) || !integer(lineCount) || !word(sealText)) return false;
        if (lineCount < 0 || lineCount > kMostEntities) return false;
        // The seal uses all 64 bits and can exceed the range of int64_t, so integer() would not do
        // here.
        uint64_t expected = 0;
        const auto parsed =
            std::from_chars(sealText.data(), sealText.data() + sealText.size(), expected);
        if (parsed.ec != std::errc() || parsed.ptr != sealText.data() + sealText.size())
            return false;
        std::string lines = shapeHeader();
        std::string line;
        // Reading the seal stops before its line end; this takes the rest of that line, so that
        // the loop starts on the shape's first line.
        std::getline(m_stream, line);
        ShapeSeal seal;
        for (int64_t i = 0; i < lineCount; ++i) {
            // A count that is too high runs out of lines here, before the shape is parsed.
            if (!std::getline(m_stream, line)) return false;
            seal.addLine(line);
            lines += line;
            lines += '\n';
        }
        // This check has to stay ahead of BRepTools::Read, which must see only lines that match
        // their seal.
        if (seal.value() != expected) return false;
        std::istringstream shapeStream(lines);
        shapeStream.imbue(std::locale::classic());
        BRepTools::Read(shape, shapeStream, BRep_Builder());
        return !shapeStream.bad();
    }

private:
    std::istringstream m_stream;
};

bool readTransform(TextReader& reader, std::optional<transf>& transform) {
    int64_t present = 0;
    if (!reader.expect("transform") || !reader.integer(present)) return false;
    if (present == 0) return true;
    if (present != 1) return false;
    // Filled separately, so that the caller's transform is set only after every field has been
    // read.
    transf value;
    for (auto& row : value.rotation) {
        for (double& entry : row) {
            if (!reader.real(entry)) return false;
        }
    }
    int64_t reflects = 0;
    if (!reader.real(value.translation.x) || !reader.real(value.translation.y) ||
        !reader.real(value.translation.z) || !reader.real(value.scale) || !reader.integer(reflects))
        return false;
    value.reflects = reflects != 0;
    transform = value;
    return true;
}

bool readAttributes(TextReader& reader, const std::vector<ENTITY*>& entities) {
    int64_t count = 0;
    if (!reader.expect(kAttributesMarker) || !reader.integer(count)) return false;
    if (count < 0 || count > kMostEntities) return false;
    for (int64_t i = 0; i < count; ++i) {
        int64_t index = 0;
        std::string typeName;
        int64_t tokenCount = 0;
        if (!reader.integer(index) || !reader.word(typeName) || !reader.integer(tokenCount))
            return false;
        // The index comes from the text, so it is checked against the entities rebuilt from the
        // shape before it is used below.
        if (index < 0 || index >= static_cast<int64_t>(entities.size())) return false;
        if (tokenCount < 0 || tokenCount > kMostTokens) return false;
        const AttribFactory factory = attribFactory(typeName);
        // An empty factory means a type name nobody knows; the restore then fails instead of
        // dropping the attribute.
        if (!factory) return false;
        std::vector<std::string> tokens;
        for (int64_t t = 0; t < tokenCount; ++t) {
            std::string token;
            if (!reader.word(token)) return false;
            tokens.push_back(std::move(token));
        }
        TokenReader values(std::move(tokens));
        std::unique_ptr<ATTRIB> attribute = factory();
        // Restored in full before it is attached, so no entity receives a half-read attribute.
        if (!attribute->restore(values) || !values.isWhole()) return false;
        entities[index]->add_attrib(std::move(attribute));
    }
    return true;
}

/// One body or free edge; null with a damaged text.
ENTITY* readEntity(TextReader& reader) {
    std::string kind;
    if (!reader.word(kind)) return nullptr;
    if (kind == kBodyRecord) {
        std::optional<transf> transform;
        TopoDS_Shape shape;
        if (!readTransform(reader, transform) || !reader.shape(shape)) return nullptr;
        // The unique_ptr owns the body until release, so a failure in the attributes frees it. The
        // entities must be built from the shape before the attributes can find them by index.
        std::unique_ptr<BODY> body(BodyData::make(shape));
        body->data().transform = transform;
        if (!readAttributes(reader, body->data().allEntities())) return nullptr;
        return body.release();
    }
    if (kind == kEdgeRecord) {
        TopoDS_Shape shape;
        // The order of the tests matters: ShapeType needs a shape that is not null, and
        // TopoDS::Edge needs an edge.
        if (!reader.shape(shape) || shape.IsNull() || shape.ShapeType() != TopAbs_EDGE)
            return nullptr;
        std::unique_ptr<EDGE> edge(makeFreeEdge(TopoDS::Edge(shape)));
        if (!readAttributes(reader, entitiesOfFreeEdge(edge.get()))) return nullptr;
        return edge.release();
    }
    return nullptr;
}

void deleteAll(std::vector<ENTITY*>& entities) {
    for (ENTITY* entity : entities) delete entity;
    entities.clear();
}

}  // namespace

// 16 and 0 give 1600, so minor must stay below 100. The value is not checked here, but a text
// restores only with kSaveVersion15 or kSaveVersion16 at its head.
void api_save_version(int major, int minor) {
    g_saveVersion = major * 100 + minor;
}

int save_version() {
    return g_saveVersion;
}

outcome api_save_entity_list_text(const std::vector<ENTITY*>& entities, std::string& text) {
    text.clear();
    // Only bodies and edges without an owning body have a record of their own. One unsuitable
    // entry refuses the whole list before anything is written. Liveness is tested before
    // identity() touches the entity.
    for (const ENTITY* entity : entities) {
        const bool isSavable = entity && is_live_entity(entity) &&
                               (entity->identity() == BODY_TYPE ||
                                (entity->identity() == EDGE_TYPE && !entity->owning_body()));
        if (!isSavable) return failure(kernel_api_errmod, kBadArgumentMessage);
    }
    return api_bracket([&] {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << g_saveVersion << '\n' << entities.size() << '\n';
        for (ENTITY* entity : entities) {
            if (entity->identity() == BODY_TYPE) {
                const BodyData& data = static_cast<BODY*>(entity)->data();
                out << kBodyRecord << '\n';
                writeTransform(out, data.transform);
                writeShape(out, data.shape);
                writeAttributes(out, data.allEntities());
            } else {
                EDGE* edge = static_cast<EDGE*>(entity);
                out << kEdgeRecord << '\n';
                writeShape(out, edgeShape(edge));
                writeAttributes(out, entitiesOfFreeEdge(edge));
            }
        }
        // Assigned only at the very end, so the text stays empty if the bracket catches an
        // exception.
        text = out.str();
        return outcome{};
    });
}

outcome api_restore_entity_list_text(const std::string& text, std::vector<ENTITY*>& entities) {
    entities.clear();
    // A blank text is an empty list and not damage, although a saved empty list has a version and
    // a count.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    const outcome result = api_bracket([&] {
        TextReader reader(text);
        int64_t version = 0;
        int64_t count = 0;
        if (!reader.integer(version) || (version != kSaveVersion15 && version != kSaveVersion16))
            return badText();
        if (!reader.integer(count) || count < 0 || count > kMostEntities) return badText();
        for (int64_t i = 0; i < count; ++i) {
            ENTITY* entity = readEntity(reader);
            if (!entity) return badText();
            entities.push_back(entity);
        }
        return reader.atEnd() ? outcome{} : badText();
    });
    // Stands outside the bracket so that exceptions and interrupts are covered too: the caller
    // gets every entity or none. On success the entities belong to the caller.
    if (!result.ok()) deleteAll(entities);
    return result;
}

outcome api_save_entity_list_file(const std::vector<ENTITY*>& entities, const WriteBytes& write) {
    std::string text;
    const outcome saved = api_save_entity_list_text(entities, text);
    if (!saved.ok()) return saved;
    uint8_t length[8];
    // The low byte goes first, whatever the machine's own order: 300 is stored as 44, 1 and six
    // zeros. Widening to 64 bits keeps shifts of up to 56 defined.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(uint64_t{text.size()} >> (8 * i));
    // The first write that fails stops the rest, but bytes handed over before it are not taken
    // back.
    const bool isWritten = write(kBinaryMagic, sizeof kBinaryMagic) &&
                           write(length, sizeof length) &&
                           (text.empty() || write(text.data(), text.size()));
    return isWritten ? outcome{} : failure(kernel_api_errmod, kBadArgumentMessage);
}

// The read callback must fill the whole buffer it is given or return false. Nothing beyond the
// stated length is requested, so data that follows in the same source stays unread.
outcome api_restore_entity_list_file(const ReadBytes& read, std::vector<ENTITY*>& entities) {
    entities.clear();
    char magic[sizeof kBinaryMagic];
    uint8_t lengthBytes[8];
    if (!read(magic, sizeof magic) || std::memcmp(magic, kBinaryMagic, sizeof magic) != 0)
        return badText();
    if (!read(lengthBytes, sizeof lengthBytes)) return badText();
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= uint64_t{lengthBytes[i]} << (8 * i);
    // Read in pieces, so that a damaged length runs out of bytes before it exhausts memory.
    std::string text;
    while (text.size() < length) {
        // A length of 70000 is read as 65536 and then 4464 bytes.
        const size_t piece =
            static_cast<size_t>(std::min<uint64_t>(kBinaryChunk, length - text.size()));
        const size_t at = text.size();
        text.resize(at + piece);
        if (!read(text.data() + at, piece)) return badText();
    }
    return api_restore_entity_list_text(text, entities);
}

}  // namespace kxil
