// The variable table against the counts the system is built on, and the invariants the undo
// replay and the registration rely on (unique identifiers and names, holder order).
#include "SysVarCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
// The predicate is a plain function pointer, so the lambdas passed to it cannot capture anything.
int count(bool (*pred)(const VxSysVarEntry&))
{
  int n = 0;
  for (const VxSysVarEntry& e : SysVarCatalogue::entries())
    n += pred(e) ? 1 : 0;
  return n;
}
bool isApp(const VxSysVarEntry& e) { return e.holder == VxSysVarHolder::App; }
} // namespace

TEST(SysVarCatalogue, CountsOfInstancesHoldersAndTemplates)
{
  // The totals tie together in two ways: 370 application plus 65 drawing variables, and 370 Sys
  // plus 32 Quasi plus 33 Plain, both 435. Adding a variable means changing the total, its holder
  // count and its template count together.
  EXPECT_EQ(SysVarCatalogue::entries().size(), 435u);
  EXPECT_EQ(count(isApp), 370);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.id >= 4505 && e.id <= 4554; }), 50);
  // 4131..4452 spans 322 numbers, two of which, 4393 and 4419, belong to no variable. The run
  // 4505..4554 above has no gaps.
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.id >= 4131 && e.id <= 4452; }), 320);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return e.holder == VxSysVarHolder::Db; }), 65);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return e.tmpl == VxSysVarTemplate::Sys; }), 370);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return e.tmpl == VxSysVarTemplate::Quasi; }), 32);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return e.tmpl == VxSysVarTemplate::Plain; }), 33);
  // Every application variable is a CFxSysVariable and no drawing variable is.
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) != (e.tmpl == VxSysVarTemplate::Sys); }), 0);
}

TEST(SysVarCatalogue, CountsOfReadOnlyComputedAndPersisted)
{
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.readOnly; }), 57);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.computed; }), 27);
  // The three persistence counts, 319, 50 and 1, add up to 370, so no application variable is left
  // with None.
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.persist == VxSysVarPersist::Saved; }), 319);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.persist == VxSysVarPersist::DefaultAtLoad; }), 50);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return isApp(e) && e.persist == VxSysVarPersist::ReadNotSaved; }), 1);
  EXPECT_EQ(count([](const VxSysVarEntry& e) { return !isApp(e) && e.persist != VxSysVarPersist::None; }), 0);
}

TEST(SysVarCatalogue, ValueTypesPerTemplate)
{
  std::map<std::pair<VxSysVarTemplate, VxSysVarType>, int> n;
  // A pair seen for the first time starts at zero before it is incremented.
  for (const VxSysVarEntry& e : SysVarCatalogue::entries())
    ++n[{e.tmpl, e.type}];
  using T = VxSysVarType;
  const struct { VxSysVarTemplate tmpl; T type; int expected; } cases[] = {
    {VxSysVarTemplate::Sys, T::Short, 234},     {VxSysVarTemplate::Sys, T::String, 61},
    {VxSysVarTemplate::Sys, T::Bool, 29},       {VxSysVarTemplate::Sys, T::Int32, 28},
    {VxSysVarTemplate::Sys, T::Double, 12},     {VxSysVarTemplate::Sys, T::UInt32, 3},
    {VxSysVarTemplate::Sys, T::Point2d, 1},     {VxSysVarTemplate::Sys, T::LineWeight, 1},
    {VxSysVarTemplate::Sys, T::ProxyImage, 1},
    {VxSysVarTemplate::Plain, T::Short, 12},    {VxSysVarTemplate::Plain, T::String, 6},
    {VxSysVarTemplate::Plain, T::Double, 12},   {VxSysVarTemplate::Plain, T::Point3d, 3},
    {VxSysVarTemplate::Quasi, T::Short, 6},     {VxSysVarTemplate::Quasi, T::String, 4},
    {VxSysVarTemplate::Quasi, T::Bool, 7},      {VxSysVarTemplate::Quasi, T::Double, 5},
    {VxSysVarTemplate::Quasi, T::Point2d, 3},   {VxSysVarTemplate::Quasi, T::Point3d, 2},
    {VxSysVarTemplate::Quasi, T::Vector3d, 1},  {VxSysVarTemplate::Quasi, T::ObjectId, 1},
    {VxSysVarTemplate::Quasi, T::CodePage, 1},  {VxSysVarTemplate::Quasi, T::Date, 1},
    {VxSysVarTemplate::Quasi, T::SignedChar, 1},
  };
  int total = 0;
  for (const auto& c : cases)
  {
    // Looking up a pair that does not occur yields zero, so a vanished combination fails the
    // comparison with its template and type printed.
    EXPECT_EQ((n[{c.tmpl, c.type}]), c.expected) << int(c.tmpl) << "/" << int(c.type);
    total += c.expected;
  }
  // The sum guards against a combination missing from the list: if each row matches and the rows
  // add up to all 435 entries, no entry can have an unlisted pair.
  EXPECT_EQ(total, 435);
  // The one application point is SCREENSIZE.
  const VxSysVarEntry* screen = SysVarCatalogue::findByName("SCREENSIZE");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->type, T::Point2d);
}

