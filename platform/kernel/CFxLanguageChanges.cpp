#include "CFxLanguageChanges.h"
#include "OdStaticThreadLocal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

namespace {
class LanguageWatch : public QObject
{
public:
  explicit LanguageWatch(QObject* application) : QObject(application) { application->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::LanguageChange)
      ++changes;
    return false;
  }
  int changes = 0;
};
} // namespace

namespace {
// The application object whose thread this thread was last found to be: asked for every
// prompt a script answers, the thread check is made once per thread and application. The
// kernel's library is loaded with the program: its thread-local data sits in the threads'
// static blocks.
OD_STATIC_THREAD_LOCAL const QCoreApplication* t_applicationOfThread = nullptr;
} // namespace

int CFxLanguageChanges::Count()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (!application)
    return -1;
  if (t_applicationOfThread != application) {
    if (QThread::currentThread() != application->thread())
      return -1;
    t_applicationOfThread = application;
  }
  static QPointer<LanguageWatch> watch;
  static int generation = 0;
  if (!watch) {
    watch = new LanguageWatch(application);
    generation += 1 << 20;
  }
  return generation + watch->changes;
}
