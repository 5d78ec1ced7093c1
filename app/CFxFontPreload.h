#pragma once
// CFxFontPreload: the system's font configuration read on a worker thread while the start-up
// goes on, so that the main window's first text (the command window's) finds it ready instead
// of reading it then. Qt's font database reads the same configuration through fontconfig at
// its first font; fontconfig keeps one configuration per process, made once, whichever thread
// asks first. The start-up waits for the worker before it makes the first widget with text.
#include <thread>

class CFxFontPreload
{
public:
  // Starts reading on a worker thread.
  CFxFontPreload();
  // Waits for the worker when nobody did.
  ~CFxFontPreload();

  CFxFontPreload(const CFxFontPreload&) = delete;
  CFxFontPreload& operator=(const CFxFontPreload&) = delete;

  // Returns once the configuration is read (at once after the first call). Returns whether it
  // could be read.
  bool Wait();

private:
  std::thread m_worker;
  bool m_loaded = false;
};
