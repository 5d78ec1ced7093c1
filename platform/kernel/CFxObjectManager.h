#pragma once
// CFxObjectManager: the kernel's registry of objects created for other libraries. The service
// start-up makes one and the shutdown deletes it; it holds nothing yet.
class CFxObjectManager
{
public:
  CFxObjectManager() = default;
  virtual ~CFxObjectManager() = default;
  CFxObjectManager(const CFxObjectManager&) = delete;
  CFxObjectManager& operator=(const CFxObjectManager&) = delete;
};
