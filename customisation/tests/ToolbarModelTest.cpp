// The tool bars of a group: the "toolbar" element as read and written, identifiers, and the
// tool-matrix state kept in the profile's settings.
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "CFxSettings.h"
#include "OdResBuf.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// A settings store in memory: integer values by "group/key".
class IntSettings : public CFxSettings
{
public:
  // A group is not stored by itself: it exists as long as some key starts with its name and a
  // slash. The slash keeps a group "a" from being found through a key such as "ab/index".
  bool HasGroup(const CFxString& group) const override
  {
    for (const QString& k : values.keys())
      if (k.startsWith(group.toQString() + QLatin1Char('/')))
        return true;
    return false;
  }
  bool Contains(const CFxString& group, const CFxString& key) const override { return values.contains(Key(group, key)); }
  std::vector<CFxString> GetGroups(const CFxString&) const override { return {}; }
  std::vector<CFxString> GetKeys(const CFxString&) const override { return {}; }
  int GetValueType(const CFxString& group, const CFxString& key) const override { return Contains(group, key) ? 1 : 0; }
  // An absent key reads as 0, because QMap::value returns a default without inserting the key.
  // Contains and HasGroup therefore give the same answer before and after a read.
  OdResBufPtr GetResBufValue(const CFxString& group, const CFxString& key, int) const override
  {
    return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(values.value(Key(group, key))));
  }
  // Creates the entry or overwrites it. The value is dereferenced without a test, so it must not
  // be null, and it is read as a 32-bit integer.
  void SetResBufValue(const CFxString& group, const CFxString& key, OdResBufPtr value) override
  {
    values[Key(group, key)] = value->getInt32();
  }
  void Remove(const CFxString& group, const CFxString& key) override { values.remove(Key(group, key)); }
  void RemoveGroup(const CFxString& group) override
  {
    // keys() returns a list of its own, so removing entries from the map inside the loop does not
    // disturb the iteration.
    for (const QString& k : values.keys())
      if (k.startsWith(group.toQString() + QLatin1Char('/')))
        values.remove(k);
  }
  bool IsEmpty() const override { return values.isEmpty(); }
  bool HasChildGroup(const CFxString&, const CFxString&) const override { return false; }
  // The tests put values into the map under keys they join by hand, such as group + "/index", so
  // the separator here has to stay a single slash.
  static QString Key(const CFxString& group, const CFxString& key) { return group.toQString() + QLatin1Char('/') + key.toQString(); }
  QMap<QString, int> values;
};

// The caller passes in the document so that it lives on beside the returned element. A text that
// does not parse is recorded as a failure, but the function still returns, then with whatever root
// the document has.
QDomElement Parse(QDomDocument& doc, const QString& xml)
{
  EXPECT_TRUE(bool(doc.setContent(xml)));
  return doc.documentElement();
}

// The elements with their attributes and children, whatever the attributes' order.
QString Canonical(const QDomElement& e)
{
  // QDom does not promise to keep the attributes in the order of the text, so they are sorted
  // before joining. For example, <a y="2" x="1"><b/></a> becomes "a(x=1,y=2)[b()]".
  QStringList attributes;
  const QDomNamedNodeMap map = e.attributes();
  for (int i = 0; i < map.count(); ++i)
    attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
  attributes.sort();
  QString text = e.tagName() + QLatin1Char('(') + attributes.join(QLatin1Char(',')) + QLatin1Char(')');
  // Children keep their document order, so swapped buttons make a difference. Text nodes are
  // passed over and would not show up in a comparison.
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    text += QLatin1Char('[') + Canonical(c) + QLatin1Char(']');
  return text;
}

// A group with the definitions ID_LINE and ID_CIRCLE and the id "G".
struct Group
{
  Group()
  {
    group.SetId(QStringLiteral("G"));
    for (const char* id : { "ID_LINE", "ID_CIRCLE" }) {
      auto* d = new CFxUIItemDefinitionImpl(QString::fromLatin1(id));
      // Both definitions get the name "Line", so a test has to tell them apart by their id, and a
      // button named "Circle" cannot have its name from here.
      d->SetName(QStringLiteral("Line"));
      group.GetDefinitions().Add(d);
    }
  }
  CFxUIGroupImpl group;
};

} // namespace

