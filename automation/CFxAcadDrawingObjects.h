#pragma once
// The objects inside a drawing on the bus. The engine's drawing-object automation library
// (OdOxAutomation.h) makes one object per database object; CFxAcadDrawingObject puts one of
// them at a path of its own ("/org/vexil/Vexil/Object/N", one per object and run) with the
// interfaces of its kind (org.vexil.Vexil.Object, .Entity, .Line...), whose members the
// library answers; the members the library does not offer answer NotSupported. A path whose
// object was erased answers UnknownObject (and answers again once an undo brings the object
// back); the paths of a drawing go when the drawing closes.
//
// CFxAcadDrawingObjects keeps a drawing's paths and runs the calls: object paths in and out,
// and every call that changes the drawing as a user's change is run: one undo step named after
// the member, the drawing marked changed (the database's reactors see to it) and the view
// drawn again.
#include "CFxAutomationObject.h"
#include "OdOxAutomation.h"

#include <QHash>

#include <memory>
#include <unordered_map>

class CFxAcadDocument;
class CFxAcadDrawingObjects;
struct CFxAutomationInterface;

class CFxAcadDrawingObject : public CFxAutomationObject
{
public:
  CFxAcadDrawingObject(CFxDBusServer* server, CFxAcadDrawingObjects* registry, OdOxObjectPtr object);

  const OdOxObjectPtr& Object() const { return m_object; }
  CFxAcadDrawingObjects* Registry() const { return m_registry; }

  QStringList InterfaceNames() const override { return m_interfaces; }
  Handler HandlerFor(const QString& name) const override;
  bool Gone(QString* why) const override;

private:
  CFxAcadDrawingObjects* m_registry;
  OdOxObjectPtr m_object;
  QStringList m_interfaces;
};

class CFxAcadDrawingObjects
{
public:
  static constexpr const char* kPrefix = "org.vexil.Vexil.";

  CFxAcadDrawingObjects(CFxDBusServer* server, CFxAcadDocument* document);
  ~CFxAcadDrawingObjects();

  CFxAcadDocument* Document() const { return m_document; }
  // The object's path ("/" for none), made at the first request.
  QString PathOf(const OdOxObjectPtr& object);
  // The drawing object at a path, of any drawing; null for "/" (none is false then) and for a
  // path that is no drawing object (an InvalidArgs naming the argument).
  static OdOxObjectPtr ObjectAt(CFxDBusServer* server, const QString& path, const QString& what, bool* none = nullptr);
  // Every path of the drawing goes (the drawing closed).
  void Clear();

  // Calls a member of a library object for the bus: the arguments as the contract declares
  // them, object paths turned into objects and back, a member that changes the drawing run
  // as one undo step named after it; the out-values fill the call.
  void Call(const OdOxObjectPtr& target, const QStringList& interfaces, const QString& handler, CFxAutomationCall& call);

private:
  CFxDBusServer* m_server;
  CFxAcadDocument* m_document;
  std::unordered_map<const OdOxObject*, std::unique_ptr<CFxAcadDrawingObject>> m_objects;
};
