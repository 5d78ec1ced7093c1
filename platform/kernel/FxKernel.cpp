/*
 * Keeps an atomic count of kernel starts and stops, and turns a failed assertion into one text.
 * That text goes to the error stream first and then, if both atomic switches allow it, to a
 * warning box. The switches start in the positions that suppress the box.
 */
#include "FxKernel.h"
#include "CFxErrorStream.h"

#include "CFxMessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> g_initCount{0};
std::atomic<bool> g_ignoreAll{true};
std::atomic<bool> g_customAssert{false};
} // namespace

int fxInit() { return ++g_initCount; }

int fxUninit()
{
  int count = g_initCount.load();
  // A failed exchange reloads count, so a racing call is taken into account and the loop ends at
  // zero instead of going below it. From 2 it stores 1 and returns 1; from 0 it stores nothing and
  // returns 0.
  while (count > 0 && !g_initCount.compare_exchange_weak(count, count - 1)) {
  }
  return count > 0 ? count - 1 : 0;
}

bool fxIsInitialized() { return g_initCount.load() > 0; }

void SetIgnoreAll(bool ignore) { g_ignoreAll = ignore; }
bool IsIgnoreAll() { return g_ignoreAll; }
void UseCustomAssert(bool use) { g_customAssert = use; }
bool IsCustomAssertUsed() { return g_customAssert; }

void VexilAssertFuncA(const char* file, int line, const char* condition, const char* function,
                      const char* message)
{
  QString text = QCoreApplication::translate("CFxAssert", "Assertion failed: %1\nFile: %2\nLine: %3")
                     .arg(QString::fromUtf8(condition ? condition : ""))
                     .arg(QString::fromUtf8(file ? file : ""))
                     .arg(line);
  if (function && *function)
    text += QLatin1Char('\n') + QCoreApplication::translate("CFxAssert", "Function: %1").arg(QString::fromUtf8(function));
  if (message && *message)
    text += QLatin1Char('\n') + QString::fromUtf8(message);
  CFxErrorStream::WriteLine(text);

  if (!g_customAssert || g_ignoreAll)
    return;
  // Shown only where a widget application runs it on its own thread.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread())
    return;
  CFxMessageBox::warning(QApplication::activeWindow(), QCoreApplication::translate("CFxAssert", "Assertion"), text);
}
