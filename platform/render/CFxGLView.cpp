#include "CFxGLView.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QString>

#include <dlfcn.h>

namespace {

using CreateFunc = QWidget* (*)(QWidget*, CFxDocument*);

struct Module
{
  QMutex mutex;
  bool tried = false;
  CreateFunc create = nullptr;
  QString reason;
};

Module& module()
{
  static Module m;
  return m;
}

// The module, looked for beside this library and loaded at the first view made; it stays
// loaded to the end of the process (its views' classes live in it).
CreateFunc creator()
{
  Module& m = module();
  QMutexLocker lock(&m.mutex);
  if (m.tried)
    return m.create;
  m.tried = true;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CFxGLView::Create), &info) || !info.dli_fname) {
    m.reason = QStringLiteral("the render library's folder is unknown");
    return nullptr;
  }
  const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  auto* library = new QLibrary(folder.filePath(QStringLiteral("vexil_glview.so")));
  if (!library->load()) {
    m.reason = library->errorString();
    delete library;
    return nullptr;
  }
  m.create = reinterpret_cast<CreateFunc>(library->resolve(VX_GLVIEW_CREATE));
  if (!m.create)
    m.reason = library->errorString();
  return m.create;
}

} // namespace

namespace CFxGLView {

QWidget* Create(QWidget* parent, CFxDocument* document)
{
  const CreateFunc create = creator();
  return create ? create(parent, document) : nullptr;
}

QString Reason()
{
  Module& m = module();
  QMutexLocker lock(&m.mutex);
  return m.reason;
}

} // namespace CFxGLView
