#include "CFxCrashManagerImpl.h"

#include "CFxStackTrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

// ---- When the allocator cannot be used -------------------------------------------------------
// A crash inside the allocator (a heap corruption it detected and aborted on) leaves its lock
// held: the report's usual writing, the program's callback and everything else that allocates
// would wait for it for ever. Before them the handler asks a child, a copy of the process made
// without fork handlers (_Fork, async-signal-safe), to allocate and free: a child that has not
// ended after a while, or ended otherwise, means that this process cannot allocate either.
// Then the handler writes a bare report with system calls and fixed buffers only, says so,
// and the process ends.

// The report's path and the program's name and version as XML text, set at installation.
char g_barePath[4096];
char g_barePartPath[4096 + 8];
char g_bareProgram[1024];
char g_bareVersion[256];
constexpr int kProbeMilliseconds = 3000;

// Text that does not fit is not kept (a cut path would name another file).
void copyBytes(char* target, size_t room, const QByteArray& bytes)
{
  const size_t n = size_t(bytes.size()) < room ? size_t(bytes.size()) : 0;
  std::memcpy(target, bytes.constData(), n);
  target[n] = '\0';
}

QByteArray xmlEscaped(const QString& text)
{
  return text.toHtmlEscaped().replace(QLatin1Char('"'), QStringLiteral("&quot;")).toUtf8();
}

bool allocatorAnswers()
{
  const pid_t child = _Fork();
  if (child == 0) {
    // The child ends by the default action of any fault of its own, never in the reporter.
    for (int sig : kSignals)
      signal(sig, SIG_DFL);
    // Above the thread caches and below the size the allocator maps on its own: served from
    // the arena, under its lock.
    void* block = std::malloc(64u << 10);
    std::free(block);
    _exit(block ? 0 : 1);
  }
  if (child < 0)
    return true;  // no way to tell: the usual report is tried
  const timespec pause10ms{ 0, 10 * 1000 * 1000 };
  for (int waited = 0; waited < kProbeMilliseconds; waited += 10) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ended < 0 && errno != EINTR)
      return true;
    nanosleep(&pause10ms, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return false;
}

// Text built in a fixed buffer.
struct BareText
{
  char text[24576];
  size_t size = 0;
  void add(const char* piece)
  {
    for (; *piece && size + 1 < sizeof(text); ++piece)
      text[size++] = *piece;
  }
  void addNumber(long long value)
  {
    char digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
      digits[n++] = char('0' + v % 10);
      v /= 10;
    } while (v);
    if (value < 0)
      digits[n++] = '-';
    while (n > 0 && size + 1 < sizeof(text))
      text[size++] = digits[--n];
  }
  void addHex(std::uintptr_t value)
  {
    add("0x");
    char digits[2 * sizeof(value)];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xf];
      value >>= 4;
    } while (value);
    while (n > 0 && size + 1 < sizeof(text))
      text[size++] = digits[--n];
  }
};

const char* bareSignalName(int sig)
{
  switch (sig) {
  case SIGSEGV: return "SIGSEGV";
  case SIGBUS: return "SIGBUS";
  case SIGFPE: return "SIGFPE";
  case SIGILL: return "SIGILL";
  case SIGABRT: return "SIGABRT";
  default: return "signal";
  }
}

