// The group file: reading, writing, round-trips and hostile input.
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "model/CFxUIXmlFile.h"
#include "OdError.h"

#include "TestFiles.h"

#include <algorithm>
#include <functional>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kFixture = QStringLiteral(VX_TEST_DATA_DIR "/group.xml");

} // namespace

TEST(GroupFile, ReadsTheModel)
{
  CFxUIGroupImpl g;
  ASSERT_TRUE(g.Load(kFixture)) << g.GetReport().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(g.GetName(), QStringLiteral("Mine"));
  EXPECT_EQ(g.GetId(), QStringLiteral("MINE"));
  EXPECT_EQ(g.GetPartialFiles(), QStringList{QStringLiteral("extra.xml")});

  CFxUIItemDefinitionImpl* line = g.GetDefinitions().FindById(QStringLiteral("ID_LINE"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetMacro(), QStringLiteral("^C^C_LINE")); // trailing blanks dropped
  // The nested entry, the tool-bar button, the shortcut and the middle button use it; the
  // obsolete entry and the obsolete shortcut were dropped.
  EXPECT_EQ(line->GetUseCount(), 4);

  ASSERT_EQ(g.GetMenus().GetCount(), 1);
  CFxUIMenuItemImpl* file = g.GetMenus().ItemAt(0);
  EXPECT_EQ(file->GetType(), int(CFxUIMenuItemImpl::MainMenu));
  EXPECT_EQ(file->GetObjectClass(), QStringLiteral("LINE"));
  ASSERT_EQ(file->GetItems().GetCount(), 3);
  EXPECT_TRUE(file->GetItems().ItemAt(1)->IsSeparator());
  EXPECT_TRUE(file->GetItems().GetAt(1)->GetUID().isEmpty());
  CFxUIMenuItemImpl* nested = file->GetItems().ItemAt(2)->GetItems().ItemAt(0);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetDefinition(), line);
  EXPECT_EQ(nested->GetParent(), file->GetItems().GetAt(2));

  EXPECT_EQ(g.GetAccelerators().GetCount(), 2);
  EXPECT_EQ(g.GetAccelerators().GetAt(1)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
  EXPECT_EQ(g.GetContextMenus().FindByKind(5, QString(), QString()), nullptr);

  // Override keys: the obsolete one is dropped.
  ASSERT_EQ(g.GetTempOverrideKeys().GetCount(), 1);
  CFxUITempOverrideKeyImpl* ortho = g.GetTempOverrideKeys().GetAt(0);
  EXPECT_EQ(ortho->GetKeySequence(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
  EXPECT_EQ(ortho->GetMacroDown(), QStringLiteral("^O"));
  EXPECT_EQ(g.GetTempOverrideKeys().FindByKeySequence(QKeySequence(Qt::Key_F9)), nullptr);
}

// Modules outside the program reach a group's sections through the kernel's group interface:
// each getter gives the collection of its own section (a file with one item in each section
// shows a mix-up), the middle-button definition is the group's own, and every collection
// answers for its identifier prefix and for an index outside it.
TEST(GroupFile, TheKernelGroupHandsOutEachSectionsCollection)
{
  CFxUIGroupImpl read;
  ASSERT_TRUE(read.Load(QStringLiteral(VX_TEST_DATA_DIR "/sections.xml"))) << read.GetReport().join('\n').toStdString();
  CFxUIGroup& group = read;
  EXPECT_FALSE(group.IsTransient());

  // The one item of each section, and the prefix of the identifiers the collection makes.
  struct Section
  {
    const char* name;
    std::function<int()> count;
    std::function<QString()> first;
    const char16_t* uid;
    const char16_t* prefix;
  };
  const auto list = [](auto& collection) {
    return std::pair{ std::function<int()>([&collection] { return collection.GetCount(); }),
                      std::function<QString()>([&collection] { return collection.GetAt(0)->GetUID(); }) };
  };
  std::vector<Section> sections;
  const auto add = [&](const char* name, auto& collection, const char16_t* uid, const char16_t* prefix) {
    auto [count, first] = list(collection);
    sections.push_back({ name, count, first, uid, prefix });
  };
  add("menus", group.GetMenus(), u"MN_PULL", u"PMI");
  add("toolbars", group.GetToolbars(), u"TB_BAR", u"TTB");
  add("context_menus", group.GetContextMenus(), u"MN_CONTEXT", u"PMI");
  add("double_click_actions", group.GetDoubleClickActions(), u"DCA_LINE", u"DCA");
  add("shortcut_keys", group.GetAccelerators(), u"MA_KEY", u"MA");
  add("mouse_clicks", group.GetMouseClicks(), u"MOUSE", u"MB");
  add("mouse_shift_clicks", group.GetMouseShiftClicks(), u"MOUSE_SHIFT", u"MB");
  add("mouse_ctrl_clicks", group.GetMouseCtrlClicks(), u"MOUSE_CTRL", u"MB");
  add("mouse_ctrl_shift_clicks", group.GetMouseCtrlShiftClicks(), u"MOUSE_CTRL_SHIFT", u"MB");
  add("tablet_menus", group.GetTabletMenus(), u"TMI_1", u"TMI");
  add("tablet_clicks", group.GetTabletClicks(), u"TABLET", u"MB");
  add("tablet_shift_clicks", group.GetTabletShiftClicks(), u"TABLET_SHIFT", u"MB");
  add("tablet_ctrl_clicks", group.GetTabletCtrlClicks(), u"TABLET_CTRL", u"MB");
  add("tablet_ctrl_shift_clicks", group.GetTabletCtrlShiftClicks(), u"TABLET_CTRL_SHIFT", u"MB");
  add("temp_override_keys", group.GetTempOverrideKeys(), u"TOK_ORTHO", u"TOK");
  for (const Section& section : sections) {
    ASSERT_EQ(section.count(), 1) << section.name;
    EXPECT_EQ(section.first(), QString::fromUtf16(section.uid)) << section.name;
  }
  EXPECT_EQ(&group.GetButtons(), &group.GetMouseClicks());
  for (const auto& [name, prefix] : std::vector<std::pair<const char*, CFxString>>{
           { "menus", group.GetMenus().GetPrefix() },
           { "toolbars", group.GetToolbars().GetPrefix() },
           { "context_menus", group.GetContextMenus().GetPrefix() },
           { "double_click_actions", group.GetDoubleClickActions().GetPrefix() },
           { "shortcut_keys", group.GetAccelerators().GetPrefix() },
           { "mouse_ctrl_clicks", group.GetMouseCtrlClicks().GetPrefix() },
           { "tablet_menus", group.GetTabletMenus().GetPrefix() },
           { "tablet_clicks", group.GetTabletClicks().GetPrefix() },
           { "temp_override_keys", group.GetTempOverrideKeys().GetPrefix() },
           { "definitions", group.GetDefinitions().GetPrefix() } }) {
    const auto wanted = std::find_if(sections.begin(), sections.end(),
                                     [name](const Section& s) { return qstrcmp(s.name, name) == 0; });
    EXPECT_EQ(prefix.toQString(), wanted == sections.end() ? QString() : QString::fromUtf16(wanted->prefix)) << name;
  }

  // An index outside a menu or tool-bar list answers null; outside the other lists it throws.
  for (const auto& [name, at] : std::vector<std::pair<const char*, std::function<CFxUIItem*(int)>>>{
           { "menus", [&](int i) { return group.GetMenus().GetAt(i); } },
           { "context menus", [&](int i) { return group.GetContextMenus().GetAt(i); } },
           { "tool bars", [&](int i) { return group.GetToolbars().GetAt(i); } } }) {
    EXPECT_NE(at(0), nullptr) << name;
    EXPECT_EQ(at(1), nullptr) << name;
    EXPECT_EQ(at(-1), nullptr) << name;
    EXPECT_EQ(at(1000000), nullptr) << name;
  }
  for (const auto& [name, at] : std::vector<std::pair<const char*, std::function<void(int)>>>{
           { "accelerators", [&](int i) { group.GetAccelerators().GetAt(i); } },
           { "double-click actions", [&](int i) { group.GetDoubleClickActions().GetAt(i); } },
           { "buttons", [&](int i) { group.GetTabletShiftClicks().GetAt(i); } },
           { "tablet menus", [&](int i) { group.GetTabletMenus().GetAt(i); } },
           { "override keys", [&](int i) { group.GetTempOverrideKeys().GetAt(i); } } }) {
    EXPECT_NO_THROW(at(0)) << name;
    EXPECT_THROW(at(1), OdError_InvalidIndex) << name;
    EXPECT_THROW(at(-1), OdError_InvalidIndex) << name;
  }

  // Menus and tool bars insert right after an anchor, or first without one; an anchor they do
  // not hold is refused. Clearing without deleting hands the items back.
  {
    CFxUIMenuItemCollection& menus = group.GetMenus();
    CFxUIMenuItem* pull = menus.GetAt(0);
    auto* first = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::Plain, QString(), QString(), QStringLiteral("MN_FIRST"));
    auto* after = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::Plain, QString(), QString(), QStringLiteral("MN_AFTER"));
    CFxUIMenuItemImpl stranger;
    EXPECT_FALSE(menus.Insert(&stranger, after)) << "an anchor not held";
    EXPECT_TRUE(menus.Insert(nullptr, first));
    EXPECT_TRUE(menus.Insert(pull, after));
    EXPECT_FALSE(menus.Insert(nullptr, after)) << "held already";
    ASSERT_EQ(menus.GetCount(), 3);
    EXPECT_EQ(menus.GetAt(0), first);
    EXPECT_EQ(menus.GetAt(2), after);
    EXPECT_TRUE(menus.Contains(after));
    menus.Clear(false);
    EXPECT_EQ(menus.GetCount(), 0);
    EXPECT_FALSE(menus.Contains(pull));
    delete pull;
    delete first;
    delete after;

    CFxUIToolbarItemCollection& toolbars = group.GetToolbars();
    CFxUIToolbarItem* bar = toolbars.GetAt(0);
    auto* next = new CFxUIToolbarItemImpl(CFxUIToolbarItemImpl::Button, QStringLiteral("TB_NEXT"));
    CFxUIToolbarItemImpl outsider;
    EXPECT_FALSE(toolbars.Insert(&outsider, next));
    EXPECT_TRUE(toolbars.Insert(bar, next));
    ASSERT_EQ(toolbars.GetCount(), 2);
    EXPECT_EQ(toolbars.GetAt(1), next);
    toolbars.Clear(true);
    EXPECT_EQ(toolbars.GetCount(), 0);
  }

  // The middle button runs a definition of the group's own; setting one moves the uses.
  CFxUIItemDefinitionCollection& definitions = group.GetDefinitions();
  auto* mid = static_cast<CFxUIItemDefinitionImpl*>(definitions.FindById(CFxString(u"ID_MID")));
  auto* b = static_cast<CFxUIItemDefinitionImpl*>(definitions.FindById(CFxString(u"ID_B")));
  ASSERT_TRUE(mid && b);
  EXPECT_TRUE(definitions.Contains(mid));
  EXPECT_EQ(group.GetMiddleButtonDoubleClickAction(), mid);
  EXPECT_EQ(mid->GetUseCount(), 1);
  const int usesOfB = b->GetUseCount();
  CFxUIItemDefinitionImpl elsewhere(QStringLiteral("ID_B"));
  group.SetMiddleButtonDoubleClickAction(&elsewhere);
  EXPECT_EQ(group.GetMiddleButtonDoubleClickAction(), mid) << "a definition the group does not hold is refused";
  EXPECT_EQ(elsewhere.GetUseCount(), 0);
  group.SetMiddleButtonDoubleClickAction(b);
  EXPECT_EQ(group.GetMiddleButtonDoubleClickAction(), b);
  EXPECT_EQ(mid->GetUseCount(), 0);
  EXPECT_EQ(b->GetUseCount(), usesOfB + 1);
  group.SetMiddleButtonDoubleClickAction(nullptr);
  EXPECT_EQ(group.GetMiddleButtonDoubleClickAction(), nullptr);
  EXPECT_EQ(b->GetUseCount(), usesOfB);
}

// A collection told its group through the kernel gives the items it takes that group and
// identifiers from that group's counter of its kind; an item told its group through the
// kernel belongs to it. A group handle that is not one of the customisation's is none.
TEST(GroupFile, CollectionsAndItemsTakeTheGroupTheKernelGives)
{
  CFxUIGroupImpl mine(QStringLiteral("Mine"), QString());
  CFxUIGroup* handle = &mine;
  CFxUIDoubleClickActionsCollectionImpl actions;
  CFxUITempOverrideKeysCollectionImpl keys;
  CFxUIMenuItemCollectionImpl menus;
  static_cast<CFxUIDoubleClickActionsCollection&>(actions).SetGroup(handle);
  static_cast<CFxUITempOverrideKeysCollection&>(keys).SetGroup(handle);
  static_cast<CFxUIMenuItemCollection&>(menus).SetGroup(handle);
  auto* action = new CFxUIDoubleClickActionImpl(QStringLiteral("LINE"));
  auto* key = new CFxUITempOverrideKeyImpl();
  auto* menu = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QString());
  menu->SetName(QStringLiteral("&Tools"));
  ASSERT_TRUE(static_cast<CFxUIDoubleClickActionsCollection&>(actions).Add(action));
  ASSERT_TRUE(static_cast<CFxUITempOverrideKeysCollection&>(keys).Add(key));
  ASSERT_TRUE(static_cast<CFxUIMenuItemCollection&>(menus).Add(menu));
  EXPECT_EQ(action->GetGroup(), &mine);
  EXPECT_EQ(key->GetGroup(), &mine);
  EXPECT_EQ(menu->GetGroup(), &mine);
  EXPECT_EQ(action->GetUID(), QStringLiteral("DCA_1"));
  EXPECT_EQ(key->GetUID(), QStringLiteral("TOK_1"));
  EXPECT_EQ(menu->GetUID(), QStringLiteral("PMI_1"));

  // Items: every kind takes the group through its kernel interface, and lets it go again.
  CFxUIGroupImpl other(QStringLiteral("Other"), QString());
  CFxUIButtonImpl button;
  CFxUIAcceleratorImpl accelerator;
  CFxUIItemDefinitionImpl definition(QStringLiteral("ID_D"));
  CFxUIToolbarItemImpl toolbar;
  CFxUITabletMenuImpl tablet;
  const std::vector<std::pair<CFxUIItem*, std::function<CFxUIGroupImpl*()>>> items{
    { &button, [&] { return button.GetGroup(); } },     { &accelerator, [&] { return accelerator.GetGroup(); } },
    { &definition, [&] { return definition.GetGroup(); } }, { &toolbar, [&] { return toolbar.GetGroup(); } },
    { &tablet, [&] { return tablet.GetGroup(); } },     { action, [&] { return action->GetGroup(); } },
  };
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].first->SetGroup(&other);
    EXPECT_EQ(items[i].second(), &other) << i;
    items[i].first->SetGroup(nullptr);
    EXPECT_EQ(items[i].second(), nullptr) << i;
  }
  action->SetGroup(&mine);
}

