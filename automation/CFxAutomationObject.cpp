/*
 * Ties an automation object's lifetime to the server. Construction gives it a numbered path,
 * enters it in the server's map and takes a lock, and destruction undoes this. Derived classes
 * fill the handler table that the server consults for a call; with a null server the object's
 * signals go nowhere.
 */
#include "CFxAutomationObject.h"

#include "CFxDBusServer.h"

CFxAutomationObject::CFxAutomationObject(CFxDBusServer* server, const QString& interfaceName, const QString& kind,
                                         bool holdsLock)
    : m_server(server)
    , m_interface(interfaceName)
    , m_holdsLock(holdsLock)
{
  if (m_server) {
    m_path = QLatin1String("/org/vexil/Vexil/") + kind + QLatin1Char('/') + QString::number(m_server->NextSerial());
    m_server->Add(this);
    if (m_holdsLock)
      m_server->Lock();
  }
}

CFxAutomationObject::~CFxAutomationObject()
{
  if (m_server) {
    m_server->Remove(this);
    if (m_holdsLock)
      m_server->Unlock();
  }
}

void CFxAutomationObject::SetFixedPath(const QString& path)
{
  // The map is keyed by path, so the entry has to leave under the old path before m_path changes.
  if (m_server)
    m_server->Remove(this);
  m_path = path;
  if (m_server)
    m_server->Add(this);
}

void CFxAutomationObject::Emit(const char* signal)
{
  if (m_server)
    m_server->EmitSignal(m_path, m_interface, signal);
}

void CFxAutomationObject::Emit(const char* signal, const QString& text)
{
  if (m_server)
    m_server->EmitSignal(m_path, m_interface, signal, text);
}

void CFxAutomationObject::On(const char* name, Handler handler)
{
  m_handlers.insert(QString::fromLatin1(name), std::move(handler));
}

void CFxAutomationObject::Property(const char* name, std::function<QVariant()> get,
                                   std::function<void(const QVariant&)> set)
{
  On(QByteArray("Get.").append(name).constData(), [get](CFxAutomationCall& call) { call.out << get(); });
  if (set)
    On(QByteArray("Set.").append(name).constData(), [set](CFxAutomationCall& call) { set(call.in.value(0)); });
}

void CFxAutomationObject::Unsupported(const char* name, const QString& reason)
{
  // Registered like a real handler, so CompareWithContract counts the member as present.
  On(name, [reason](CFxAutomationCall&) { CFxAutomationError::Throw(CFxAutomationError::kNotSupported, reason); });
}