TEST(SysVarCatalogue, IdentifiersAndNamesAreUniqueAndInTheirRuns)
{
  std::set<int> ids;
  std::set<std::string> names, cppNames;
  for (const VxSysVarEntry& e : SysVarCatalogue::entries())
  {
    // insert reports false for a value already in the set, which is how a duplicate is found and
    // named.
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(cppNames.insert(e.cppName).second) << e.cppName;
    const bool inRun = (e.id >= 4098 && e.id <= 4130) || (e.id >= 4131 && e.id <= 4452) ||
                       (e.id >= 4453 && e.id <= 4502) || (e.id >= 4505 && e.id <= 4554);
    EXPECT_TRUE(inRun) << e.id;
    // Addresses are compared, not contents, so both lookups must return the very element of the
    // table and not a copy or a similar entry.
    EXPECT_EQ(SysVarCatalogue::findById(e.id), &e);
    EXPECT_EQ(SysVarCatalogue::findByName(e.name), &e);
  }
  // Identifiers that belong to no variable.
  for (int id : {4096, 4097, 4393, 4419, 4460, 4482, 4483, 4495, 4503, 4504, 4555, 4566, 4567})
    EXPECT_EQ(SysVarCatalogue::findById(id), nullptr) << id;
}

TEST(SysVarCatalogue, HolderOrderIsAscendingWithinEachRun)
{
  // App: 4505..4554 then 4131..4452; Db: the header variables (4453..4502) then 4098..4130.
  const auto all = SysVarCatalogue::entries();
  // Counts the places where the identifier drops. There are four runs but two drops, 4554 to 4131
  // and the end of the header run to 4098, because 4452 to 4453 still ascends.
  int runStarts = 0;
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i].id < all[i - 1].id)
      ++runStarts;
  EXPECT_EQ(runStarts, 2);
  EXPECT_EQ(all.front().id, 4505);
  EXPECT_STREQ(all.front().name, "ATTREQ");
  // The indexes follow from the run sizes: 50 entries come first, then 320, so the last
  // application variable is at 369 and the first drawing variable at 370.
  EXPECT_EQ(all[50].id, 4131);
  EXPECT_EQ(all[369].id, 4452);
  EXPECT_EQ(all[370].id, 4453);
  EXPECT_EQ(all.back().id, 4130);
}

TEST(SysVarCatalogue, NamesAreSpelledExactly)
{
  // RE-INIT is the row whose two spellings differ: the hyphen becomes an underscore in cppName.
  // The names starting with a digit are kept unchanged in both columns.
  const struct { int id; const char* name; const char* cppName; } cases[] = {
    {4131, "3DMSENSITIVITY", "3DMSENSITIVITY"}, {4132, "3DMVELOCITY", "3DMVELOCITY"},
    {4133, "3DMOPTIONS", "3DMOPTIONS"},         {4533, "R12SaveDeviation", "R12SaveDeviation"},
    {4534, "R12SaveAccuracy", "R12SaveAccuracy"}, {4535, "AcisSaveAsMode", "AcisSaveAsMode"},
    {4554, "DxfTextAdjustAlignment", "DxfTextAdjustAlignment"},
    {4523, "PREVIEW_WIDTH", "PREVIEW_WIDTH"},   {4289, "RE-INIT", "RE_INIT"},
    {4201, "FCTEMPLATE", "FCTEMPLATE"},         {4204, "RAREZUVIRO", "RAREZUVIRO"},
    {4403, "FCVERSION", "FCVERSION"},           {4452, "LASTAPPLOADFOLDER", "LASTAPPLOADFOLDER"},
  };
  for (const auto& c : cases)
  {
    const VxSysVarEntry* e = SysVarCatalogue::findById(c.id);
    // Stops the test on a missing entry, since the next checks dereference it.
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_STREQ(e->name, c.name);
    EXPECT_STREQ(e->cppName, c.cppName);
  }
  // Lookup by name is case-sensitive: the same letters in lower case find nothing.
  EXPECT_EQ(SysVarCatalogue::findByName("r12savedeviation"), nullptr);
  EXPECT_EQ(SysVarCatalogue::findByName("MENUNAME"), nullptr);  // answered, but no instance
}

TEST(SysVarCatalogue, ChangePaths)
{
  int noOwnRecord = 0;
  for (const VxSysVarEntry& e : SysVarCatalogue::entries())
    if (e.path == VxSysVarChangePath::NoOwnRecord)
      ++noOwnRecord;
  // The count together with the nine names below fixes the whole set, so a tenth variable on this
  // path fails here. SELECTBOX belongs to it because its setter records under PICKBOX's
  // identifier.
  EXPECT_EQ(noOwnRecord, 9);
  for (const char* name : {"DCTCUST", "DCTMAIN", "DIMFIT", "FONTMAP", "MTEXTED", "OSNAPHATCH",
                           "SELECTBOX", "ACTDB", "REFEDITNAME"})
    EXPECT_EQ(SysVarCatalogue::findByName(name)->path, VxSysVarChangePath::NoOwnRecord) << name;
  // One sample for each of the other paths: a setter with a routine of its own, the common set
  // operation, and a variable changed through the drawing.
  EXPECT_EQ(SysVarCatalogue::findByName("UOSNAP")->path, VxSysVarChangePath::OwnRoutine);
  EXPECT_EQ(SysVarCatalogue::findByName("PICKBOX")->path, VxSysVarChangePath::SetWithUndo);
  EXPECT_EQ(SysVarCatalogue::findById(4099)->path, VxSysVarChangePath::Database);
}