TEST(GroupFile, RoundTripKeepsEverythingAndIsStable)
{
  QTemporaryDir dir;
  CFxUIGroupImpl first;
  ASSERT_TRUE(first.Load(kFixture));
  const QString a = dir.filePath(QStringLiteral("a.xml"));
  const QString b = dir.filePath(QStringLiteral("b.xml"));
  QString error;
  ASSERT_TRUE(first.Save(a, error)) << error.toStdString();

  CFxUIGroupImpl second;
  ASSERT_TRUE(second.Load(a)) << second.GetReport().join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(second.Save(b, error));
  EXPECT_EQ(ReadAll(a), ReadAll(b));

  const QByteArray text = ReadAll(a);
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n    <partial_file_list>"));
  EXPECT_TRUE(text.contains("macrodown=\"^O\"")) << "override keys are written back";
  EXPECT_TRUE(text.contains("accelerator=\"Shift+F8\""));
  EXPECT_TRUE(text.contains("Ünïcode"));
  EXPECT_TRUE(text.contains("<alias Alias=\"POP1\"/>"));
  EXPECT_TRUE(text.contains("<middle_button_double_click_action id=\"ID_LINE\"/>"));
  EXPECT_FALSE(text.contains("Old"));
  EXPECT_FALSE(text.contains("Gone"));
  // The repeat entry's command is never stored, and the model keeps it.
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(text));
  const QDomNodeList defs = doc.elementsByTagName(QStringLiteral("definition"));
  bool repeatWritten = false;
  for (int i = 0; i < defs.count(); ++i)
    if (defs.at(i).toElement().attribute(QStringLiteral("id")) == QLatin1String("action_Repeat")) {
      repeatWritten = true;
      EXPECT_TRUE(defs.at(i).toElement().hasAttribute(QStringLiteral("command")));
      EXPECT_TRUE(defs.at(i).toElement().attribute(QStringLiteral("command")).isEmpty());
    }
  EXPECT_TRUE(repeatWritten);
  EXPECT_EQ(first.GetDefinitions().FindById(QStringLiteral("action_Repeat"))->GetMacro(), QStringLiteral("_LINE"));
}