// The report in the usual form, without module names, files or time: written whole beside its
// place and then moved there.
bool writeBareReport(const CFxCrashRecord& record)
{
  static BareText xml;
  xml.size = 0;
  xml.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crash_report program=\"");
  xml.add(g_bareProgram);
  xml.add("\" version=\"");
  xml.add(g_bareVersion);
  xml.add("\">\n  <allocator usable=\"false\"/>\n  <signal number=\"");
  xml.addNumber(record.signal);
  xml.add("\" name=\"");
  xml.add(bareSignalName(record.signal));
  xml.add("\" code=\"");
  xml.addNumber(record.signalCode);
  if (record.signalCode > 0) {
    xml.add("\" address=\"");
    xml.addHex(record.faultAddress);
  } else {
    xml.add("\" sender=\"");
    xml.addNumber(record.senderPid);
  }
  xml.add("\"/>\n  <thread id=\"");
  xml.addNumber(record.threadId);
  xml.add(record.mainThread ? "\" main=\"true\"/>\n  <stack>\n" : "\" main=\"false\"/>\n  <stack>\n");
  const int count = record.frameCount < 0 ? 0 : std::min(record.frameCount, CFxCrashRecord::kMaxFrames);
  for (int i = 0; i < count; ++i) {
    xml.add("    <frame index=\"");
    xml.addNumber(i);
    xml.add("\" address=\"");
    xml.addHex(reinterpret_cast<std::uintptr_t>(record.frames[i]));
    xml.add("\"/>\n");
  }
  xml.add("  </stack>\n  <files/>\n</crash_report>\n");
  if (!g_barePath[0])
    return false;
  const int fd = open(g_barePartPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return false;
  size_t done = 0;
  while (done < xml.size) {
    const ssize_t n = write(fd, xml.text + done, xml.size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += size_t(n);
  }
  const bool whole = done == xml.size && fsync(fd) == 0;
  close(fd);
  if (!whole || rename(g_barePartPath, g_barePath) != 0) {
    unlink(g_barePartPath);
    return false;
  }
  return true;
}

// The short report, from whichever thread gets here, and the end.
[[noreturn]] void endWithBareReport(const CFxCrashRecord& record, int sig, const char* why)
{
  const bool written = writeBareReport(record);
  writeText(why);
  writeText(written ? "A short crash report was written to " : "The crash report could not be written to ");
  writeText(g_barePath);
  writeText("\n");
  endWith(sig);
}

constexpr const char* kAllocatorUnusable = "The program crashed inside its memory allocator: no drawing can be saved.\n";
// How long a thread that crashed waits for the installing thread to take its report over.
constexpr int kRelayMilliseconds = 5000;

void onSignal(int sig, siginfo_t* info, void*)
{
  const long self = currentThread();
  const long main = g_mainThread.load();
  if (main != 0 && self != main) {
    // Not the installing thread. A signal sent to the whole process goes to the installing
    // thread as it is; one this thread raised itself (abort) is its own crash, as a fault is.
    const bool own = info && (info->si_code > 0 || (info->si_code == SI_TKILL && info->si_pid == getpid()));
    if (!own) {
      sendToThread(main, sig);
      return;
    }
    // A fault of this thread is recorded here, where its stack is. The allocator is asked
    // here too: a crash inside it holds the lock of this thread's arena, which a probe from
    // the installing thread (another arena) would not see, while the program's callback there
    // would wait for it for ever. Unusable, the short report is written from here.
    if (!g_relayPending.exchange(true)) {
      fill(g_relayed, sig, info);
      g_relayed.mainThread = false;
      if (!allocatorAnswers()) {
        if (!g_handling.exchange(true)) {
          writeText("The program has crashed: a crash report is being written.\n");
          endWithBareReport(g_relayed, sig, kAllocatorUnusable);
        }
        for (;;)
          pause();
      }
    }
    // Reported there; this thread waits for the process to end, but not for ever: an
    // installing thread that does not take the report over in time (its signals blocked, or
    // gone) leaves the short report to this thread.
    sendToThread(main, sig);
    const timespec pause10ms{ 0, 10 * 1000 * 1000 };
    for (int waited = 0; waited < kRelayMilliseconds && !g_handling.load(); waited += 10)
      nanosleep(&pause10ms, nullptr);
    if (!g_handling.exchange(true)) {
      writeText("The program has crashed: a crash report is being written.\n");
      endWithBareReport(g_relayed, sig,
                        "The program crashed on a thread whose crash the main thread did not take over: "
                        "no drawing can be saved.\n");
    }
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
  // A crash of this thread inside the allocator, or this thread caught inside it by another's.
  if (!allocatorAnswers())
    endWithBareReport(record, sig, kAllocatorUnusable);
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
  const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(ReportPath()));
  copyBytes(g_barePath, sizeof(g_barePath), path);
  copyBytes(g_barePartPath, sizeof(g_barePartPath), g_barePath[0] ? path + ".part" : QByteArray());
  copyBytes(g_bareProgram, sizeof(g_bareProgram), xmlEscaped(m_program));
  copyBytes(g_bareVersion, sizeof(g_bareVersion), xmlEscaped(m_version));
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
