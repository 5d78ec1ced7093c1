#include "CFxLanguageChanges.h"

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

int CFxLanguageChanges::Count()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() != application->thread())
    return -1;
  static QPointer<LanguageWatch> watch;
  static int generation = 0;
  if (!watch) {
    watch = new LanguageWatch(application);
    generation += 1 << 20;
  }
  return generation + watch->changes;
}
