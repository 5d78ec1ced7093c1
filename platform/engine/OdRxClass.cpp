/*
 * Holds the run-time class objects and the functions that register, find, instantiate and remove
 * them. Registration fills a new class through init and stores it in the class dictionary, which
 * keeps it alive; the raw class pointers handed out carry no reference of their own. A class holds
 * a reference to its parent, and isDerivedFrom and getX walk that chain upwards. Protocol
 * extensions are guarded by a mutex in each class, while the other fields are read without a lock.
 */
#include "OdRxClass.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include <QMutex>
#include <vector>
#include <QCoreApplication>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

struct OdRxClass::Data
{
  OdString name;
  OdRxClassPtr parent;
  OdPseudoConstructorType cons = nullptr;
  int dwgVer = 0;
  int maintVer = 0;
  int proxyFlags = 0;
  int customFlags = 0;
  OdString dxfName;
  OdString appName;
  AppNameChangeFuncPtr nameChange = nullptr;
  std::vector<std::pair<const OdRxClass*, OdRxObjectPtr>> extensions;
  mutable QMutex mutex;
};

OdRxClass::OdRxClass() : m_d(new Data) {}

OdRxClass::~OdRxClass() = default;

// Has to run before the class is put in the dictionary, since these fields are written without the
// mutex.
void OdRxClass::init(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr,
                     int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName,
                     const OdString& appName, AppNameChangeFuncPtr nameChangeFunc, int customFlags)
{
  m_d->name = name;
  m_d->parent = parent;
  m_d->cons = pseudoConstr;
  m_d->dwgVer = dwgVer;
  m_d->maintVer = maintVer;
  m_d->proxyFlags = proxyFlags;
  m_d->dxfName = dxfName;
  m_d->appName = appName;
  m_d->nameChange = nameChangeFunc;
  m_d->customFlags = customFlags;
}

void OdRxClass::clear()
{
  // The extensions are swapped out under the lock and released when ext goes out of scope, after
  // the lock is gone. An extension whose destructor comes back to this class then does not block
  // on the non-recursive mutex.
  std::vector<std::pair<const OdRxClass*, OdRxObjectPtr>> ext;
  {
    QMutexLocker lock(&m_d->mutex);
    ext.swap(m_d->extensions);
  }
  m_d->parent = nullptr;
}

const OdString& OdRxClass::name() const { return m_d->name; }
OdRxClass* OdRxClass::myParent() const { return m_d->parent.get(); }
OdPseudoConstructorType OdRxClass::constructor() const { return m_d->cons; }
void OdRxClass::setConstructor(OdPseudoConstructorType pseudoConstr) { m_d->cons = pseudoConstr; }
const OdString& OdRxClass::dxfName() const { return m_d->dxfName; }
const OdString& OdRxClass::appName() const { return m_d->appName; }
int OdRxClass::proxyFlags() const { return m_d->proxyFlags; }
int OdRxClass::customFlags() const { return m_d->customFlags; }
AppNameChangeFuncPtr OdRxClass::appNameCallbackPtr() const { return m_d->nameChange; }

int OdRxClass::getClassVersion(int* maintVer) const
{
  if (maintVer)
    *maintVer = m_d->maintVer;
  return m_d->dwgVer;
}

bool OdRxClass::isDerivedFrom(const OdRxClass* cls) const
{
  if (!cls)
    return false;
  for (const OdRxClass* c = this; c; c = c->myParent())
    if (c == cls)
      return true;
  return false;
}

OdRxObjectPtr OdRxClass::create() const
{
  if (!m_d->cons)
    throw OdError(eNotApplicable, OdString(QCoreApplication::translate("OdError", "Class %1 cannot be created").arg(m_d->name.qstr())));
  return m_d->cons();
}

// Adds, replaces or, with a null protocolObject, removes an extension. If A is attached for a
// protocol, adding B stores B and returns A; adding null after that drops the entry and returns B.
OdRxObjectPtr OdRxClass::addX(const OdRxClass* protocolClass, OdRxObject* protocolObject)
{
  if (!protocolClass)
    throw OdError(eInvalidInput);
  OdRxObjectPtr keep(protocolObject);
  OdRxObjectPtr previous;
  QMutexLocker lock(&m_d->mutex);
  for (auto& e : m_d->extensions) {
    if (e.first == protocolClass) {
      previous = e.second;
      if (protocolObject)
        e.second = keep;
      break;
    }
  }
  if (previous.isNull() && protocolObject)
    m_d->extensions.emplace_back(protocolClass, keep);
  else if (!protocolObject && !previous.isNull())
    std::erase_if(m_d->extensions, [&](const auto& e) { return e.first == protocolClass; });
  return previous;
}

OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const
{
  // The nearest class wins: an extension on this class hides one that a parent holds for the same
  // protocol. Each lock is released before the next class is visited, so the walk never nests
  // locks.
  for (const OdRxClass* c = this; c; c = c->myParent()) {
    QMutexLocker lock(&c->m_d->mutex);
    for (const auto& e : c->m_d->extensions)
      if (e.first == protocolClass)
        return e.second;
  }
  return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::delX(const OdRxClass* protocolClass)
{
  QMutexLocker lock(&m_d->mutex);
  for (auto it = m_d->extensions.begin(); it != m_d->extensions.end(); ++it) {
    if (it->first == protocolClass) {
      OdRxObjectPtr removed = it->second;
      m_d->extensions.erase(it);
      return removed;
    }
  }
  return OdRxObjectPtr();
}

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr,
                        int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName,
                        const OdString& appName, AppNameChangeFuncPtr nameChangeFunc, int customFlags)
{
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  // putAt would replace a class of the same name without complaint, so a duplicate is refused
  // first.
  if (classes->has(name))
    throw OdError(eExtendedError, OdString(QCoreApplication::translate("OdError", "Class %1 is already registered").arg(name.qstr())));
  OdSmartPtr<OdRxClass> cls = OdRxObjectImpl<OdRxClass>::createObject();
  cls->init(name, parent, pseudoConstr, dwgVer, maintVer, proxyFlags, dxfName, appName,
            nameChangeFunc, customFlags);
  classes->putAt(name, cls.get());
  return cls.get(); // the class dictionary holds the reference
}

void deleteOdRxClass(OdRxClass* cls)
{
  if (!cls)
    throw OdError(eNotInitializedYet);
  OdRxDictionaryPtr classes = odrxClassDictionary();
  OdRxObjectPtr entry = classes->getAt(cls->name());
  // Compared by identity: a class object that is not the one stored under its name is refused, and
  // the registered one stays.
  if (entry.get() != static_cast<OdRxObject*>(cls))
    throw OdError(eNotInitializedYet, OdString(QCoreApplication::translate("OdError", "Class %1 is not registered").arg(cls->name().qstr())));
  // Removing the entry may drop the last reference, so keep holds the class until clear has run.
  OdSmartPtr<OdRxClass> keep(cls);
  classes->remove(cls->name());
  keep->clear();
}

OdRxClass* odrxRegisterClass(const char* name, OdRxClass* parent, OdPseudoConstructorType cons,
                             int dwgVer, int maintVer, int proxyFlags, const char* dxfName,
                             const char* appName)
{
  const OdString className(name);
  const bool isRoot = className == OdString(OD_T("OdRxObject"));
  // Only OdRxObject may have no parent, so a base class has to be registered before the classes
  // derived from it.
  if (!parent && !isRoot)
    throw OdError(eNotInitializedYet,
                  OdString(QCoreApplication::translate("OdError", "The parent of class %1 is not registered").arg(className.qstr())));
  return newOdRxClass(className, parent, cons, dwgVer, maintVer, proxyFlags, OdString(dxfName),
                      OdString(appName));
}

void odrxUnregisterClass(OdRxClass* cls)
{
  deleteOdRxClass(cls);
}

OdRxClass* odrxGetClass(const OdString& name)
{
  OdRxObjectPtr obj = odrxClassDictionary()->getAt(name);
  return static_cast<OdRxClass*>(obj.get()); // only classes are stored there
}

OdRxClass* odrxGetClassByDxfName(const OdString& dxfName)
{
  // Classes registered without a DXF name hold an empty one, and an empty argument would match the
  // first of them.
  if (dxfName.isEmpty())
    return nullptr;
  // The iterator runs in key order by default, so among classes that share a DXF name the first by
  // class name is returned.
  OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator();
  for (; !it->done(); it->next()) {
    OdRxClass* cls = static_cast<OdRxClass*>(it->object().get());
    if (cls && cls->dxfName().iCompare(dxfName) == 0)
      return cls;
  }
  return nullptr;
}

OdRxObjectPtr odrxCreateObject(const OdString& className)
{
  OdRxClass* cls = odrxGetClass(className);
  // An unknown name gives null, while a known class without a pseudo-constructor makes create
  // throw.
  return cls ? cls->create() : OdRxObjectPtr();
}

OdRxClass* odrxGetModelerGeometryCreatorService()
{
  OdRxObjectPtr obj = odrxServiceDictionary()->getAt(OdString(OD_T("OdModelerGeometryCreator")));
  // The service dictionary can hold objects of other kinds; the dynamic cast turns those into
  // null.
  return dynamic_cast<OdRxClass*>(obj.get());
}
