#pragma once
// CFxAutomationObject: one object of the automation model on the bus, at its own path with one
// interface of the contract. Its members are handlers by name: "Name" for a method, "Get.Name"
// and "Set.Name" for a property. The server calls them on the GUI thread after the gate and
// after checking the arguments against the contract; a handler answers by filling the call's
// out-values or by throwing CFxAutomationError. Every object holds one lock on the server
// while it lives, as the class objects' clients expect.
#include "CFxAutomationError.h"

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class CFxDBusServer;

struct CFxAutomationCall
{
  QString sender;      // the caller's unique name
  QVariantList in;     // the in-arguments, "v" unwrapped to their content
  QVariantList out;    // the out-arguments to answer
  // The trailing a{sv} of optional arguments, keyed by the arguments' names.
  QVariantMap options;
  // The option's value when given; an invalid value when not.
  QVariant Option(const char* name) const { return options.value(QString::fromLatin1(name)); }
  // A method whose answer comes once work it started has ended: Later() hands out the function
  // that answers the call (with out-values, or with an error when errorName is not empty), once;
  // the server then answers nothing when the handler returns, and the caller waits for that
  // answer while the server serves others. Empty where no answer can come later (properties).
  using Answer = std::function<void(const QVariantList& out, const QString& errorName, const QString& errorText)>;
  std::function<Answer()> Later;
};

class CFxAutomationObject
{
public:
  using Handler = std::function<void(CFxAutomationCall&)>;

  // holdsLock false for the class object, which keeps no client's server alive.
  CFxAutomationObject(CFxDBusServer* server, const QString& interfaceName, const QString& kind, bool holdsLock = true);
  virtual ~CFxAutomationObject();
  CFxAutomationObject(const CFxAutomationObject&) = delete;
  CFxAutomationObject& operator=(const CFxAutomationObject&) = delete;

  // "org.vexil.Vexil.Application" and the like.
  const QString& InterfaceName() const { return m_interface; }
  // The object's path: "/org/vexil/Vexil/<kind>/<serial>", or the one it was given.
  const QString& Path() const { return m_path; }
  const QHash<QString, Handler>& Handlers() const { return m_handlers; }
  // The interfaces the object answers, its own first (one for most objects).
  virtual QStringList InterfaceNames() const { return { m_interface }; }
  // The handler of a member ("Name", "Get.Name", "Set.Name"); empty when the object offers none.
  virtual Handler HandlerFor(const QString& name) const { return m_handlers.value(name); }
  // Whether what the object stands for is gone while its path stays (UnknownObject then).
  virtual bool Gone(QString* why) const
  {
    Q_UNUSED(why);
    return false;
  }
  CFxDBusServer* Server() const { return m_server; }

  // Sends a signal of the object's interface, with no argument or one text; the name is a
  // literal.
  void Emit(const char* signal);
  void Emit(const char* signal, const QString& text);

protected:
  // The object's fixed path instead of the serial one (the default application object).
  void SetFixedPath(const QString& path);
  void On(const char* name, Handler handler);
  // A property's getter and, when given, its setter.
  void Property(const char* name, std::function<QVariant()> get, std::function<void(const QVariant&)> set = {});
  // A member the object does not offer: it answers NotSupported with the reason.
  void Unsupported(const char* name, const QString& reason);

private:
  CFxDBusServer* m_server;
  QString m_interface;
  QString m_path;
  QHash<QString, Handler> m_handlers;
  bool m_holdsLock;
};
