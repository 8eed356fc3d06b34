#pragma once

namespace spell {

class TLinkedList;

// One member of a TLinkedList. The destructor is virtual so that a list can
// destroy the derived nodes it owns (open dictionary files, suggestions).
class TLinkedListNode {
public:
    TLinkedListNode() = default;
    virtual ~TLinkedListNode() = default;
    TLinkedListNode(const TLinkedListNode&) = delete;
    TLinkedListNode& operator=(const TLinkedListNode&) = delete;

    TLinkedListNode* Next() const { return m_next; }

private:
    friend class TLinkedList;
    TLinkedListNode* m_next = nullptr;
};

} // namespace spell
