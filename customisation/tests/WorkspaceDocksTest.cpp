// Dockable-window entries of workspaces: reading with its defaults, binding to the main
// window's docks, writing back; and the hostile workspace file.
#include "CFxUIImpl.h"
#include "RealisationFixture.h"
#include "TestFiles.h"

#include "model/CFxUIXmlFile.h"

#include <QDir>
#include <QMainWindow>

// One document holds three windows, so that missing attributes, an orientation that does not fit
// and flags that are not "1" are read side by side, and then the first is written out again.
TEST(DockableWindows, ElementDefaultsAndTheOrientationCheck)
{
  QDomDocument doc;
  // A gives only its name. B and C share the mask 12 (4 + 8): B's orientation 2 lies outside it,
  // C's 8 lies inside.
  ASSERT_TRUE(doc.setContent(QByteArray(
      "<d><window object_name=\"A\"/>"
      "<window object_name=\"B\" available_orientations=\"12\" orientation=\"2\" dockable=\"1\" visible=\"1\"/>"
      "<window object_name=\"C\" available_orientations=\"12\" orientation=\"8\" dockable=\"yes\" visible=\"2\"/></d>")));
  CFxUIDockableWindowCollectionImpl docks;
  QStringList skipped;
  // The names of what the reader passes over go into the list passed in; odd flag values are no
  // reason to pass over an entry, so the list stays empty.
  docks.ReadXml(doc.documentElement(), skipped);
  ASSERT_EQ(docks.GetCount(), 3);
  EXPECT_TRUE(skipped.isEmpty());
  const CFxUIDockableWindowImpl* a = docks.FindByObjectName(QStringLiteral("A"));
  // 31 is 1 + 2 + 4 + 8 + 16, so a window that names no orientations may use each of these five
  // bits.
  EXPECT_EQ(a->GetAvailableOrientations(), 31);
  EXPECT_FALSE(a->IsDockable());
  EXPECT_FALSE(a->IsVisible());
  const CFxUIDockableWindowImpl* b = docks.GetAt(1);
  // The check is a bitwise one: 2 & 12 is 0, so the value read is replaced by 16, while C's 8 & 12
  // is 8 and is kept.
  EXPECT_EQ(b->GetOrientation(), 16) << "2 has no bit in common with 12";
  EXPECT_TRUE(b->IsDockable() && b->IsVisible());
  EXPECT_EQ(docks.GetAt(2)->GetOrientation(), 8);
  // Only "1" sets these flags here: "yes" and even the number "2" read as false, unlike the status
  // bar flag further down, where "2" counts as set.
  EXPECT_FALSE(docks.GetAt(2)->IsDockable() || docks.GetAt(2)->IsVisible());
  // An index equal to the count gives null instead of an entry, so a caller can test the result.
  EXPECT_EQ(docks.GetAt(3), nullptr);

  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("dockable_windows"));
  out.appendChild(root);
  // Defaults are written out in full: A came without these attributes and leaves with "31" and
  // "0".
  docks.WriteXml(root);
  const QDomElement first = root.firstChildElement(QStringLiteral("window"));
  EXPECT_EQ(first.attribute(QStringLiteral("object_name")), QStringLiteral("A"));
  EXPECT_EQ(first.attribute(QStringLiteral("available_orientations")), QStringLiteral("31"));
  EXPECT_EQ(first.attribute(QStringLiteral("visible")), QStringLiteral("0"));
}

