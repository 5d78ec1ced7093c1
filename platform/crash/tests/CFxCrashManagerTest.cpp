// The crash reporter catches real faults in a child process, reports them with a stack trace
// after calling the program back, and ends the process with the signal.
#include "CFxCrashManagerImpl.h"
#include "TestSupport.h"
#include "CFxCrashReportWriter.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

QString g_folder;
void (*g_insideCallback)() = nullptr;

long threadId() { return long(syscall(SYS_gettid)); }

// The program's side: notes the thread it runs on and adds a file to the report.
int callback(int)
{
  QFile marker(QDir(g_folder).filePath(QStringLiteral("callback.txt")));
  if (marker.open(QIODevice::WriteOnly))
    marker.write(QByteArray::number(qlonglong(threadId())) + ' ' + QByteArray::number(qlonglong(getpid())));
  marker.close();
  GetCrashManager()->AddFile(CFxString(marker.fileName()), CFxString(u"callback <notes> & \"thread\""));
  if (g_insideCallback)
    g_insideCallback();
  return 1;
}

void install()
{
  CFxCrashManagerImpl::instance().Install(CFxString(u"Vexil <test>"), CFxString(u"1.2.3"), &callback,
                                          CFxString(), CFxString(), CFxString(), nullptr, nullptr,
                                          CFxString(), CFxString(), CFxString(g_folder), CFxString());
}

struct Report
{
  bool found = false;
  QString signalName, address, sender, threadMain, exceptionCode;
  int frames = 0, framesWithModule = 0;
  QStringList filePaths, fileDescriptions;
  QString program;
};

Report readReport(const QString& folder)
{
  Report report;
  const QStringList names = QDir(folder).entryList({ QStringLiteral("*-crash-*.xml") }, QDir::Files);
  if (names.size() != 1)
    return report;
  QFile file(QDir(folder).filePath(names.front()));
  if (!file.open(QIODevice::ReadOnly))
    return report;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const auto a = xml.attributes();
    if (xml.name() == QLatin1String("crash_report"))
      report.program = a.value(QStringLiteral("program")).toString();
    else if (xml.name() == QLatin1String("signal")) {
      report.signalName = a.value(QStringLiteral("name")).toString();
      report.address = a.value(QStringLiteral("address")).toString();
      report.sender = a.value(QStringLiteral("sender")).toString();
    } else if (xml.name() == QLatin1String("exception"))
      report.exceptionCode = a.value(QStringLiteral("code")).toString();
    else if (xml.name() == QLatin1String("thread"))
      report.threadMain = a.value(QStringLiteral("main")).toString();
    else if (xml.name() == QLatin1String("frame")) {
      ++report.frames;
      if (a.hasAttribute(QStringLiteral("module")))
        ++report.framesWithModule;
    } else if (xml.name() == QLatin1String("file")) {
      report.filePaths << a.value(QStringLiteral("path")).toString();
      report.fileDescriptions << a.value(QStringLiteral("description")).toString();
    }
  }
  report.found = !xml.hasError();
  return report;
}

QString callbackNotes()
{
  QFile marker(QDir(g_folder).filePath(QStringLiteral("callback.txt")));
  return marker.open(QIODevice::ReadOnly) ? QString::fromLatin1(marker.readAll()) : QString();
}

volatile int* volatile g_null = nullptr;
volatile int g_zero = 0;

int recurse(int depth)
{
  volatile char buffer[1024];
  buffer[0] = char(depth);
  return recurse(depth + 1) + buffer[0];
}

// The faults are made on purpose: the undefined-behaviour checker of a sanitizer build must let
// them reach the signal handlers.
__attribute__((no_sanitize("undefined"))) void nullWrite() { *g_null = 1; }
void stackOverflow() { (void)recurse(0); }
__attribute__((no_sanitize("undefined"))) void divideByZero() { volatile int x = 7 / g_zero; (void)x; }
void illegalInstruction() { __builtin_trap(); }
void callAbort() { std::abort(); }
void busError()
{
  // A mapping beyond the end of an empty file: touching it is a bus error.
  const QByteArray path = QDir(g_folder).filePath(QStringLiteral("empty.bin")).toLocal8Bit();
  const int fd = open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  volatile char* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
  volatile char c = page[0];
  (void)c;
}
void faultOnAnotherThread()
{
  std::thread worker(nullWrite);
  worker.join();
}
void abortOnAnotherThread()
{
  std::thread worker(callAbort);
  worker.join();
}
void sentByAnotherThread()
{
  // kill() addresses the whole process, as a signal from outside does.
  std::thread worker([] { kill(getpid(), SIGSEGV); });
  worker.join();
  for (;;)
    pause();
}

