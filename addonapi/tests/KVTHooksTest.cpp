// The add-ons' callback hooks: database hooks called as entities are appended, modified and
// erased, restricted to an application's entities when asked; selection hooks that do not
// call themselves again; the mouse hook and the buttons it hears.
#include "AddOnInterfaceFixture.h"
#include "CFxMouseHookCommand.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"

#include <kvt.h>

#include <vector>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// What the hooks heard: the event code and entity, as a hook reads them while it runs.
struct Heard
{
  int code;
  OdDbObjectId id;
};
std::vector<Heard> g_heard;
CKVTDatabaseReactor* g_reactor = nullptr;
int g_answer = kOk;

int Listen(const std::uint32_t* name)
{
  OdDbObjectId fromName;
  CFxAPI::GetObjectId(name, fromName);
  OdDbObjectId event;
  g_reactor->GetEventObjectId(0, event);
  EXPECT_EQ(fromName, event) << "the name handed to the hook names the event's entity";
  g_heard.push_back({g_reactor->GetEventCode(), event});
  return g_answer;
}
int Other(const std::uint32_t*) { return kOk; }

class HooksTest : public AddOnInterfaceTest
{
protected:
  HooksTest()
  {
    g_heard.clear();
    g_answer = kOk;
    g_reactor = &api.DatabaseHookReactor();
  }
  ~HooksTest() override { api.DatabaseHookReactor().Clear(); }

  OdDbObjectId appendLine(const OdString& application = OdString())
  {
    OdDbLinePtr line = OdDbLine::createObject();
    if (!application.isEmpty()) {
      OdDbObjectId made;
      api.TableUtils().CreateRecord(document.database->getRegAppTableId(), OdString(u"APPID"), application, made);
      OdResBufPtr xdata = OdResBuf::newRb(1001, application);
      xdata->setNext(OdResBuf::newRb(1000, OdString(u"tagged")));
      line->setXData(xdata.get());
    }
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    return ms->appendOdDbEntity(line.get());
  }
};

} // namespace

TEST_F(HooksTest, DatabaseHooksHearTheEventsTheDocumentReports)
{
  // The document's database reactor reports each entity event to its interface object.
  ASSERT_EQ(api.DatabaseHookReactor().Add(&Listen, CFxString()), kOk);
  const OdDbObjectId id = appendLine();
  for (int code : {4, 1, 2})
    api.FireDatabaseHooks(code, id);
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[0].code, 4);
  EXPECT_EQ(g_heard[1].code, 1);
  EXPECT_EQ(g_heard[2].code, 2);
  for (const Heard& h : g_heard)
    EXPECT_EQ(h.id, id);
  EXPECT_EQ(api.DatabaseHookReactor().GetEventCode(), 0) << "outside an event";
  OdDbObjectId outside = id;
  EXPECT_EQ(api.DatabaseHookReactor().GetEventObjectId(0, outside), kOk);
  EXPECT_TRUE(outside.isNull());
  EXPECT_EQ(api.DatabaseHookReactor().GetEventObjectId(1, outside), kFailed);
}

TEST_F(HooksTest, AHookForAnApplicationHearsOnlyItsEntities)
{
  api.DatabaseHookReactor().Add(&Listen, CFxString(QStringLiteral("DOORS")));
  api.FireDatabaseHooks(4, appendLine());
  EXPECT_TRUE(g_heard.empty());
  const OdDbObjectId tagged = appendLine(OdString(u"DOORS"));
  api.FireDatabaseHooks(4, tagged);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard.back().id, tagged);
}

TEST_F(HooksTest, HookListsReplaceRemoveAndClear)
{
  CKVTDatabaseReactor& hooks = api.DatabaseHookReactor();
  hooks.Add(&Listen, CFxString());
  hooks.Add(&Listen, CFxString());
  EXPECT_EQ(hooks.Count(), 1) << "an unrestricted hook is registered once";
  hooks.Add(&Listen, CFxString(QStringLiteral("DOORS")));
  EXPECT_EQ(hooks.Count(), 1) << "the restricted registration replaced the unrestricted one";
  EXPECT_EQ(hooks.Remove(&Listen), 5000) << "a restricted hook goes only with Clear";
  hooks.Add(&Other, CFxString());
  EXPECT_EQ(hooks.Remove(&Other), kOk);
  EXPECT_EQ(hooks.Remove(&Other), 5000);
  hooks.Clear();
  EXPECT_TRUE(hooks.IsEmpty());
}

