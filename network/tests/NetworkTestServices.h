/*
 * Building a NetworkTestServices installs it as the service object and destroying it removes it
 * again, so a test only has to keep one alive while it runs. Code under test then reaches the
 * manager and the main frame through it, and the test reads the recorded lists afterwards.
 */
#pragma once
// The service object of this folder's tests: it hands out a network access manager with a
// short time-out and no system proxy, and a main frame whose status bar records its texts.
#include "CFxMainFrame.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxStatusBar.h"
#include "CFxSystemServicesFake.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace nettest {

// Gives a marker text for a file that cannot be opened, so that a missing file differs from an
// empty one.
inline QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The assertion leaves only this function when the file cannot be opened; the calling test goes
// on. The file is closed, and its data flushed, on return.
inline void writeAll(const QString& path, const QByteArray& data)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(data);
}

} // namespace nettest

class RecordingStatusBar : public CFxStatusBar
{
public:
  QStringList texts;
  QList<double> progress;
  int ended = 0;

  void BeginProgress(const CFxString& text) override { texts << text.toQString(); }
  void SetProgress(double value) override { progress << value; }
  void EndProgress() override { ++ended; }
  CFxString GetText(bool) const override { return CFxString(); }
  void SetText(const CFxString&, bool) override {}
};

class RecordingMainFrame : public CFxMainFrame
{
public:
  RecordingStatusBar bar;
  QWidget* GetMainWindow() override { return nullptr; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxStatusBar* GetStatusBar() override { return &bar; }
};

class NetworkTestServices : public CFxSystemServicesFake
{
public:
  CFxNetworkAccessManagerImpl manager;
  RecordingMainFrame mainFrame;
  QStringList warnings;

  NetworkTestServices()
  {
    // Points the base class at this object's own main frame.
    frame = &mainFrame;
    manager.SetInactivityTimeout(1000);
    manager.SetSystemProxyQuery([](const QNetworkProxyQuery&) { return QList<QNetworkProxy>(); });
    manager.SetWarning([this](const QString&, const QString& text) { warnings << text; });
    manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    SetFxSystemServices(this);
  }
  ~NetworkTestServices() override { SetFxSystemServices(nullptr); }
  CFxNetworkAccessManager* GetNetworkAccessManager() override { return &manager; }
};