struct CrashCase
{
  const char* name;
  void (*crash)();
  int signal;
  const char* signalName;
  bool fault;       // an instruction's fault (with an address) rather than a signal sent
  bool onMainThread;
};

class CrashReport : public ::testing::TestWithParam<CrashCase>
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    g_folder = dir.path();
    g_insideCallback = nullptr;
  }
  QTemporaryDir dir;
};

TEST_P(CrashReport, CallsTheProgramWritesTheReportAndEndsWithTheSignal)
{
  const CrashCase& c = GetParam();
  EXPECT_EXIT({ install(); c.crash(); }, ::testing::KilledBySignal(c.signal), "crash report is being written");

  const Report report = readReport(dir.path());
  ASSERT_TRUE(report.found) << c.name;
  EXPECT_EQ(report.signalName, c.signalName);
  EXPECT_EQ(report.program, QStringLiteral("Vexil <test>"));
  EXPECT_EQ(!report.address.isEmpty(), c.fault);
  EXPECT_EQ(report.threadMain, c.onMainThread ? QStringLiteral("true") : QStringLiteral("false"));
  EXPECT_GT(report.frames, 1);
  EXPECT_GT(report.framesWithModule, 0);
  // The callback ran once, on the installing thread (the child's only first thread, whose id
  // is its process id), and its file travels with the report, its description intact.
  const QStringList notes = callbackNotes().split(QLatin1Char(' '));
  ASSERT_EQ(notes.size(), 2);
  EXPECT_EQ(notes[0], notes[1]);
  ASSERT_EQ(report.fileDescriptions.size(), 1);
  EXPECT_EQ(report.fileDescriptions[0], QStringLiteral("callback <notes> & \"thread\""));
}

INSTANTIATE_TEST_SUITE_P(
    FatalSignals, CrashReport,
    ::testing::Values(CrashCase{ "null write", nullWrite, SIGSEGV, "SIGSEGV", true, true },
                      CrashCase{ "stack overflow", stackOverflow, SIGSEGV, "SIGSEGV", true, true },
                      CrashCase{ "division by zero", divideByZero, SIGFPE, "SIGFPE", true, true },
                      CrashCase{ "illegal instruction", illegalInstruction, SIGILL, "SIGILL", true, true },
                      CrashCase{ "abort", callAbort, SIGABRT, "SIGABRT", false, true },
                      CrashCase{ "bus error", busError, SIGBUS, "SIGBUS", true, true },
                      CrashCase{ "fault on another thread", faultOnAnotherThread, SIGSEGV, "SIGSEGV", true, false },
                      CrashCase{ "abort on another thread", abortOnAnotherThread, SIGABRT, "SIGABRT", false, false },
                      CrashCase{ "sent to the process", sentByAnotherThread, SIGSEGV, "SIGSEGV", false, true }),
    [](const ::testing::TestParamInfo<CrashCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ')
          ch = '_';
      return name;
    });

TEST(CrashReporter, ACrashInsideTheCallbackStillLeavesTheReport)
{
  QTemporaryDir dir;
  g_folder = dir.path();
  g_insideCallback = nullWrite;
  EXPECT_EXIT({ install(); nullWrite(); }, ::testing::KilledBySignal(SIGSEGV), "");
  g_insideCallback = nullptr;
  const Report report = readReport(dir.path());
  ASSERT_TRUE(report.found);
  EXPECT_EQ(report.signalName, QStringLiteral("SIGSEGV"));
  EXPECT_GT(report.frames, 1);
}