TEST_F(HooksTest, CallingHooksReportsFailuresNullIdsAndMissingCallbacks)
{
  CKVTDatabaseReactor& hooks = api.DatabaseHookReactor();
  hooks.Add(&Listen, CFxString());
  hooks.Add(&Other, CFxString());
  const OdDbObjectId id = appendLine();
  g_heard.clear();
  EXPECT_EQ(hooks.Fire(1, id), kOk);
  g_answer = 7;
  EXPECT_EQ(hooks.Fire(1, id), kFailed) << "one hook failed";
  EXPECT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(hooks.Fire(1, OdDbObjectId()), kFailed);
  EXPECT_EQ(g_heard.size(), 2u) << "no hook is called for a null id";
  g_answer = kOk;
  hooks.Add(nullptr, CFxString());
  EXPECT_EQ(hooks.Fire(1, id), kFailed) << "a hook without a callback";
}

namespace {
// What a hook reads of its event through the interface: the status and name of the event's
// entity (asked with the null name), and the status when asked with another name.
struct ReadBack
{
  int status = 0;
  kvt_name name = {0, 0};
  int otherSelector = 0;
};
std::vector<ReadBack> g_readBack;
int ReadEvent(const std::uint32_t* name)
{
  const kvt_name none = {0, 0};
  ReadBack read;
  read.status = kvt_GetHookEventEntity(none, read.name);
  kvt_name ignored = {0, 0};
  read.otherSelector = kvt_GetHookEventEntity(name, ignored);
  g_readBack.push_back(read);
  return kOk;
}
} // namespace

TEST_F(HooksTest, ARunningHookNamesTheEntityOfItsEvent)
{
  g_readBack.clear();
  ASSERT_EQ(kvt_AddDatabaseHookA(&ReadEvent, nullptr), kOk);
  const OdDbObjectId id = appendLine();
  api.FireDatabaseHooks(1, id);
  ASSERT_EQ(g_readBack.size(), 1u);
  EXPECT_EQ(g_readBack[0].status, kOk);
  OdDbObjectId named;
  ASSERT_EQ(CFxAPI::GetObjectId(g_readBack[0].name, named), kOk);
  EXPECT_EQ(named, id);
  EXPECT_EQ(g_readBack[0].otherSelector, kFailed) << "only the null name selects the event's entity";
  kvt_name after = {0, 0};
  const kvt_name none = {0, 0};
  EXPECT_EQ(kvt_GetHookEventEntity(none, after), kFailed) << "no event outside the hook";
  EXPECT_EQ(kvt_RemoveDatabaseHook(&ReadEvent), kOk);
}

namespace {
// An interface object that keeps the notifications it sends to the add-ons.
class NoticeKeepingWrapper : public CKVTWrapper
{
public:
  std::vector<std::pair<int, int>> notices;
  int NotifyApplicationsCode(int message, int value) override
  {
    notices.emplace_back(message, value);
    return kOk;
  }
};
} // namespace

TEST(HookSlots, ResettingTheSelectionCallbackClearsItAndTellsTheAddOns)
{
  using Notices = std::vector<std::pair<int, int>>;
  AddOnDrawingOf<DrawingOnlyDocument, NoticeKeepingWrapper> drawing;
  int previous = -1;
  ASSERT_EQ(kvt_SetSelectionCallback(3, &previous), kOk);
  EXPECT_TRUE(drawing.api.notices.empty()) << "setting the value tells no one";
  EXPECT_EQ(kvt_ResetSelectionCallback(), kOk);
  EXPECT_EQ(drawing.api.notices, (Notices{{19, 0}}));
  ASSERT_EQ(kvt_SetSelectionCallback(0, &previous), kOk);
  EXPECT_EQ(previous, 0) << "the reset cleared the value";

  // Unbound, the reset refuses and tells no one.
  drawing.api.notices.clear();
  drawing.api.SetDocument(nullptr);
  EXPECT_EQ(kvt_ResetSelectionCallback(), kFailed);
  EXPECT_TRUE(drawing.api.notices.empty());
}

namespace {
int g_selectCalls = 0;
CKVTSelectReactor* g_select = nullptr;
OdDbObjectId g_selectId;
int SelectAgain(const std::uint32_t*)
{
  ++g_selectCalls;
  // A hook that adds to a set itself: the hooks are not called again.
  EXPECT_EQ(g_select->Fire(g_selectId), kOk);
  return kOk;
}
} // namespace