TEST(ToolbarModel, AttributesReadAsTheirDefaultsWhenAbsent)
{
  Group g;
  QDomDocument doc;
  CFxUIToolbarItemImpl item;
  item.SetGroup(&g.group);
  item.ReadXml(Parse(doc, QStringLiteral("<toolbar UID=\"T\" name=\"Draw\" orientation=\"0\" on_by_default=\"TRUE\"/>")),
               &g.group, true, nullptr);
  // The attribute is present here but spelt "TRUE". The tool bar counts as off by default, as the
  // lower-case word is the one accepted.
  EXPECT_FALSE(item.IsOnByDefault()) << "only \"true\" counts";
  EXPECT_TRUE(item.IsMovable());
  EXPECT_EQ(item.GetOrientation(), CFxUIToolbarItemImpl::Floating) << "orientation 0 keeps the earlier one";
  EXPECT_EQ(item.GetDefaultX(), 0);
  // The object name is the group's id, an underscore and the UID: "G" and "T" give "G_T". Realised
  // tool bars are looked up by it.
  EXPECT_EQ(item.GetObjectName(), QStringLiteral("G_T"));
  EXPECT_FALSE(item.IsObsolete());
}

TEST(ToolbarModel, ButtonsAreActionsSeparatorsOrFlyouts)
{
  Group g;
  CFxUIGroupImpl other;
  // This group is never handed to the read below. Its definition exists, but a button of g that
  // names ID_OTHER cannot be bound to it.
  other.GetDefinitions().Add(new CFxUIItemDefinitionImpl(QStringLiteral("ID_OTHER")));
  QDomDocument doc;
  CFxUIToolbarItemCollectionImpl bars(nullptr, true);
  bars.SetGroup(&g.group);
  bars.ReadXml(Parse(doc, QStringLiteral("<toolbars><toolbar UID=\"T\" name=\"Draw\">"
                                         "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_LINE\"/>"
                                         "<toolbar/>"
                                         "<toolbar UID=\"B2\" name=\"More\" definition_ref=\"ID_OTHER\"/>"
                                         "<toolbar UID=\"B3\" name=\"Zoom\" definition_ref=\"TZ\" type=\"0\"/>"
                                         "<toolbar UID=\"B4\" definition_ref=\"ID_LINE\" obsolete=\"TRUE\"/>"
                                         "</toolbar></toolbars>")),
               &g.group, true, nullptr);
  ASSERT_EQ(bars.GetCount(), 1);
  CFxUIToolbarItemCollectionImpl& buttons = bars.ItemAt(0)->GetItems();
  // Five buttons are read and B4 is dropped, which leaves B1, the separator, B2 and B3 at the
  // indexes 0 to 3. B4 also names ID_LINE, so the use count of 1 checked at the end shows that a
  // dropped button does not count as a use.
  ASSERT_EQ(buttons.GetCount(), 4) << "the obsolete button is dropped";
  EXPECT_EQ(buttons.ItemAt(0)->GetDefinition(), g.group.GetDefinitions().FindById(QStringLiteral("ID_LINE")));
  EXPECT_EQ(buttons.ItemAt(0)->GetParent(), bars.ItemAt(0));
  EXPECT_TRUE(buttons.ItemAt(1)->IsSeparator());
  EXPECT_TRUE(buttons.ItemAt(1)->GetUID().isEmpty()) << "a separator gets no UID";
  // A reference to a definition of another group is not one of this group's: a flyout.
  EXPECT_EQ(buttons.ItemAt(2)->GetType(), CFxUIToolbarItemImpl::Flyout);
  // The reference is kept as text even though it matches no definition here; a flyout needs it to
  // name the tool bar it opens.
  EXPECT_EQ(buttons.ItemAt(2)->GetDefinitionRef(), QStringLiteral("ID_OTHER"));
  // A stated type wins over the flyout the reference made.
  EXPECT_EQ(buttons.ItemAt(3)->GetType(), CFxUIToolbarItemImpl::Button);
  // A flyout made a separator keeps its reference, so it is no separator.
  buttons.ItemAt(2)->MakeSeparator();
  EXPECT_FALSE(buttons.ItemAt(2)->IsSeparator());
  // The definitions count their uses by the buttons.
  EXPECT_EQ(g.group.GetDefinitions().FindById(QStringLiteral("ID_LINE"))->GetUseCount(), 1);
}