TEST(GroupFile, EmptyGroupWritesEverySection)
{
  CFxUIGroupImpl g;
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("ui"));
  doc.appendChild(root);
  g.WriteXml(root);
  const QDomElement group = root.firstChildElement(QStringLiteral("group"));
  for (const char* s : {"menus", "toolbars", "context_menus", "shortcut_keys", "temp_override_keys", "definitions"})
    EXPECT_FALSE(group.firstChildElement(QString::fromLatin1(s)).isNull()) << s;
  EXPECT_FALSE(root.firstChildElement(QStringLiteral("partial_file_list")).isNull());
  EXPECT_TRUE(group.firstChildElement(QStringLiteral("middle_button_double_click_action")).hasAttribute(QStringLiteral("id")));
}

// Opening a customisation file goes by its extension, in any letter case; a file of any other
// extension is not opened, however it reads, and nothing is written beside it.
TEST(GroupFile, OnlyTheKnownExtensionsAreOpened)
{
  QTemporaryDir dir;
  const struct { const char* name; bool opened; } cases[] = {
      {"lower.xml", true}, {"UPPER.XML", true}, {"notes.txt", false}, {"bare", false}, {"menu.xml.orig", false},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    WriteAll(path, "<ui><group name=\"G\" id=\"G\"/></ui>");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    CFxUIGroupImpl group;
    EXPECT_EQ(group.LoadFile(path, nullptr), c.opened) << c.name;
    EXPECT_EQ(group.GetName(), c.opened ? QStringLiteral("G") : QString()) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << c.name;
    if (!c.opened) {
      ASSERT_EQ(group.GetReport().size(), 1) << c.name;
      EXPECT_TRUE(group.GetReport().front().contains(QDir::toNativeSeparators(path))) << c.name;
    }
  }
}

