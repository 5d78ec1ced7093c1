// Items of a group: definitions, menu items, accelerators and how they keep their definitions.
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

namespace {
CFxUIItemDefinitionImpl* Define(CFxUIGroupImpl& g, const char* id, const char* command)
{
  auto* d = new CFxUIItemDefinitionImpl(QString::fromLatin1(id));
  d->SetMacro(QString::fromLatin1(command));
  EXPECT_TRUE(g.GetDefinitions().Add(d));
  return d;
}
} // namespace

TEST(Definitions, NeedsDocumentOnlyForTheListedIdentifiers)
{
  struct Case { const char* id; bool needs; };
  for (const Case& c : {Case{"ID_OPEN", false}, Case{"ID_NEW", false}, Case{"ID_QUIT", false},
                        Case{"id_open", true}, Case{"ID_LINE", true}, Case{"", true}})
    EXPECT_EQ(CFxUIItemDefinitionImpl(QString::fromLatin1(c.id)).NeedsDocument(), c.needs) << c.id;
}

TEST(Definitions, BothIconsShareTheResourceTheLastSetterGave)
{
  CFxUIItemDefinitionImpl d(QStringLiteral("ID_LINE"));
  d.SetSmallImage(QStringLiteral("line16"), QStringLiteral("one.dll"));
  d.SetLargeImage(QStringLiteral("line32"), QStringLiteral("two.dll"));
  QString resource;
  EXPECT_EQ(d.GetSmallImage(resource), QStringLiteral("line16"));
  EXPECT_EQ(resource, QStringLiteral("two.dll"));
  resource = QStringLiteral("stale");
  d.SetSmallImage(QStringLiteral("circle16"), QString());
  EXPECT_EQ(d.GetLargeImage(resource), QStringLiteral("line32"));
  EXPECT_TRUE(resource.isEmpty());
}

TEST(Definitions, CollectionRefusesEmptyAndTakenIdentifiers)
{
  CFxUIGroupImpl g;
  Define(g, "ID_A", "_A");
  CFxUIItemDefinitionImpl same(QStringLiteral("ID_A"));
  CFxUIItemDefinitionImpl none;
  EXPECT_FALSE(g.GetDefinitions().Add(&same));
  EXPECT_FALSE(g.GetDefinitions().Add(&none));
  EXPECT_FALSE(g.GetDefinitions().Add(nullptr));
  EXPECT_EQ(g.GetDefinitions().GetCount(), 1);
  EXPECT_EQ(g.GetDefinitions().FindByCommand(QStringLiteral("_A"))->GetId(), QStringLiteral("ID_A"));
}

TEST(Definitions, IteratorWalksInIdentifierOrderCaseSensitively)
{
  CFxUIGroupImpl g;
  for (const char* id : {"ID_b", "ID_B", "ID_A", "ID_a"})
    Define(g, id, "_X");
  std::unique_ptr<CFxUIIterator<CFxUIItemDefinition>> it(g.GetDefinitions().GetIterator());
  QStringList seen;
  for (; !it->IsDone(); it->Next())
    seen << static_cast<CFxUIItemDefinitionImpl*>(it->GetCurrent())->GetId();
  EXPECT_EQ(seen, (QStringList{"ID_A", "ID_B", "ID_a", "ID_b"}));
  EXPECT_EQ(it->GetCurrent(), nullptr);
  it->Next();  // past the end stays there
  EXPECT_TRUE(it->IsDone());
  it->Reset();
  ASSERT_FALSE(it->IsDone());
  EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(it->GetCurrent())->GetId(), QStringLiteral("ID_A"));
  // A walk of an empty collection is done at once.
  CFxUIGroupImpl empty;
  std::unique_ptr<CFxUIIterator<CFxUIItemDefinition>> none(empty.GetDefinitions().GetIterator());
  EXPECT_TRUE(none->IsDone());
}

