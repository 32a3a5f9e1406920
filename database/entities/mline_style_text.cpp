// Reading and writing a multiline style as DXF and in a style file.

#include "database/entities/mline_style_groups.h"
#include "database/entities/mline_style_impl.h"
#include "database/include/database.h"
#include "database/include/linetype_table.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/standard_names.h"

namespace {

using Group = KxDbMlineStyleGroup;
using Style = KxDbImpMlineStyle;

constexpr char kSubclass[] = "KxDbMlineStyle";

// Reading and writing both go through this table, so a flag without a row would be lost in text.
// The bits differ from those in memory: a filled style with a round start cap has 2 + 32 = 34
// there and 1 + 64 = 65 in text.
constexpr struct {
    Style::Flag flag;
    int bit;
} kTextFlags[] = {
    {Style::kFilled, 1},          {Style::kShowMiters, 2},     {Style::kStartSquareCap, 16},
    {Style::kStartInnerArcs, 32}, {Style::kStartRoundCap, 64}, {Style::kEndSquareCap, 256},
    {Style::kEndInnerArcs, 512},  {Style::kEndRoundCap, 1024},
};

std::string linetypeName(KxDbObjectId id) {
    const KxDbOpened<KxDbLinetypeTableRecord> linetype(id, KxDb::kForRead, true);
    char* name = nullptr;
    // A null id, a linetype that does not open and one without a name come out as continuous, so
    // the linetype group has a name to hold in these cases too.
    if (!linetype || linetype->getName(name) != Ozra::eOk || !name)
        return KxDb::kContinuousLinetypeName;
    return KxDbOwnedText(name).get();
}

KxDbObjectId lookUpLinetype(const KxDbDatabase& database, const std::string& name) {
    const KxDbOpened<KxDbLinetypeTable> table(database.linetypeTableId(), KxDb::kForRead);
    KxDbObjectId id;
    // A table that does not open and a name that is not in it both give a null id.
    return table && table->getAt(name.c_str(), id) == Ozra::eOk ? id : KxDbObjectId();
}

KxDbObjectId findOrLoadLinetype(KxDbDatabase* database, const std::string& name) {
    if (!database) return {};
    // The drawing's own linetype wins; a linetype file is consulted just for a name that the
    // drawing lacks.
    if (const KxDbObjectId id = lookUpLinetype(*database, name)) return id;

    const char* file = database->measurement() == KxDb::kMetric ? "kxdbiso" : "kxdb";
    // Stays null if the hook loads nothing, and a null linetype on an element stands for
    // continuous.
    KxDbObjectId loaded;
    kxdbLoadLinetypeFromFileHook(name.c_str(), file, loaded, database);
    return loaded;
}

}  // namespace

// Turns a run of groups into calls on the style. readAll hands groups to apply, and apply passes
// control to readElements at the element count, which consumes the groups of the list itself. A
// group that a step does not want is pushed back for the next one.
class KxDbImpMlineStyle::Reader {
public:
    Reader(Style& style, KxDbMlineStyleGroups& groups, KxDbDxfFiler* filer)
        : m_style(style), m_groups(groups), m_filer(filer) {}

    /// Answers the status that ended the groups.
    Ozra::ErrorStatus readAll() {
        // The loop has no exit but a status other than eOk: the end of the style, the end of the
        // input, a refused value or, from a filer, a group that belongs to someone else.
        for (Group group;;) {
            Ozra::ErrorStatus status = m_groups.read(group);
            if (status == Ozra::eOk) status = apply(group);
            if (status != Ozra::eOk) return status;
        }
    }

private:
    Ozra::ErrorStatus apply(const Group& group) {
        switch (group.code) {
            case Group::kName:
                m_style.setName(group.text.c_str());
                break;
            case Group::kDescription:
                m_style.setDescription(group.text.c_str());
                break;
            // This is the fill color. The same code inside the element list means an element's
            // color, and readElements takes those groups before they can get here.
            case Group::kColor:
                m_style.setFillColor(group.integer);
                break;
            case Group::kFlags:
                // Sets or clears each flag in the table, so bits missing from the group turn flags
                // off.
                for (const auto [flag, bit] : kTextFlags)
                    m_style.setFlag(flag, group.integer & bit);
                break;
            case Group::kStartAngle:
                // A refused angle ends the whole read, since readAll stops at a status other than
                // eOk.
                return report(m_style.setAngle(&Data::startAngle, group.real),
                              "Bad mlstyle start angle");
            case Group::kEndAngle:
                return report(m_style.setAngle(&Data::endAngle, group.real),
                              "Bad mlstyle end angle");
            case Group::kElementCount:
                return readElements(group.integer);
            default:
                // In a style file an unknown group is skipped. From a filer it is the start of
                // what follows this style's data, so it is put back for the next reader and
                // eEndOfFile stops the loop.
                if (!m_filer) break;
                m_groups.pushBack();
                return Ozra::eEndOfFile;
        }
        return Ozra::eOk;
    }

