#pragma once

#include <memory>
#include <utility>

/// A list that is walked with opaque positions. A position is the address of the link that leads
/// to an entry, so it stays valid while entries are appended.
template <class Item>
class VL_Linked_List {
public:
    VL_Linked_List() = default;
    VL_Linked_List(const VL_Linked_List&) = delete;
    VL_Linked_List& operator=(const VL_Linked_List&) = delete;
    ~VL_Linked_List() { clear(); }

    /// Answers the position of the new entry.
    void* append(Item item) {
        *m_end = std::make_unique<Node>(nullptr, std::move(item));
        return std::exchange(m_end, &(*m_end)->next);
    }

    void clear() {
        while (m_head) m_head = std::move(m_head->next);
        m_end = &m_head;
    }

    bool empty() const { return !m_head; }
    void* first() const { return const_cast<Link*>(&m_head); }

    /// The following position; the end of the list stays where it is.
    static void* after(void* position) {
        Node* node = node_at(position);
        return node ? &node->next : position;
    }

    /// Null at the end of the list.
    static Item* at(void* position) {
        Node* node = node_at(position);
        return node ? &node->item : nullptr;
    }

private:
    struct Node;
    using Link = std::unique_ptr<Node>;
    struct Node {
        Link next;
        Item item;
    };

    static Node* node_at(void* position) {
        return position ? static_cast<Link*>(position)->get() : nullptr;
    }

    Link m_head;
    Link* m_end = &m_head;
};

template <class T>
using VL_PtrList = VL_Linked_List<std::unique_ptr<T>>;

template <class Handle>
using VL_HandleList = VL_Linked_List<Handle>;
