#include "CFxConsoleCommandWindow.h"

#include <cstdio>

void CFxConsoleCommandWindow::OutputText(const CFxString& text, CFxDocument*)
{
  std::fputs(text.toQString().toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}
