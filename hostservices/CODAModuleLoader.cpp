#include "CODAModuleLoader.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

namespace
{
CFxStatusBar* statusBar(CFxMainFrame*& frame)
{
  CFxSystemServices* services = GetFxSystemServices();
  frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

// Paints the status bar widget at once: no event loop runs while the engine loads.
void repaintStatusBar(CFxMainFrame* frame)
{
  if (auto* window = qobject_cast<QMainWindow*>(frame ? frame->GetMainWindow() : nullptr))
    if (QStatusBar* bar = window->statusBar())
      bar->repaint();
}

// Shows "Loading <file>..." for the life of the object and puts the old text back after.
class LoadingText
{
public:
  explicit LoadingText(const QString& key)
  {
    m_bar = statusBar(m_frame);
    if (!m_bar)
      return;
    m_saved = m_bar->GetMessageText(true);
    m_bar->SetMessageText(
      CFxString(QCoreApplication::translate("CODASystemServices", "Loading %1...").arg(key)), true);
    repaintStatusBar(m_frame);
  }
  ~LoadingText()
  {
    if (!m_bar)
      return;
    m_bar->SetMessageText(m_saved, true);
    repaintStatusBar(m_frame);
  }

private:
  CFxMainFrame* m_frame = nullptr;
  CFxStatusBar* m_bar = nullptr;
  CFxString m_saved;
};
} // namespace

OdString CODAModuleLoader::versionedModuleName(const OdString& name)
{
  const QString path = name.qstr();
  const QFileInfo info(path);
  const QString suffix = QString::fromUtf16(kVersionSuffix);
  // A relative name is a module of the program's own folder, not of the current folder or the
  // system's library search path.
  const QString folder = info.isAbsolute()
                           ? info.absolutePath()
                           : QFileInfo(QDir(QCoreApplication::applicationDirPath()), path).absolutePath();
  // Already versioned: "X_3.05_9.tx", and "X_3.05_9" without an extension (whose last dot would
  // otherwise be taken as the start of an extension "05_9").
  if (info.completeBaseName().endsWith(suffix) || info.fileName().endsWith(suffix))
    return OdString(QDir::toNativeSeparators(folder + u'/' + info.fileName()));
  QString result = folder + u'/' + info.completeBaseName() + suffix;
  if (!info.suffix().isEmpty())
    result += u'.' + info.suffix();
  return OdString(QDir::toNativeSeparators(result));
}

OdString CODAModuleLoader::moduleFileName(const OdString& name)
{
  const OdString versioned = versionedModuleName(name);
  const QFileInfo given(name.qstr());
  if (given.isAbsolute() && given.isFile() && !QFileInfo(versioned.qstr()).isFile())
    return OdString(QDir::toNativeSeparators(given.absoluteFilePath()));
  return versioned;
}

OdRxModule* CODAModuleLoader::load(const OdString& name, bool silent, const EngineLoad& engineLoad)
{
  const OdString key = moduleFileName(name);
  const auto found = m_cache.find(key);
  if (found != m_cache.end())
    return found->second;

  OdRxModule* module = nullptr;
  {
    LoadingText text(key.qstr());  // shown also for a silent load
    module = engineLoad(key, silent);
  }
  m_cache.emplace(key, module);
  return module;
}

void CODAModuleLoader::unload(OdRxModule* module, const OdString& moduleName,
                              const EngineUnload& engineUnload)
{
  m_cache.erase(moduleFileName(moduleName));
  // The module may have been loaded under a name that does not give the same key as the name
  // it reports: no entry may keep a module that is about to go.
  if (module)
    for (auto it = m_cache.begin(); it != m_cache.end();)
      it = (it->second == module) ? m_cache.erase(it) : std::next(it);
  engineUnload(module);
}

bool CODAModuleLoader::isCached(const OdString& versionedName) const
{
  return m_cache.count(versionedName) != 0;
}
