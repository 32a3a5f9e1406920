#pragma once

// Objects of DXF files from release 13 on, which their classes make and which read themselves.

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "database/core/legacy/scanner.h"
#include "database/fileio/dxf/in_filer.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"

/// The class that has this DXF name in the drawing or else in the library; null when none has.
KxRxClass* kxdbDxfClassForName(const KxDbImpDatabase& database, const std::string& dxfName);

/// A new object of the class, for a reader to fill; an entity has the properties that a file
/// leaves out. Null for a class that makes no database objects.
KxDbOpened<> kxdbDxfCreateObject(const KxRxClass* rxClass, KxDbDxfReadState& state);

/// The reader takes the entities of a few common classes straight from their groups, where they
/// stand as this system writes them (see plain_entities.cpp). This is for comparisons of that road
/// with the classes' own reading.
struct KxDbDxfPlainRoad {
    bool isTaken = true;       ///< Off, every entity reads itself.
    int64_t entitiesRead = 0;  ///< By the plain road, since the program started.
    /// Off, every entity that would join a run of the space takes the whole road into it.
    bool isRunTaken = true;
};
KxDbDxfPlainRoad& kxdbDxfPlainRoad();

/// Appends an entity that has its id to the end of a space, as a member of the reader's run
/// (scandrAppendToRun), or by the whole road where runs are not taken, with the record filled as
/// `fill` says.
int kxdbDxfAppendToSpace(KxDbLegacyContext& context, KxDbEntity* entity, bool toPaperSpace,
                         KxDbAppendRun& run, KxDbRecordFill fill = KxDbRecordFill::kWhenAsked);

/// Makes and reads the object whose group 0 was just read. Without a class it becomes a proxy if
/// the drawing lists the name, and else is skipped: then the object is null and the status eOk.
/// `isFallback` tells that the object's class refused the groups, so that it is a proxy too.
Ozra::ErrorStatus kxdbDxfReadObject(KxRxClass* rxClass, const std::string& dxfName,
                                    KxDbDxfInFileFiler& filer, bool claimHandle,
                                    KxDbOpened<>& object, bool* isFallback = nullptr);

/// Adds a new object to the database under that handle. On failure it is deleted.
Ozra::ErrorStatus kxdbDxfClaimHandle(const KxDbHandle& handle, KxDbOpened<>& object,
                                     KxDbDxfInFileFiler& filer);

/// Some programs write objects without handles: such an object takes a new one, as in a file
/// without a header, and the reader says so once.
void kxdbDxfGiveFreshHandle(KxDbDxfReadState& state, KxDbHandle& handle);

/// Whether the entity whose group 0 was just read has no subclass marker, as some programs
/// write them. The reader says so once for each type, with the message that tells how such
/// entities are read; the current group stays.
bool kxdbDxfLacksSubclassMarkers(KxDbDxfReadState& state, KxDxf::Message howRead);

/// Replaces a proxy that has its handle by an object of the class that it stands for, if that
/// class is available.
void kxdbDxfReviveProxy(KxDbOpened<>& object);

/// The last subclass marker of the object at hand; empty when it has none.
std::string kxdbDxfSubclassName(KxDbDxfReaderOps& reader);

/// These read the section whose name was just read.
Ozra::ErrorStatus kxdbDxfReadClasses(KxDbDxfReadState& state);
Ozra::ErrorStatus kxdbDxfReadObjects(KxDbDxfReadState& state);

/// Reads the entities of one section by their classes.
class KxDbDxfClassEntityReader {
public:
    explicit KxDbDxfClassEntityReader(KxDbDxfReadState& state) : m_state(state), m_filer(state) {}

    /// Reads the entity that the current group begins, up to the next group 0, and appends it.
    /// An entity of a type that release 12 does not know may come without subclass markers.
    bool kxdbDxfReadClassEntity(bool hasRelease12Form);

    /// How readPlainEntity took the entity at hand.
    enum class Road {
        kRead,      ///< Read and appended.
        kNotPlain,  ///< The reader and the current group are as they were: read it otherwise.
        kFailed,    ///< It could not be added to the drawing, which was said.
    };
    /// Reads the entity that the current group begins straight from its groups, if its class is
    /// one of the common ones and its groups are all of the form that this system writes.
    Road readPlainEntity();

private:
    struct VertexWidths {
        double start = 0;
        double end = 0;
    };

    bool findClass(const std::string& name, KxRxClass*& rxClass);
    bool giveHandle(KxDbOpened<>& entity);
    /// The polyline's widths that the vertex at hand does not state itself; else 0.
    VertexWidths widthsToInherit();
    /// The same for a vertex whose groups were read, which gave those of its widths.
    VertexWidths widthsToInherit(bool hasStartWidth, bool hasEndWidth) const;
    void followWidths(KxDbObject& entity, const std::string& name, const VertexWidths& inherited);
    bool append(KxDbOpened<>& entity, const std::string& name,
                KxDbRecordFill fill = KxDbRecordFill::kNow);
    /// The same for an entity of the plain road, which joins the reader's run of appends.
    bool appendPlain(KxDbOpened<>& entity, const std::string& name, KxDbRecordFill fill);
    bool noteAppended(KxDbObjectId id, int result, const std::string& name);
    void noteStackingPlace(KxDbObjectId id);
    /// The class that the drawing gives the name of the common class of that place.
    KxRxClass* plainClassAt(size_t place, const std::string& name);

    KxDbDxfReadState& m_state;
    KxDbDxfInFileFiler m_filer;
    std::unordered_map<std::string, KxRxClass*> m_classByName;
    VertexWidths m_defaultWidths;  ///< Of the 2D polyline whose vertices are being read.
    static constexpr size_t kPlainClassCount = 13;
    /// Those of the common classes that were looked up, by their place in plain_entities.cpp.
    std::array<std::optional<KxRxClass*>, kPlainClassCount> m_plainClasses;
    /// The plain entities that follow one another into a space of the drawing.
    KxDbAppendRun m_appendRun;
};
