#pragma once

#include <cstdint>
#include <string>

#include "database/annotation/dim_style_data.h"
#include "database/include/handle.h"
#include "database/tables/header/header_values.h"

class KxDbDatabase;
class KxDbDimStyleTableRecord;
class KxDbObject;
class KxDbLegacyContext;
struct KxDbLegacyState;

/// The header variables of one drawing, and the ids of its tables and standard dictionaries.
///
/// While the database is current in a context of the legacy engine, whether that context is in use
/// or not, the context has a copy of the variables. Every setter keeps that copy in step, and the
/// getter of a mirrored variable answers from it.
/// The accessors that `KxDbDatabase` offers too are described in include/header_access.h.
class KxDbImpHeader {
public:
    explicit KxDbImpHeader(KxDbDatabase* database);
    KxDbImpHeader(const KxDbImpHeader&) = delete;
    KxDbImpHeader& operator=(const KxDbImpHeader&) = delete;

    KxDbDatabase* database() const { return m_database; }
    bool isCurrent() const;
    /// The legacy engine's context that the database was last made current in and still is,
    /// whether that context is in use or not; else null.
    KxDbLegacyContext* currentContext() const;
    /// The legacy engine's copy of the variables, in that context; else null.
    KxDbLegacyState* legacyState() const;

    /// The values in force: the legacy engine's while the database is current. This is also the way
    /// to the unnamed and leading values.
    const KxDbHeaderValues& values() const;

    KXDB_HEADER_FLAGS(KXDB_DECLARE_HEADER_FLAG)
    KXDB_HEADER_SHORTS(KXDB_DECLARE_HEADER_SHORT)
    KXDB_HEADER_REALS(KXDB_DECLARE_HEADER_REAL)
    KXDB_HEADER_SPACE_VARIABLES(KXDB_DECLARE_SPACE_VARIABLE)
    KXDB_HEADER_UCS_VARIABLES(KXDB_DECLARE_SPACE_VARIABLE)

#define KXDB_DATE(getter, setter) \
    KxDbDate getter() const;      \
    Ozra::ErrorStatus setter(const KxDbDate& date);
    KXDB_HEADER_DATES(KXDB_DATE)
#undef KXDB_DATE

    short textqlty() const {
        return values().textqlty;
    }
    KxCmColor cecolor() const {
        return m_values.cecolor;
    }
    Ozra::ErrorStatus setCecolor(const KxCmColor& color);
    KxDbHandle handseed() const {
        return m_handseed;
    }
    Ozra::ErrorStatus setHandseed(const KxDbHandle& handle);

    Ozra::ErrorStatus getMenu(char*& copy) const;
    Ozra::ErrorStatus setMenu(const char* text);
    /// Sets one of `leadingText1` to `leadingText4`.
    Ozra::ErrorStatus setLeadingText(std::string KxDbHeaderValues::*field, const char* text);

    /// Recomputes EXTMIN and EXTMAX from the entities of model space.
    Ozra::ErrorStatus updateExt();

    // Current records.

    KxDbObjectId clayer() const {
        return m_current.layer;
    }
    KxDbObjectId textstyle() const {
        return m_current.textStyle;
    }
    KxDbObjectId celtype() const {
        return m_current.linetype;
    }
    KxDbObjectId cmlstyleID() const {
        return m_current.mlineStyle;
    }
    KxDbObjectId dimstyle() const;
    /// A record of the VX table.
    KxDbObjectId currentViewportId() const;
    KxDbObjectId ucsname() const;
    KxDbObjectId pucsname() const;
    Ozra::ErrorStatus setClayer(KxDbObjectId id);
    Ozra::ErrorStatus setTextstyle(KxDbObjectId id);
    Ozra::ErrorStatus setCeltype(KxDbObjectId id);
    Ozra::ErrorStatus setCmlstyleID(KxDbObjectId id);
    Ozra::ErrorStatus setDimstyle(KxDbObjectId id);
    Ozra::ErrorStatus setCurrentViewportId(KxDbObjectId id);
    Ozra::ErrorStatus setUcsname(KxDbObjectId id);
    Ozra::ErrorStatus setPucsname(KxDbObjectId id);

    // Tables and dictionaries. A setter takes an id of this database, or else the object, which it
    // adds to the database when it is in none yet; the object stays open.

#define KXDB_TABLE(field, getter, setter) \
    KxDbObjectId getter() const {         \
        return m_tables.field;            \
    }                                     \
    Ozra::ErrorStatus setter(KxDbObjectId id, KxDbObject* table = nullptr);
    KXDB_HEADER_TABLES(KXDB_TABLE)
#undef KXDB_TABLE
    const KxDbTableIds& tableIds() const {
        return m_tables;
    }

    KxDbObjectId groupDictionaryId() const {
        return m_groupDictionary;
    }
    KxDbObjectId mLStyleDictionaryId() const {
        return m_mlineStyleDictionary;
    }
    KxDbObjectId namedObjectsDictionaryId() const {
        return m_namedObjectsDictionary;
    }
    Ozra::ErrorStatus setGroupDictionaryId(KxDbObjectId id, KxDbObject* dictionary = nullptr);
    Ozra::ErrorStatus setMLStyleDictionaryId(KxDbObjectId id, KxDbObject* dictionary = nullptr);
    Ozra::ErrorStatus setNamedObjectsDictionaryId(KxDbObjectId id,
                                                  KxDbObject* dictionary = nullptr);

