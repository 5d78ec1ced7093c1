#pragma once
// CFxModulePreload: the start-up's command modules mapped into the process by a worker thread
// while the start-up goes on, in the order the start-up loads them. The engine's linker then
// loads each one as before, on the start-up's own thread and in the start-up's order (its entry
// point, its commands, a module that does not load reported as before): the library is in
// memory already, so the load only counts one more use of it. Release gives the preload's uses
// back once the start-up has loaded its modules, so that a module the engine did not keep leaves
// memory and the shutdown's unloading works as without the preload.
#include <QStringList>

#include <thread>
#include <vector>

class CFxModulePreload
{
public:
  // Starts mapping the files (full paths), one after the other; a file that is missing or does
  // not load is passed over silently (the start-up's own load reports it).
  explicit CFxModulePreload(QStringList files);
  // Releases when nobody did.
  ~CFxModulePreload();

  CFxModulePreload(const CFxModulePreload&) = delete;
  CFxModulePreload& operator=(const CFxModulePreload&) = delete;

  // Waits for the worker, then gives back its uses of the libraries. Returns the number of
  // files it had mapped (0 on a second call).
  int Release();

private:
  // Declared before the worker, which starts filling it as soon as it is made; the worker's
  // alone until it is joined.
  std::vector<void*> m_handles;
  std::thread m_worker;
};
