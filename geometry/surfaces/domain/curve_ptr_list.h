/*
 * Keeps curve pointers in linked nodes with one movable location, at which get, set, remove and
 * insert work. Head, tail, location and count change together: in an empty list the three pointers
 * are null and the count is zero, otherwise head and tail are nodes and the location is a node or
 * null. Stepping past either end makes the location null, and setLocationToFirst or
 * setLocationToLast makes it valid again. The list deletes its nodes. Operations that take another
 * list work from the vector that entries returns, so a list can be given to itself.
 */
#pragma once

#include <vector>

#include "geometry/foundation/allocation.h"

class KxGeCurve2d;
class KxGeImpCurve3d;

/// A doubly linked list of curve pointers with a current location. It never owns the curves;
/// a null pointer is a valid entry.
template <class Curve>
class KxGeCurvePtrList {
public:
    using Entry = const Curve*;

    KxGeCurvePtrList() = default;
    explicit KxGeCurvePtrList(Entry curve) { append(curve); }
    // The array must hold at least count pointers; a count of zero or less gives an empty list.
    KxGeCurvePtrList(int count, const Entry* curves) {
        for (int i = 0; i < count; ++i) append(curves[i]);
        m_location = m_head;
    }
    /// The location is the first node, wherever the source's was.
    KxGeCurvePtrList(const KxGeCurvePtrList& other) {
        append(other);
        m_location = m_head;
    }
    virtual ~KxGeCurvePtrList() { removeAll(); }

    KxGeCurvePtrList& operator=(const KxGeCurvePtrList& other) {
        if (other.isEmpty()) {
            removeAll();
            return *this;
        }
        // Both values are read before this list changes. Existing nodes are reused: assigning
        // three entries to a list of five drops two nodes and overwrites the rest.
        const std::vector<Entry> entries = other.entries();
        const int location = other.indexAtLocation();
        setNumEntries(other.m_count);
        Node* node = m_head;
        for (const Entry curve : entries) {
            node->curve = curve;
            node = node->next;
        }
        // An invalid source location arrives as an index equal to the count, which setLocationTo
        // ignores, so this list keeps the location it has after resizing.
        setLocationTo(location);
        return *this;
    }

    // Compares the pointers in order, not the curves behind them; the location plays no part.
    bool operator==(const KxGeCurvePtrList& other) const { return entries() == other.entries(); }
    bool operator!=(const KxGeCurvePtrList& other) const { return !(*this == other); }

    int numEntries() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    KxGeCurvePtrList& setLocationToFirst() {
        m_location = m_head;
        return *this;
    }
    KxGeCurvePtrList& setLocationToLast() {
        m_location = m_tail;
        return *this;
    }
    // From the tail this makes the location null, and further steps in either direction leave it
    // null.
    KxGeCurvePtrList& operator++() {
        if (m_location) m_location = m_location->next;
        return *this;
    }
    // Moves first and returns the list, like the prefix form, so the result does not give the old
    // location.
    KxGeCurvePtrList& operator++(int) { return ++*this; }
    KxGeCurvePtrList& operator--() {
        if (m_location) m_location = m_location->previous;
        return *this;
    }
    KxGeCurvePtrList& operator--(int) { return --*this; }

    Entry get() const { return m_location ? m_location->curve : nullptr; }
    // The count check matters because the head and the location of an empty list are both null and
    // would compare equal.
    bool isAtFirst() const { return m_count != 0 && m_location == m_head; }
    bool isAtLast() const { return m_count != 0 && m_location == m_tail; }
    bool isValidLocation() const { return m_location != nullptr; }
    KxGeCurvePtrList& set(Entry curve) {
        if (m_location) m_location->curve = curve;
        return *this;
    }

    /// The index must be below the count.
    Entry& operator[](int index) { return nodeAt(index)->curve; }
    Entry operator[](int index) const { return nodeAt(index)->curve; }