TEST(MenuItems, ParseMenuLabel)
{
  struct Case { const char* text; const char* label; bool disabled; bool checked; };
  for (const Case& c : {Case{"", "", false, false}, Case{"~Grey", "Grey", true, false},
                        Case{"!.Ticked", "Ticked", false, true}, Case{"~!.Both", "!.Both", true, false},
                        Case{"!", "!", false, false}, Case{"Plain", "Plain", false, false}}) {
    bool dis = true, chk = true;
    EXPECT_EQ(CFxUIMenuItemImpl::ParseMenuLabel(QString::fromLatin1(c.text), &dis, &chk), QString::fromLatin1(c.label));
    EXPECT_EQ(dis, c.disabled) << c.text;
    EXPECT_EQ(chk, c.checked) << c.text;
  }
}

TEST(MenuItems, NewItemsGetIdentifiersUniqueInTheirCollection)
{
  CFxUIGroupImpl g;
  auto* taken = new CFxUIMenuItemImpl(0, QString(), QString(), QStringLiteral("PMI_1"));
  ASSERT_TRUE(g.GetMenus().Add(taken));
  auto* entry = new CFxUIMenuItemImpl();
  entry->SetName(QStringLiteral("Entry"));
  ASSERT_TRUE(g.GetMenus().Add(entry));
  EXPECT_EQ(entry->GetUID(), QStringLiteral("PMI_2"));
  auto* separator = new CFxUIMenuItemImpl();
  ASSERT_TRUE(g.GetMenus().InsertAt(separator, 99));
  EXPECT_TRUE(separator->GetUID().isEmpty());
  EXPECT_EQ(g.GetMenus().GetAt(2), separator);
  EXPECT_FALSE(g.GetMenus().Add(entry)); // held once
  // A UID already given is kept; an item outside the collection gets one free in it.
  g.GetMenus().EnsureUID(taken);
  EXPECT_EQ(taken->GetUID(), QStringLiteral("PMI_1"));
  CFxUIMenuItemImpl loose;
  g.GetMenus().EnsureUID(&loose);
  EXPECT_EQ(loose.GetUID(), QStringLiteral("PMI_3"));
  // Items keep no enabled or checked state of their own, whatever their label says.
  entry->SetName(QStringLiteral("~!.Entry"));
  EXPECT_FALSE(entry->IsEnabled());
  EXPECT_FALSE(entry->IsChecked());
}

