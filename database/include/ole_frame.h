#pragma once

#include <vector>

#include "database/include/entity.h"

class CRect;
class CRectangle3d;
class KxDbImpFrame;
class KxDbImpOle2Frame;
class KxDbImpOleFrame;

/// The bytes of an embedded object. The database does not look into them.
struct KxDbOleData {
    KxDbObjectId owner;
    std::vector<char> bytes;
};

/// The base of the entities that hold an item of another application.
class KxDbFrame : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbFrame, KxDbImpFrame);

    KxDbFrame();

protected:
    explicit KxDbFrame(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};

/// Carries an embedded object, which the host application places and draws.
class KxDbOleFrame : public KxDbFrame {
    KXDB_DECLARE_MEMBERS(KxDbOleFrame, KxDbImpOleFrame);

    KxDbOleFrame();

    /// The frame's own KxDbOleData, or null.
    void* getOleObject() const;
    /// Copies a KxDbOleData. Null drops the data.
    void setOleObject(const void* data);

protected:
    explicit KxDbOleFrame(KxDbSystemInternals* internals) : KxDbFrame(internals) {}
};

/// The second version. Only a container could answer its queries, so they leave their arguments
/// as they are.
class KxDbOle2Frame : public KxDbOleFrame {
    KXDB_DECLARE_MEMBERS(KxDbOle2Frame, KxDbImpOle2Frame);

    KxDbOle2Frame();

    void getLocation(KxGePoint3d& /*location*/) const {}
    void getUserType(char* /*buffer*/, int /*length*/) const {}
    void position(CRectangle3d& /*rectangle*/) const {}
    void position(CRect& /*rectangle*/) const {}
    void setPosition(const CRectangle3d& /*rectangle*/) {}
    void setPosition(const CRect& /*rectangle*/) {}
    int getType() const { return 0; }
    bool getLinkName(char* /*buffer*/, int /*length*/) const { return false; }
    bool getLinkPath(char* /*buffer*/, int /*length*/) const { return false; }
};