TEST_F(HooksTest, SelectionHooksDoNotCallThemselvesAgain)
{
  g_selectCalls = 0;
  g_select = &api.SelectHookReactor();
  g_selectId = appendLine();
  g_select->Add(&SelectAgain, CFxString());
  EXPECT_EQ(g_select->Fire(g_selectId), kOk);
  EXPECT_EQ(g_selectCalls, 1);
  EXPECT_FALSE(g_select->IsFiring());
  int value = 0;
  g_select->SetCallback(42);
  g_select->GetCallback(&value);
  EXPECT_EQ(value, 42);
  g_select->Clear();
}

namespace {
int g_mouseButton = 0;
double g_mouseFirst[3];
int Mouse(int button, const double* first, const double*)
{
  g_mouseButton = button;
  std::copy(first, first + 3, g_mouseFirst);
  return 77;
}
} // namespace

TEST(MouseHook, HearsOnlyTheButtonsItAskedFor)
{
  CKVTMouseReactor mouse;
  EXPECT_EQ(mouse.Fire(1, OdGePoint3d(), OdGePoint3d()), kOk) << "no hook";
  struct Case { int mask; int kept; };
  for (const Case c : {Case{-3, 0}, Case{5, 5}, Case{99, 7}, Case{0x10005, 5}}) {
    mouse.Set(&Mouse, c.mask);
    EXPECT_EQ(mouse.GetButtonMask(), c.kept) << c.mask;
  }
  mouse.Set(&Mouse, 4);
  g_mouseButton = 0;
  EXPECT_EQ(mouse.Fire(1, OdGePoint3d(), OdGePoint3d()), kOk);
  EXPECT_EQ(g_mouseButton, 0);
  EXPECT_EQ(mouse.Fire(4, OdGePoint3d(1, 2, 3), OdGePoint3d()), 77);
  EXPECT_EQ(g_mouseButton, 4);
  EXPECT_EQ(g_mouseFirst[2], 3.0);
  mouse.Set(nullptr, 7);
  EXPECT_EQ(mouse.GetButtonMask(), 0);
  EXPECT_EQ(mouse.GetCallback(), nullptr);
}

namespace {
// SHORTCUTMENU as the test keeps it, and what the mouse hook read of it.
OdInt16 g_shortcutMenu = 11;
int g_menuInHook = -1;
OdResBufPtr GetShortcutMenu(const OdDbDatabase*)
{
  return OdResBuf::newRb(OdResBuf::kRtInt16, g_shortcutMenu);
}
void SetShortcutMenu(OdDbDatabase*, const OdResBuf* value)
{
  g_shortcutMenu = value->getInt16();
}
int ReadsTheMenu(int, const double*, const double*)
{
  g_menuInHook = g_shortcutMenu;
  return kFailed;
}
} // namespace

// While the mouse hook runs SHORTCUTMENU is 32, so that the press opens no menu of the view;
// afterwards it is what it was, also when the hook failed.
TEST_F(HooksTest, TheMouseHookRunsWithShortcutMenu32AndLeavesItAsItWas)
{
  const bool registered = !odSysVarInfo(OdString(u"SHORTCUTMENU")).isNull();
  OdSysVarInfoPtr info = odFindOrCreateSysVarInfo(OdString(u"SHORTCUTMENU"));
  const OdSysVarInfo::GetFunc get = info->getFunc();
  const OdSysVarInfo::SetFunc set = info->setFunc();
  info->setGetFunc(&GetShortcutMenu);
  info->setSetFunc(&SetShortcutMenu);
  g_shortcutMenu = 11;
  g_menuInHook = -1;
  CKVTMouseReactor mouse;
  mouse.Set(&ReadsTheMenu, 2);
  EXPECT_EQ(mouse.Fire(2, OdGePoint3d(), OdGePoint3d()), kFailed);
  EXPECT_EQ(g_menuInHook, 32);
  EXPECT_EQ(g_shortcutMenu, 11);
  // A press the hook did not ask for leaves the variable alone.
  g_menuInHook = -1;
  EXPECT_EQ(mouse.Fire(1, OdGePoint3d(), OdGePoint3d()), kOk);
  EXPECT_EQ(g_menuInHook, -1);
  info->setGetFunc(get);
  info->setSetFunc(set);
  if (!registered)
    odSysVarDictionary()->remove(OdString(u"SHORTCUTMENU"));
}
