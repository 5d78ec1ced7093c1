#include <gtest/gtest.h>

#include "CFxFileData.h"

// The type a drawing file is saved and recovered as comes from its name's extension alone,
// whatever its case.
TEST(CFxFileData, TheFileTypeComesFromTheExtension)
{
  const struct
  {
    const char* name;
    CFxFileData::FileType type;
  } cases[] = { { "plan.dwg", CFxFileData::kDwg }, { "plan.DXF", CFxFileData::kDxf }, { "plan.dwt", CFxFileData::kDwt },
                { "plan.flx", CFxFileData::kFlx }, { "plan.QCD", CFxFileData::kFlx }, { "plan.dwf", CFxFileData::kDwf },
                { "plan.shp", CFxFileData::kShp }, { "plan.dxb", CFxFileData::kDxb }, { "plan.txt", CFxFileData::kUnknown },
                { "plan", CFxFileData::kUnknown } };
  for (const auto& c : cases)
    EXPECT_EQ(CFxFileData::FileTypeOf(CFxString(QString::fromLatin1(c.name))), c.type) << c.name;
}
