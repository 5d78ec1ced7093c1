/*
 * Builds a linked list of result buffers, one node per chained call, and sends it as command
 * input. Call order is the order in which the nodes are linked. Sending closes the list through
 * Build and needs the service object.
 */
#include "CFxCommandChain.h"

#include "OdEdCommandStack.h"
#include "OdError.h"

#include "OdGePoint3d.h"

void CFxCommandChain::Append(const OdResBufPtr& item)
{
    // The old tail must be linked to the new node before m_last moves on, or the list breaks.
    if (!m_first)
        m_first = item;
    else
        m_last->setNext(item.get());
    m_last = item;
}

CFxCommandChain& CFxCommandChain::Cancel()
{
    Append(OdResBuf::newRb(kCancel));
    return *this;
}

CFxCommandChain& CFxCommandChain::String(const QString& text)
{
    Append(OdResBuf::newRb(OdResBuf::kRtString, OdString(text)));
    return *this;
}

CFxCommandChain& CFxCommandChain::Typed(const QString& text)
{
    Append(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(text)));
    return *this;
}

CFxCommandChain& CFxCommandChain::Long(qint32 value)
{
    Append(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value)));
    return *this;
}

CFxCommandChain& CFxCommandChain::Point(const OdGePoint3d& p)
{
    Append(OdResBuf::newRb(OdResBuf::kRtPoint3d, p));
    return *this;
}

OdResBufPtr CFxCommandChain::Build() const
{
    OdResBufPtr end = OdResBuf::newRb(OdResBuf::kRtNone);
    if (!m_first)
        return end;
    // Relinks the stored tail, though the method is const: the result shares its nodes with this
    // object, and a later Append replaces the end node.
    m_last->setNext(end.get());
    OdResBufPtr chain = m_first;
    return chain;
}

bool CFxCommandChain::Send(const CFxSystemServices::CFxExpressionParserData* options) const
{
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return false;
    CFxSystemServices::CFxExpressionParserData defaults;
    services->SendCommand(options ? options : &defaults, Build());
    return true;
}

bool CFxCommandChain::CommandExists(const QString& name)
{
    OdEdCommandStack* stack = odedRegCmds();
    try {
        // Without a stack the lookup is skipped; a lookup that throws OdError also counts as not
        // registered.
        return stack && !stack->lookupCmd(OdString(name)).isNull();
    } catch (const OdError&) {
        return false;
    }
}

bool CFxCommandChain::SendInternal() const
{
    CFxSystemServices::CFxExpressionParserData quiet;
    quiet.m_bSuppressSystemOutput = true;
    quiet.m_bSuppressCommandNames = true;
    return Send(&quiet);
}