TEST(ToolbarModel, WrittenAsReadAndReadAgainTheSame)
{
  Group g;
  // The text spells out what the writer puts out, including empty names and references and the
  // separator without a UID. Leaving out an attribute that is written with its default would make
  // the comparison fail although nothing was lost.
  const QString xml = QStringLiteral(
      "<toolbars><toolbar UID=\"T\" name=\"Draw\" definition_ref=\"\" on_by_default=\"false\" movable=\"false\" "
      "orientation=\"8\" def_x_location=\"12\" def_y_location=\"34\" rows=\"2\" dock_row=\"1\" dock_column=\"3\">"
      "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_LINE\"/>"
      "<toolbar name=\"\" definition_ref=\"\"/>"
      "<toolbar UID=\"B2\" name=\"Zoom\" definition_ref=\"TZ\" type=\"2\"/>"
      "</toolbar></toolbars>");
  QDomDocument in;
  CFxUIToolbarItemCollectionImpl bars(nullptr, true);
  bars.SetGroup(&g.group);
  bars.ReadXml(Parse(in, xml), &g.group, true, nullptr);
  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("toolbars"));
  out.appendChild(root);
  bars.WriteXml(root, true, nullptr);
  QDomDocument expected;
  ASSERT_TRUE(bool(expected.setContent(xml)));
  EXPECT_EQ(Canonical(out.documentElement()), Canonical(expected.documentElement()));
}

TEST(ToolbarModel, NewIdentifiersSkipThoseInUseAndTransientItemsAreNotWritten)
{
  Group g;
  CFxUIToolbarItemCollectionImpl& bars = g.group.GetToolbars();
  // An item that already has a UID keeps it when added. It occupies TTB_2 so that the numbering
  // below has a gap to jump over.
  bars.Add(new CFxUIToolbarItemImpl(0, QStringLiteral("TTB_2")));
  auto* fresh = new CFxUIToolbarItemImpl;
  fresh->SetName(QStringLiteral("Mine"));
  ASSERT_TRUE(bars.Add(fresh));
  // The UID is given by Add, not by the constructor. The search takes the lowest free number, so
  // this item gets TTB_1 and the next one, finding 1 and 2 in use, gets TTB_3.
  EXPECT_EQ(fresh->GetUID(), QStringLiteral("TTB_1"));
  auto* next = new CFxUIToolbarItemImpl;
  next->SetName(QStringLiteral("Next"));
  bars.Add(next);
  EXPECT_EQ(next->GetUID(), QStringLiteral("TTB_3")) << "TTB_2 is taken";
  // Adding an item a second time is refused and leaves the list as it was; held twice, it could
  // also be deleted twice.
  EXPECT_FALSE(bars.Add(next)) << "an item is held once";

  CFxUIToolbarItemImpl transient;
  transient.SetTransient(true);
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("r"));
  // The refusal is reported through the return value, and no element is appended, not even an
  // empty one.
  EXPECT_FALSE(transient.WriteXml(root, true, nullptr));
  EXPECT_FALSE(root.hasChildNodes());

  // A list that only refers to items gives them no UID and does not delete them.
  {
    CFxUIToolbarItemCollectionImpl roots;
    CFxUIToolbarItemImpl loose;
    loose.SetName(QStringLiteral("Loose"));
    roots.Add(&loose);
    EXPECT_TRUE(loose.GetUID().isEmpty());
    // loose was declared after roots and is destroyed first, so it is taken out here to leave no
    // pointer to a dead item in the list. It lives on the stack, so the list must not delete it on
    // removal either.
    roots.Remove(&loose);
  }
}