// A block freed twice: the allocator finds it while it holds its lock, and aborts. (A process
// that never had a second thread takes no lock: one is started first, as the program has.)
__attribute__((no_sanitize("address"))) void freeTwice()
{
  std::thread([] {}).join();
  void* volatile before = std::malloc(4000);
  char* volatile block = static_cast<char*>(std::malloc(4000));
  void* volatile after = std::malloc(4000);  // the block does not border the free top
  std::free(block);
  std::free(block);
  std::free(before);
  std::free(after);
}

void freeTwiceOnAnotherThread()
{
  std::thread worker(freeTwice);
  worker.join();
}

// A crash inside the allocator, which keeps its lock held, ends the process with the signal
// within seconds: a short report without the program's callback (which would wait for the lock
// for ever), and the reason on the error stream. So also when a worker thread crashed there: the
// lock it holds is its own arena's, which the installing thread does not allocate from.
TEST(CrashReporter, ACrashInsideTheAllocatorEndsInTimeWithAShortReport)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator reports the second free itself and aborts";
#endif
  struct Case {
    const char* label;
    void (*crash)();
    const char* threadMain;
  };
  const Case cases[] = {
    { "on the installing thread", freeTwice, "true" },
    { "on a worker thread", freeTwiceOnAnotherThread, "false" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    g_folder = dir.path();
    g_insideCallback = nullptr;
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(err[1], STDERR_FILENO);
      install();
      c.crash();
      _exit(0);
    }
    close(err[1]);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    QByteArray said;
    int status = 0;
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < vxtest::kHangMs) {
      char buffer[512];
      for (ssize_t n; (n = read(err[0], buffer, sizeof(buffer))) > 0;)
        said.append(buffer, int(n));
      ended = waitpid(child, &status, WNOHANG) == child;
      if (!ended)
        usleep(20000);
    }
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    close(err[0]);
    ASSERT_TRUE(ended) << "the reporter hung: " << said.toStdString();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_TRUE(said.contains("inside its memory allocator")) << said.toStdString();
    const Report report = readReport(dir.path());
    ASSERT_TRUE(report.found) << said.toStdString();
    EXPECT_EQ(report.signalName, QStringLiteral("SIGABRT"));
    EXPECT_EQ(report.program, QStringLiteral("Vexil <test>"));
    EXPECT_EQ(report.threadMain, QString::fromLatin1(c.threadMain));
    EXPECT_GT(report.frames, 1);
    EXPECT_TRUE(callbackNotes().isEmpty());
  }
}

TEST(CrashReporter, ReportExceptionWritesOneReportAndLetsTheProcessGoOn)
{
  QTemporaryDir dir;
  g_folder = dir.path();
  EXPECT_EXIT({
    install();
    GetCrashManager()->ReportException(0xC0000017u, nullptr);
    GetCrashManager()->ReportException(0xC0000017u, nullptr);
    std::_Exit(callbackNotes().isEmpty() ? 1 : 23);
  }, ::testing::ExitedWithCode(23), "");
  const Report report = readReport(dir.path());
  ASSERT_TRUE(report.found);
  EXPECT_EQ(report.exceptionCode, QStringLiteral("0xc0000017"));
  EXPECT_TRUE(report.signalName.isEmpty());
  // The second request wrote no second report: one callback file in the list.
  EXPECT_EQ(report.fileDescriptions.size(), 1);
}

TEST(CrashReporter, WithoutInstallNothingIsCaught)
{
  QTemporaryDir dir;
  g_folder = dir.path();
#if defined(__SANITIZE_ADDRESS__)
  // In a sanitizer build the sanitizer's own handler takes the fault and aborts.
  const int uncaught = SIGABRT;
#else
  const int uncaught = SIGSEGV;
#endif
  EXPECT_EXIT(nullWrite(), ::testing::KilledBySignal(uncaught), "");
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(CrashReportWriter, ReportNameKeepsOnlySafeCharacters)
{
  EXPECT_EQ(CFxCrashReportWriter::ReportPath(QStringLiteral("/t"), QStringLiteral("../Vexil CAD_2"), 42),
            QStringLiteral("/t/VexilCAD_2-crash-42.xml"));
  EXPECT_EQ(CFxCrashReportWriter::ReportPath(QStringLiteral("/t"), QStringLiteral("/"), 7),
            QStringLiteral("/t/program-crash-7.xml"));
}

} // namespace
