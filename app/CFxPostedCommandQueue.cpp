/*
 * Queues command chains in order and lets one event stand for the whole queue: m_announced stays
 * true from the posting until the queue is emptied.
 */
#include "CFxPostedCommandQueue.h"

#include "CFxCustomEventType.h"

#include <QCoreApplication>

bool CFxPostedCommandQueue::Post(const OdResBufPtr& chain, QObject* receiver)
{
    // Must be read before the append, after which the queue is never empty.
    const bool wasEmpty = m_chains.isEmpty();
    m_chains.append(chain);
    if (!m_announced && receiver) {
        QCoreApplication::postEvent(receiver, new QEvent(QEvent::Type(EVENT_RUN_POSTED_COMMAND)));
        m_announced = true;
    }
    return wasEmpty;
}

OdResBufPtr CFxPostedCommandQueue::Take()
{
    if (m_chains.isEmpty())
        return OdResBufPtr();
    OdResBufPtr chain = m_chains.takeFirst();
    if (m_chains.isEmpty())
        m_announced = false;
    return chain;
}