    Ozra::ErrorStatus readElements(int count) {
        // The new list replaces the old one, even when the count is then refused or is 0.
        m_style.m_data.elements.clear();
        // No drawing file could hold more.
        if (count > INT8_MAX) return report(Ozra::eExcessiveItemCount, "Bad mlstyle element");

        // Gathered here in the order of arrival, because color and linetype groups belong to the
        // newest element, the last one. The style's own list is sorted by offset, where the newest
        // may be anywhere.
        std::vector<Element> elements;
        Ozra::ErrorStatus status = Ozra::eOk;
        for (Group group; count > 0 && (status = m_groups.read(group)) == Ozra::eOk;) {
            if (!takeElementGroup(group, elements, count)) {
                m_groups.pushBack();
                break;
            }
        }
        // Done before the status is looked at: in a style file the closing group 0 usually arrives
        // right after the last element and ends the loop with eEndOfObject, and the elements must
        // still be stored.
        for (const Element& element : elements) m_style.addElement(element);
        return status;
    }

    /// False for the group that ends the list.
    bool takeElementGroup(const Group& group, std::vector<Element>& elements, size_t count) {
        // An offset opens a new element; color and linetype complete the latest. With a count of
        // 2, a third offset ends the list, while a color after the second offset still goes to the
        // second element.
        switch (group.code) {
            case Group::kOffset:
                if (elements.size() == count) return false;
                elements.emplace_back().offset = group.real;
                return true;
            case Group::kColor:
                // A color that comes before the first offset has no element to go to and is passed
                // over.
                if (!elements.empty())
                    elements.back().colorIndex = static_cast<uint16_t>(group.integer);
                return true;
            case Group::kLinetype:
                if (!elements.empty()) {
                    elements.back().linetype = findOrLoadLinetype(drawing(), group.text);
                }
                return true;
            default:
                // A filer's list ends at the first group of another kind. A style file's list
                // skips such groups until the promised number of elements has begun.
                return !m_filer && elements.size() < count;
        }
    }

    /// The drawing whose linetypes the elements name: that of the read, for a style that a file
    /// reader fills before it adds it; the current one for a style read from a style file.
    KxDbDatabase* drawing() const {
        return m_filer ? m_style.workingDatabase(*m_filer) : m_style.workingDatabase();
    }

    Ozra::ErrorStatus report(Ozra::ErrorStatus status, const char* message) {
        // Passes the status through, so callers can return it directly. A message needs a filer to
        // go to, so for a style file the status alone tells of the failure.
        if (m_filer && status != Ozra::eOk) m_filer->setError(status, "%s", message);
        return status;
    }

    Style& m_style;
    KxDbMlineStyleGroups& m_groups;
    KxDbDxfFiler* m_filer;
};

Ozra::ErrorStatus KxDbImpMlineStyle::readStyle(KxDbDxfFiler* filer, KxAfFile* file) {
    assertWriteEnabled();
    KxDbMlineStyleGroups groups(filer, file);
    if (!filer) {
        if (!groups.seekStyle()) return Ozra::eEndOfFile;
    } else if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk ||
               !filer->atSubclassData(kSubclass)) {
        return filer->filerStatus();
    } else if (!database()) {
        // A style outside a database starts from the defaults. One that is in a database keeps the
        // values for which no group comes.
        initMlineStyle();
    }

    const Ozra::ErrorStatus status = Reader(*this, groups, filer).readAll();
    const size_t count = m_data.elements.size();
    // A usable style has a name and 1 to 16 elements. That is stricter than the limit of 127 in
    // readElements, so 17 elements are read and then turned down here.
    const bool isWhole = !m_data.name.empty() && count >= 1 && count <= kMaxElements;
    // Just a style that reached its closing group is tested; other statuses pass through as they
    // are.
    return status == Ozra::eEndOfObject && !isWhole ? Ozra::eInvalidDxfCode : status;
}

Ozra::ErrorStatus KxDbImpMlineStyle::writeStyle(KxDbDxfFiler* filer, KxAfFile* file) const {
    // The base object's fields and the subclass marker come first, in the order in which readStyle
    // asks for them.
    if (filer) {
        KxDbImpObject::dxfOutFields(filer);
        filer->write(KxDb::kDxfSubclass, kSubclass);
    }
    int flags = 0;
    for (const auto [flag, bit] : kTextFlags) {
        if (hasFlag(flag)) flags |= bit;
    }

    KxDbMlineStyleGroups groups(filer, file);
    groups.writeStart();
    groups.write(Group::kName, m_data.name);
    groups.write(Group::kFlags, flags);
    groups.write(Group::kDescription, m_data.description);
    groups.write(Group::kColor, m_data.fillColor);
    groups.write(Group::kStartAngle, m_data.startAngle);
    groups.write(Group::kEndAngle, m_data.endAngle);
    // Must stand directly before the elements, because the reader takes the groups after the count
    // as the element list.
    groups.write(Group::kElementCount, static_cast<int>(m_data.elements.size()));
    for (const Element& element : m_data.elements) {
        // The offset has to lead, since it is what makes the reader begin a new element.
        groups.write(Group::kOffset, element.offset);
        groups.write(Group::kColor, element.colorIndex);
        // Written by name, which findOrLoadLinetype can look up in whichever drawing reads the
        // style.
        groups.write(Group::kLinetype, linetypeName(element.linetype));
    }
    groups.writeEnd();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMlineStyle::dxfInFields(KxDbDxfFiler* filer) {
    readStyle(filer, nullptr);
    // readStyle's own answer is not used, because from a filer eEndOfFile is also how a normal
    // read ends. Real failures, such as a bad angle, were reported to the filer.
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMlineStyle::dxfOutFields(KxDbDxfFiler* filer) const {
    writeStyle(filer, nullptr);
    // writeStyle answers eOk once it has run through, so the outcome of the writing is asked of
    // the filer.
    return filer->filerStatus();
}
