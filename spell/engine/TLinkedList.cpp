/*
 * Keeps a chain of owned nodes through a head, a tail and a count, which have to change together.
 * Adding at either end takes no search, but a node knows only its successor, so inserting before
 * or removing an inner node walks from the head. Remove hands the node back to the caller, while
 * Delete and Clear destroy it.
 */
#include "spell/engine/TLinkedList.h"

namespace spell {

TLinkedList::~TLinkedList()
{
    Clear();
}

void TLinkedList::Append(TLinkedListNode* node)
{
    if (!node)
        return;
    // The node becomes the last one, so no old link may trail behind it.
    node->m_next = nullptr;
    if (!m_head)
        m_head = node;
    if (m_tail)
        m_tail->m_next = node;
    m_tail = node;
    ++m_count;
}

void TLinkedList::InsertFirst(TLinkedListNode* node)
{
    if (!node)
        return;
    node->m_next = m_head;
    m_head = node;
    if (!m_tail)
        m_tail = node;
    ++m_count;
}

void TLinkedList::InsertBefore(TLinkedListNode* ref, TLinkedListNode* node)
{
    if (!node)
        return;
    if (!ref || ref == m_head) {
        InsertFirst(node);
        return;
    }
    TLinkedListNode* previous = FindPrevious(ref);
    if (!previous)
        return; // ref is no member: there is no place to put node
    previous->m_next = node;
    node->m_next = ref;
    ++m_count;
}

TLinkedListNode* TLinkedList::FindPrevious(TLinkedListNode* node) const
{
    if (!node || node == m_head)
        return nullptr;
    for (TLinkedListNode* p = m_head; p; p = p->m_next) {
        if (p->m_next == node)
            return p;
    }
    return nullptr;
}

bool TLinkedList::contains(const TLinkedListNode* node) const
{
    for (const TLinkedListNode* p = m_head; p; p = p->m_next) {
        if (p == node)
            return true;
    }
    return false;
}

void TLinkedList::Remove(TLinkedListNode* node)
{
    if (!node)
        return;
    if (node == m_head) {
        m_head = node->m_next;
        // The head is also the tail only in a list of one, which is now empty.
        if (m_tail == node)
            m_tail = nullptr;
    } else {
        TLinkedListNode* previous = FindPrevious(node);
        if (!previous)
            return;
        previous->m_next = node->m_next;
        if (m_tail == node)
            m_tail = previous;
    }
    node->m_next = nullptr;
    --m_count;
}

void TLinkedList::Delete(TLinkedListNode* node)
{
    // Remove silently ignores a stranger, so without this check the node would be destroyed
    // although this list does not own it.
    if (!node || !contains(node))
        return;
    Remove(node);
    delete node;
}

void TLinkedList::Clear()
{
    // Each Delete moves m_head on, which ends the loop.
    while (m_head)
        Delete(m_head);
}

} // namespace spell
