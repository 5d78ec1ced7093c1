/*
 * Carries bus calls to the drawing library's objects and turns their answers back into bus values.
 * HandlerFor gives a closure for a member, and that closure runs the registry's Call, which
 * converts object paths to library objects, opens an undo group for a changing member, invokes it
 * and converts the result. Objects in a result get their paths from PathOf, which makes a wrapper
 * at first need, so answering one call can add the objects that later calls address. The registry
 * owns the wrappers, and Clear ends them together.
 */
#include "CFxAcadDrawingObjects.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxAutomationContract.h"
#include "CFxDBusServer.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDrawingView.h"
#include "CFxString.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDrawingObjects", text);
}

// Throw does not return, so the cases need no break. kFailed, like a kind outside the list, leaves
// the switch and is thrown as kFailed at the end.
[[noreturn]] void rethrow(const OdOxError& error)
{
  switch (error.kind) {
  case OdOxError::kInvalidArgs: CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, error.text);
  case OdOxError::kNotSupported: CFxAutomationError::Throw(CFxAutomationError::kNotSupported, error.text);
  case OdOxError::kUnknownObject: CFxAutomationError::Throw(CFxAutomationError::kUnknownObject, error.text);
  case OdOxError::kFailed: break;
  }
  CFxAutomationError::Throw(CFxAutomationError::kFailed, error.text);
}

// The member of the object's interfaces the contract declares for a handler name.
const CFxAutomationMember* declared(const QStringList& interfaces, const QString& handler)
{
  // "Set.Layer" is looked up as the property Layer, a name with neither prefix as a method; both
  // prefixes are four characters long, hence mid(4). The first interface in the list that declares
  // the name wins.
  const bool get = handler.startsWith(QLatin1String("Get."));
  const bool set = handler.startsWith(QLatin1String("Set."));
  const QString name = (get || set) ? handler.mid(4) : handler;
  for (const QString& iface : interfaces) {
    const CFxAutomationInterface* contract = CFxAutomationContract::Get().Find(iface);
    if (!contract)
      continue;
    if (get || set) {
      auto p = contract->properties.constFind(name);
      if (p != contract->properties.constEnd())
        return &p.value();
    } else {
      auto m = contract->methods.constFind(name);
      if (m != contract->methods.constEnd())
        return &m.value();
    }
  }
  return nullptr;
}

QString memberName(const QString& handler)
{
  return handler.startsWith(QLatin1String("Get.")) || handler.startsWith(QLatin1String("Set.")) ? handler.mid(4) : handler;
}

} // namespace

// ---- One object ------------------------------------------------------------------------------

namespace {

// The bus names of a kind's interfaces, made once per kind and shared by its objects (the
// automation objects live on the GUI thread only).
const QStringList& busInterfaces(const QStringList& interfaces)
{
  static QHash<QStringList, QStringList> made;
  auto it = made.constFind(interfaces);
  if (it == made.constEnd()) {
    QStringList names;
    for (const QString& name : interfaces)
      names << QString::fromLatin1(CFxAcadDrawingObjects::kPrefix) + name;
    it = made.insert(interfaces, names);
  }
  // Inserting another kind later can move the hash's entries, so callers must copy from this
  // reference at once, as the constructor below does.
  return it.value();
}

} // namespace

// The base class is built first and reads the interfaces from the parameter, before m_object takes
// it over by move; m_interfaces must then read them from m_object, which is declared ahead of it.
// The object must not be null, which PathOf checks before it makes a wrapper.
CFxAcadDrawingObject::CFxAcadDrawingObject(CFxDBusServer* server, CFxAcadDrawingObjects* registry, OdOxObjectPtr object)
    : CFxAutomationObject(server, busInterfaces(object->interfaces()).value(0), QStringLiteral("Object"), false)
    , m_registry(registry)
    , m_object(std::move(object))
    , m_interfaces(busInterfaces(m_object->interfaces()))
{
}

