#pragma once
// The reference-counting pointer of every engine object.
//
// Built from a pointer of its own type (or a derived type) it adds a reference; built from
// an unrelated object it makes the checked cast (queryX) and raises OdError_NotThatKindOfClass
// when the object is not of the class and has no protocol extension for it.
#include <cstddef>
#include <type_traits>
#include <utility>

class OdRxObject;
class OdRxClass;

enum OdRxObjMod { kOdRxObjAttach };

// Raises OdError_NotThatKindOfClass for a failed cast of obj to cls.
[[noreturn]] void odrxThrowNotThatKindOfClass(const OdRxObject* obj, const OdRxClass* cls);
// queryX of obj (declared here so the template needs no complete OdRxObject).
OdRxObject* odrxQueryX(const OdRxObject* obj, const OdRxClass* cls);

template <class T>
class OdSmartPtr
{
public:
  OdSmartPtr() = default;
  OdSmartPtr(std::nullptr_t) {}
  OdSmartPtr(const T* p) : m_p(const_cast<T*>(p)) { addRefIt(); }
  OdSmartPtr(const T* p, OdRxObjMod) : m_p(const_cast<T*>(p)) {}
  OdSmartPtr(const OdSmartPtr& other) : m_p(other.m_p) { addRefIt(); }
  OdSmartPtr(OdSmartPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }

  // From an object of another class: a plain conversion when U derives from T, the checked
  // cast otherwise.
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other) { assignFrom(other.get()); }
  template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*>, int> = 0>
  OdSmartPtr(const U* p) { assignFrom(p); }
  template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*>, int> = 0>
  OdSmartPtr(const U* p, OdRxObjMod)
  {
    assignFrom(p);
    if (p)
      const_cast<U*>(p)->release();
  }

  ~OdSmartPtr() { releaseIt(); }

  OdSmartPtr& operator=(const OdSmartPtr& other)
  {
    if (m_p != other.m_p) {
      T* old = m_p;
      m_p = other.m_p;
      addRefIt();
      if (old)
        old->release();
    }
    return *this;
  }
  OdSmartPtr& operator=(OdSmartPtr&& other) noexcept
  {
    if (this != &other) {
      T* old = m_p;
      m_p = other.m_p;
      other.m_p = nullptr;
      if (old)
        old->release();
    }
    return *this;
  }
  OdSmartPtr& operator=(const T* p)
  {
    OdSmartPtr tmp(p);
    return *this = std::move(tmp);
  }
  OdSmartPtr& operator=(std::nullptr_t)
  {
    release();
    return *this;
  }
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  OdSmartPtr& operator=(const OdSmartPtr<U>& other)
  {
    OdSmartPtr tmp(other);
    return *this = std::move(tmp);
  }

  // Takes p over without adding a reference.
  void attach(const T* p)
  {
    T* old = m_p;
    m_p = const_cast<T*>(p);
    if (old)
      old->release();
  }
  // Gives the pointer up without releasing it; the caller owns that reference.
  T* detach()
  {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // Drops the reference held (the pointer becomes null).
  void release()
  {
    T* old = m_p;
    m_p = nullptr;
    if (old)
      old->release();
  }

  T* get() const { return m_p; }
  bool isNull() const { return m_p == nullptr; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  operator T*() const { return m_p; }

private:
  template <class U>
  void assignFrom(const U* p)
  {
    if constexpr (std::is_convertible_v<U*, T*>) {
      m_p = const_cast<U*>(p);
      addRefIt();
    } else {
      if (!p) {
        m_p = nullptr;
        return;
      }
      const OdRxObject* obj = p;
      OdRxObject* q = odrxQueryX(obj, T::desc());
      if (!q)
        odrxThrowNotThatKindOfClass(obj, T::desc());
      m_p = static_cast<T*>(q); // queryX added the reference
    }
  }
  void addRefIt()
  {
    if (m_p)
      m_p->addRef();
  }
  void releaseIt()
  {
    if (m_p) {
      m_p->release();
      m_p = nullptr;
    }
  }

  T* m_p = nullptr;
};

typedef OdSmartPtr<OdRxObject> OdRxObjectPtr;
