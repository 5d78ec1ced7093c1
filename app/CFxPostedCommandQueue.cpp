#include "CFxPostedCommandQueue.h"

#include "CFxCustomEventType.h"

#include <QCoreApplication>

bool CFxPostedCommandQueue::Post(const OdResBufPtr& chain, QObject* receiver)
{
    const bool wasEmpty = m_chains.isEmpty();
    m_chains.append(chain);
    if (wasEmpty && receiver)
        QCoreApplication::postEvent(receiver, new QEvent(QEvent::Type(EVENT_RUN_POSTED_COMMAND)));
    return wasEmpty;
}

OdResBufPtr CFxPostedCommandQueue::Take()
{
    if (m_chains.isEmpty())
        return OdResBufPtr();
    return m_chains.takeFirst();
}