struct HostileCase {
  const char* name;
  QByteArray content;
  bool parses;       // whether anything is read at all
  const char* where; // text the report must hold
};

class HostileGroupFile : public testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileGroupFile, LoadsWhatItCanAndReportsWhere)
{
  const HostileCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hostile.xml"));
  WriteAll(path, c.content);
  CFxUIGroupImpl g;
  EXPECT_FALSE(g.Load(path));
  EXPECT_FALSE(g.LoadedCleanly());
  ASSERT_FALSE(g.GetReport().isEmpty());
  EXPECT_TRUE(g.GetReport().join(QLatin1Char('\n')).contains(QString::fromLatin1(c.where)))
      << g.GetReport().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(g.GetFileName().isEmpty(), !c.parses);
  if (c.parses) // what was sound is there
    EXPECT_NE(g.GetDefinitions().FindById(QStringLiteral("ID_OK")), nullptr);
}

QByteArray Deep(int depth)
{
  QByteArray s = "<ui><group><menus>";
  for (int i = 0; i < depth; ++i)
    s += "<menu name=\"x\">";
  for (int i = 0; i < depth; ++i)
    s += "</menu>";
  return s + "</menus></group></ui>";
}

const QByteArray kOk = "<definition id=\"ID_OK\" command=\"_LINE\"/>";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileGroupFile,
    testing::Values(
        HostileCase{"NotXml", "this is not xml", false, "line = 1"},
        HostileCase{"Truncated", "<ui><group><definitions>\n<definition id=\"A\"", false, "line = 2"},
        HostileCase{"InvalidUtf8", "<ui><group name=\"\xC3\x28\xFF\"/></ui>", false, "line = 1"},
        HostileCase{"TooDeep", Deep(100000), false, "nested deeper"},
        HostileCase{"DefinitionTwice",
                    "<ui><group><definitions>" + kOk + "\n<definition id=\"ID_OK\" command=\"_CIRCLE\"/></definitions></group></ui>",
                    true, "line 2"},
        HostileCase{"MissingId", "<ui><group><definitions>" + kOk + "\n\n<definition command=\"_X\"/></definitions></group></ui>",
                    true, "line 3"},
        HostileCase{"MissingDefinition",
                    "<ui><group><definitions>" + kOk + "</definitions><menus>\n<menu name=\"A\" definition_ref=\"ID_NONE\"/></menus></group></ui>",
                    true, "ID_NONE"},
        HostileCase{"UnknownElementsAndBadShortcut",
                    "<ui><whatever/><group><definitions>" + kOk + "<junk/></definitions><shortcut_keys><shortcut/>"
                    "\n<shortcut uid=\"MA_1\" definition_ref=\"ID_GONE\" accelerator=\"Ctrl+K\"/></shortcut_keys></group></ui>",
                    true, "ID_GONE"},
        // Past the first piece the readers are fed: errors still say where.
        HostileCase{"TruncatedFarOn", "<ui><group><definitions>" + QByteArray(70000, '\n') + "<definition id=\"A\"", false,
                    "line = 70001"},
        HostileCase{"InvalidUtf8FarOn", "<ui><group name=\"" + QByteArray(70000, 'a') + "\xC3\x28\xFF\"/></ui>", false, "line = 1"},
        HostileCase{"TooDeepFarOn", QByteArray(70000, ' ') + Deep(200), false, "nested deeper"}),
    [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

TEST(GroupFile, DevicesAndProcFilesAreRefusedByName)
{
  // /dev/zero and /proc files report 0 bytes and give gigabytes: the count while reading stops them.
  for (const char* path : {"/dev/zero", "/proc/self/pagemap"}) {
    CFxUIGroupImpl g;
    EXPECT_FALSE(g.Load(QString::fromLatin1(path))) << path;
    EXPECT_TRUE(g.GetReport().join(QLatin1Char('\n')).contains(QString::fromLatin1(path)))
        << g.GetReport().join(QLatin1Char('\n')).toStdString();
  }
}

TEST(GroupFile, HugeCountsCostNoMoreThanTheirElements)
{
  // Counts in attributes are not trusted: only elements make items.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("counts.xml"));
  WriteAll(path, "<ui><group><tablet_menus><menu rows_num=\"4294967295\" columns_num=\"4294967295\"/></tablet_menus>"
                 "<definitions>" + kOk + "</definitions></group></ui>");
  CFxUIGroupImpl g;
  EXPECT_TRUE(g.Load(path));
  QString error;
  EXPECT_TRUE(g.Save(path, error));
  // The grid is as large as its elements: none, whatever the counts claimed.
  EXPECT_EQ(g.GetTabletMenus().GetAt(0)->GetRowCount(), 0);
  EXPECT_TRUE(ReadAll(path).contains("rows_num=\"0\"")) << ReadAll(path).toStdString();
}

TEST(GroupFile, FailedWriteReportsAndKeepsWhatIsThere)
{
  QTemporaryDir dir;
  CFxUIGroupImpl g;
  ASSERT_TRUE(g.Load(kFixture));
  QString error;
  // The target is a folder with content: nothing may replace it.
  const QString folder = dir.filePath(QStringLiteral("taken.xml"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
  EXPECT_FALSE(g.Save(folder, error));
  EXPECT_TRUE(error.contains(QStringLiteral("taken.xml")));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
  // A folder that cannot be made, because a file stands in its way.
  WriteAll(dir.filePath(QStringLiteral("file")), "keep");
  error.clear();
  EXPECT_FALSE(g.Save(dir.filePath(QStringLiteral("file/sub/g.xml")), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("file"))), QByteArray("keep"));
}

// A group file is streamed, a batch of entries at a time, when it has the shape this program
// writes; any other shape is read as one document. Either way the group, what is written of it
// and the report (lines included) are what the whole document gives.
namespace {

// Every element kind, faults at known lines (missing definitions in each kind of entry, a
// definition twice), comments, a character section, start tags over several lines.
const QByteArray kEveryKind = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<ui>
    <partial_file_list><partial_file file_name="a.xml"/><partial_file file_name="b.xml"/></partial_file_list>
    <group name="Every" id="EVERY">
        <menus>
            <menu UID="M1" name="&amp;Draw" type="1"><aliases><alias Alias="POP2"/></aliases>
                <menu UID="M2" name="Line"
                      definition_ref="ID_LINE"/>
                <!-- a comment among entries -->
                <menu UID="M3" name="Lost" definition_ref="ID_NONE_MENU"/>
            </menu>
        </menus>
        <toolbars>
            <toolbar UID="T1" name="Draw" on_by_default="true"><toolbar UID="T2" name="Line" definition_ref="ID_LINE"/></toolbar>
        </toolbars>
        <context_menus><menu UID="C1" name="Objects" type="5"><menu UID="C2" name="x" definition_ref="ID_NONE_CONTEXT"/></menu></context_menus>
        <double_click_actions>
            <action uid="D1" name="Line" class="LINE" definition_ref="ID_LINE"/>
            <action uid="D2" name="Gone" class="ARC" definition_ref="ID_NONE_ACTION"/>
        </double_click_actions>
        <shortcut_keys>
            <shortcut uid="S1" definition_ref="ID_LINE" name="Line" accelerator="Ctrl+L"/>
            <shortcut uid="S1" definition_ref="ID_LINE" name="Again" accelerator="Ctrl+K"/>
            <shortcut uid="S2" definition_ref="ID_NONE_KEY" name="Lost" accelerator="Ctrl+J"/>
        </shortcut_keys>
        <mouse_clicks><click UID="B1" name="Enter" definition_ref="ID_LINE" button_num="2"/></mouse_clicks>
        <mouse_shift_clicks><click UID="B2" name="Snap" definition_ref="ID_NONE_CLICK" button_num="2"/></mouse_shift_clicks>
        <mouse_ctrl_clicks/>
        <mouse_ctrl_shift_clicks><click UID="B3" name="x" definition_ref="ID_LINE" button_num="3"/></mouse_ctrl_shift_clicks>
        <tablet_menus><menu rows_num="1" columns_num="2"><row><item definition_ref="ID_LINE"/><item definition_ref=""/></row></menu></tablet_menus>
        <tablet_clicks><click UID="B4" name="t" definition_ref="ID_LINE" button_num="1"/></tablet_clicks>
        <tablet_shift_clicks/>
        <tablet_ctrl_clicks/>
        <tablet_ctrl_shift_clicks/>
        <temp_override_keys><key uid="K1" name="Ortho" accelerator="Shift+F8" macrodown="^O" macroup="^O"/></temp_override_keys>
        <middle_button_double_click_action
            id="ID_NONE_MIDDLE"/>
        <definitions>
            <definition id="ID_LINE" name="Line" command="^C^C_LINE" iconRecource="" iconName="line" smallIconName="" description="&lt;lines&gt;"/>
            <definition id="ID_LINE" name="Twice" command="_X"/>
            <definition name="No id" command="_Y"/>
            <definition id="ID_CDATA" name="x" command="_Z"><![CDATA[ kept aside ]]></definition>
        </definitions>
    </group>
</ui>
)";

// Many entries over several batches, a fault near the end.
QByteArray ManyEntries(int count)
{
  QByteArray menus, definitions;
  for (int i = 0; i < count; ++i) {
    menus += "            <menu UID=\"M" + QByteArray::number(i) + "\" name=\"Entry " + QByteArray::number(i)
             + "\" definition_ref=\"ID_" + QByteArray::number(i) + "\"/>\n";
    definitions += "            <definition id=\"ID_" + QByteArray::number(i) + "\" name=\"E\" command=\"_LINE " + QByteArray::number(i) + "\"/>\n";
  }
  menus += "            <menu UID=\"LAST\" name=\"Lost\" definition_ref=\"ID_LOST\"/>\n";
  definitions += "            <definition id=\"ID_7\" name=\"Twice\"/>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n    <group name=\"Many\" id=\"MANY\">\n        <menus>\n"
         "            <menu UID=\"TOP\" name=\"Top\" type=\"1\">\n" + menus + "            </menu>\n        </menus>\n"
         "        <definitions>\n" + definitions + "        </definitions>\n    </group>\n</ui>\n";
}

struct ShapeCase {
  const char* name;
  QByteArray content;
  bool streamed;
};

class GroupFileShapes : public testing::TestWithParam<ShapeCase>
{
};

} // namespace

TEST_P(GroupFileShapes, StreamedReadGivesWhatTheDocumentGives)
{
  const ShapeCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("group.xml"));
  WriteAll(path, c.content);

  CFxUIGroupImpl streamed;
  const bool ok = streamed.Load(path);
  EXPECT_EQ(streamed.WasStreamed(), c.streamed);

  CFxUIGroupImpl whole;
  QDomDocument doc;
  QString error;
  ASSERT_TRUE(CFxUIXmlFile::Read(path, doc, error)) << error.toStdString();
  EXPECT_EQ(whole.ReadXml(doc.documentElement()), ok);
  EXPECT_EQ(streamed.GetReport(), whole.GetReport());
  EXPECT_EQ(streamed.GetPartialFiles(), whole.GetPartialFiles());
  const QString a = dir.filePath(QStringLiteral("a.xml")), b = dir.filePath(QStringLiteral("b.xml"));
  ASSERT_TRUE(streamed.Save(a, error)) << error.toStdString();
  ASSERT_TRUE(whole.Save(b, error)) << error.toStdString();
  EXPECT_EQ(ReadAll(a), ReadAll(b));
  EXPECT_GT(ReadAll(a).size(), 200);
}

