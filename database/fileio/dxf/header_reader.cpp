/*
 * Reads the variables of a DXF header in two passes over the same groups. The prescan picks out
 * what the rest depends on, such as the version, the code page and the handle settings, puts it
 * into the shared read state and seeks back to where it began. The full pass then looks up each
 * variable in a table, checks that the group behind the name fits the entry, and stores the value
 * in the header, the record names or the database. The prescan has to run first, because the full
 * pass chooses some names by the version.
 */
#include "database/fileio/dxf/header_reader.h"

#include <algorithm>
#include <optional>

#include "database/core/angles.h"
#include "database/fileio/dwg/file_code_page.h"
#include "database/fileio/dxf/header_variables.h"
#include "database/fileio/dxf/messages.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/symbol_name.h"

namespace {

using Status = KxDxfHeaderStatus;
using Entry = KxDbHeaderVarEntry;

constexpr size_t kMaxSeedLength = 17;
// Added before a date is cut to whole milliseconds, so that it rounds to the nearest: 999.9 ms
// becomes 1000.4 and is kept as 1000, not 999.
constexpr double kHalfMillisecond = 0.5 / KxDbDate::kMsecsPerDay;
constexpr int kPromptForImages = 2;

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

// What the prescan has met so far. Once all four are there it can stop before the end of the
// section; the maintenance version is not waited for.
struct Prescanned {
    bool isComplete() const { return hasCodePage && handling && hasSeed && hasVersion; }

    bool hasCodePage = false;
    // Empty until the variable is met, which keeps "not in the file" apart from a stored zero.
    std::optional<bool> handling;
    bool hasSeed = false;
    bool hasVersion = false;
};

// Takes the name in capitals and without its "$", and reads the value group itself. A bad code
// page is only reported and the scan goes on, whereas a wrong group behind the other names ends
// it. Names not listed here return kOk with nothing read.
Status prescanVariable(KxDbDxfReadState& state, const std::string& name, Prescanned& found) {
    const KxDbDxfGroup& group = state.group;
    const auto readValue = [&](int code) { return state.reader.readGroup() && group.code == code; };

    if (name == "DWGCODEPAGE") {
        found.hasCodePage = readValue(KxDb::kDxfText2);
        if (found.hasCodePage) {
            state.reader.codePage = kxdbDxfFileCodePage(codePageIndexFromName(group.text.c_str()));
        } else {
            kxdbDxfReport(KxDxf::kBadCodePageGroup, group.text.c_str());
            state.reader.reportPosition();
        }
    } else if (name == "HANDLING") {
        if (!readValue(KxDb::kDxfInt16)) return Status::kUnreadable;
        found.handling = group.shortValue != 0;
    } else if (name == "HANDSEED") {
        if (!readValue(KxDb::kDxfHandle)) return Status::kUnreadable;
        // A longer seed is cut to this length. The copy is needed because the next read replaces
        // the group's text.
        state.handleSeed = group.text.substr(0, kMaxSeedLength);
        found.hasSeed = true;
    } else if (name == "OZRAVER") {
        if (!readValue(KxDb::kDxfText)) return Status::kUnreadable;
        state.version = kxdbDwgVersionFromTag(group.text.c_str());
        found.hasVersion = true;
        if (state.version != KxDwgVersion::kUnknown) return Status::kOk;
        kxdbDxfReport(KxDxf::kUnknownVersion, group.text.c_str());
        return Status::kBadValue;
    } else if (name == "OZRAMAINTVER") {
        if (!readValue(KxDb::kDxfInt16)) return Status::kUnreadable;
        state.maintenanceVersion = group.shortValue;
    }
    return Status::kOk;
}

class VariablePass {
public:
    explicit VariablePass(KxDbDxfReadState& state) : m_state(state) {}

