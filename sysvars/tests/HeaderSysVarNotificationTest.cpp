// The drawing's own reactors hear a variable change from a copy of their list: reactors that
// remove themselves or others while they are told leave no one else out and tell no one twice.
#include "CFxDatabaseImpl.h"
#include "CFxDatabaseReactor.h"
#include "HeaderSysVarNotification.h"
#include "SysVarTestEngine.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace
{
struct LoggingReactor : CFxDatabaseReactor
{
  LoggingReactor(QString n, QStringList* l) : name(std::move(n)), log(l) {}
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& var) override
  {
    *log << name + QStringLiteral(":will:") + var.qstr();
    if (onWill)
      onWill();
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& var) override
  {
    *log << name + QStringLiteral(":changed:") + var.qstr();
  }
  void headerSysVar_CMDECHO_WillChange(const OdDbDatabase*) override { *log << name + QStringLiteral(":own-will"); }
  void headerSysVar_CMDECHO_Changed(const OdDbDatabase*) override { *log << name + QStringLiteral(":own-changed"); }
  void addRef() override {}
  void release() override {}

  QString name;
  QStringList* log;
  std::function<void()> onWill;
};

struct HeaderSysVarNotificationTest : ::testing::Test
{
  vxsysvartest::Environment env;
  CFxDatabaseImplPtr db;
  QStringList log;

  void SetUp() override
  {
    if (!CFxDatabaseImpl::desc())
      CFxDatabaseImpl::rxInit();
    db = CFxDatabaseImpl::createObject();
    db->initialize();
    env.active = db.get();
  }
  void TearDown() override { env.active = env.db.get(); }
};

TEST_F(HeaderSysVarNotificationTest, EachReactorHearsGenericThenOwnInListOrder)
{
  LoggingReactor a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log);
  db->AddFxReactor(&a);
  db->AddFxReactor(&b);
  ASSERT_TRUE(db->changeCMDECHO(0));
  EXPECT_EQ(log, (QStringList{"a:will:CMDECHO", "a:own-will", "b:will:CMDECHO", "b:own-will",
                              "a:changed:CMDECHO", "a:own-changed", "b:changed:CMDECHO",
                              "b:own-changed"}));
  log.clear();
  ASSERT_TRUE(db->changeCMDECHO(0));   // unchanged: nobody is told
  EXPECT_TRUE(log.isEmpty());
  db->RemoveFxReactor(&a);
  db->RemoveFxReactor(&b);
}

TEST_F(HeaderSysVarNotificationTest, ReactorsRemovedDuringTheFanOutAreHandledSafely)
{
  LoggingReactor a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log),
      c(QStringLiteral("c"), &log);
  db->AddFxReactor(&a);
  db->AddFxReactor(&b);
  db->AddFxReactor(&c);
  // a removes itself: b is still told (a walk by index would skip it); b removes c: c is not told.
  a.onWill = [&] { db->RemoveFxReactor(&a); };
  b.onWill = [&] { db->RemoveFxReactor(&c); };
  ASSERT_TRUE(db->changeCMDECHO(0));
  EXPECT_EQ(log, (QStringList{"a:will:CMDECHO", "b:will:CMDECHO", "b:own-will",
                              "b:changed:CMDECHO", "b:own-changed"}));
  db->RemoveFxReactor(&b);
}
} // namespace