TEST(ToolbarModel, TheMatrixStateLivesInTheProfileNotInTheFile)
{
  Group g;
  IntSettings settings;
  // The settings group is derived from the UID, so the "T" here has to match the UID of the tool
  // bar read below, or the item would find no stored state.
  const QString group = CFxUIToolbarItemImpl::MatrixSettingsGroup(QStringLiteral("T"));
  settings.values[group + QStringLiteral("/expanded")] = 0;
  settings.values[group + QStringLiteral("/index")] = 3;
  settings.values[group + QStringLiteral("/visible")] = 1;
  QDomDocument doc;
  CFxUIToolbarItemImpl item;
  item.ReadXml(Parse(doc, QStringLiteral("<toolbar UID=\"T\" name=\"Draw\"/>")), &g.group, true, &settings);
  // None of the three stored keys says that the item is in the matrix, and neither does the
  // element, yet it reads as being in it.
  EXPECT_TRUE(item.IsInMatrixToolbar());
  EXPECT_FALSE(item.IsExpandedInMatrix());
  EXPECT_EQ(item.GetMatrixIndex(), 3);
  EXPECT_TRUE(item.IsVisibleInMatrix());

  QDomElement root = doc.createElement(QStringLiteral("r"));
  item.SetMatrixIndex(5);
  item.WriteXml(root, true, &settings);
  // Writing replaces the stored 3 with 5, while the element written alongside carries no index
  // attribute. The state thus belongs to the profile and does not travel with the group file.
  EXPECT_EQ(settings.values.value(group + QStringLiteral("/index")), 5);
  EXPECT_FALSE(root.firstChildElement().hasAttribute(QStringLiteral("index")));

  // Out of the matrix, its state leaves the profile; without a profile nothing is touched.
  item.SetInMatrixToolbar(false);
  // Each write appends another element to root, but these later calls matter only for what they do
  // to the settings: a null store leaves the old state in place, and the next call with the store
  // removes the whole group.
  item.WriteXml(root, true, nullptr);
  EXPECT_TRUE(settings.HasGroup(CFxString(group)));
  item.WriteXml(root, true, &settings);
  EXPECT_FALSE(settings.HasGroup(CFxString(group)));
}

TEST(ToolbarModel, AnIconNamedWithATildeIsFoundBesideTheGroupFile)
{
  QTemporaryDir dir;
  // QImage::save does not create missing folders, so the path has to exist before the picture is
  // written.
  QDir(dir.path()).mkpath(QStringLiteral("ui/icons"));
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("ui/icons/line.png"))));
  // main.xml is never created: only the folder of the group's file name matters. The tilde stands
  // for that folder, so "~icons/line.png" leads to ui/icons/line.png in the temporary directory.
  CFxUIGroupImpl group(QStringLiteral("N"), dir.filePath(QStringLiteral("ui/main.xml")));
  auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_LINE"));
  definition->SetLargeImage(QStringLiteral("~icons/line.png"), QString());
  group.GetDefinitions().Add(definition);
  // The small icon has no name: it is the large one once that was looked up, not before.
  EXPECT_TRUE(definition->GetSmallIcon().isNull());
  // This call does the lookup that the next line depends on. The order of the three checks is the
  // test itself: asked before it, the small icon is null; asked after it, the small icon is the
  // large one.
  EXPECT_FALSE(definition->GetLargeIcon().isNull());
  EXPECT_FALSE(definition->GetSmallIcon().isNull());
  EXPECT_EQ(definition->GetLargeIconName(), QStringLiteral("~icons/line.png")) << "the shared file keeps the name";
  // A name found nowhere gives no icon and stays as it was.
  definition->SetLargeImage(QStringLiteral("~icons/none.png"), QString());
  // Setting a new name discards the icon loaded for the old one; otherwise the red picture would
  // still be returned here.
  EXPECT_TRUE(definition->GetLargeIcon().isNull());
  EXPECT_EQ(definition->GetLargeIconName(), QStringLiteral("~icons/none.png"));
}

