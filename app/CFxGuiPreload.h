#pragma once
// CFxGuiPreload: work of Qt's that the main window's first widgets would otherwise do on the
// start-up's thread, done on a worker thread while the start-up goes on:
// - Qt's image format plugins loaded. The first picture read without a named format (the
//   first icon drawn) makes Qt's image reader load and make every image format plugin
//   installed, to ask each whether it reads the file. Qt keeps the plugins once per process,
//   made under its reader's lock by whichever thread asks first, and hands them to the main
//   thread.
// - Qt's font database filled from the font configuration, and the fallback families of the
//   application's font looked up. Both are kept once per process under the database's lock;
//   the fonts themselves are loaded per thread, where they are used.
// A reader on the start-up's thread meanwhile waits for the lock, as it would wait for the work
// itself. Made after the application object (the plugins' folders are the application's
// library paths; the font database is the platform's).
#include <thread>

class CFxGuiPreload
{
public:
  // Starts the work on a worker thread.
  CFxGuiPreload();
  // Waits for the worker when nobody did.
  ~CFxGuiPreload();

  CFxGuiPreload(const CFxGuiPreload&) = delete;
  CFxGuiPreload& operator=(const CFxGuiPreload&) = delete;

  // Returns once the work is done (at once after the first call).
  void Wait();

private:
  std::thread m_worker;
};

// CFxSessionBusPreload: the process's connection to the session bus made on a worker thread
// from the application object on. The first widget that tells of a change (a text cursor
// moved, a window shown) makes Qt's accessibility bridge, which connects to the session bus and
// waits for that; without a bus the message-bus library first tries to start one. A bare Qt
// window meets that only once it is shown; the main window's widgets meet it while they are
// made. Qt keeps the connection (or its failure) once per process, so the bridge then finds it
// made.
class CFxSessionBusPreload
{
public:
  // Starts the connection on a worker thread; made after the application object.
  CFxSessionBusPreload();
  // Waits for the worker when nobody did.
  ~CFxSessionBusPreload();

  CFxSessionBusPreload(const CFxSessionBusPreload&) = delete;
  CFxSessionBusPreload& operator=(const CFxSessionBusPreload&) = delete;

  // Returns once the connection is made or has failed (at once after the first call); before
  // the application object goes.
  void Wait();

private:
  std::thread m_worker;
};
