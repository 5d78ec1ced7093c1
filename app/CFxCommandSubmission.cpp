/*
 * Gives command input to a parser function held in m_parser, together with the document that
 * should receive it. Send passes a ready chain and SendString wraps text into one; both ask
 * ActiveDocument for the target at the moment of the call and return the parser's result directly.
 * Post takes the other route: the chain goes into a queue and no parser is called here. BuildChain
 * turns a C variable argument list into a chain of the closed form that SendString builds.
 */
#include "CFxCommandSubmission.h"

#include "CFxCommandContext.h"
#include "CFxCommandStringEntry.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxPostedCommandQueue.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdGePoint2d.h"


CFxCommandSubmission::CFxCommandSubmission(CFxSystemServices& services)
    : m_services(services)
{
  // The function captures nothing, so it does not depend on this object's lifetime. The comparison
  // turns the kind into a flag: kTypedInput gives true, kMenuMacro false.
  m_parser = [](int kind, CFxDocument* document, const Options& options, const OdResBufPtr& chain) {
    return CFxCommandStringEntry::StartCommandParser(kind == kTypedInput, document, &options, chain);
  };
}

CFxDocument* CFxCommandSubmission::ActiveDocument()
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  if (!documents)
    return nullptr;
  if (CFxDocument* active = documents->GetActiveDocument())
    return active;
  // With no drawing open, a new document asks its first questions (OPEN's file name typed
  // at the command line) before it becomes the active one: the command window shows it, and
  // what the user types answers it. Otherwise the answer would run as a command of no
  // document and the question would wait for ever.
  for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i) {
    CFxDocument* document = documents->GetDocument(i);
    const CFxCommandContext* context = CFxCommandContext::Of(document);
    if (context && context->IsBusy())
      return document;
  }
  return nullptr;
}

OdResBufPtr CFxCommandSubmission::Send(const Options* options, const OdResBufPtr& chain)
{
  Options defaults;
  // Used only when the caller gives no options. SendString sets the same flag to false, so the two
  // defaults are not interchangeable.
  defaults.m_bReserved = true;
  const OdResBufPtr input = chain;   // the parser gets its own reference for the call
  return m_parser(kTypedInput, ActiveDocument(), options ? *options : defaults, input);
}

OdResBufPtr CFxCommandSubmission::SendString(const CFxString& text, const Options* options)
{
  return SendString(options != nullptr, text, options);
}

OdResBufPtr CFxCommandSubmission::SendString(bool typedInput, const CFxString& text, const Options* options)
{
  OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, text.toOdString());
  chain->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
  Options defaults;
  defaults.m_bReserved = false;
  return m_parser(typedInput ? kTypedInput : kMenuMacro, ActiveDocument(), options ? *options : defaults, chain);
}

void CFxCommandSubmission::Post(const OdResBufPtr& chain, CFxPostedCommandQueue* queue, QObject* receiver)
{
  if (queue && !chain.isNull())
    queue->Post(chain, receiver);
}

OdResBufPtr CFxCommandSubmission::BuildChain(int firstType, va_list args)
{
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  // The list carries no count: the caller must end it with 5000, and each value must have exactly
  // the type its code calls for. For example 1000, "LINE", 5000 gives a text buffer and the
  // closing one; 5000 alone gives just the closing one.
  for (int type = firstType; type != OdResBuf::kRtNone; type = va_arg(args, int)) {
    OdResBufPtr item;
    switch (OdDxfCode::_getType(type)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
      item = OdResBuf::newRb(type, OdString(va_arg(args, const OdChar*)));
      break;
    case OdDxfCode::Bool:
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
      item = OdResBuf::newRb(type, OdInt32(va_arg(args, int)));
      break;
    case OdDxfCode::Integer64:
      item = OdResBuf::newRb(type, OdInt64(va_arg(args, OdInt64)));
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      item = OdResBuf::newRb(type, va_arg(args, double));
      break;
    case OdDxfCode::Point: {
      // Points come by address. Three doubles are read unless the code is kRtPoint2d, so the array
      // must be that long.
      const double* p = va_arg(args, const double*);
      if (!p)
        throw OdError(eInvalidResBuf);
      item = type == OdResBuf::kRtPoint2d ? OdResBuf::newRb(type, OdGePoint2d(p[0], p[1]))
                                          : OdResBuf::newRb(type, OdGePoint3d(p[0], p[1], p[2]));
      break;
    }
    // No argument is taken here, so the next one read is the following pair's code.
    case OdDxfCode::Unknown:
      item = OdResBuf::newRb(type);
      break;
    default:
      throw OdError(eInvalidResBuf);
    }
    if (last)
      last->setNext(item.get());
    else
      first = item;
    // A plain pointer is enough, since the chain starting at first holds the buffer.
    last = item.get();
  }
  OdResBufPtr end = OdResBuf::newRb(OdResBuf::kRtNone);
  if (last)
    last->setNext(end.get());
  else
    first = end;
  return first;
}