TEST(ToolbarModel, AGroupFileKeepsItsToolbars)
{
  Group g;
  QDomDocument doc;
  ASSERT_TRUE(bool(doc.setContent(QStringLiteral(
      "<ui><group name=\"N\" id=\"G\"><toolbars><toolbar UID=\"T\" name=\"Draw\" orientation=\"4\">"
      "<toolbar UID=\"B\" name=\"Line\" definition_ref=\"ID_LINE\"/></toolbar></toolbars>"
      "<definitions><definition id=\"ID_LINE\" name=\"Line\" command=\"_LINE\"/></definitions></group></ui>"))));
  CFxUIGroupImpl group;
  // The element passed is the enclosing ui element, not the group; the group is looked for inside
  // it. Writing works the same way, with the parent given and the group element appended to it.
  EXPECT_TRUE(group.ReadXml(doc.documentElement()));
  ASSERT_EQ(group.GetToolbars().GetCount(), 1);
  CFxUIToolbarItemImpl* bar = group.GetToolbars().ItemAt(0);
  EXPECT_EQ(bar->GetObjectName(), QStringLiteral("G_T"));
  // In the file the definitions come after the tool bars, yet the button is bound to its
  // definition. Reading must therefore not depend on the definitions standing first.
  EXPECT_EQ(bar->GetItems().ItemAt(0)->GetDefinition()->GetMacro(), QStringLiteral("_LINE"));
  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("ui"));
  out.appendChild(root);
  group.WriteXml(root);
  const QDomElement written = out.elementsByTagName(QStringLiteral("toolbars")).at(0).toElement();
  // The bar is written with its defaults, such as rows=0 and movable=true, though the input had
  // only the UID, name and orientation. The button gets just its UID, reference and name. UID
  // comes first because upper-case letters sort before lower-case ones.
  EXPECT_EQ(Canonical(written),
            QStringLiteral("toolbars()[toolbar(UID=T,def_x_location=0,def_y_location=0,definition_ref=,dock_column=0,"
                           "dock_row=0,movable=true,name=Draw,on_by_default=false,orientation=4,rows=0)"
                           "[toolbar(UID=B,definition_ref=ID_LINE,name=Line)]]"));
}

TEST(ToolbarModel, ForeignToolbarsKeepTheirButtonsWhoseMacrosTheGroupDefines)
{
  Group g;
  QDomDocument doc;
  // Parsed with namespaces, as the foreign format's reader does.
  ASSERT_TRUE(bool(doc.setContent(
      QStringLiteral("<f:ToolbarRoot xmlns:f=\"urn:foreign\">"
                     "<f:Toolbar UID=\"TB1\" ToolbarVisible=\"show\"><f:Alias>DRAW</f:Alias><f:Name>Draw</f:Name>"
                     "<f:ToolbarButton UID=\"B1\"><f:Name>Line</f:Name><f:MacroRef MenuMacroID=\"ID_LINE\"/></f:ToolbarButton>"
                     "<f:ToolbarButton UID=\"B2\" IsSeparator=\"true\"/>"
                     "<f:ToolbarButton UID=\"B3\"><f:Box><f:Name>Arc</f:Name></f:Box><f:MacroRef MenuMacroID=\"ID_ARC\"/></f:ToolbarButton>"
                     "<f:ToolbarButton UID=\"B4\"><f:Name>Circle</f:Name><f:MacroRef MenuMacroID=\"ID_CIRCLE\"/></f:ToolbarButton>"
                     "</f:Toolbar>"
                     "<f:Toolbar UID=\"TB2\" ToolbarVisible=\"Show\"><f:Name>Empty</f:Name></f:Toolbar>"
                     "</f:ToolbarRoot>"),
      true)));
  g.group.GetToolbars().ImportForeign(doc.documentElement(), &g.group);
  // The second tool bar has no buttons at all and is still imported.
  ASSERT_EQ(g.group.GetToolbars().GetCount(), 2);
  CFxUIToolbarItemImpl* draw = g.group.GetToolbars().ItemAt(0);
  EXPECT_EQ(draw->GetUID(), QStringLiteral("TB1"));
  EXPECT_EQ(draw->GetName(), QStringLiteral("Draw"));
  EXPECT_EQ(draw->GetAliases(), QStringList{ QStringLiteral("DRAW") });
  EXPECT_TRUE(draw->IsVisible());
  EXPECT_EQ(draw->GetObjectName(), QStringLiteral("G_TB1"));
  // The Arc button names no definition of the group: it is dropped; the separator stays.
  ASSERT_EQ(draw->GetItems().GetCount(), 3);
  EXPECT_EQ(draw->GetItems().ItemAt(0)->GetDefinition(), g.group.GetDefinitions().FindById(QStringLiteral("ID_LINE")));
  EXPECT_TRUE(draw->GetItems().ItemAt(1)->IsSeparator());
  // The name comes from the button's own Name element: the definition ID_CIRCLE is called "Line"
  // in this group. Its place at index 2 shows that the Arc button left no gap.
  EXPECT_EQ(draw->GetItems().ItemAt(2)->GetName(), QStringLiteral("Circle"));
  EXPECT_EQ(draw->GetItems().ItemAt(2)->GetParent(), draw);
  EXPECT_FALSE(g.group.GetToolbars().ItemAt(1)->IsVisible()) << "\"Show\" is not \"show\"";
}
