#include "CFxCrashManagerImpl.h"

#include "CFxStackTrace.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// The callback saves drawings and shows questions on this stack, so it is generous.
constexpr size_t kAltStackSize = 8u << 20;

struct sigaction g_previous[kSignalCount];
std::atomic<long> g_mainThread{0};
std::atomic<bool> g_handling{false};
// A crash of another thread, waiting for the installing thread to report it.
CFxCrashRecord g_relayed;
std::atomic<bool> g_relayPending{false};
void* g_altStack = nullptr;

long currentThread() { return long(syscall(SYS_gettid)); }

void sendToThread(long thread, int sig) { syscall(SYS_tgkill, long(getpid()), thread, sig); }

void writeText(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

void fill(CFxCrashRecord& record, int sig, const siginfo_t* info)
{
  record.signal = sig;
  record.signalCode = info ? info->si_code : 0;
  record.faultAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  record.senderPid = info && info->si_code <= 0 ? int(info->si_pid) : 0;
  record.threadId = currentThread();
  record.mainThread = record.threadId == g_mainThread.load();
  record.frameCount = CFxStackTrace::Capture(record.frames, CFxCrashRecord::kMaxFrames);
}

// Ends the process the way the signal would have without the reporter.
[[noreturn]] void endWith(int sig)
{
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sendToThread(currentThread(), sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + sig);
}

void onSignal(int sig, siginfo_t* info, void*)
{
  const long self = currentThread();
  const long main = g_mainThread.load();
  if (main != 0 && self != main) {
    // Not the installing thread. A signal another process sent to the whole process goes to
    // the installing thread as it is; a fault of this thread is recorded here, where its
    // stack is, and reported there. This thread then waits for the process to end.
    if (info && info->si_code > 0 && !g_relayPending.exchange(true)) {
      fill(g_relayed, sig, info);
      g_relayed.mainThread = false;
    }
    sendToThread(main, sig);
    if (info && info->si_code <= 0)
      return;
    for (;;)
      pause();
  }
  if (g_handling.exchange(true)) {
    writeText("The program crashed again while reporting a crash.\n");
    endWith(sig);
  }
  CFxCrashRecord record;
  if (g_relayPending.load())
    record = g_relayed;
  else
    fill(record, sig, info);
  writeText("The program has crashed: a crash report is being written.\n");
  CFxCrashManagerImpl::instance().Report(record);
  endWith(sig);
}

bool setAlternateStack()
{
  if (!g_altStack) {
    const long page = sysconf(_SC_PAGESIZE);
    void* memory = mmap(nullptr, kAltStackSize + size_t(page), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
      return false;
    // The lowest page stays inaccessible, so an overflow of this stack faults too.
    mprotect(memory, size_t(page), PROT_NONE);
    g_altStack = static_cast<char*>(memory) + page;
  }
  stack_t stack {};
  stack.ss_sp = g_altStack;
  stack.ss_size = kAltStackSize;
  stack.ss_flags = 0;
  return sigaltstack(&stack, nullptr) == 0;
}

} // namespace

CFxCrashManagerImpl& CFxCrashManagerImpl::instance()
{
  static CFxCrashManagerImpl manager;
  return manager;
}

bool CFxCrashManagerImpl::Install(const CFxString& programName, const CFxString& version, Callback callback,
                                  const CFxString&, const CFxString&, const CFxString&, const int*, void*,
                                  const CFxString&, const CFxString&, const CFxString& tempFolder,
                                  const CFxString&)
{
  if (m_installed)
    return false;
  m_program = programName.toQString();
  m_version = version.toQString();
  m_folder = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder.toQString();
  m_callback = callback;
  m_files.clear();
  m_files.reserve(64);
  CFxStackTrace::WarmUp();
  if (!setAlternateStack())
    return false;
  g_mainThread = currentThread();
  struct sigaction action {};
  action.sa_sigaction = &onSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // While one crash is handled, the others wait: a second one inside the handler ends the
  // process with the kernel's default action.
  for (int sig : kSignals)
    sigaddset(&action.sa_mask, sig);
  for (size_t i = 0; i < kSignalCount; ++i)
    sigaction(kSignals[i], &action, &g_previous[i]);
  m_installed = true;
  return true;
}

void CFxCrashManagerImpl::Uninstall()
{
  if (!m_installed)
    return;
  for (size_t i = 0; i < kSignalCount; ++i)
    sigaction(kSignals[i], &g_previous[i], nullptr);
  g_mainThread = 0;
  m_installed = false;
  m_callback = nullptr;
}

void CFxCrashManagerImpl::AddFile(const CFxString& path, const CFxString& description)
{
  m_files.emplace_back(path.toQString(), description.toQString());
}

void CFxCrashManagerImpl::ReportException(unsigned int exceptionCode, void*)
{
  if (g_handling.exchange(true))
    return;
  CFxCrashRecord record;
  record.exceptionCode = exceptionCode;
  record.threadId = currentThread();
  record.mainThread = g_mainThread.load() == 0 || record.threadId == g_mainThread.load();
  record.frameCount = CFxStackTrace::Capture(record.frames, CFxCrashRecord::kMaxFrames);
  Report(record);
}

QString CFxCrashManagerImpl::ReportPath() const
{
  return CFxCrashReportWriter::ReportPath(m_folder, m_program, long(getpid()));
}

void CFxCrashManagerImpl::Report(const CFxCrashRecord& record)
{
  const QString path = ReportPath();
  // Written once before the callback, so that a crash inside it still leaves a report.
  CFxCrashReportWriter::Write(path, m_program, m_version, record, m_files);
  if (m_callback)
    m_callback(0);
  const bool written = CFxCrashReportWriter::Write(path, m_program, m_version, record, m_files);
  const QString text = written
      ? QCoreApplication::translate("CFxCrashManagerImpl", "Crash report written to %1")
      : QCoreApplication::translate("CFxCrashManagerImpl", "The crash report could not be written to %1");
  const QByteArray line = text.arg(QDir::toNativeSeparators(path)).toLocal8Bit() + '\n';
  (void)!write(STDERR_FILENO, line.constData(), size_t(line.size()));
}
