/*
 * Tests the linked list's links, its count and its ownership of nodes. The nodes are named so that
 * a walk can be compared as a string, and they count their destruction in the fixture, which
 * outlives the lists. A node in a list is destroyed by it on Delete, Clear or the list's own
 * destruction, while Remove hands it back to the caller.
 */
#include "spell/engine/TLinkedList.h"

#include <gtest/gtest.h>

#include <string>

using spell::TLinkedList;
using spell::TLinkedListNode;

namespace {

// A node that counts its own destruction and carries a name for the order.
struct Named : TLinkedListNode {
    // The counter lives outside the node because it is read after the node is gone.
    Named(std::string n, int* destroyed) : name(std::move(n)), destroyedCount(destroyed) {}
    ~Named() override { ++*destroyedCount; }
    std::string name;
    int* destroyedCount;
};

std::string order(const TLinkedList& list)
{
    std::string names;
    // The cast holds because these tests put nothing but Named nodes in their lists.
    for (TLinkedListNode* node = list.First(); node; node = node->Next())
        names += static_cast<Named*>(node)->name;
    return names;
}

class LinkedListTest : public ::testing::Test {
protected:
    // The node belongs to the caller until it is put into a list.
    Named* make(const char* name) { return new Named(name, &destroyed); }
    int destroyed = 0;
};

TEST_F(LinkedListTest, AppendInsertFirstAndInsertBeforeKeepHeadTailAndCount)
{
    TLinkedList list;
    Named* b = make("b");
    list.Append(b);
    Named* d = make("d");
    list.Append(d);
    list.InsertFirst(make("a"));
    list.InsertBefore(d, make("c"));
    // A null position means the front of the list, so "0" lands before "a". Inserting before the
    // head then puts "-" ahead of it, and the head must move along.
    list.InsertBefore(nullptr, make("0"));
    list.InsertBefore(list.Head(), make("-"));
    EXPECT_EQ(order(list), "-0abcd");
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Tail(), d);
    EXPECT_EQ(static_cast<Named*>(list.FindPrevious(d))->name, "c");
    EXPECT_EQ(list.FindPrevious(list.Head()), nullptr);
}

TEST_F(LinkedListTest, InsertFirstIntoAnEmptyListSetsTheTail)
{
    TLinkedList list;
    Named* a = make("a");
    list.InsertFirst(a);
    EXPECT_EQ(list.Head(), a);
    EXPECT_EQ(list.Tail(), a);
    // Append links behind the tail, so the order "ab" depends on InsertFirst having set it.
    list.Append(make("b"));
    EXPECT_EQ(order(list), "ab");
}

TEST_F(LinkedListTest, RemoveUnlinksWithoutDestroying)
{
    TLinkedList list;
    Named* a = make("a");
    Named* b = make("b");
    Named* c = make("c");
    list.Append(a);
    list.Append(b);
    list.Append(c);

    // The last node, the first and then the only one are removed in turn, as each changes the head
    // or tail differently.
    list.Remove(c);
    EXPECT_EQ(list.Tail(), b);
    list.Remove(a);
    EXPECT_EQ(list.Head(), b);
    EXPECT_EQ(order(list), "b");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(destroyed, 0);
    // A removed node keeps no link into the list it came from.
    EXPECT_EQ(a->Next(), nullptr);

    list.Remove(b);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    // Removed nodes are no longer the list's to destroy, so the test deletes them.
    delete a;
    delete b;
    delete c;
}

TEST_F(LinkedListTest, StrangersAndNullNodesChangeNothing)
{
    TLinkedList list;
    list.Append(make("a"));
    // This node is on the stack, so Delete must leave it alone: it may destroy only nodes it finds
    // in the list.
    Named stranger("x", &destroyed);
    list.Remove(&stranger);
    list.Delete(&stranger);
    list.Append(nullptr);
    list.InsertFirst(nullptr);
    list.InsertBefore(list.Head(), nullptr);
    list.Remove(nullptr);
    list.Delete(nullptr);
    EXPECT_EQ(list.FindPrevious(&stranger), nullptr);
    EXPECT_EQ(list.FindPrevious(nullptr), nullptr);
    EXPECT_EQ(order(list), "a");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(LinkedListTest, DeleteClearAndDestructionDestroyTheNodes)
{
    {
        TLinkedList list;
        Named* a = make("a");
        list.Append(a);
        list.Append(make("b"));
        list.Append(make("c"));
        list.Delete(a);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(order(list), "bc");
        list.Clear();
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.First(), nullptr);
        // A cleared list can be filled again; these two nodes are left for its destructor.
        list.Append(make("d"));
        list.Append(make("e"));
    }
    // Delete accounts for one node, Clear for two and the list's destructor for the last two, and
    // none is counted twice.
    EXPECT_EQ(destroyed, 5);
}

} // namespace
