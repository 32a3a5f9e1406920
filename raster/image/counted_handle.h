#pragma once

// A handle that holds one counted reference to a representation, or none: copying adds a
// reference, and the last handle to let go deletes the representation. The representation answers
// refCount() and isValid().

template <class Rep>
class LmCountedHandle {
public:
    LmCountedHandle() = default;
    /// Takes over the caller's reference of a new representation.
    explicit LmCountedHandle(Rep* adopted) : m_rep(adopted) {}
    LmCountedHandle(const LmCountedHandle& other) : m_rep(other.m_rep) {
        if (m_rep) ++m_rep->refCount();
    }
    LmCountedHandle& operator=(const LmCountedHandle& other) {
        if (other.m_rep) ++other.m_rep->refCount();
        drop();
        m_rep = other.m_rep;
        return *this;
    }
    ~LmCountedHandle() { drop(); }

    Rep* rep() const { return m_rep; }
    Rep* operator->() const { return m_rep; }
    bool isValid() const { return m_rep && m_rep->isValid(); }

protected:
    /// Puts another representation in place of this handle's, whose reference it already holds.
    void replace(Rep* rep) { m_rep = rep; }

private:
    void drop() {
        if (m_rep && --m_rep->refCount() == 0) delete m_rep;
        m_rep = nullptr;
    }

    Rep* m_rep = nullptr;
};
