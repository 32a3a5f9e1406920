#pragma once

#include "database/include/opened.h"

class KxDbEntity;

/// Marks a class whose objects read in place: an entity's class to which neither the public class
/// nor its implementation adds a hook of its own for opening or closing. Its own library marks it
/// as it registers its classes, handing in the class's descriptor variable (`Class::gpDesc`), which
/// stays right if the class system starts again. Marking a class twice changes nothing.
void kxdbMarkReadInPlace(KxRxClass* const* descriptorOfClass);

/// Whether objects of exactly this class read in place (descendants are asked for themselves).
bool kxdbReadsInPlace(const KxRxClass* type);

/// Whether reads may be taken in place at all; they may from the start. Off sends every read of a
/// KxDbReadPeek the whole road, so that the two can be compared.
void kxdbSetReadsInPlace(bool allowed);

/// Holds one read of an entity for a walk that looks at it, and ends the read at the end of the
/// scope: what KxDbOpened<KxDbEntity> with KxDb::kForRead gives, the same object, status and
/// state, only quicker where it can be.
///
/// An entity in memory, not erased, of a class that reads in place, that nobody has open or that
/// is open for read alone, and that is neither new, nor cancelling, nor inside a nested open's
/// hook, nor with its ids in flux, is read in place: one reader and the read state are added, as
/// the open would add them, and taken off again at the end as the close would, without the calls of
/// the open and close between. The entity is open for read all the while, so whoever opens it
/// meanwhile, a reactor, an abort handler's picture or the walk's own code, finds it as the open
/// would leave it. Everything else, and an entity whose state was changed under the read, goes the
/// whole road of open and close.
class KxDbReadPeek {
public:
    explicit KxDbReadPeek(KxDbObjectId id);
    ~KxDbReadPeek() { close(); }
    KxDbReadPeek(const KxDbReadPeek&) = delete;
    KxDbReadPeek& operator=(const KxDbReadPeek&) = delete;

    /// Ends the read early, for a caller who wants to know how it went.
    Ozra::ErrorStatus close();
    /// Hands the open to the caller, who closes it with the entity's own `close`.
    KxDbEntity* release();

    /// How the open went: eOk, or what the whole road answered.
    Ozra::ErrorStatus status() const { return m_status; }
    explicit operator bool() const { return m_entity != nullptr; }
    KxDbEntity* get() const { return m_entity; }
    KxDbEntity* operator->() const { return m_entity; }
    KxDbEntity& operator*() const { return *m_entity; }
    /// The entity's class, asked once; null when nothing is open.
    const KxRxClass* type() const { return m_type; }
    /// Whether the read was taken in place (for tests).
    bool isInPlace() const { return m_isInPlace; }

private:
    KxDbEntity* m_entity = nullptr;
    const KxRxClass* m_type = nullptr;
    Ozra::ErrorStatus m_status = Ozra::eNullObjectId;
    bool m_isInPlace = false;
};
