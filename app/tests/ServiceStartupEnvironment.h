#pragma once
// The surroundings an in-process start-up of the service object needs: the test holds the
// engine (so its registries outlive the services' own engine start and stop and can be
// compared), and the program's folder, which holds the command modules, is the current folder
// (where the engine looks for modules after the test program's own folder).
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "TestSupport.h"

class ServiceStartupEnvironment
{
public:
  ServiceStartupEnvironment()
  {
    m_oldFolder = QDir::currentPath();
    QDir::setCurrent(vxtest::binDir());
    odInitialize(&m_engineServices);
  }
  ~ServiceStartupEnvironment()
  {
    ClearQuitRequest();
    odUninitialize();
    QDir::setCurrent(m_oldFolder);
  }

  // An Exit asked Qt's loops to end; a short run of the loop takes the request back, so that
  // the dialogs of later tests wait for their answer again.
  static void ClearQuitRequest()
  {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }

private:
  OdStaticRxObject<EngineTestServices> m_engineServices;
  QString m_oldFolder;
};
