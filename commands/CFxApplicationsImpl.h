#pragma once
// CFxApplicationsImpl: the loader of the applications listed in the current profile; a
// profile-manager reactor and a document-manager reactor. No application list is kept yet,
// so loading and unloading only switch loading on and off.
#include "CFxApplications.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxProfileManagerReactor.h"

class CFxApplicationsImpl : public CFxApplications,
                            public CFxProfileManagerReactor,
                            public CFxDocumentManagerReactor
{
public:
  void LoadStartupApplications() override { m_loadingEnabled = true; }
  void UnloadAllApplications() override { m_loadingEnabled = false; }
  bool IsLoadingEnabled() const { return m_loadingEnabled; }

private:
  bool m_loadingEnabled = false;
};
