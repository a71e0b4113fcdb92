/*
 * Takes one string queue through filling, peeking, draining and clearing, to pin down first-in
 * first-out order and the null results of an empty queue.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "workspace/CQueue.h"

namespace {

TEST(CQueueTest, ItemsLeaveInTheOrderTheyCameAndAnEmptiedQueueGivesNothing) {
    CQueue<std::string> queue;
    EXPECT_TRUE(queue.IsEmpty());
    const auto first = std::make_shared<std::string>("first");
    EXPECT_EQ(queue.Enqueue(first), first);
    queue.Enqueue(std::make_shared<std::string>("second"));
    queue.Enqueue(std::make_shared<std::string>("third"));

    // Peek leaves the item in place, so the Dequeue after it gives the same pointer. Comparing
    // pointers shows that the queue hands back the object itself, not a copy.
    EXPECT_EQ(queue.Peek(), first);
    EXPECT_EQ(queue.Dequeue(), first);
    EXPECT_EQ(*queue.Dequeue(), "second");
    EXPECT_EQ(*queue.Peek(), "third");
    EXPECT_FALSE(queue.IsEmpty());
    EXPECT_EQ(*queue.Dequeue(), "third");

    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Peek(), nullptr);

    queue.Enqueue(std::make_shared<std::string>("a"));
    queue.Enqueue(std::make_shared<std::string>("b"));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Dequeue(), nullptr);
}

}  // namespace
