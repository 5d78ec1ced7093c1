#pragma once
// Basic integer and character types of the drawing engine.
#include <cstdint>

typedef char16_t OdChar;          // one UTF-16 code unit, the same as QChar
typedef std::int8_t OdInt8;
typedef std::uint8_t OdUInt8;
typedef std::int16_t OdInt16;
typedef std::uint16_t OdUInt16;
typedef std::int32_t OdInt32;
typedef std::uint32_t OdUInt32;
typedef std::int64_t OdInt64;
typedef std::uint64_t OdUInt64;
typedef std::uint8_t OdUInt8;
typedef unsigned char OdBinaryData_t;

// A UTF-16 literal of the engine's character type: OD_T("text").
#define OD_T(x) u##x

#ifndef ODA_ASSUME
#define ODA_ASSUME(expr)
#endif
