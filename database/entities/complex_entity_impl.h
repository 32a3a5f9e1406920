#pragma once

#include <functional>

#include "database/core/entity_impl.h"
#include "database/include/sequence_end.h"
#include "database/tables/entity_space.h"

/// The base of the entities that own a list of others, which a sequence end closes.
class KxDbImpComplexEntity : public KxDbImpEntity {
public:
    enum class Walk {
        kRead,           ///< A member that does not open ends the walk with that status.
        kReadWhatOpens,  ///< Such a member is left out.
        kWrite,
        kWriteAll,  ///< With the erased members.
    };
    using Visitor = std::function<Ozra::ErrorStatus(KxDbEntity&)>;

    /// The list is a member of the derived class.
    KxDbEntitySpace* entitySpace() override = 0;
    const KxDbEntitySpace& subEntities() const {
        return const_cast<KxDbImpComplexEntity*>(this)->memberList();
    }

    /// Outside a database the entity owns the new member from now on. In one, the caller closes it.
    Ozra::ErrorStatus appendSubEntity(KxDbEntity* member);
    /// Answers eNoDatabase outside a database.
    Ozra::ErrorStatus appendSubEntity(KxDbObjectId& id, KxDbEntity* member);
    template <class Member>
    Ozra::ErrorStatus openSubEntity(Member*& member, KxDbObjectId id, KxDb::OpenMode mode,
                                    bool openErased) const {
        KxDbEntity* opened = nullptr;
        const auto status = openMember(opened, Member::desc(), id, mode, openErased);
        member = static_cast<Member*>(opened);
        return status;
    }
    Ozra::ErrorStatus unlinkMemorySubEntity(KxDbEntity* member);
    Ozra::ErrorStatus unlinkSubEntity(KxDbObjectId id);

    /// Visits the members in order, in a database or not, and stops at the first failure.
    Ozra::ErrorStatus forEachSubEntity(Walk walk, const Visitor& visit) const;
    /// The same for a list of one class; a member of another counts as one that does not open.
    template <class Member, class Visit>
    Ozra::ErrorStatus forEach(Walk walk, Visit&& visit) const {
        return forEachSubEntity(walk, [&](KxDbEntity& entity) -> Ozra::ErrorStatus {
            if (Member* member = Member::cast(&entity)) return visit(*member);
            return walk == Walk::kReadWhatOpens ? Ozra::eOk : Ozra::eNotThatKindOfClass;
        });
    }

    /// Makes one if there is none, unless it is suppressed (eNullObjectPointer).
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// Whether the entity is opening its sequence end or a member right now.
    bool isOpeningSequenceEnd() const { return m_isOpeningMember; }
    KxDbObjectId endMarkerId() const override { return m_sequenceEndId; }
    /// Makes that entity, or none, the sequence end. It also ends a suppression.
    Ozra::ErrorStatus setEndMarker(KxDbObjectId id) override;
    /// For an entity that has no sequence end and is to get none.
    void suppressSequenceEnd();
    bool isSequenceEndSuppressed() const { return m_isSequenceEndSuppressed; }

    Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtensionDictionary) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    void recvPropagateModify(const KxDbObject* subObject) override;
    void createGraphicsCache() override;
    void deleteGraphicsCache() override;
    /// Copies the entity's own fields; it keeps the members that it has.
    void copyFrom(const KxRxObject* other) override;

protected:
    /// The list, also while entitySpace answers that there is none.
    virtual KxDbEntitySpace& memberList() { return *entitySpace(); }

    void dwgInSequenceEndId(KxDbDwgFiler* filer);
    void dwgOutSequenceEndId(KxDbDwgFiler* filer) const;
    /// The list, then the sequence end. They answer the filer's status.
    Ozra::ErrorStatus dwgInSubEntities(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutSubEntities(KxDbDwgFiler* filer) const;

    /// Applies a property setter to the members and to the sequence end.
    Ozra::ErrorStatus handDown(const Visitor& set);

private:
    Ozra::ErrorStatus openMember(KxDbEntity*& member, const KxRxClass* memberClass, KxDbObjectId id,
                                 KxDb::OpenMode mode, bool openErased) const;
    Ozra::ErrorStatus passMembersTo(KxDbObjectId ownerId);
    Ozra::ErrorStatus loadMembers() const;

    KxDbObjectId m_sequenceEndId;
    bool m_isSequenceEndSuppressed = false;
    mutable bool m_isOpeningMember = false;
};

/// The base of polylines and meshes, which hand a change of their properties down to their
/// vertices.
class KxDbImpVertexOwner : public KxDbImpComplexEntity {
public:
    static constexpr int16_t kLegacyType = 19;

    KxDbEntitySpace* entitySpace() override { return &m_vertices; }
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    void toLegacy(KxDbLegacyContext& context) const override;

    Ozra::ErrorStatus setColor(const KxCmColor& color, bool doSubents) override;
    Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents) override;
    Ozra::ErrorStatus setLayer(KxDbObjectId layerId, bool doSubents) override;
    Ozra::ErrorStatus setLayer(const char* name, bool doSubents) override;
    Ozra::ErrorStatus setLinetype(KxDbObjectId linetypeId, bool doSubents) override;
    Ozra::ErrorStatus setLinetype(const char* name, bool doSubents) override;
    Ozra::ErrorStatus setLinetypeScale(double scale, bool doSubents) override;
    Ozra::ErrorStatus setVisibility(KxDb::Visibility visibility, bool doSubents) override;

protected:
    /// Transforms every vertex by its own transformBy. A refused matrix changes nothing.
    Ozra::ErrorStatus transformVertices(const KxGeMatrix3d& xform);
    /// Brings a polyline with fewer than two vertices of that class up to two.
    Ozra::ErrorStatus addMissingVertices(const KxRxClass* vertexClass, bool is2d);
    bool lacksVertices() const { return m_vertices.firstEntityId() == m_vertices.lastEntityId(); }

private:
    Ozra::ErrorStatus handDownAfter(Ozra::ErrorStatus status, bool doSubents,
                                    const Visitor& setMember);

    KxDbVertexSpace m_vertices{*this};
};
