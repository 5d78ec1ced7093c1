#pragma once
// CFxImageFormatPreload: Qt's image format plugins loaded on a worker thread while the start-up
// goes on. The first picture read without a named format (the first icon of a tool bar, a dock
// widget's buttons, the tool bar's extension arrow) makes Qt's image reader load and make every
// image format plugin installed, to ask each whether it reads the file; the worker has that
// done ahead, so that the main window's first icons find the plugins made. Qt keeps the plugins
// once per process, made under its reader's lock by whichever thread asks first, and hands them
// to the main thread; a reader on the start-up's thread meanwhile waits for the lock, as it
// would wait for the loading itself. Made after the application object (the plugins' folders
// are the application's library paths).
#include <thread>

class CFxImageFormatPreload
{
public:
  // Starts loading on a worker thread.
  CFxImageFormatPreload();
  // Waits for the worker when nobody did.
  ~CFxImageFormatPreload();

  CFxImageFormatPreload(const CFxImageFormatPreload&) = delete;
  CFxImageFormatPreload& operator=(const CFxImageFormatPreload&) = delete;

  // Returns once the plugins are loaded (at once after the first call).
  void Wait();

private:
  std::thread m_worker;
};
