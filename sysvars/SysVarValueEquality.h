#pragma once
// The "unchanged value" test of the variable set operations, one rule per value type:
// integers, enumerations and bool at their stored width; double by IEEE equality (-0 == +0,
// NaN never equal); strings code unit by code unit without case folding; the 2D point within
// the engine's global tolerance.
#include <cstring>
#include <type_traits>

class OdString;
class OdGePoint2d;

namespace VxSysVar
{
template <class T>
inline bool isUnchanged(const T& stored, const T& value)
{
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "no equality rule for this type");
  return stored == value;
}

// The stored byte against the new byte, as they are (a bool holding 2 differs from true).
inline bool isUnchanged(const bool& stored, const bool& value)
{
  unsigned char a, b;
  std::memcpy(&a, &stored, 1);
  std::memcpy(&b, &value, 1);
  return a == b;
}

bool isUnchanged(const OdString& stored, const OdString& value);
bool isUnchanged(const OdGePoint2d& stored, const OdGePoint2d& value);
} // namespace VxSysVar
