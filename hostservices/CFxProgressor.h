#pragma once
// CFxProgressor: the progress meter the host services hand to the engine. It shows the
// engine's progress as a whole percentage in the status bar, stays silent until the clock's
// whole seconds have moved on by one after a start, and passes a percentage on only when it
// changes.
#include "OdDbHostAppProgressMeter.h"

#include <QtGlobal>

class CFxStatusBar;

class CFxProgressor : public OdDbHostAppProgressMeter
{
public:
  CFxProgressor();
  ~CFxProgressor() override;

  void start(const OdString& displayString = OdString()) override;
  void stop() override;
  void meterProgress() override;
  void setLimit(int max) override;

  int limit() const { return m_limit; }
  int count() const { return m_count; }

protected:
  // Seconds of the clock; the tests move it on.
  virtual qint64 currentSeconds() const;
  // The main window's status bar, or null.
  virtual CFxStatusBar* statusBar() const;

private:
  int m_limit = 100;
  int m_count = 0;
  qint64 m_startTime = 0;
};
