/*
 * Reads the text description that tells the engine's own DXF writer which groups to write, and
 * keeps the result for the whole process. dxfInit parses the file on first use and merely counts
 * later uses; dxfTerm drops the result with the last one. The parser goes through the text once,
 * taking lines off its front, so the parts must come in the order header variables, tables,
 * entities.
 */
#include "viewengine/model/dxf/description.h"

#include <algorithm>
#include <charconv>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "viewengine/include/dxf.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

namespace {

struct LoadedDescription {
    int uses = 0;
    DxfDescription description;
};

LoadedDescription& loaded() {
    static LoadedDescription state;
    return state;
}

/// Takes what precedes the next separator, and the separator, off the front of a text.
std::string_view takeUntil(std::string_view& text, char separator) {
    // Without a separator, find gives npos: the whole text is taken, and min stops the removal at
    // its end, which leaves the text empty.
    const std::string_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

// The result of from_chars is not looked at, so text without a number, or with one outside the
// range of Number, gives 0. "12x" reads as 12, but "300" read as uint8_t gives 0.
template <class Number>
Number numberIn(std::string_view text) {
    text = platform::trimmed(text);
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The groups that a header variable of a group number has; none for an unknown number.
GroupDescriptors valueTemplate(int group) {
    constexpr int kPoint = 10;
    constexpr int kByteFlag = 170;
    constexpr int kFlag = 70;
    const auto real = [](int index, int code) {
        return GroupDescriptor{
            index * int{sizeof(double)}, kRealGroup, code, "0.0", 0, sizeof(double)};
    };
    const auto isAmong = [group](std::initializer_list<int> codes) {
        return std::ranges::count(codes, group) != 0;
    };

    if (group == kPoint) return {real(0, 10), real(1, 20), real(2, 30)};
    if (group == kByteFlag) return {{0, kByteGroup, kFlag, "0", 0, sizeof(uint8_t)}};
    if (isAmong({1, 2, 5, 6, 7, 8})) return {{0, kTextGroup, group, "", 0, DWG_TEXT_SIZE - 1}};
    if (isAmong({40, 50})) return {real(0, group)};
    if (isAmong({62, kFlag})) return {{0, kInt16Group, group, "0", 0, sizeof(int16_t)}};
    return {};
}

std::string describedName(int type) {
    if (type == DWG_ENT_NONE) return "HEADER";
    return type == DWG_ENT_FACE_RECORD ? "POLYFACE" : dxfEntityName(type);
}

class DescriptionReader {
public:
    explicit DescriptionReader(std::string_view text) : m_rest(text) {}

    int read(DxfDescription& description) {
        if (!takeLine().starts_with('=')) return DWG_ERR_FORMAT;
        // An empty list still counts as described, so these two types are written, with just the
        // groups common to all entities, even when the file does not name them.
        description.entities[DWG_ENT_ENDBLK].emplace();
        description.entities[DWG_ENT_SEQEND].emplace();
        if (const int status = readHeaderVariables(description.headerVariables)) return status;
        if (const int status =
                readLists(description.tables, [](int table) { return kDxfTableNames[table]; }))
            return status;
        return readLists(description.entities, describedName);
    }

private:
    std::string_view takeLine() {
        std::string_view line = takeUntil(m_rest, '\n');
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }

    /// The next line that is no comment; nothing at the end of a part.
    std::optional<std::string_view> nextLine() {
        // The '=' line is consumed here, so the next part starts right behind it. Blank lines are
        // returned, not skipped.
        while (!m_rest.empty()) {
            const std::string_view line = takeLine();
            if (line.starts_with('=')) break;
            if (!line.starts_with(';')) return line;
        }
        return std::nullopt;
    }

    int readHeaderVariables(std::vector<HeaderVariableGroups>& variables) {
        while (auto line = nextLine()) {
            if (!line->starts_with('$') || line->find(':') == std::string_view::npos) continue;
            const std::string_view name = takeUntil(*line, ':');
            GroupDescriptors groups = valueTemplate(numberIn<int>(takeUntil(*line, ':')));
            if (groups.empty()) return DWG_ERR_FORMAT;
            // For "$NAME:10:2" valueTemplate gives three groups, and min(3, 2) keeps codes 10 and
            // 20. A larger count cannot add blank groups.
            groups.resize(std::min(groups.size(), numberIn<std::size_t>(*line)));
            variables.push_back({std::string(name), groups});
        }
        return DWG_OK;
    }

    template <std::size_t N, class NameOf>
    int readLists(std::array<std::optional<GroupDescriptors>, N>& lists, NameOf nameOf) {
        while (const auto line = nextLine()) {
            // dxfEntityName is empty for some types, and a blank line would match those, so it
            // must not reach the comparison.
            for (int i = 0; i < int{N} && !line->empty(); ++i) {
                if (!platform::equalNoCase(*line, nameOf(i))) continue;
                // emplace discards an earlier list: when a name occurs twice, the later list
                // holds.
                if (const int status = readDescriptors(lists[i].emplace())) return status;
            }
        }
        return DWG_OK;
    }

    int readDescriptors(GroupDescriptors& list) {
        const int count = numberIn<int>(nextLine().value_or(""));
        if (count < 1) return DWG_ERR_MEMORY;
        for (int i = 0; i < count; ++i) {
            auto line = nextLine();
            if (!line) return DWG_ERR_FORMAT;

            GroupDescriptor& group = list.emplace_back();
            // "16:4:40:0.0:8" describes a real of code 40 in bytes 16 to 23 with default 0.
            // Reading unsigned turns a negative number into 0, so the check below needs just an
            // upper bound.
            group.offset = numberIn<uint16_t>(takeUntil(*line, ':'));
            group.kind = numberIn<uint8_t>(takeUntil(*line, ':'));
            group.code = numberIn<uint16_t>(takeUntil(*line, ':'));
            group.defaultText = takeUntil(*line, ':').substr(0, DWG_TEXT_SIZE - 1);
            group.defaultNumber = numberIn<double>(group.defaultText);
            group.length = numberIn<uint8_t>(*line);
            // EntityWriter later reads these bytes straight from a record with no range check of
            // its own.
            if (group.offset + group.length > int{sizeof(DwgEntRecord)}) return DWG_ERR_FORMAT;
        }
        return DWG_OK;
    }

    std::string_view m_rest;
};

int readDescription(const char* fileName) {
    const auto path = platform::resolveFile(orEmpty(fileName));
    const auto text = path ? platform::readTextFile(*path) : std::nullopt;
    if (!text) return DWG_ERR_OPEN;

    // Parsing into a local leaves the shared state as it was when the text turns out bad halfway.
    DxfDescription description;
    const int status = DescriptionReader(*text).read(description);
    if (status == DWG_OK) loaded().description = std::move(description);
    return status;
}

}  // namespace

const DxfDescription* tarvos::dxfDescription() {
    return loaded().uses > 0 ? &loaded().description : nullptr;
}

std::string tarvos::dxfEntityName(int type) {
    if (type == DWG_ENT_3DLINE) return "3DLINE";
    if (type == DWG_ENT_LWPLINE) return "LWPOLYLINE";
    if (type == DWG_ENT_BODY || type == DWG_ENT_IMAGE) return "";

    DwgEntRecord record;
    record.header.type = static_cast<uint8_t>(type);
    char name[DWG_NAME_SIZE];
    dwgEntName(&record, name);
    return name;
}

int dxfInit(const char* descriptionFile) {
    // Later calls ignore their file name. The count rises only after success, so a failed first
    // call lets the next one try again.
    if (loaded().uses == 0) {
        const int status =
            unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return readDescription(descriptionFile); });
        if (status != DWG_OK) return status;
        eng_init();
    }
    ++loaded().uses;
    return DWG_OK;
}

int dxfTerm() {
    // After two dxfInit calls, the first dxfTerm takes the count from 2 to 1 and returns; the
    // second releases everything. A surplus call changes nothing.
    if (loaded().uses == 0 || --loaded().uses > 0) return DWG_OK;
    loaded().description = {};
    return eng_term();
}
