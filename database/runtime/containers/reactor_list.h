#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

/// Reactors in the order in which they were added, each once. They are not owned.
template <typename Reactor>
class KxReactorList {
public:
    bool empty() const { return m_byOrder.empty(); }

    void add(Reactor* reactor) {
        if (!reactor || m_orderOf.contains(reactor)) return;
        m_orderOf[reactor] = ++m_lastOrder;
        m_byOrder[m_lastOrder] = reactor;
    }

    void remove(Reactor* reactor) {
        if (const auto entry = m_orderOf.extract(reactor)) m_byOrder.erase(entry.mapped());
    }

    /// Calls one operation of every reactor. A reactor may remove itself, or any other, meanwhile;
    /// one that is added meanwhile hears only of later events.
    template <typename Operation, typename... Arguments>
    void notify(Operation operation, Arguments&&... arguments) const {
        const std::uint64_t lastOrder = m_lastOrder;
        auto entry = m_byOrder.begin();
        while (entry != m_byOrder.end() && entry->first <= lastOrder) {
            const auto [order, reactor] = *entry;
            (reactor->*operation)(arguments...);
            entry = m_byOrder.upper_bound(order);
        }
    }

private:
    std::map<std::uint64_t, Reactor*> m_byOrder;
    std::unordered_map<Reactor*, std::uint64_t> m_orderOf;
    std::uint64_t m_lastOrder = 0;
};
