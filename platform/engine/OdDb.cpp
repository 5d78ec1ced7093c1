/*
 * Maps stored numbers and texts to the database enumerations and back by searching small constant
 * tables. An input without a match gives a defined result: the caller's fallback, 0, an empty text
 * or kDHL_Unknown.
 */
#include "OdDb.h"

#include <cstring>

namespace {
struct VersionRow { OdDb::DwgVersion version; int release; const char* acadver; };
const VersionRow kVersions[] = {
  {OdDb::vAC12, 12, "AC1009"}, {OdDb::vAC13, 13, "AC1012"}, {OdDb::vAC14, 14, "AC1014"}, {OdDb::vAC15, 2000, "AC1015"},
  {OdDb::vAC18, 2004, "AC1018"}, {OdDb::vAC21, 2007, "AC1021"}, {OdDb::vAC24, 2010, "AC1024"},
  {OdDb::vAC27, 2013, "AC1027"},
};
}  // namespace

OdDb::LineWeight odDbLineWeight(int value, OdDb::LineWeight fallback)
{
  static const int kWeights[] = {OdDb::kLnWt000, OdDb::kLnWt005, OdDb::kLnWt009, OdDb::kLnWt013, OdDb::kLnWt015,
                                 OdDb::kLnWt018, OdDb::kLnWt020, OdDb::kLnWt025, OdDb::kLnWt030, OdDb::kLnWt035,
                                 OdDb::kLnWt040, OdDb::kLnWt050, OdDb::kLnWt053, OdDb::kLnWt060, OdDb::kLnWt070,
                                 OdDb::kLnWt080, OdDb::kLnWt090, OdDb::kLnWt100, OdDb::kLnWt106, OdDb::kLnWt120,
                                 OdDb::kLnWt140, OdDb::kLnWt158, OdDb::kLnWt200, OdDb::kLnWt211, OdDb::kLnWtByLayer,
                                 OdDb::kLnWtByBlock, OdDb::kLnWtByLwDefault};
  // The cast is made only after a match, so the result is a named weight: 100 gives kLnWt100,
  // while 33 gives the fallback.
  for (int w : kWeights)
    if (w == value)
      return static_cast<OdDb::LineWeight>(value);
  return fallback;
}

int odDbDxfRelease(OdDb::DwgVersion version)
{
  for (const auto& r : kVersions)
    if (r.version == version)
      return r.release;
  return 0;
}

const char* odDbAcadVer(OdDb::DwgVersion version)
{
  for (const auto& r : kVersions)
    if (r.version == version)
      return r.acadver;
  return "";
}

OdDb::DwgVersion odDbVersionFromAcadVer(const char* acadver)
{
  // The text must be non-null and zero-terminated, and must match exactly, case included.
  for (const auto& r : kVersions)
    if (std::strcmp(r.acadver, acadver) == 0)
      return r.version;
  // R10/R11 files (AC1006) read like R12 ones.
  if (std::strcmp(acadver, "AC1006") == 0 || std::strcmp(acadver, "AC1004") == 0)
    return OdDb::vAC12;
  return OdDb::kDHL_Unknown;
}
