/*
 * Presents a chain of result buffers as a DXF filer, so that objects can be written to and read
 * from memory. Writing appends one node per group at m_tail. Reading goes by nextItem(), which
 * makes a node current and returns its code; the rd methods then take the value from that node
 * without moving on, and give an empty or zero value when there is none.
 */
#include "OdDbResBufFiler.h"

#include "OdDbDatabase.h"
#include "OdDbStub.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

namespace {
// These ranges decide the integer width in wrInt64; a code in neither range is stored as 16 bits.
bool isInt32Code(int c) { return (c >= 90 && c < 100) || (c >= 420 && c < 430) || (c >= 440 && c < 460) || c == 1071; }
bool isInt64Code(int c) { return c >= 160 && c < 170; }
}  // namespace

OdDbResBufFilerPtr OdDbResBufFiler::createWriter(OdDbDatabase* db)
{
  OdDbResBufFilerPtr f(new OdRxObjectImpl<OdDbResBufFiler>(), kOdRxObjAttach);
  f->m_db = db;
  return f;
}

OdDbResBufFilerPtr OdDbResBufFiler::createReader(OdDbDatabase* db, const OdResBuf* chain)
{
  OdDbResBufFilerPtr f = createWriter(db);
  f->m_chain = chain;
  // The cast only lets m_next walk the chain; the reading methods do not alter its nodes.
  f->m_next = const_cast<OdResBuf*>(chain);
  return f;
}

void OdDbResBufFiler::append(OdResBuf* rb)
{
  if (!m_tail)
    m_head = rb;
  else
    m_tail->setNext(rb);
  m_tail = rb;
}

int OdDbResBufFiler::nextItem()
{
  if (m_pushed)
  {
    // A pushed-back group is handed out again: the current node stays and only the flag is
    // cleared.
    m_pushed = false;
    return m_cur ? m_cur->restype() : -1;
  }
  // The chain ends at its end or at the start of another object (0).
  if (!m_next || (m_cur && m_next->restype() == 0))
  {
    // m_next stays on the 0 node. With no current node, the next call passes the test above and
    // returns that 0, which starts the following object; a chain may begin with 0 for the same
    // reason.
    m_cur = nullptr;
    return -1;
  }
  m_cur = m_next;
  m_next = m_next->next();
  // Group 100 is a subclass marker; its name is remembered and the group is still returned.
  if (m_cur->restype() == 100)
    m_subclass = m_cur->getString();
  return m_cur->restype();
}

bool OdDbResBufFiler::atEndOfObject() { return !m_pushed && !m_next; }

OdString OdDbResBufFiler::rdString()
{
  if (!m_cur)
    return OdString();
  // A binary chunk as a file gives it: hexadecimal digits.
  if (OdDxfCode::_getType(m_cur->restype()) == OdDxfCode::BinaryChunk && m_cur->hasValue())
    try
    {
      return OdString(QString::fromLatin1(m_cur->getBytes().toHex().toUpper()));
    }
    catch (const OdError&)
    {
      // a chain's own text under a chunk's code
    }
  return m_cur->getString();
}

OdString OdDbResBufFiler::rdRawText()
{
  if (!m_cur)
    return OdString();
  const OdDxfCode::Type type = OdDxfCode::_getType(m_cur->restype());
  if (OdDxfCode::isReference(type)) {
    // A reference to an object is kept as the handle a file gives for it. The node holds the
    // object, or the handle's text (which its getter for objects refuses).
    try
    {
      const OdDbStub* stub = m_cur->getObjectStub();
      return stub ? OdDbObjectId(const_cast<OdDbStub*>(stub)).getHandle().ascii() : OdString();
    }
    catch (const OdError&)
    {
      return m_cur->getHandleText();
    }
  }
  switch (type)
  {
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    return OdString(QString::number(m_cur->getInt64()));
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
  case OdDxfCode::Point:
    // Seventeen significant digits are enough to get the same double back from the text.
    return OdString(QString::number(rdDouble(), 'g', 17));
  default:
    return rdString();
  }
}

double OdDbResBufFiler::rdDouble()
{
  if (!m_cur)
    return 0.0;
  const int c = m_cur->restype();
  // Codes outside these ranges hold integers and are converted: a group 70 holding 3 reads as 3.0.
  const bool real = (c >= 10 && c < 60) || (c >= 110 && c < 150) || (c >= 210 && c < 240) || (c >= 460 && c < 470) ||
                    (c >= 1010 && c < 1060) || c == OdResBuf::kRtDouble;
  return real ? m_cur->getDouble() : static_cast<double>(m_cur->getInt64());
}

OdInt64 OdDbResBufFiler::rdInt64()
{
  if (!m_cur)
    return 0;
  const int c = m_cur->restype();
  // A real value is cut toward zero, so 2.9 reads as 2.
  if ((c >= 10 && c < 60) || (c >= 110 && c < 150) || (c >= 1010 && c < 1060))
    return static_cast<OdInt64>(m_cur->getDouble());
  return m_cur->getInt64();
}

OdDbHandle OdDbResBufFiler::rdHandle()
{
  OdDbObjectId id = rdObjectId();
  return id.getHandle();
}

OdDbObjectId OdDbResBufFiler::rdObjectId()
{
  if (!m_cur)
    return OdDbObjectId();
  // A node may hold the object itself or only handle text; the text can be resolved only with a
  // database, else the id is null.
  if (OdDbStub* s = m_cur->getObjectStub())
    return OdDbObjectId(s);
  OdDbHandle h(m_cur->getHandleText());
  return h.isNull() || !m_db ? OdDbObjectId() : m_db->getOdDbObjectId(h, true);
}

OdGePoint3d OdDbResBufFiler::rdPoint3d() { return m_cur ? m_cur->getPoint3d() : OdGePoint3d(); }

void OdDbResBufFiler::wrString(int code, const OdString& value)
{
  // A binary chunk comes as its hexadecimal digits and goes into the chain as its bytes.
  if (OdDxfCode::_getType(code) == OdDxfCode::BinaryChunk)
  {
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setBytes(QByteArray::fromHex(value.qstr().toLatin1()));
    append(rb);
    return;
  }
  append(OdResBuf::newRb(code, value));
}

void OdDbResBufFiler::wrDouble(int code, double value, int) { append(OdResBuf::newRb(code, value)); }

// The code, not the value, picks the width, so the value must fit it: 70000 under code 70 would be
// narrowed to 16 bits.
void OdDbResBufFiler::wrInt64(int code, OdInt64 value)
{
  if (isInt64Code(code))
    append(OdResBuf::newRb(code, value));
  else if (isInt32Code(code))
    append(OdResBuf::newRb(code, static_cast<OdInt32>(value)));
  else
    append(OdResBuf::newRb(code, static_cast<OdInt16>(value)));
}

void OdDbResBufFiler::wrHandle(int code, const OdDbHandle& value)
{
  OdResBufPtr rb = OdResBuf::newRb(code);
  // A handle the database knows is stored as its object, any other as text, so that it is not
  // lost; rdObjectId accepts both forms.
  OdDbObjectId id = m_db && !value.isNull() ? m_db->getOdDbObjectId(value) : OdDbObjectId();
  if (!id.isNull())
    rb->setObjectStub(id.stub());
  else
    rb->setHandleText(value.ascii());
  append(rb);
}

void OdDbResBufFiler::wrPoint3d(int code, const OdGePoint3d& p) { append(OdResBuf::newRb(code, p)); }

void OdDbResBufFiler::wrPoint2d(int code, const OdGePoint2d& p) { append(OdResBuf::newRb(code, p)); }