// A workspace's dockable windows carried onto a new default: records keyed by "objectname";
// a changed orientation is stored as recorded, consecutive records all apply, and an added
// entry takes the values of its element.
TEST(DockableWindows, ChangeRecordsCarryTheUsersWindowsOntoTheBase)
{
  auto entry = [](const char* name, int available, int orientation, bool visible) {
    auto* e = new CFxUIDockableWindowImpl(QString::fromLatin1(name));
    e->SetAvailableOrientations(available);
    e->SetOrientation(orientation);
    e->SetVisible(visible);
    return e;
  };
  CFxUIDockableWindowCollectionImpl base, user, target;
  // Base and target start equal but are separate collections: base is what the user's entries are
  // compared with, target is what the records are later applied to.
  for (CFxUIDockableWindowCollectionImpl* c : { &base, &target }) {
    c->Add(entry("Properties", 15, 1, true));
    c->Add(entry("Matrix", 15, 2, true));
  }
  // Against the base, Properties differs in orientation (1 to 8) and visibility but not in its
  // mask 15, Layers is new, and Matrix is left out, which has to come out as a removal.
  user.Add(entry("Properties", 15, 8, false));
  user.Add(entry("Layers", 12, 4, true));

  QDomDocument doc;
  QDomElement section = doc.createElement(QStringLiteral("windows"));
  doc.appendChild(section);
  ASSERT_TRUE(user.WriteOverrides(section, base));
  QStringList records;
  // The order of the records counts: the user's entries come first in their own order, and what
  // only the base has follows as removals.
  for (QDomElement r = section.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
    records << r.tagName() + QLatin1Char(' ') + r.attribute(QStringLiteral("objectname"));
  EXPECT_EQ(records, (QStringList{ "changed Properties", "added Layers", "removed Matrix" }));
  const QDomElement changed = section.firstChildElement(QStringLiteral("changed"));
  EXPECT_EQ(changed.attribute(QStringLiteral("orientation")), QStringLiteral("8"));
  EXPECT_EQ(changed.attribute(QStringLiteral("visible")), QStringLiteral("0"));
  EXPECT_FALSE(changed.hasAttribute(QStringLiteral("available_orientations"))) << "only what differs";

  // Hand-written records: a second "changed" for one entry applies too, an orientation with no
  // bit in common with the available ones is stored as recorded, and "object_name" is no key.
  QDomElement again = doc.createElement(QStringLiteral("changed"));
  again.setAttribute(QStringLiteral("objectname"), QStringLiteral("Properties"));
  // The mask 12 and orientation 2 share no bit. Reading a window element would turn such an
  // orientation into 16; a change record must leave it at 2.
  again.setAttribute(QStringLiteral("available_orientations"), 12);
  again.setAttribute(QStringLiteral("orientation"), 2);
  section.appendChild(again);
  QDomElement wrongKey = doc.createElement(QStringLiteral("changed"));
  wrongKey.setAttribute(QStringLiteral("object_name"), QStringLiteral("Properties"));
  wrongKey.setAttribute(QStringLiteral("name"), QStringLiteral("Wrong"));
  section.appendChild(wrongKey);

  // The records run in document order. Properties first becomes orientation 8 and hidden, then
  // Layers is added and Matrix removed, then the second record sets mask 12 and orientation 2. Two
  // entries of the base, one added and one removed, leave 2.
  target.ApplyOverrides(section);
  ASSERT_EQ(target.GetCount(), 2);
  const CFxUIDockableWindowImpl* properties = target.FindByObjectName(QStringLiteral("Properties"));
  ASSERT_TRUE(properties);
  // The second record does not mention visibility, so the value from the first one has to survive
  // it.
  EXPECT_FALSE(properties->IsVisible());
  EXPECT_EQ(properties->GetAvailableOrientations(), 12);
  EXPECT_EQ(properties->GetOrientation(), 2);
  EXPECT_NE(properties->GetName(), QStringLiteral("Wrong"));
  EXPECT_EQ(target.FindByObjectName(QStringLiteral("Matrix")), nullptr);
  const CFxUIDockableWindowImpl* layers = target.FindByObjectName(QStringLiteral("Layers"));
  ASSERT_TRUE(layers);
  EXPECT_EQ(layers->GetAvailableOrientations(), 12);
  EXPECT_EQ(layers->GetOrientation(), 4);
  EXPECT_TRUE(layers->IsVisible());
}

// The workspace starts without entries; asking for its dockable windows is what adds one for the
// frame's dock and binds it.
TEST_F(RealisationTest, EntriesBindToDocksAndForgetADeletedDock)
{
  CFxUIWorkspaceImpl ws(QStringLiteral("W"));
  CFxUIDockableWindowCollectionImpl& docks = ws.GetDockableWindows();
  ASSERT_EQ(docks.GetCount(), 1) << "the main window's dock was added";
  CFxUIDockableWindowImpl* entry = docks.GetAt(0);
  EXPECT_EQ(entry->GetObjectName(), QStringLiteral("PropertyWindow"));
  EXPECT_EQ(entry->GetDockWidget(), m_frame->properties);
  EXPECT_EQ(entry->GetOrientation(), 16);

  entry->SetVisible(false);
  // The mask uses the bit values of Qt's dock areas for the sides: 1 is Qt::LeftDockWidgetArea.
  // Setting values on the entry is not enough for the dock, which takes them in ApplyPlacement.
  entry->SetAvailableOrientations(1);
  entry->ApplyPlacement();
  EXPECT_TRUE(m_frame->properties->isHidden());
  EXPECT_EQ(m_frame->properties->allowedAreas(), Qt::LeftDockWidgetArea);

  delete m_frame->properties;
  // The frame's own pointer is cleared by hand, because deleting the dock leaves it dangling; the
  // entry has to notice the deletion by itself.
  m_frame->properties = nullptr;
  EXPECT_EQ(entry->GetDockWidget(), nullptr);
  entry->UpdateVisibility();
  entry->ApplyPlacement(); // nothing to apply, nothing freed is touched
  EXPECT_EQ(ws.GetDockableWindows().GetCount(), 1) << "the entry of a missing dock stays";
}

// With documents in frames of their own a dock is a window of its own, no dock widget: the
// entries bind to those windows as they bind to dock widgets.
TEST_F(RealisationTest, EntriesBindToTheDockWindowsOfTheTopLevelMode)
{
  QMainWindow layers;
  layers.setObjectName(QStringLiteral("LayerWindow"));
  layers.setWindowTitle(QStringLiteral("Layers"));
  // The frame's list holds the address of a local window, so it must be emptied before this test
  // returns.
  m_frame->dockWindows = { &layers };
  CFxUIDockableWindowImpl entry(QStringLiteral("LayerWindow"));
  // The entry was made from the object name alone; the window is found by that name, and the
  // entry's display name comes from the window's title.
  EXPECT_EQ(entry.GetDockWidget(), &layers);
  EXPECT_EQ(entry.GetName(), QStringLiteral("Layers"));
  layers.show();
  entry.SetVisible(false);
  entry.ApplyPlacement();
  EXPECT_TRUE(layers.isHidden());

  CFxUIWorkspaceImpl ws(QStringLiteral("W"));
  CFxUIDockableWindowCollectionImpl& docks = ws.GetDockableWindows();
  // With dock windows listed, the workspace gets an entry for the one listed window only.
  ASSERT_EQ(docks.GetCount(), 1);
  EXPECT_EQ(docks.GetAt(0)->GetDockWidget(), &layers);
  m_frame->dockWindows.clear();
}

// The status bar is shown unless the file says 0 (text that is no number counts as 0); a file
// that says nothing shows it.
TEST(Workspaces, TheStatusBarFlagReadsAsANumberAndDefaultsToShown)
{
  // The cases cover a missing element, an element without its attribute, zero, text that is no
  // number, and two numbers other than zero.
  const struct { const char* element; bool shown; } cases[] = {
    { "", true },
    { "<status_bar_visible/>", true },
    { "<status_bar_visible status_bar_visible=\"0\"/>", false },
    { "<status_bar_visible status_bar_visible=\"abc\"/>", false },
    { "<status_bar_visible status_bar_visible=\"2\"/>", true },
    { "<status_bar_visible status_bar_visible=\"1\"/>", true },
  };
  for (const auto& c : cases) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<workspace><workspace>") + c.element + "</workspace></workspace>"));
    CFxUIWorkspaceImpl ws;
    // The flag starts as the opposite of what is expected, so a case passes only if ReadXml sets
    // it, even where the file says nothing.
    ws.SetStatusBarVisible(!c.shown);
    ws.ReadXml(doc.documentElement());
    EXPECT_EQ(ws.IsStatusBarVisible(), c.shown) << c.element;
  }
}

