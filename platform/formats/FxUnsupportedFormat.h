#pragma once
// What the format libraries of this build answer: they cannot read or write their format, and
// say so with the engine's error (eNotImplementedYet) and a message that names the format,
// rather than reporting success for work they do not do.
#include "OdDbDatabase.h"

namespace FxUnsupportedFormat
{
// Raises OdError(eNotImplementedYet): "This build cannot read <format> files."
[[noreturn]] void refuseRead(const char* format);
// Raises OdError(eNotImplementedYet): "This build cannot write <format> files."
[[noreturn]] void refuseWrite(const char* format);
} // namespace FxUnsupportedFormat

#define VX_FORMAT_EXPORT extern "C" __attribute__((visibility("default")))
