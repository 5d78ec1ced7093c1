#include "CFxModulePreload.h"

#include <QFile>

#include <dlfcn.h>

CFxModulePreload::CFxModulePreload(QStringList files)
    : m_worker([this, files = std::move(files)] {
        for (const QString& file : files) {
          // The flags Qt's library loader uses, so that its later load finds this very mapping.
          if (void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL))
            m_handles.push_back(handle);
        }
      })
{
}

CFxModulePreload::~CFxModulePreload() { Release(); }

int CFxModulePreload::Release()
{
  if (m_worker.joinable())
    m_worker.join();
  const int mapped = int(m_handles.size());
  for (void* handle : m_handles)
    dlclose(handle);
  m_handles.clear();
  return mapped;
}
