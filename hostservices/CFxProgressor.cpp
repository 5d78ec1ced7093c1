#include "CFxProgressor.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QDateTime>

#include <climits>

CFxProgressor::CFxProgressor()
  : m_startTime(currentSeconds())  // a step before any start has its quiet second too
{
}

CFxProgressor::~CFxProgressor() = default;

qint64 CFxProgressor::currentSeconds() const
{
  return QDateTime::currentSecsSinceEpoch();
}

CFxStatusBar* CFxProgressor::statusBar() const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

void CFxProgressor::start(const OdString& displayString)
{
  if (CFxStatusBar* bar = statusBar())
    bar->BeginProgress(CFxString(displayString));
  m_startTime = currentSeconds();
}

void CFxProgressor::stop()
{
  if (CFxStatusBar* bar = statusBar())
    bar->EndProgress();
}

void CFxProgressor::setLimit(int max)
{
  m_limit = max;
  m_count = 0;
}

void CFxProgressor::meterProgress()
{
  if (currentSeconds() - m_startTime < 1)
    return;
  const qint64 before = m_count;
  if (m_count < INT_MAX)
    ++m_count;
  // Without a positive limit there is no percentage to show; the steps are still counted.
  if (m_limit <= 0)
    return;
  // 64-bit products: count * 100 does not overflow for any count.
  const qint64 oldPercent = before * 100 / m_limit;
  const qint64 newPercent = qint64(m_count) * 100 / m_limit;
  if (oldPercent == newPercent)
    return;
  if (CFxStatusBar* bar = statusBar())
    bar->SetProgress(double(newPercent));
}