TEST(MenuItems, DefinitionsOfOtherGroupsBecomeCopiesInTheItemsGroup)
{
  CFxUIGroupImpl a, b;
  CFxUIItemDefinitionImpl* other = Define(a, "ID_X", "_X");
  auto* item = new CFxUIMenuItemImpl();
  item->SetName(QStringLiteral("X"));
  ASSERT_TRUE(b.GetMenus().Add(item));
  item->SetDefinition(other);
  CFxUIItemDefinitionImpl* own = b.GetDefinitions().FindById(QStringLiteral("ID_X"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(item->GetDefinition(), own);
  EXPECT_EQ(own->GetMacro(), QStringLiteral("_X"));
  EXPECT_EQ(own->GetUseCount(), 1);
  EXPECT_EQ(other->GetUseCount(), 0);

  // A definition of no group is taken into the item's group, so the file carries it.
  auto* loose = new CFxUIItemDefinitionImpl(QStringLiteral("ID_LOOSE"));
  item->SetDefinition(loose);
  EXPECT_EQ(b.GetDefinitions().FindById(QStringLiteral("ID_LOOSE")), loose);
  EXPECT_EQ(own->GetUseCount(), 0);

  // Removing an item hands it back; deleting it releases its use.
  ASSERT_TRUE(b.GetMenus().Remove(item));
  delete item;
  EXPECT_EQ(loose->GetUseCount(), 0);
}

TEST(MenuItems, AliasesAreFoundInTheLiveTreeOnly)
{
  CFxUIGroupImpl g;
  auto* popup = new CFxUIMenuItemImpl(1);
  popup->SetName(QStringLiteral("P"));
  auto* inner = new CFxUIMenuItemImpl();
  inner->SetName(QStringLiteral("I"));
  inner->AddAlias(QStringLiteral("POP3"));
  ASSERT_TRUE(g.GetMenus().Add(popup));
  ASSERT_TRUE(popup->GetItems().Add(inner));
  EXPECT_EQ(g.FindMenuByAlias(QStringLiteral("GROUP.POP3")), inner);
  EXPECT_EQ(g.FindMenuByAlias(QStringLiteral("POP3")), inner);
  EXPECT_EQ(g.FindMenuByAlias(QStringLiteral("pop3")), nullptr);
  EXPECT_EQ(g.FindMenuByAlias(QStringLiteral("GROUP.")), nullptr);
  ASSERT_TRUE(popup->GetItems().Remove(inner));
  delete inner;
  EXPECT_EQ(g.FindMenuByAlias(QStringLiteral("POP3")), nullptr);
}

TEST(Accelerators, RemoveReleasesTheDefinitionAndNewOnesGetIdentifiers)
{
  CFxUIGroupImpl g;
  CFxUIItemDefinitionImpl* d = Define(g, "ID_NEW", "_NEW");
  auto* a = new CFxUIAcceleratorImpl();
  a->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+N")));
  ASSERT_TRUE(g.GetAccelerators().Add(a));
  a->SetDefinition(d);
  EXPECT_EQ(a->GetUID(), QStringLiteral("MA_1"));
  QKeySequence key;
  ASSERT_TRUE(g.GetAccelerators().FindKeySequence(d, key));
  EXPECT_EQ(key.toString(QKeySequence::PortableText), QStringLiteral("Ctrl+N"));
  EXPECT_EQ(d->GetUseCount(), 1);
  ASSERT_TRUE(g.GetAccelerators().Remove(a));
  EXPECT_EQ(d->GetUseCount(), 0);
  EXPECT_FALSE(g.GetAccelerators().FindKeySequence(d, key));
  delete a;
}

// New identifiers: the collection's prefix and the group's counter of that kind, each kind
// counting on its own; a text a collection holds already is passed over; without a group a
// random UUID in braces. Held identifiers are not refused, and the first holder is the one found.
TEST(Identifiers, EachKindCountsOnItsOwnAndPassesOverTakenOnes)
{
  CFxUIGroupImpl g;
  QStringList made;
  for (int i = 0; i < 3; ++i) {
    auto* action = new CFxUIDoubleClickActionImpl();
    ASSERT_TRUE(g.GetDoubleClickActions().Add(action));
    made << action->GetUID();
  }
  auto* accelerator = new CFxUIAcceleratorImpl();
  ASSERT_TRUE(g.GetAccelerators().Add(accelerator));
  made << accelerator->GetUID();
  EXPECT_EQ(made, (QStringList{ "DCA_1", "DCA_2", "DCA_3", "MA_1" }));

  CFxUIGroupImpl h;
  auto* held = new CFxUIDoubleClickActionImpl();
  held->SetUID(QStringLiteral("DCA_2"));
  ASSERT_TRUE(h.GetDoubleClickActions().Add(held));
  made.clear();
  for (int i = 0; i < 3; ++i) {
    auto* action = new CFxUIDoubleClickActionImpl();
    ASSERT_TRUE(h.GetDoubleClickActions().Add(action));
    made << action->GetUID();
  }
  EXPECT_EQ(made, (QStringList{ "DCA_1", "DCA_3", "DCA_4" }));
  auto* twin = new CFxUIDoubleClickActionImpl();
  twin->SetUID(QStringLiteral("DCA_3"));
  ASSERT_TRUE(h.GetDoubleClickActions().Add(twin));
  EXPECT_NE(h.GetDoubleClickActions().FindByUID(QStringLiteral("DCA_3")), twin);

  CFxUIDoubleClickActionsCollectionImpl loose;
  auto* unheld = new CFxUIDoubleClickActionImpl();
  ASSERT_TRUE(loose.Add(unheld));
  EXPECT_FALSE(QUuid::fromString(unheld->GetUID()).isNull()) << unheld->GetUID().toStdString();
  // In the text form with braces, 38 characters.
  EXPECT_EQ(unheld->GetUID(), QUuid::fromString(unheld->GetUID()).toString(QUuid::WithBraces));
}