namespace {
QByteArray Crlf(QByteArray text) { return text.replace("\n", "\r\n"); }
QByteArray Cr(QByteArray text) { return text.replace("\n", "\r"); }
QByteArray Replaced(QByteArray text, const QByteArray& what, const QByteArray& with) { return text.replace(what, with); }
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupFileShapes,
    testing::Values(
        ShapeCase{"Fixture", ReadAll(kFixture), true},
        ShapeCase{"EveryKind", kEveryKind, true},
        ShapeCase{"EveryKindCrlf", Crlf(kEveryKind), true},
        ShapeCase{"EveryKindCr", Cr(kEveryKind), true},
        ShapeCase{"WithByteOrderMark", "\xEF\xBB\xBF" + kEveryKind, true},
        ShapeCase{"ManyBatches", ManyEntries(6000), true},
        // Every line break a thousand: batches far down the file, faults on lines past 40,000.
        ShapeCase{"ManyLineBreaks", Replaced(kEveryKind, "\n", QByteArray(1000, '\n')), true},
        ShapeCase{"ManyLineBreaksCrlf", Crlf(Replaced(kEveryKind, "\n", QByteArray(1000, '\n'))), true},
        ShapeCase{"ManyLineBreaksCr", Cr(Replaced(kEveryKind, "\n", QByteArray(1000, '\n'))), true},
        // Shapes read as one document: a section deeper than the group's own, inside an entry
        // or in a wrapper; namespaces; another encoding; a document type.
        ShapeCase{"SectionInsideAnEntry",
                  Replaced(kEveryKind, "<aliases>", "<definitions><definition id=\"ID_INNER\" command=\"_I\"/></definitions><aliases>"),
                  false},
        ShapeCase{"GroupInAWrapper", Replaced(Replaced(kEveryKind, "<group ", "<wrap><group "), "</group>", "</group></wrap>"), false},
        ShapeCase{"Namespaced", Replaced(kEveryKind, "<ui>", "<ui xmlns:x=\"urn:x\">"), false},
        ShapeCase{"Latin1", Replaced(Replaced(kEveryKind, "UTF-8", "ISO-8859-1"), "Line\" class", "L\xE9ne\" class"), false},
        ShapeCase{"DocumentType", Replaced(kEveryKind, "<!-- written by hand -->", "<!DOCTYPE ui>"), false}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// What the program writes stays byte for byte what it wrote before: a group file of every
// element kind read and saved, and the group files made from menu files of both forms. Two
// things differ from run to run and are made alike first: identifiers made at random (numbered
// in order of appearance) and the order of an element's attributes (a document's attributes
// are written in its hash order), sorted, as are the definitions, written in identifier order.
namespace {
QByteArray Comparable(const QByteArray& text)
{
  static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
  QString s = QString::fromUtf8(text);
  QHash<QString, int> seen;
  QString out;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = uuid.globalMatch(s); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int n = seen.value(m.captured(), int(seen.size()) + 1);
    seen.insert(m.captured(), n);
    out += QStringView(s).mid(from, m.capturedStart() - from);
    out += QStringLiteral("RANDOM-%1").arg(n);
    from = m.capturedEnd();
  }
  out += QStringView(s).mid(from);
  // Attribute values are written escaped: a quote ends one.
  static const QRegularExpression tag(QStringLiteral("<([A-Za-z_]+)((?: [A-Za-z_]+=\"[^\"]*\")+)(/?)>"));
  static const QRegularExpression attribute(QStringLiteral(" [A-Za-z_]+=\"[^\"]*\""));
  QString sorted;
  from = 0;
  for (QRegularExpressionMatchIterator it = tag.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QStringList attributes;
    for (QRegularExpressionMatchIterator a = attribute.globalMatch(m.captured(2)); a.hasNext();)
      attributes << a.next().captured();
    attributes.sort();
    sorted += QStringView(out).mid(from, m.capturedStart() - from);
    sorted += QLatin1Char('<') + m.captured(1) + attributes.join(QString()) + m.captured(3) + QLatin1Char('>');
    from = m.capturedEnd();
  }
  sorted += QStringView(out).mid(from);
  // Definitions are written in the order of their identifiers, random ones too: their lines
  // are sorted.
  const qsizetype first = sorted.indexOf(QStringLiteral("<definitions>"));
  const qsizetype last = sorted.indexOf(QStringLiteral("</definitions>"));
  if (first >= 0 && last > first) {
    QStringList lines = sorted.mid(first, last - first).split(QLatin1Char('\n'));
    std::sort(lines.begin() + 1, lines.end() - 1);
    sorted = sorted.left(first) + lines.join(QLatin1Char('\n')) + sorted.mid(last);
  }
  return sorted.toUtf8();
}
} // namespace

TEST(GroupFile, WrittenFilesStayByteForByte)
{
  QTemporaryDir dir;
  QString error;
  CFxUIGroupImpl saved;
  ASSERT_TRUE(saved.Load(QStringLiteral(VX_TEST_DATA_DIR "/every-kind.xml"))) << saved.GetReport().join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(saved.Save(dir.filePath(QStringLiteral("saved.xml")), error)) << error.toStdString();
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("saved.xml"), QStringLiteral("every-kind.saved.xml")},
      {QStringLiteral("every-kind.xml"), QStringLiteral("every-kind.converted.xml")},
      {QStringLiteral("every-kind-menu.xml"), QStringLiteral("every-kind-menu.converted.xml")},
  };
  for (const char* menu : {"every-kind.mnu", "every-kind-menu.mnu"}) {
    const QString copy = dir.filePath(QString::fromLatin1(menu));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_TEST_DATA_DIR "/") + QString::fromLatin1(menu), copy));
    CFxUIGroupImpl converted;
    ASSERT_TRUE(converted.LoadFile(copy, nullptr)) << converted.GetReport().join(QLatin1Char('\n')).toStdString();
  }
  for (const auto& [written, expected] : cases) {
    SCOPED_TRACE(expected.toStdString());
    const QByteArray text = Comparable(ReadAll(dir.filePath(written)));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text, ReadAll(QStringLiteral(VX_TEST_DATA_DIR "/") + expected));
  }
}

