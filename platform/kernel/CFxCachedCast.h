#pragma once
// CFxCachedCast: a dynamic_cast that remembers its last answer. The command pipeline casts the
// same few objects (a document to its command context or its histories, the editor to its
// implementation) many times for every command a script runs, and a cast across the bases of
// a class walks its whole hierarchy each time.
//
// The answer depends only on the object's most derived type and on which of its subobjects the
// pointer names (its offset from the whole object), so that pair is the key: an object of
// another type at the same address, or another base of the same object, asks again. Each
// thread keeps its own last answer.
#include <cstddef>
#include <typeinfo>

// The last answer of one cast.
struct CFxCachedCastAnswer
{
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  std::ptrdiff_t delta = 0;
  bool found = false;
};

// The cast, with its last answer kept where the caller says (a thread's own).
template <class To, class From>
To* CFxCachedCastWith(From* from, CFxCachedCastAnswer& last)
{
  if (!from)
    return nullptr;
  const std::type_info* type = &typeid(*from);
  const std::ptrdiff_t offset =
      reinterpret_cast<const char*>(from) - static_cast<const char*>(dynamic_cast<const void*>(from));
  if (last.type != type || last.offset != offset) {
    To* to = dynamic_cast<To*>(from);
    last.type = type;
    last.offset = offset;
    last.found = to != nullptr;
    last.delta = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : 0;
    return to;
  }
  if (!last.found)
    return nullptr;
  return reinterpret_cast<To*>(const_cast<char*>(reinterpret_cast<const char*>(from)) + last.delta);
}

template <class To, class From>
To* CFxCachedCast(From* from)
{
  static thread_local CFxCachedCastAnswer last;
  return CFxCachedCastWith<To>(from, last);
}