    Status run() {
        while (!kxdbUserBreak()) {
            if (!m_reader.readGroup()) return Status::kUnreadable;
            // Done before the comparisons, which are case-sensitive; values are read further down
            // and are not touched here.
            kxdbAsciiUpper(m_group.text);
            if (m_group.begins("ENDSEC")) return Status::kOk;
            // Stricter than the prescan, which passes over such groups. Reading a variable must
            // therefore consume its whole value, or the rest of it would end the pass here.
            if (m_group.code != KxDb::kDxfVariableName || !m_group.text.starts_with('$')) {
                return Status::kNoVariable;
            }
            if (const Status status = readVariable(m_group.text.substr(1)); status != Status::kOk) {
                return status;
            }
        }
        return Status::kUserBreak;
    }

private:
    // Maps a name that depends on the file's version to the one looked up in the table. The result
    // may view the argument, so it must not outlive it.
    std::string_view presentName(std::string_view name) const {
        if (m_state.version == KxDwgVersion::kWithSidedArrowNames) {
            if (name == "DIMBLKL") return "DIMBLK1";
            if (name == "DIMBLKR") return "DIMBLK2";
        }
        return m_state.version == kDwgVersionR13 && name == "SAVEIMAGES" ? "PROXYGRAPHICS" : name;
    }

