#pragma once
// CFxAutomationContract: the interfaces of the object model as their introspection files
// describe them (share/dbus-1/interfaces/org.vexil.Vexil.*.xml, compiled into the program).
// The server dispatches by them: a call is answered only for a member the files declare,
// with the arguments they declare, and Introspect answers their text.
#include <QHash>
#include <QString>
#include <QStringList>

struct CFxAutomationMember
{
  enum Kind { Method, Property, Signal };
  Kind kind = Method;
  QString name;
  QString inSignature;  // methods: the in-arguments' types; properties: the type
  QString outSignature; // methods: the out-arguments' types; signals: the arguments' types
  // The same one argument at a time, so that a call need not take the signatures apart.
  QStringList inTypes;
  QStringList outTypes;
  bool readable = false;
  bool writable = false;
  // Annotated: a method that changes the drawing; a member declared and not offered.
  bool changes = false;
  bool notSupported = false;
};

struct CFxAutomationInterface
{
  QString name;
  QString xml; // the <interface> element as the file holds it
  QHash<QString, CFxAutomationMember> methods;
  QHash<QString, CFxAutomationMember> properties;
  QHash<QString, CFxAutomationMember> signalsByName;
};

class CFxAutomationContract
{
public:
  // The contract read from the compiled-in files (once).
  static const CFxAutomationContract& Get();
  // Reads the interface files of a folder; an unreadable or malformed file is reported in
  // errors and left out.
  static CFxAutomationContract Load(const QString& folder, QStringList* errors = nullptr);

  const CFxAutomationInterface* Find(const QString& interfaceName) const;
  QStringList InterfaceNames() const { return m_interfaces.keys(); }
  // The files' folder in the program's resources.
  static QString ResourceFolder();

private:
  QHash<QString, CFxAutomationInterface> m_interfaces;
};
