// Every application variable, from the table: its default, a value its check takes and one it
// refuses (OdError_InvalidSysvarValue naming it, nothing changed).
#include "HostServicesFixture.h"
#include "OdError.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace
{
// ---- values a check takes and refuses -------------------------------------------------------

template <class T> T otherValue(const T& v);
template <> bool otherValue<bool>(const bool& v) { return !v; }
// 32767 + 1 does not fit a short, so the largest value steps down to 32766 instead.
template <> short otherValue<short>(const short& v) { return short(v == 32767 ? v - 1 : v + 1); }
template <> OdInt32 otherValue<OdInt32>(const OdInt32& v) { return v + 1; }
// Flipping the top bit turns 0 into 0x80000000, which shows whether a value beyond the signed
// range survives being stored and read back.
template <> OdUInt32 otherValue<OdUInt32>(const OdUInt32& v) { return v ^ 0x80000000u; }
template <> double otherValue<double>(const double& v) { return v + 0.25; }
// The added letters lie outside ASCII, the last one outside Latin-1 too, so a setter that narrows
// the string is noticed.
template <> OdString otherValue<OdString>(const OdString& v) { return OdString(v.qstr() + QStringLiteral("x\u00e9\u4e2d")); }
template <> OdGePoint2d otherValue<OdGePoint2d>(const OdGePoint2d& v) { return OdGePoint2d(v.x + 1.0, v.y + 2.0); }
// This and the next one ignore the value passed in. They prove a change only while the table's
// default is a different value.
template <> OdDb::LineWeight otherValue<OdDb::LineWeight>(const OdDb::LineWeight&) { return OdDb::kLnWt050; }
template <> OdDb::ProxyImage otherValue<OdDb::ProxyImage>(const OdDb::ProxyImage&) { return OdDb::kProxyBoundingBox; }

// Exact comparison is right for doubles here, since a value is stored and read back without
// arithmetic.
template <class T> bool same(const T& a, const T& b) { return a == b; }
// Strings and points have overloads of their own, which the compiler prefers to the template. The
// same holds for show, whose template needs a type that converts to double.
bool same(const OdString& a, const OdString& b) { return a.qstr() == b.qstr(); }
bool same(const OdGePoint2d& a, const OdGePoint2d& b) { return a.x == b.x && a.y == b.y; }

template <class T> QString show(const T& v) { return QString::number(double(v)); }
QString show(const OdString& v) { return v.qstr(); }
QString show(const OdGePoint2d& v) { return QStringLiteral("(%1,%2)").arg(v.x).arg(v.y); }

// The two values to try on one variable. An empty member means that no such value exists or is
// known, and checkVariable leaves out that half of the test.
template <class T>
struct Picks
{
  std::optional<T> valid;
  std::optional<T> invalid;
};

template <class T>
Picks<T> pick(const VxSysVarCheck::None&, const T& def)
{
  return {otherValue(def), std::nullopt};
}

// Converting 2 to bool would give plain true, which the check accepts, so the byte is copied in to
// have something to refuse.
Picks<bool> pick(const VxSysVarCheck::BoolByte&, const bool& def)
{
  bool two;
  const unsigned char byte = 2;
  std::memcpy(&two, &byte, 1);
  return {!def, two};
}

// The valid pick is a bound that differs from the default, so that setting it shows a change: for
// 0 to 1 with default 1 the upper bound is no use and 0 is taken.
template <class L, class T>
Picks<T> pick(const VxSysVarCheck::Range<L>& r, const T& def)
{
  Picks<T> p;
  p.valid = same(T(r.hi), def) ? T(r.lo) : T(r.hi);
  if (same(*p.valid, def))
    p.valid.reset();  // a range of one value: only the default passes
  if constexpr (std::is_floating_point_v<T>) {
    p.invalid = T(r.hi + 0.5);
  } else {
    using W = long long;
    // The sums are done in long long so that the bound plus one cannot overflow. A short range 0
    // to 32767 has no room above, so -1 is picked; a range filling the whole type leaves nothing
    // to refuse.
    if (W(r.hi) < W(std::numeric_limits<T>::max()))
      p.invalid = T(W(r.hi) + 1);
    else if (W(r.lo) > W(std::numeric_limits<T>::min()))
      p.invalid = T(W(r.lo) - 1);
  }
  return p;
}

// Takes the first listed value that is not the default, and the smallest number from 1 to 999 that
// the check itself refuses. For the list 0, 1, 2 with default 0 that gives 1 and 3.
template <long... Vs, class T>
Picks<T> pick(const VxSysVarCheck::OneOf<Vs...>& check, const T& def)
{
  Picks<T> p;
  for (const long v : {Vs...})
    if (!same(T(v), def)) {
      p.valid = T(v);
      break;
    }
  for (long v = 1; v < 1000; ++v)
    if (!check(T(v))) {
      p.invalid = T(v);
      break;
    }
  return p;
}

Picks<double> pick(const VxSysVarCheck::NonNegative&, const double& def)
{
  return {def + 1.5, -0.001};
}

// The valid folder must exist on the machine running the test, hence the system's temporary
// folder; the refused one must not exist there.
Picks<OdString> pick(const VxSysVarCheck::Folder&, const OdString&)
{
  return {OdString(QDir::tempPath()), OdString(QDir::tempPath() + QStringLiteral("/no-such-folder-vx"))};
}

template <class T>
Picks<T> pick(const VxSysVarCheck::Special&, const T&)
{
  return {};  // setters with side effects have tests of their own
}

// ---- one case per variable -----------------------------------------------------------------

struct VariableCase
{
  const char* name;
  std::function<void(CFxHostAppServicesImpl&)> run;
};

// T comes from the table's type column, so an accessor declared with another type fails to compile
// here. The steps run in a fixed order on one object: default, valid set, refused set.
template <class T, class C>
void checkVariable(CFxHostAppServicesImpl& hs, const char* name, const C& check, const T& def,
                   T (CFxHostAppServicesImpl::*get)() const, void (CFxHostAppServicesImpl::*set)(T),
                   bool computed)
{
  SCOPED_TRACE(name);
  // Must come before any set, as it relies on the object being untouched.
  if (!computed)
    EXPECT_TRUE(same((hs.*get)(), def)) << "default " << show((hs.*get)()).toStdString();
  const Picks<T> p = pick(check, def);
  // Special has no picks, so a computed variable with that check passes through the rest without a
  // set.
  if (computed && !std::is_same_v<C, VxSysVarCheck::Special>) {
    // A computed getter does not read what its plain setter stores; the setter still checks.
    if (p.invalid) {
      EXPECT_THROW((hs.*set)(*p.invalid), OdError_InvalidSysvarValue);
    }
    return;
  }
  if (p.valid) {
    EXPECT_NO_THROW((hs.*set)(*p.valid));
    EXPECT_TRUE(same((hs.*get)(), *p.valid)) << "after a valid set";
  }
  if (p.invalid) {
    // After a valid set this is usually not the default, so a setter that falls back to the
    // default on refusal is caught too.
    const T before = (hs.*get)();
    try {
      (hs.*set)(*p.invalid);
      ADD_FAILURE() << "a refused value was taken: " << show(*p.invalid).toStdString();
    } catch (const OdError_InvalidSysvarValue& e) {
      EXPECT_EQ(e.name().qstr(), QString::fromLatin1(name));
    }
    EXPECT_TRUE(same((hs.*get)(), before)) << "a refused set changed the value";
  }
}

std::vector<VariableCase> allCases()
{
  std::vector<VariableCase> cases;
// Each table row becomes one case. The default is evaluated inside the lambda, so it is worked out
// when the test runs, not when the list is built.
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  cases.push_back({Name, [](CFxHostAppServicesImpl& hs) {                                               \
                     checkVariable<Type>(hs, Name, Check, Type(Default),                                \
                                         &CFxHostAppServicesImpl::get##CppName,                         \
                                         &CFxHostAppServicesImpl::set##CppName, Computed);              \
                   }});
#include "AppVariables.def"
#undef VX_SYSVAR
  return cases;
}

class EveryVariable : public ::testing::TestWithParam<VariableCase>
{
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "RE-INIT" becomes "vRE_INIT".
std::string caseName(const ::testing::TestParamInfo<VariableCase>& info)
{
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return "v" + n;
}
} // namespace

TEST_P(EveryVariable, DefaultValidAndRefusedValue)
{
  vxEnsureHatchPatternClass();
  // Each case gets a new object, so no earlier case's set can disturb the default. It lives on the
  // stack and goes with the test.
  OdStaticRxObject<CFxHostAppServicesImpl> hs;
  GetParam().run(hs);
}

INSTANTIATE_TEST_SUITE_P(AppVariables, EveryVariable, ::testing::ValuesIn(allCases()), caseName);

// ---- the table's counts ---------------------------------------------------------------------

TEST(AppVariableTable, CountsOfTheTable)
{
  // Every row counts once in all, once by identifier, once by persistence and once by type, so
  // each group adds up to 370: 50 + 320, 319 + 50 + 1, and the nine type counts. A new row
  // therefore changes several of the numbers below.
  int all = 0, standard = 0, own = 0, computed = 0, readOnly = 0, saved = 0, forced = 0, readNotSaved = 0;
  int shortN = 0, stringN = 0, boolN = 0, longN = 0, doubleN = 0, ulongN = 0, lwN = 0, proxyN = 0, pointN = 0;
#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  ++all;                                                                                                \
  (Id >= 4505 ? standard : own)++;                                                                      \
  computed += Computed ? 1 : 0;                                                                         \
  readOnly += ReadOnly ? 1 : 0;                                                                         \
  saved += VxSysVarPersist::Persist == VxSysVarPersist::Saved;                                          \
  forced += VxSysVarPersist::Persist == VxSysVarPersist::DefaultAtLoad;                                 \
  readNotSaved += VxSysVarPersist::Persist == VxSysVarPersist::ReadNotSaved;                            \
  shortN += std::is_same_v<Type, short>;                                                                \
  stringN += std::is_same_v<Type, OdString>;                                                            \
  boolN += std::is_same_v<Type, bool>;                                                                  \
  longN += std::is_same_v<Type, OdInt32>;                                                               \
  doubleN += std::is_same_v<Type, double>;                                                              \
  ulongN += std::is_same_v<Type, OdUInt32>;                                                             \
  lwN += std::is_same_v<Type, OdDb::LineWeight>;                                                        \
  proxyN += std::is_same_v<Type, OdDb::ProxyImage>;                                                     \
  pointN += std::is_same_v<Type, OdGePoint2d>;
#include "AppVariables.def"
#undef VX_SYSVAR
  EXPECT_EQ(all, 370);
  EXPECT_EQ(standard, 50);
  EXPECT_EQ(own, 320);
  EXPECT_EQ(computed, 27);
  EXPECT_EQ(readOnly, 57);
  EXPECT_EQ(saved, 319);
  EXPECT_EQ(forced, 50);
  EXPECT_EQ(readNotSaved, 1);
  EXPECT_EQ(shortN, 234);
  EXPECT_EQ(stringN, 61);
  EXPECT_EQ(boolN, 29);
  EXPECT_EQ(longN, 28);
  EXPECT_EQ(doubleN, 12);
  EXPECT_EQ(ulongN, 3);
  EXPECT_EQ(lwN, 1);
  EXPECT_EQ(proxyN, 1);
  EXPECT_EQ(pointN, 1);
}

TEST(AppVariableTable, IdentifiersAreContiguousAndUnique)
{
  std::vector<int> ids;
  std::vector<std::string> names;
// Only the identifier and the name are used; the variadic part swallows the other columns.
#define VX_SYSVAR(Id, CppName, Name, ...) ids.push_back(Id); names.push_back(Name);
#include "AppVariables.def"
#undef VX_SYSVAR
  ASSERT_EQ(ids.size(), 370u);
  EXPECT_EQ(ids.front(), 4505);
  EXPECT_EQ(names.front(), "ATTREQ");
  // Index 49 is the last standard variable (4505 + 49 = 4554). The program's own start at index 50
  // with a lower number.
  EXPECT_EQ(ids[49], 4554);
  EXPECT_EQ(names[49], "DxfTextAdjustAlignment");
  EXPECT_EQ(ids[50], 4131);
  EXPECT_EQ(names[50], "3DMSENSITIVITY");
  EXPECT_EQ(ids.back(), 4452);
  EXPECT_EQ(names.back(), "LASTAPPLOADFOLDER");
  for (size_t i = 1; i < 50; ++i)
    EXPECT_EQ(ids[i], ids[i - 1] + 1);
  // Starts at 51 because the step from index 49 to 50 goes down. Gaps are allowed here: 4131 to
  // 4452 spans 322 numbers for 320 variables. Rising order within each block, and blocks that do
  // not overlap, make the identifiers unique.
  for (size_t i = 51; i < ids.size(); ++i)
    EXPECT_GT(ids[i], ids[i - 1]);
  // Sorting brings equal names together for adjacent_find. It is done on a copy, since names has
  // to stay in table order.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "RE-INIT"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "FCTEMPLATE"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "RAREZUVIRO"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "FCVERSION"), names.end());
}
