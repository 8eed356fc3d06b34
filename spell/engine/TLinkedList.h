#pragma once

#include "spell/engine/TLinkedListNode.h"

#include <cstdint>

namespace spell {

// A singly linked list that owns its nodes: deleting a node, clearing the
// list and destroying the list destroy them. Every operation ignores a null
// node argument.
class TLinkedList {
public:
    TLinkedList() = default;
    virtual ~TLinkedList();
    TLinkedList(const TLinkedList&) = delete;
    TLinkedList& operator=(const TLinkedList&) = delete;

    void Append(TLinkedListNode* node);
    void InsertFirst(TLinkedListNode* node);
    // Inserts node in front of ref, a member; a null ref or the head inserts first.
    void InsertBefore(TLinkedListNode* ref, TLinkedListNode* node);
    // The member whose Next is node; null for the head, a null node or a stranger.
    TLinkedListNode* FindPrevious(TLinkedListNode* node) const;
    // Unlinks node without destroying it; a node that is not a member changes nothing.
    void Remove(TLinkedListNode* node);
    // Unlinks and destroys node.
    void Delete(TLinkedListNode* node);
    void Clear();

    TLinkedListNode* First() const { return m_head; }
    TLinkedListNode* Head() const { return m_head; }
    TLinkedListNode* Tail() const { return m_tail; }
    std::int32_t Count() const { return m_count; }

private:
    bool contains(const TLinkedListNode* node) const;

    TLinkedListNode* m_head = nullptr;
    TLinkedListNode* m_tail = nullptr;
    std::int32_t m_count = 0;
};

} // namespace spell
