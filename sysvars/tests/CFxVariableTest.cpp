// The variable templates: what construction leaves in a variable, the null dictionary
// functions, reference counting that does nothing, and the order in which a holder builds and
// destroys its variables, also when building one of them fails.
#include "CFxQuasiVariable.h"
#include "CFxSysVariable.h"
#include "OdDbDate.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdStaticRxObject.h"
#include "OdString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
template <class V>
void expectNullFunctions(const V& v)
{
  EXPECT_EQ(v.m_getFunc, nullptr);
  EXPECT_EQ(v.m_setFunc, nullptr);
  EXPECT_EQ(v.m_mapFunc, nullptr);
}

// A value type that logs its construction and destruction, and can fail to construct.
std::vector<std::string> g_log;
int g_failAt = -1;
int g_built = 0;

template <int N>
struct Tracked
{
  Tracked()
  {
    if (g_built == g_failAt)
      throw std::runtime_error("construction fails");
    ++g_built;
    g_log.push_back("+" + std::to_string(N));
  }
  ~Tracked() { g_log.push_back("-" + std::to_string(N)); }
};

struct Holder
{
  OdStaticRxObject<CFxSysVariable<4505, Tracked<1>>> a;
  OdStaticRxObject<CFxSysVariable<4506, Tracked<2>>> b;
  OdStaticRxObject<CFxQuasiVariable<4453, Tracked<3>>> c;
  OdStaticRxObject<CFxVariable<4098, Tracked<4>>> d;
};
} // namespace

TEST(CFxVariable, ConstructionGivesEmptyAndZeroValues)
{
  OdStaticRxObject<CFxSysVariable<4518, OdString>> text;
  EXPECT_TRUE(text.m_value.isEmpty());
  OdStaticRxObject<CFxSysVariable<4418, OdGePoint2d>> screen;
  EXPECT_EQ(screen.m_value.x, 0.0);
  EXPECT_EQ(screen.m_value.y, 0.0);
  OdStaticRxObject<CFxVariable<4110, OdGePoint3d>> last;
  EXPECT_EQ(last.m_value.x, 0.0);
  EXPECT_EQ(last.m_value.y, 0.0);
  EXPECT_EQ(last.m_value.z, 0.0);
  OdStaticRxObject<CFxQuasiVariable<4487, OdGeVector3d>> dir;
  EXPECT_EQ(dir.m_value.x, 0.0);
  EXPECT_EQ(dir.m_value.z, 0.0);
  OdStaticRxObject<CFxQuasiVariable<4454, OdDbObjectId>> tab;
  EXPECT_TRUE(tab.m_value.isNull());
  // Scalars are value-initialised: nothing reads an indeterminate value before the holder
  // assigns the default.
  OdStaticRxObject<CFxSysVariable<4514, short>> pick;
  EXPECT_EQ(pick.m_value, 0);
  OdStaticRxObject<CFxSysVariable<4516, double>> scale;
  EXPECT_EQ(scale.m_value, 0.0);
  OdStaticRxObject<CFxQuasiVariable<4502, signed char>> ole;
  EXPECT_EQ(ole.m_value, 0);
  // A date starts at the zero date (no time at all), not at today nor at an indeterminate one.
  OdStaticRxObject<CFxQuasiVariable<4493, OdDbDate>> date;
  EXPECT_TRUE(date.m_value.isZero());
  EXPECT_EQ(date.m_value.julianDay(), 0);
  EXPECT_EQ(date.m_value.msecsPastMidnight(), 0);
}

TEST(CFxVariable, DictionaryFunctionsAreNullAndStayNull)
{
  OdStaticRxObject<CFxSysVariable<4514, short>> pick;
  expectNullFunctions(pick);
  pick.m_value = 7;
  expectNullFunctions(pick);
  OdStaticRxObject<CFxQuasiVariable<4456, short>> vport;
  expectNullFunctions(vport);
  OdStaticRxObject<CFxVariable<4099, double>> rad;
  expectNullFunctions(rad);
}

TEST(CFxVariable, ReferenceCountingDoesNothing)
{
  OdStaticRxObject<CFxSysVariable<4142, OdString>> name;
  name.m_value = OdString(u"NONAME_");
  for (int i = 0; i < 10; ++i)
  {
    name.addRef();
    name.release();
    name.release();
  }
  EXPECT_EQ(name.m_value, OdString(u"NONAME_"));
}

TEST(CFxVariable, UndoIdentifierIsTheTemplateArgument)
{
  EXPECT_EQ((CFxSysVariable<4505, bool>::kUndoId), 4505);
  EXPECT_EQ((CFxVariable<4098, short>::kUndoId), 4098);
}

TEST(CFxVariable, HolderDestroysInReverseOrderOfConstruction)
{
  g_log.clear();
  g_failAt = -1;
  g_built = 0;
  {
    Holder h;
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"+1", "+2", "+3", "+4", "-4", "-3", "-2", "-1"}));
}

TEST(CFxVariable, FailedConstructionDestroysExactlyThoseBuilt)
{
  for (int k = 0; k < 4; ++k)
  {
    g_log.clear();
    g_failAt = k;
    g_built = 0;
    EXPECT_THROW(Holder h, std::runtime_error);
    std::vector<std::string> expected;
    for (int i = 1; i <= k; ++i)
      expected.push_back("+" + std::to_string(i));
    for (int i = k; i >= 1; --i)
      expected.push_back("-" + std::to_string(i));
    EXPECT_EQ(g_log, expected) << "failing at " << k;
  }
  g_failAt = -1;
}

TEST(CFxVariable, DeletingThroughTheBaseRunsTheWholeChain)
{
  g_log.clear();
  g_failAt = -1;
  g_built = 0;
  // Only for the test: the wrapper is normally a member and never deleted on its own.
  OdRxObject* obj = new OdStaticRxObject<CFxSysVariable<4507, Tracked<9>>>();
  delete obj;
  EXPECT_EQ(g_log, (std::vector<std::string>{"+9", "-9"}));
}

// The virtual functions the variables inherit answer as the engine's dictionary entry does.
TEST(CFxVariable, AnswersAsTheEnginesEntry)
{
  OdStaticRxObject<CFxSysVariable<4514, short>> pick;
  OdStaticRxObject<CFxQuasiVariable<4456, short>> vport;
  OdStaticRxObject<CFxVariable<4099, double>> rad;
  OdRxObject* vars[] = {&pick, &vport, &rad};
  for (OdRxObject* v : vars)
  {
    EXPECT_EQ(v->isA(), OdSysVarInfo::desc());
    if (OdSysVarInfo::desc())
      EXPECT_EQ(v->queryX(OdSysVarInfo::desc()), v);
    EXPECT_TRUE(v->isEqualTo(v));
    EXPECT_FALSE(v->isEqualTo(&pick == v ? static_cast<OdRxObject*>(&rad) : &pick));
    EXPECT_EQ(v->comparedTo(v), OdRx::kNotOrderable);
  }
}
