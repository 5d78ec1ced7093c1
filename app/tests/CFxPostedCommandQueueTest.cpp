/*
 * Checks that posted command chains come back in the order they were posted and that a burst of
 * posts wakes the receiver only once. Post queues a chain and announces it by an event; the
 * receiver here just counts the events, and the test takes the chains out itself.
 */
#include "CFxCustomEventType.h"
#include "CFxPostedCommandQueue.h"
#include "PostedCommandReceiver.h"

#include "OdString.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {


// The text sits in the head buffer, so getString on a taken chain tells which post it came from.
OdResBufPtr chain(const char16_t* text)
{
    OdResBufPtr first = OdResBuf::newRb(1000, OdString(text));
    first->setNext(OdResBuf::newRb(5000));
    return first;
}

TEST(CFxPostedCommandQueue, TwoPostsBeforeTheLoopTurnsGiveOneEventAndRunInOrder)
{
    CFxPostedCommandQueue queue;
    PostedCommandReceiver receiver;
    EXPECT_TRUE(queue.Post(chain(u"LINE"), &receiver));
    // False because the first post's event is still on its way and serves this chain too.
    EXPECT_FALSE(queue.Post(chain(u"CIRCLE"), &receiver));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.events, 1);

    OdResBufPtr a = queue.Take();
    OdResBufPtr b = queue.Take();
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(a->getString(), OdString(u"LINE"));
    EXPECT_EQ(b->getString(), OdString(u"CIRCLE"));
    EXPECT_TRUE(queue.Take().isNull());

    // Once drained, the next post announces itself again.
    EXPECT_TRUE(queue.Post(chain(u"ARC"), &receiver));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.events, 2);
}

TEST(CFxPostedCommandQueue, ChainsQueuedWithoutReceiverAreAnnouncedByTheNextPost)
{
    CFxPostedCommandQueue queue;
    PostedCommandReceiver receiver;
    EXPECT_TRUE(queue.Post(chain(u"LINE"), nullptr));   // no main window yet
    // This post has to send the event although the queue already holds a chain, since that one was
    // announced to nobody.
    queue.Post(chain(u"CIRCLE"), &receiver);
    queue.Post(chain(u"ARC"), &receiver);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.events, 1);
    EXPECT_EQ(queue.Take()->getString(), OdString(u"LINE"));
}

TEST(CFxPostedCommandQueue, TakeOnAnEmptyQueueGivesNullAndChangesNothing)
{
    CFxPostedCommandQueue queue;
    EXPECT_TRUE(queue.Take().isNull());
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Count(), 0);
}

TEST(CFxPostedCommandQueue, QueueHoldsItsOwnReference)
{
    CFxPostedCommandQueue queue;
    {
        OdResBufPtr c = chain(u"ZOOM");
        queue.Post(c, nullptr);
    }
    // The local pointer is gone by now, so only the queue's own reference has kept the chain
    // alive.
    OdResBufPtr taken = queue.Take();
    ASSERT_FALSE(taken.isNull());
    EXPECT_EQ(taken->getString(), OdString(u"ZOOM"));
}

} // namespace