bool CFxAcadDrawingObject::Gone(QString* why) const
{
  if (m_object->isAlive())
    return false;
  // A dead object that still has an owner was erased; one without an owner lost its drawing. The
  // caller may pass null for why if it wants only the answer.
  if (why)
    *why = m_object->owner() ? tr("The object at %1 was erased.").arg(Path()) : tr("The drawing of the object at %1 is closed.").arg(Path());
  return true;
}

CFxAutomationObject::Handler CFxAcadDrawingObject::HandlerFor(const QString& name) const
{
  // The closures capture these copies and not this, so a handler already handed out does not read
  // the wrapper's members, even if Clear destroys the wrapper meanwhile. The registry is a bare
  // pointer and must outlive the handler.
  CFxAcadDrawingObjects* registry = m_registry;
  const OdOxObjectPtr object = m_object;
  const QStringList interfaces = m_interfaces;
  // Members the host answers itself: where the object belongs.
  if (name == QLatin1String("Get.Document") || name == QLatin1String("Get.Database"))
    return [registry](CFxAutomationCall& call) { call.out << CFxAcadApplication::PathOf(registry->Document()); };
  if (name == QLatin1String("Get.Application"))
    return [](CFxAutomationCall& call) { call.out << CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); };
  // Tested after the host's own members, which are answered whether or not the library offers
  // them. The empty handler stands for a member that is not offered.
  if (!object->offers(name))
    return {};
  return [registry, object, interfaces, name](CFxAutomationCall& call) { registry->Call(object, interfaces, name, call); };
}

// ---- A drawing's objects ----------------------------------------------------------------------

CFxAcadDrawingObjects::CFxAcadDrawingObjects(CFxDBusServer* server, CFxAcadDocument* document)
    : m_server(server)
    , m_document(document)
{
}

CFxAcadDrawingObjects::~CFxAcadDrawingObjects()
{
  Clear();
}

void CFxAcadDrawingObjects::Clear()
{
  m_objects.clear();
}

QString CFxAcadDrawingObjects::PathOf(const OdOxObjectPtr& object)
{
  if (!object)
    return QStringLiteral("/");
  // Keyed by the object's address, so an object keeps one path, however often it is asked for,
  // until Clear.
  auto it = m_objects.find(object.get());
  if (it == m_objects.end())
    it = m_objects.emplace(object.get(), std::make_unique<CFxAcadDrawingObject>(m_server, this, object)).first;
  return it->second->Path();
}

OdOxObjectPtr CFxAcadDrawingObjects::ObjectAt(CFxDBusServer* server, const QString& path, const QString& what, bool* none)
{
  if (none)
    *none = path == QLatin1String("/");
  if (path == QLatin1String("/"))
    return nullptr;
  // The cast turns down bus objects of other kinds, and a null server ends in the same error. Only
  // "/" comes back as null.
  auto* object = dynamic_cast<CFxAcadDrawingObject*>(server ? server->Find(path) : nullptr);
  if (!object)
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1: %2 is no object of a drawing.").arg(what, path));
  if (!object->Object()->isAlive())
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1: the object at %2 was erased.").arg(what, path));
  return object->Object();
}

