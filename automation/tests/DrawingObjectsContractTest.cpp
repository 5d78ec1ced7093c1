// The drawing objects' interfaces as the bus declares them (made from DrawingObjects.table)
// against what the drawing-object library offers: every member declared as offered is answered,
// every member answered is declared, and the members declared as not offered answer
// NotSupported.
#include "CFxAutomationContract.h"
#include "OdOxMembers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kPrefix = QStringLiteral("org.vexil.Vexil.");

// The handler names of an interface's members ("Name", "Get.Name", "Set.Name"), offered or not.
QSet<QString> members(const CFxAutomationInterface& iface, bool offered)
{
  QSet<QString> names;
  for (const auto& m : iface.methods)
    if (m.notSupported != offered)
      names << m.name;
  for (const auto& p : iface.properties) {
    if (p.notSupported == offered)
      continue;
    if (p.readable)
      names << QStringLiteral("Get.") + p.name;
    if (p.writable)
      names << QStringLiteral("Set.") + p.name;
  }
  return names;
}

QStringList sorted(const QSet<QString>& set)
{
  QStringList list(set.begin(), set.end());
  list.sort();
  return list;
}

TEST(DrawingObjectsContract, EveryInterfaceDeclaresExactlyWhatTheLibraryOffers)
{
  const CFxAutomationContract& contract = CFxAutomationContract::Get();
  // Where an object belongs the host answers itself.
  const QSet<QString> host{ QStringLiteral("Get.Document"), QStringLiteral("Get.Application"), QStringLiteral("Get.Database") };
  int compared = 0;
  for (const QString& name : contract.InterfaceNames()) {
    const CFxAutomationInterface* iface = contract.Find(name);
    const QString shortName = name.mid(kPrefix.size());
    QSet<QString> library;
    for (const QString& member : OdOxMembers::Offered(shortName))
      library << member;
    if (library.isEmpty() && members(*iface, false).isEmpty())
      continue;
    if (shortName == QLatin1String("Object"))
      library += host;
    EXPECT_EQ(sorted(members(*iface, true)), sorted(library)) << name.toStdString();
    EXPECT_TRUE((members(*iface, false) & library).isEmpty()) << name.toStdString();
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

// The document carries the database's members itself and hands them on.
TEST(DrawingObjectsContract, TheDocumentDeclaresTheDatabaseMembersItHandsOn)
{
  const CFxAutomationInterface* document = CFxAutomationContract::Get().Find(kPrefix + QStringLiteral("Document"));
  ASSERT_NE(document, nullptr);
  const QSet<QString> declared = members(*document, true);
  const QStringList offered = OdOxMembers::Offered(QStringLiteral("Database"));
  EXPECT_GE(offered.size(), 20);
  for (const QString& member : offered)
    EXPECT_TRUE(declared.contains(member)) << member.toStdString();
}

} // namespace
