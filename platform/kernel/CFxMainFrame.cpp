/*
 * Gives the main window's native handle, which winId() creates if needed.
 */
#include "CFxMainFrame.h"

#include <QWidget>

unsigned long long CFxMainFrame::GetWindowId()
{
  QWidget* window = GetMainWindow();
  return window ? static_cast<unsigned long long>(window->winId()) : 0;
}