void CFxAcadDrawingObjects::Call(const OdOxObjectPtr& target, const QStringList& interfaces, const QString& handler,
                                 CFxAutomationCall& call)
{
  // For a name the contract does not declare this is null: the arguments then pass through
  // unconverted, no out-values are filled, and only a "Set." name counts as a change.
  const CFxAutomationMember* member = declared(interfaces, handler);
  const bool property = handler.startsWith(QLatin1String("Get.")) || handler.startsWith(QLatin1String("Set."));
  const bool set = handler.startsWith(QLatin1String("Set."));
  // A property has one signature for both directions: for "Set.Layer" it is the single in type and
  // there are no out types, for "Get.Layer" the reverse.
  const QStringList inTypes = member ? (property ? (set ? QStringList{ member->inSignature } : QStringList()) : member->inTypes)
                                     : QStringList();
  const QStringList outTypes = member ? (property ? (set ? QStringList() : QStringList{ member->inSignature }) : member->outTypes)
                                      : QStringList();
  // Object paths in: the objects they stand for.
  QVariantList args = call.in;
  const QString what = member ? member->name : handler;
  auto pathOf = [](const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QDBusObjectPath>() ? v.value<QDBusObjectPath>().path() : v.toString();
  };
  // Bounded by both lists: arguments beyond the declared types stay as they came, and missing ones
  // are not made up.
  for (int i = 0; i < args.size() && i < inTypes.size(); ++i) {
    const QString& type = inTypes.at(i);
    if (type == QLatin1String("o")) {
      // Here "/" becomes a null object and is passed on to the member; in a list of objects below
      // it is refused.
      args[i] = QVariant::fromValue(ObjectAt(m_server, pathOf(args.at(i)), what));
    } else if (type == QLatin1String("ao")) {
      QList<QDBusObjectPath> paths;
      // QtDBus can deliver an array still packed in a QDBusArgument, which has to be streamed out;
      // otherwise the list is taken as it is.
      if (args.at(i).metaType() == QMetaType::fromType<QDBusArgument>())
        args.at(i).value<QDBusArgument>() >> paths;
      else
        paths = args.at(i).value<QList<QDBusObjectPath>>();
      OdOxObjectList objects;
      for (const QDBusObjectPath& path : paths) {
        OdOxObjectPtr object = ObjectAt(m_server, path.path(), what);
        if (!object)
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1: \"/\" is no object.").arg(what));
        objects << object;
      }
      args[i] = QVariant::fromValue(objects);
    } else if (type == QLatin1String("a{sv}")) {
      // The options by name; objects among them as objects.
      QVariantMap options = call.options;
      // Only values typed as object paths are converted; a string that looks like a path stays
      // text. Errors name the option's key.
      for (auto it = options.begin(); it != options.end(); ++it)
        if (it.value().metaType() == QMetaType::fromType<QDBusObjectPath>())
          it.value() = QVariant::fromValue(ObjectAt(m_server, pathOf(it.value()), it.key()));
      args[i] = options;
    }
  }
  // Reached only after the paths are converted, so a bad path is refused before an undo group is
  // opened.
  const bool changes = set || (member && member->changes);
  CFxDocument* document = m_document ? m_document->Document() : nullptr;
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  OdOxUndoMark before, begun;
  if (changes && db) {
    // The marks are taken on either side of BeginUndoGroup, because taking back a refused step
    // needs both.
    before = OdOxUndoMarkOf(db);
    db->BeginUndoGroup(CFxString(memberName(handler)));
    begun = OdOxUndoMarkOf(db);
  }
  QVariant result;
  try {
    result = target->invoke(handler, args);
  } catch (...) {
    // Refused before it changed anything: its step is no step of the user's U.
    if (changes && db)
      OdOxTakeBackRefusedStep(db, before, begun);
    // Throwing the current exception again sorts it by type: an OdOxError becomes the matching
    // automation error, while others go on unchanged. The undo step has been dealt with before,
    // for both.
    try {
      throw;
    } catch (const OdOxError& error) {
      rethrow(error);
    }
  }
  // A change is painted at the view's next paint, which the drawing's change asked for: calls
  // in a row are painted together rather than one whole paint each. Update asks for it now.
  if (handler == QLatin1String("Update") && document)
    if (CFxDrawingView* view = document->GetDrawingView())
      view->Redraw();
  // The out-values in their declared forms.
  const QVariantList values = outTypes.size() > 1 ? result.toList() : QVariantList{ result };
  // With several out types the result is a list with one value for each; with a single one it is
  // wrapped whole, so a list of objects for "ao" stays one value. A missing value reads as an
  // invalid QVariant, and a null object is answered as "/".
  for (int i = 0; i < outTypes.size(); ++i) {
    const QString& type = outTypes.at(i);
    const QVariant& value = values.value(i);
    if (type == QLatin1String("o"))
      call.out << QVariant::fromValue(QDBusObjectPath(PathOf(value.value<OdOxObjectPtr>())));
    else if (type == QLatin1String("ao")) {
      QList<QDBusObjectPath> paths;
      for (const OdOxObjectPtr& object : value.value<OdOxObjectList>())
        paths << QDBusObjectPath(PathOf(object));
      call.out << QVariant::fromValue(paths);
    } else {
      call.out << value;
    }
  }
}
