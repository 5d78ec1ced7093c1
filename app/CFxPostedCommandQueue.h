#pragma once

#include "OdResBuf.h"

#include <QList>

class QObject;

// The first-in, first-out queue of command chains posted for the event loop. The first chain
// put into an empty queue posts one event 1267 to the receiver; the receiver takes one chain
// per event and, while chains remain, the next event is posted when it takes one. Chains
// queued while there was no receiver are announced by the next post that has one, so they
// are never left waiting for an event that nobody posted.
class CFxPostedCommandQueue
{
public:
    // Appends the chain; when the queue was empty (or its chains were never announced), posts
    // one event 1267 to the receiver (when there is one). Answers whether the queue was empty.
    bool Post(const OdResBufPtr& chain, QObject* receiver);
    // Removes and returns the first chain; null on an empty queue.
    OdResBufPtr Take();
    bool IsEmpty() const { return m_chains.isEmpty(); }
    int Count() const { return int(m_chains.size()); }
    void Clear()
    {
        m_chains.clear();
        m_announced = false;
    }

private:
    QList<OdResBufPtr> m_chains;
    bool m_announced = false;   // an event was posted for the chains now queued
};
