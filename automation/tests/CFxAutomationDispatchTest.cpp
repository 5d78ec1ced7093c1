// The service object answers the automation module's default application object: where it is
// on the bus and the object, for as long as it lives.
#include "CFxAcadApplication.h"
#include "CFxAutomationHooks.h"
#include "CFxAutomationModule.h"
#include "CFxDBusServer.h"
#include "CFxSystemServicesImpl.h"
#include "IDispatch.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

namespace {

struct SessionBus
{
  SessionBus() : saved(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
  {
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
  }
  ~SessionBus() { qputenv("DBUS_SESSION_BUS_ADDRESS", saved); }
  PrivateBus bus;
  QByteArray saved;
};

TEST(AutomationDispatch, TheServicesAnswerTheDefaultApplicationObjectWhileItLives)
{
  SessionBus session;
  ASSERT_FALSE(session.bus.Address().isEmpty());
  CFxSystemServicesImpl services;
  EXPECT_EQ(services.GetApplicationDispatch(), nullptr);   // no automation module
  CFxAutomationModule::Install(false);
  EXPECT_EQ(services.GetApplicationDispatch(), nullptr);   // no application object yet
  CFxAutomationHooks::createApplicationObject();
  IDispatch* dispatch = services.GetApplicationDispatch();
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch->ObjectPath(), QString::fromLatin1(CFxAcadApplication::kDefaultPath));
  EXPECT_EQ(dispatch->InterfaceName(), QString::fromLatin1(CFxAcadApplication::kInterface));
  ASSERT_NE(CFxAcadApplication::GetAcadApplicationObject(), nullptr);
  EXPECT_EQ(dispatch->Object(), CFxAcadApplication::GetAcadApplicationObject());
  ASSERT_NE(CFxAutomationModule::Server(), nullptr);
  EXPECT_EQ(dispatch->BusName(), CFxAutomationModule::Server()->Connection().baseService());
  EXPECT_FALSE(dispatch->BusName().isEmpty());
  IDispatch* again = services.GetApplicationDispatch();
  EXPECT_EQ(again, dispatch);
  again->Release();

  // The handle held outlives the object, which it then no longer names.
  CFxAutomationHooks::releaseApplicationObject();
  EXPECT_EQ(dispatch->Object(), nullptr);
  EXPECT_EQ(dispatch->ObjectPath(), QString::fromLatin1(CFxAcadApplication::kDefaultPath));
  dispatch->Release();
  EXPECT_EQ(services.GetApplicationDispatch(), nullptr);

  // Started for clients, the program makes no default application object.
  CFxAutomationModule::Install(true);
  CFxAutomationHooks::createApplicationObject();
  EXPECT_EQ(services.GetApplicationDispatch(), nullptr);
  CFxAutomationHooks::releaseApplicationObject();
  CFxAutomationModule::Uninstall();
  EXPECT_EQ(services.GetApplicationDispatch(), nullptr);
}

} // namespace