    /// Removes the node at the location, which must be valid while two or more are left.
    KxGeCurvePtrList& remove() {
        if (m_count == 0) return *this;
        // The last node goes through removeAll, which resets head and tail too. The cases below
        // can then rely on a neighbour.
        if (m_count == 1) return removeAll();
        if (!m_location) return *this;
        Node* gone = m_location;
        // The location moves to the next node, or to the new tail when the tail goes: removing B
        // from A, B, C leaves it on C, and removing C then leaves it on A.
        if (gone == m_tail) {
            m_tail = gone->previous;
            m_tail->next = nullptr;
            m_location = m_tail;
        } else if (gone == m_head) {
            m_head = gone->next;
            m_head->previous = nullptr;
            m_location = m_head;
        } else {
            gone->previous->next = gone->next;
            gone->next->previous = gone->previous;
            m_location = gone->next;
        }
        delete gone;
        --m_count;
        return *this;
    }
    // Removes the first node that holds the pointer. The location is lent to the shared removal
    // and then put back, which works because the kept node is not the one deleted.
    KxGeCurvePtrList& remove(Entry curve) {
        Node* found = findNode(curve);
        if (!found) return *this;
        if (found == m_location) return remove();
        Node* kept = m_location;
        m_location = found;
        remove();
        m_location = kept;
        return *this;
    }
    KxGeCurvePtrList& removeAll() {
        while (m_head) {
            Node* next = m_head->next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_location = nullptr;
        m_count = 0;
        return *this;
    }

    KxGeCurvePtrList& append(Entry curve) {
        Node* node = new Node{curve, nullptr, m_tail};
        if (m_tail) m_tail->next = node;
        m_tail = node;
        // Only the first node sets the location; later additions leave it where it is, even when
        // it is null.
        if (!m_head) m_head = m_location = node;
        ++m_count;
        return *this;
    }
    KxGeCurvePtrList& prepend(Entry curve) {
        Node* node = new Node{curve, m_head, nullptr};
        if (m_head) m_head->previous = node;
        m_head = node;
        if (!m_tail) m_tail = m_location = node;
        ++m_count;
        return *this;
    }
    /// Right after the location, which must be valid in a list that is not empty.
    KxGeCurvePtrList& insert(Entry curve) {
        if (m_count == 0) return append(curve);
        if (!m_location) return *this;
        // The tail has no next node to relink, so append does the work and moves the tail.
        if (m_location == m_tail) {
            Node* kept = m_location;
            append(curve);
            m_location = kept;
            return *this;
        }
        Node* node = new Node{curve, m_location->next, m_location};
        // This must come before m_location->next is overwritten, as the old next node is reached
        // through that link.
        m_location->next->previous = node;
        m_location->next = node;
        ++m_count;
        return *this;
    }
    /// Each list form adds the entries that the given list held before the call.
    KxGeCurvePtrList& append(const KxGeCurvePtrList& other) {
        for (const Entry curve : other.entries()) append(curve);
        return *this;
    }
    KxGeCurvePtrList& prepend(const KxGeCurvePtrList& other) {
        const std::vector<Entry> added = other.entries();
        // Goes backwards because each entry lands at the head: to put A, B before C, B goes in
        // first and then A.
        for (auto curve = added.rbegin(); curve != added.rend(); ++curve) prepend(*curve);
        return *this;
    }
    KxGeCurvePtrList& insert(const KxGeCurvePtrList& other) {
        const std::vector<Entry> added = other.entries();
        if (added.empty()) return *this;
        Node* kept = m_location;
        for (const Entry curve : added) {
            insert(curve);
            // Stepping onto the new node keeps the added entries in order. After the first
            // insertion into an empty list the location is already on the new node, so the count
            // check skips the step.
            if (m_count > 1 && m_location) m_location = m_location->next;
        }
        m_location = kept ? kept : m_head;
        return *this;
    }

    /// The number of nodes before the location; the count when the location is not valid.
    int indexAtLocation() const {
        int index = 0;
        for (Node* node = m_head; node && node != m_location; node = node->next) ++index;
        return index;
    }
    // Pads with null entries or cuts from the tail; zero or less empties the list.
    KxGeCurvePtrList& setNumEntries(int count) {
        if (count == m_count) return *this;
        if (count <= 0) return removeAll();
        if (count > m_count) {
            while (m_count < count) append(nullptr);
            return *this;
        }
        // Decided before nodes are deleted, since the location may be one of them. With five
        // entries cut to 3 and the location at index 4, it moves to the new tail at index 2.
        const bool locationGoes = !m_location || indexAtLocation() >= count;
        Node* tail = nodeAt(count - 1);
        for (Node* node = tail->next; node;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        tail->next = nullptr;
        m_tail = tail;
        m_count = count;
        if (locationGoes) m_location = m_tail;
        return *this;
    }

    /// From node `start`, towards the tail when `forward`; `index` holds the last node visited.
    bool find(int& index, Entry curve, int start = 0, bool forward = true) const {
        // A start out of range leaves index untouched. Otherwise a failed search still changes it:
        // going backwards from 2, it ends at 0.
        if (start < 0 || start >= m_count) return false;
        Node* node = nodeAt(start);
        for (int at = start; node; at += forward ? 1 : -1) {
            index = at;
            if (node->curve == curve) return true;
            node = forward ? node->next : node->previous;
        }
        return false;
    }
    bool contains(Entry curve, int start = 0, bool forward = true) const {
        int index = 0;
        return find(index, curve, start, forward);
    }

    KxGeCurvePtrList& reverse() {
        if (m_count < 2) return *this;
        // After the swap the old next link is in previous, so this still walks towards the old
        // tail. The location stays on its node: index 0 of three becomes index 2.
        for (Node* node = m_head; node; node = node->previous)
            std::swap(node->next, node->previous);
        std::swap(m_head, m_tail);
        return *this;
    }
    bool replace(Entry oldCurve, Entry newCurve) {
        Node* found = findNode(oldCurve);
        if (!found) return false;
        found->curve = newCurve;
        return true;
    }
    KxGeCurvePtrList& setLocationTo(int index) {
        if (index >= 0 && index < m_count) m_location = nodeAt(index);
        return *this;
    }

    /// The entries in order.
    std::vector<Entry> entries() const {
        std::vector<Entry> result;
        result.reserve(static_cast<std::size_t>(m_count));
        for (Node* node = m_head; node; node = node->next) result.push_back(node->curve);
        return result;
    }

protected:
    struct Node : KxGeAllocated {
        Node(Entry entry, Node* after, Node* before)
            : curve(entry), next(after), previous(before) {}

        Entry curve;
        Node* next;
        Node* previous;
    };

    Node* findNode(Entry curve) const {
        Node* node = m_head;
        while (node && node->curve != curve) node = node->next;
        return node;
    }

private:
    // Walks from the head without a bounds check, so the index must be from 0 to the count minus
    // one.
    Node* nodeAt(int index) const {
        Node* node = m_head;
        for (int i = 0; i < index; ++i) node = node->next;
        return node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_location = nullptr;
    int m_count = 0;
};

using KxGeImpCurve3dPtrList = KxGeCurvePtrList<KxGeImpCurve3d>;
using KxGeCurve2dPtrList = KxGeCurvePtrList<KxGeCurve2d>;
