#pragma once
// The root of every engine object: reference counting, run-time class, casts and protocol
// extensions.
//
// A class declares its run-time members with ODRX_DECLARE_MEMBERS(Class) in its body and
// defines them in its .cpp with one of the ODRX_*DEFINE_MEMBERS macros below; rxInit()
// registers the class (OdError eExtendedError (313) when it is already registered) and
// rxUninit() removes it (OdError eNotInitializedYet (254) when it is not registered).
// Heap objects are made as OdRxObjectImpl<Class>, members and singletons as
// OdStaticRxObject<Class>.
#include "OdResult.h"
#include "OdSmartPtr.h"
#include "OdTypes.h"

class OdString;
class OdRxClass;

namespace OdRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}

class OdRxObject
{
public:
  OdRxObject() = default;
  OdRxObject(const OdRxObject&) = default;
  OdRxObject& operator=(const OdRxObject&) = default;
  virtual ~OdRxObject();

  static OdRxClass* desc();
  static OdRxObjectPtr cast(const OdRxObject* obj);
  virtual OdRxClass* isA() const;

  // This object (with a reference added) when it is of the class, else its protocol
  // extension for the class, else null.
  virtual OdRxObject* queryX(const OdRxClass* cls) const;
  // queryX that raises OdError_NotThatKindOfClass instead of answering null.
  OdRxObjectPtr x(const OdRxClass* cls) const;
  bool isKindOf(const OdRxClass* cls) const;

  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual long numRefs() const { return 1; }

  // A new object of the same class with this one's contents (copyFrom); raises
  // eNotApplicable when the class cannot be created or copied.
  virtual OdRxObjectPtr clone() const;
  // Takes other's contents; classes with contents override it (the base raises eNotApplicable).
  virtual void copyFrom(const OdRxObject* other);
  virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
  virtual bool isEqualTo(const OdRxObject* other) const;

  static void rxInit();
  static void rxUninit();
  static OdRxClass* g_pDesc;
};

typedef OdRxObject* (*OdQueryXFunc)(const OdRxObject*, const OdRxClass*);
typedef OdRxObjectPtr (*OdPseudoConstructorType)();

// Helper of the run-time members: this object when it is of class C, else the parent's queryX.
template <class C, class P>
OdRxObject* odQueryXImpl(const C* obj, const OdRxClass* cls)
{
  if (!cls)
    return nullptr;
  if (cls == C::desc()) {
    OdRxObject* self = const_cast<C*>(obj);
    self->addRef();
    return self;
  }
  return obj->P::queryX(cls);
}

// A new object of a registered class; OdError eNotInitializedYet when cls is null.
OdRxObjectPtr odrxCreateInstance(const OdRxClass* cls);

// Memory of the engine's allocator.
void* odrxAlloc(size_t size);
void* odrxRealloc(void* p, size_t newSize, size_t oldSize);
void odrxFree(void* p);

#define ODRX_DECLARE_MEMBERS(ClassName)                                                        \
public:                                                                                        \
  static OdSmartPtr<ClassName> cast(const OdRxObject* pObj)                                    \
  {                                                                                            \
    if (!pObj)                                                                                 \
      return OdSmartPtr<ClassName>();                                                          \
    return OdSmartPtr<ClassName>(static_cast<ClassName*>(pObj->queryX(ClassName::desc())),     \
                                 kOdRxObjAttach);                                              \
  }                                                                                            \
  static OdRxClass* desc();                                                                    \
  OdRxClass* isA() const override;                                                             \
  OdRxObject* queryX(const OdRxClass* pClass) const override;                                  \
  static OdSmartPtr<ClassName> createObject();                                                 \
  static void rxInit();                                                                        \
  static void rxUninit();                                                                      \
  static OdRxClass* g_pDesc

// The run-time members common to every definition.
#define ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                       \
  OdRxClass* ClassName::g_pDesc = nullptr;                                                     \
  OdRxClass* ClassName::desc() { return g_pDesc; }                                             \
  OdRxClass* ClassName::isA() const { return g_pDesc; }                                        \
  OdRxObject* ClassName::queryX(const OdRxClass* pClass) const                                 \
  {                                                                                            \
    return ::odQueryXImpl<ClassName, ParentClass>(this, pClass);                               \
  }                                                                                            \
  OdSmartPtr<ClassName> ClassName::createObject()                                              \
  {                                                                                            \
    return OdSmartPtr<ClassName>(::odrxCreateInstance(g_pDesc));                               \
  }

// General form: pseudo-constructor (or nullptr), DWG and maintenance version, proxy flags,
// DXF name and application name (8-bit literals).
#define ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, PseudoConstr, DwgVer, MaintVer,          \
                               ProxyFlags, DxfName, AppName)                                    \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                              \
  void ClassName::rxInit()                                                                      \
  {                                                                                             \
    ClassName::g_pDesc = ::odrxRegisterClass(#ClassName, ParentClass::desc(), PseudoConstr,     \
                                             DwgVer, MaintVer, ProxyFlags, DxfName, AppName);   \
  }                                                                                             \
  void ClassName::rxUninit()                                                                    \
  {                                                                                             \
    ::odrxUnregisterClass(ClassName::g_pDesc);                                                  \
    ClassName::g_pDesc = nullptr;                                                               \
  }

// Abstract class (no pseudo-constructor).
#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                    \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, nullptr, 0, 0, 0, "", "")
#define ODRX_DEFINE_MEMBERS(ClassName, ParentClass) ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)

// Concrete class made as OdRxObjectImpl<ClassName> (include OdRxObjectImpl.h).
#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                       \
  static OdRxObjectPtr ClassName##_pseudoConstructor()                                         \
  {                                                                                            \
    return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<ClassName>()),            \
                         kOdRxObjAttach);                                                      \
  }                                                                                            \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, &ClassName##_pseudoConstructor, 0, 0, 0, "", "")

// Concrete class with a DXF name, made as OdRxObjectImpl<ClassName>.
#define ODRX_DXF_CONS_DEFINE_MEMBERS(ClassName, ParentClass, DwgVer, MaintVer, ProxyFlags,     \
                                     DxfName, AppName)                                         \
  static OdRxObjectPtr ClassName##_pseudoConstructor()                                         \
  {                                                                                            \
    return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<ClassName>()),            \
                         kOdRxObjAttach);                                                      \
  }                                                                                            \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, &ClassName##_pseudoConstructor, DwgVer,        \
                         MaintVer, ProxyFlags, DxfName, AppName)

// Used by the macros: registers a class (OdError eExtendedError when the name is taken,
// eNotInitializedYet when the parent is not registered) and removes it (eNotInitializedYet
// when cls is null or not registered).
OdRxClass* odrxRegisterClass(const char* name, OdRxClass* parent, OdPseudoConstructorType cons,
                             int dwgVer, int maintVer, int proxyFlags, const char* dxfName,
                             const char* appName);
void odrxUnregisterClass(OdRxClass* cls);

inline OdRxObjectPtr OdRxObject::cast(const OdRxObject* obj)
{
  return OdRxObjectPtr(obj);
}
