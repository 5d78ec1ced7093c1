// The started service object fetches support files named by a web address through its network
// manager, once per address, and keeps the proxy in its proxy file from one run to the next.
#include "CFxNetworkAccessManager.h"
#include "CFxSystemServicesImpl.h"
#include "LoopbackHttpServer.h"
#include "ServiceStartupEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(SupportFileDownload, WebAddressIsFetchedOnceAndTheProxyIsKept)
{
  ServiceStartupEnvironment environment;
  LoopbackHttpServer server([](const LoopbackRequest& request) {
    LoopbackResponse response;
    if (request.target == "/patterns/grid.pat")
      response.body = "*GRID\n0, 0,0, 0,1\n";
    else
      response.status = 404;
    return response;
  });
  const QString url = server.url(QStringLiteral("/patterns/grid.pat"));
  QString local;
  {
    CFxSystemServicesImpl services;
    services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(services.InitializationCount(), 1) << services.GetStartupError().toStdString();
    CFxNetworkAccessManager* manager = services.GetNetworkAccessManager();
    ASSERT_NE(manager, nullptr);
    manager->SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    local = services.FindSupportFile(CFxString(url), true, nullptr, 0).toQString();
    ASSERT_FALSE(local.isEmpty());
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "*GRID\n0, 0,0, 0,1\n");
    EXPECT_EQ(QFileInfo(local).suffix(), QStringLiteral("pat"));
    EXPECT_EQ(services.FindSupportFile(CFxString(url), true, nullptr, 0).toQString(), local);
    EXPECT_EQ(server.requests().size(), 1);

    // A missing one is no local file.
    EXPECT_TRUE(services.FindSupportFile(CFxString(server.url(QStringLiteral("/none.pat"))), false, nullptr, 0).isEmpty());
    manager->SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("keep&co.example"), 3128));
    services.Uninitialize();
  }
  EXPECT_FALSE(QFile::exists(local));   // the local copies go with the service object

  CFxSystemServicesImpl next;
  next.Initialize(nullptr, nullptr, nullptr);
  ASSERT_EQ(next.InitializationCount(), 1) << next.GetStartupError().toStdString();
  const QNetworkProxy kept = next.GetNetworkAccessManager()->GetProxy();
  EXPECT_EQ(kept.type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(kept.hostName(), QStringLiteral("keep&co.example"));
  EXPECT_EQ(kept.port(), 3128);
  next.GetNetworkAccessManager()->SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  next.Uninitialize();
}