TEST(Workspaces, AHostileFileLoadsWhatItCanAndIsNotWrittenBack)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.xml"));
  QByteArray text = "<workspace><workspace><name workspace_name=\"Big\"/><dockable_windows>";
  // Five windows more than the limit, each followed by an element the reader does not know, so
  // both kinds of excess meet in one file.
  for (int i = 0; i < CFxUIDockableWindowCollectionImpl::MaxEntries + 5; ++i)
    text += "<window object_name=\"W" + QByteArray::number(i) + "\"/><unknown/>";
  text += "</dockable_windows></workspace></workspace>";
  WriteAll(path, text);

  CFxUIImpl ui;
  CFxUIWorkspaceImpl* ws = ui.LoadWorkspace(path);
  ASSERT_NE(ws, nullptr);
  // Reading stops adding at the limit but still returns the workspace; the loss shows in
  // LoadedCleanly and in the report.
  EXPECT_EQ(ws->GetDockableWindowEntries().GetCount(), CFxUIDockableWindowCollectionImpl::MaxEntries);
  EXPECT_FALSE(ws->LoadedCleanly());
  EXPECT_FALSE(ui.GetReport().isEmpty());
  // Saving now would write only the entries that were kept and lose the other five, so the file
  // must stay byte for byte as it was.
  ui.SaveCustomization();
  EXPECT_EQ(ReadAll(path), text);

  // Invalid UTF-8 is refused with its place; nothing is registered.
  const QString bad = dir.filePath(QStringLiteral("bad.xml"));
  // The bytes FF and FE occur nowhere in valid UTF-8, so the text cannot be decoded whatever
  // surrounds them.
  WriteAll(bad, "<workspace><workspace><name workspace_name=\"\xff\xfe\"/></workspace></workspace>");
  CFxUIImpl other;
  EXPECT_EQ(other.LoadWorkspace(bad), nullptr);
  EXPECT_TRUE(other.GetReport().join(QLatin1Char(' ')).contains(QLatin1String("line")));
}