    /// Filled by whoever makes or reads those records.
    KxDbStandardRecordIds& standardRecords() {
        return m_standardRecords;
    }
    const KxDbStandardRecordIds& standardRecords() const {
        return m_standardRecords;
    }

    // Dimension variables.

    KXDB_DECLARE_DIM_ACCESSORS
    /// All at once: the legacy engine's while the database is current.
    const KxDbDimVars& dimVarsInForce() const;
    Ozra::ErrorStatus getDimstyleData(KxDbDimStyleTableRecord* record) const;
    Ozra::ErrorStatus setDimstyleData(const KxDbDimStyleTableRecord* record);
    Ozra::ErrorStatus setDimstyleData(KxDbObjectId recordId);
    /// Gives the variables that release 12 did not have the values that keep its look.
    Ozra::ErrorStatus deriveNewDimVars();

    // Variables kept in the variable dictionary.

    Ozra::ErrorStatus getProjectName(char*& copy) const;
    Ozra::ErrorStatus setProjectName(const char* name);
    Ozra::ErrorStatus dimadec(int& places) const;
    Ozra::ErrorStatus setDimadec(int places);
    Ozra::ErrorStatus dimdsep(char*& copy) const;
    Ozra::ErrorStatus setDimdsep(const char* separator);
    Ozra::ErrorStatus indexctl(int& value) const;

    // The header as a whole.

    /// Read and write the header section of a release 13 or 14 drawing.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;

    /// Copies the variables to the legacy engine, and back from it.
    Ozra::ErrorStatus restoreLegacyGlobals() const;
    Ozra::ErrorStatus captureLegacyGlobals();
    /// The same with a context that the drawing is current in, whether it is in use or not.
    Ozra::ErrorStatus restoreLegacyGlobals(KxDbLegacyContext& context) const;
    Ozra::ErrorStatus captureLegacyGlobals(KxDbLegacyContext& context);

    /// Takes every variable and every id of another header.
    Ozra::ErrorStatus copyFrom(const KxDbImpHeader& other);

    /// Calls `visit(KxDbObjectId&)` for every id that the header holds, so as to translate them.
    template <class Visit>
    void forEachId(Visit visit);

    struct CurrentRecords {
        KxDbObjectId layer;
        KxDbObjectId textStyle;
        KxDbObjectId linetype;
        KxDbObjectId dimStyle;
        KxDbObjectId mlineStyle;
        KxDbObjectId viewport;
    };

private:
    /// The context that the variables go to and come from: the one the database is current in.
    KxDbLegacyContext& handOverContext() const;
    Ozra::ErrorStatus setUcsnameOf(KxDbSpaceVars KxDbHeaderValues::*space, KxDbObjectId id);
    KxDbObjectId ucsnameOf(KxDbSpaceVars KxDbHeaderValues::*space) const;
    Ozra::ErrorStatus adopt(KxDbObjectId& field, KxDbObjectId id, KxDbObject* object);

    KxDbObjectId textStyleInForce() const;
    Ozra::ErrorStatus setDimSuffix(std::string KxDbDimVars::*field, const char* name,
                                   const char* text);
    Ozra::ErrorStatus setDimArrowBlock(std::string KxDbDimVars::*field, const char* name,
                                       const char* text);

    template <class Transfer, class Header>
    static Ozra::ErrorStatus fileBody(Transfer& transfer, Header& header);

    KxDbDatabase* m_database;
    KxDbHeaderValues m_values;
    KxDbDimStyleData m_dimVars;
    KxDbHandle m_handseed;
    CurrentRecords m_current;
    KxDbTableIds m_tables;
    KxDbObjectId m_groupDictionary;
    KxDbObjectId m_mlineStyleDictionary;
    KxDbObjectId m_namedObjectsDictionary;
    KxDbStandardRecordIds m_standardRecords;
};

template <class Visit>
void KxDbImpHeader::forEachId(Visit visit) {
#define KXDB_TABLE(field, ...) visit(m_tables.field);
    KXDB_HEADER_TABLES(KXDB_TABLE)
#undef KXDB_TABLE
    for (KxDbObjectId* id :
         {&m_current.layer, &m_current.textStyle, &m_current.linetype, &m_current.dimStyle,
          &m_current.mlineStyle, &m_current.viewport, &m_values.model.ucsname,
          &m_values.paper.ucsname, &m_dimVars.dimtxsty, &m_groupDictionary, &m_mlineStyleDictionary,
          &m_namedObjectsDictionary, &m_standardRecords.paperSpace, &m_standardRecords.modelSpace,
          &m_standardRecords.byLayerLinetype, &m_standardRecords.byBlockLinetype,
          &m_standardRecords.continuousLinetype}) {
        visit(*id);
    }
}