    /// The search starts behind the last variable, which is where the next usually is.
    const Entry* find(std::string_view name) {
        const std::span<const Entry> entries = kxdbDxfHeaderVariables();
        for (size_t tried = 0; tried < entries.size(); ++tried) {
            // The position moves on even on a hit and wraps around: in a table of 5, a hit at 3
            // makes the next search try 4, 0, 1, 2, 3. An empty table never gets to the modulo.
            const Entry& entry = entries[m_searchPosition++ % entries.size()];
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }

    Status readVariable(const std::string& name) {
        const Entry* entry = find(presentName(name));
        if (!entry) return skipUnknown(name);
        if (!m_reader.readGroup() || !startsValueOf(*entry)) return Status::kBadValue;

        KxDbHeaderVarValue value;
        if (const Status status = readValue(*entry, value); status != Status::kOk) return status;
        // Tests the name as the file has it, so this also holds where the entry found was
        // PROXYGRAPHICS.
        if (name == "SAVEIMAGES" && value.integer == kPromptForImages) value.integer = 0;
        store(*entry, value);
        return Status::kOk;
    }

    Status skipUnknown(const std::string& name) {
        if (!isOneOf(name, {"AXISMODE", "AXISUNIT", "FLATLAND"})) {
            kxdbDxfReport(KxDxf::kUnknownVariable, m_group.text.c_str());
            m_reader.reportWarningPosition();
        }
        // The current group is still the variable's own name, so one read must come before the
        // test. The group that stops the loop is handed back for run() to read again.
        do {
            if (!m_reader.readGroup()) return Status::kUnreadable;
        } while (m_group.code != KxDb::kDxfVariableName && m_group.code != KxDb::kDxfObjectType);
        m_reader.unreadGroup();
        return Status::kOk;
    }

    // Byte, date and 3D point are the table's own codes and are translated to the group code that
    // opens such a value; the rest are compared as they stand.
    bool startsValueOf(const Entry& entry) const {
        switch (entry.code) {
            case Entry::kByte:
                return m_group.code == KxDb::kDxfInt16;
            case Entry::kDate:
                return m_group.code == KxDb::kDxfReal;
            case Entry::kPoint3d:
                return m_group.code == KxDb::kDxfPoint;
            default:
                return m_group.code == entry.code;
        }
    }

    Status readValue(const Entry& entry, KxDbHeaderVarValue& value) {
        switch (entry.code) {
            case KxDb::kDxfText... KxDb::kDxfVariableName:
                value.text = m_group.text;
                break;
            case Entry::kPoint2d:
            case Entry::kPoint3d:
                return readPoint(entry, value.point);
            case KxDb::kDxfReal:
                // The reader puts reals that are neither x, y nor an angle into z.
                value.real = m_group.z;
                break;
            case KxDb::kDxfAngle:
                value.real = kxdbNormalizeAngle(m_group.angle);
                break;
            case KxDb::kDxfColor:
            case KxDb::kDxfInt16:
            case Entry::kByte:
                // Keeps the low 16 bits as a signed number: 65535 becomes -1.
                value.integer = static_cast<int16_t>(m_group.shortValue);
                break;
            case Entry::kDate:
                value.date = dateOf(m_group.z + kHalfMillisecond);
                break;
            default:
                // The file's group matched the entry, so it is the entry's code that has no case
                // here.
                kxdbDxfReport(KxDxf::kBadVariableCode, entry.code);
                return Status::kBadValueClass;
        }
        return Status::kOk;
    }

    static KxDbDate dateOf(double days) {
        KxDbDate date;
        // Beyond this range the cast to int32_t would be undefined, so the date stays as
        // constructed. Otherwise 2.25 gives day 2 and a quarter of a day in milliseconds.
        if (std::abs(days) >= INT32_MAX) return date;
        const auto day = static_cast<int32_t>(days);
        date.setJulianDate(day, static_cast<int32_t>((days - day) * KxDbDate::kMsecsPerDay));
        return date;
    }

    // Expects x to be the current group. Reading y leaves x in place, since a read fills only the
    // slot of its own code.
    Status readPoint(const Entry& entry, KxGePoint3d& point) {
        const bool isFlat = entry.code == Entry::kPoint2d;
        const Status failure = isFlat ? Status::kBadPoint2d : Status::kBadPoint3d;
        if (!m_reader.readGroup() || m_group.code != KxDb::kDxfPointY) return failure;
        point = KxGePoint3d(m_group.x, m_group.y, 0);
        if (isFlat) return Status::kOk;

        // A group other than z belongs to what follows and is given back; z then stays 0, which is
        // accepted only for the names below.
        if (!m_reader.readGroup()) return failure;
        if (m_group.code == KxDb::kDxfPointZ) {
            point.z = m_group.z;
            return Status::kOk;
        }
        // These three were flat in early releases.
        m_reader.unreadGroup();
        return isOneOf(entry.name, {"INSBASE", "EXTMIN", "EXTMAX"}) ? Status::kOk : failure;
    }

    // Tries the entry's setter first, then its record name, then MEASUREMENT. A value that fits
    // none of these is dropped without an error.
    void store(const Entry& entry, KxDbHeaderVarValue& value) {
        if (!isOneOf(entry.name, {"MENU", "DIMPOST", "DIMAPOST"})) upperCaseDwgString(value.text);
        if (entry.set) {
            entry.set(m_state.header, value);
        } else if (entry.recordName) {
            char name[kSymbolNameBufferSize];
            m_state.names.*entry.recordName =
                copyFittingName(name, value.text.c_str(), sizeof name);
        } else if (entry.name == "MEASUREMENT") {
            m_state.database.setMeasurement(value.integer == KxDb::kMetric ? KxDb::kMetric
                                                                           : KxDb::kEnglish);
        }
    }

    // Must stay the first member, because the two references below are initialized from it.
    KxDbDxfReadState& m_state;
    KxDbDxfReaderOps& m_reader = m_state.reader;
    KxDbDxfGroup& m_group = m_state.group;
    size_t m_searchPosition = 0;
};

}  // namespace

// Returns the reader to its starting point only if the scan itself succeeds; after an error it
// stays where the error arose.
KxDxfHeaderStatus kxdbDxfHeaderPrescan(KxDbDxfReadState& state) {
    KxDbDxfGroup& group = state.group;
    const KxDbDxfReaderOps::Position start = state.reader.tell();
    Prescanned found;
    while (!found.isComplete()) {
        if (kxdbUserBreak()) return Status::kUserBreak;
        if (!state.reader.readGroup()) return Status::kUnreadable;
        kxdbAsciiUpper(group.text);
        if (group.begins("ENDSEC")) break;
        // Also skips values that no one asked for. The test for an empty text protects the
        // substr(1) below, which would throw.
        if (group.code != KxDb::kDxfVariableName || group.text.empty()) continue;
        const Status status = prescanVariable(state, group.text.substr(1), found);
        if (status != Status::kOk) return status;
    }
    state.reader.seek(start);

    if (state.version == KxDwgVersion::kNeverReleased) return Status::kBadValue;
    state.hasWarnedOfSeed = !found.hasSeed;
    // Outside release 12 handles are on regardless. In release 12 they need both a seed and a
    // nonzero HANDLING; a seed alone leaves them off.
    state.handlesOn = !state.isRelease12() || (found.hasSeed && found.handling.value_or(false));
    return Status::kOk;
}

KxDxfHeaderStatus kxdbDxfReadHeaderVars(KxDbDxfReadState& state) {
    return VariablePass(state).run();
}