TEST_F(RealisationTest, TheWorkspaceRemembersADockShownOrHiddenOnlyWhileADrawingIsOpen)
{
  LoadShipped();
  const QString name = QStringLiteral("PropertyWindow");
  // The entry is looked up afresh at each use, so no pointer to it is held while drawings open and
  // close.
  auto entry = [&] { return m_ui->GetCurrentWorkspace()->GetDockableWindows().FindByObjectName(name); };
  ASSERT_NE(entry(), nullptr);
  ASSERT_TRUE(m_frame->properties->isHidden()) << "the start-up state hides docks";
  const bool before = entry()->IsVisible();
  // isHidden tells the dock's own state, whereas isVisible would also be false when only the frame
  // around it is not shown.
  m_ui->StoreDockableWindowVisibility(CFxString(name), !m_frame->properties->isHidden());
  EXPECT_EQ(entry()->IsVisible(), before) << "no drawing open: the start-up's hiding is not remembered";

  m_documents->Open();
  // Changing the dock does not by itself update the entry in this test: each change is followed by
  // an explicit call that reports the new state.
  m_frame->properties->setVisible(true);
  m_ui->StoreDockableWindowVisibility(CFxString(name), !m_frame->properties->isHidden());
  EXPECT_TRUE(entry()->IsVisible());
  m_frame->properties->setVisible(false);
  m_ui->StoreDockableWindowVisibility(CFxString(name), !m_frame->properties->isHidden());
  EXPECT_FALSE(entry()->IsVisible());
  m_ui->StoreDockableWindowVisibility(CFxString(QStringLiteral("NoSuchDock")), true);  // no entry: nothing changes

  // Closing the only drawing and opening another applies the remembered state again; the entry
  // last stored was hidden, so the dock has to come back hidden.
  m_documents->CloseActive();
  m_documents->Open();
  EXPECT_TRUE(m_frame->properties->isHidden()) << "the next drawing keeps the dock closed";
  m_frame->properties->setVisible(true);
  m_ui->StoreDockableWindowVisibility(CFxString(name), !m_frame->properties->isHidden());
  EXPECT_TRUE(entry()->IsVisible());
}