// A large file is checked and scanned a piece at a time: characters of several bytes, and pairs
// of UTF-16 units, that straddle a piece's end read as they were written.
TEST(GroupFile, CharactersAcrossPiecesReadAsWritten)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.xml"));
  const QString name = QStringLiteral("\u00e9\U0001F600x").repeated(30000);
  CFxUIGroupImpl written(name);
  written.SetId(QStringLiteral("WIDE"));
  // Names shifted by one to three units: one of them puts a pair across a piece's end.
  for (int shift = 0; shift < 4; ++shift) {
    auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_W%1").arg(shift));
    definition->SetName(QString(shift, QLatin1Char('s')) + name);
    ASSERT_TRUE(written.GetDefinitions().Add(definition));
  }
  QString error;
  ASSERT_TRUE(written.Save(path, error)) << error.toStdString();
  CFxUIGroupImpl read;
  ASSERT_TRUE(read.Load(path)) << read.GetReport().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(read.WasStreamed());
  EXPECT_EQ(read.GetName(), name);
  for (int shift = 0; shift < 4; ++shift) {
    const CFxUIItemDefinitionImpl* definition = read.GetDefinitions().FindById(QStringLiteral("ID_W%1").arg(shift));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetName(), QString(shift, QLatin1Char('s')) + name);
  }

  // A byte-order mark before it changes nothing.
  const QString marked = dir.filePath(QStringLiteral("marked.xml"));
  WriteAll(marked, "\xEF\xBB\xBF" + ReadAll(path));
  CFxUIGroupImpl markedRead;
  ASSERT_TRUE(markedRead.Load(marked)) << markedRead.GetReport().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(markedRead.WasStreamed());
  EXPECT_EQ(markedRead.GetName(), name);
  ASSERT_NE(markedRead.GetDefinitions().FindById(QStringLiteral("ID_W3")), nullptr);
  EXPECT_EQ(markedRead.GetDefinitions().FindById(QStringLiteral("ID_W3"))->GetName(), QStringLiteral("sss") + name);
}

// An entry far down a streamed file, behind many line breaks, is reported at its own line.
TEST(GroupFile, AFaultBehindManyLineBreaksIsReportedAtItsLine)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("breaks.xml"));
  WriteAll(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n<group name=\"B\" id=\"B\">\n<menus>"
                     + QByteArray(200000, '\n')
                     + "<menu UID=\"M\" name=\"x\" type=\"1\"><menu UID=\"E\" name=\"Lost\" definition_ref=\"ID_NONE\"/>"
                       "</menu>\n</menus>\n</group>\n</ui>\n");
  CFxUIGroupImpl g;
  EXPECT_FALSE(g.Load(path));
  EXPECT_TRUE(g.WasStreamed());
  ASSERT_EQ(g.GetReport().size(), 1);
  EXPECT_TRUE(g.GetReport().front().startsWith(QStringLiteral("line 200004: "))) << g.GetReport().front().toStdString();
}
