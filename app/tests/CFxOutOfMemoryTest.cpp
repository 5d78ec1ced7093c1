// The memory interface and the out-of-memory end: the decision table, the pool behind the
// kernel's interface, and a forced exhaustion near the end of the address space that writes one
// crash report and ends the process with STATUS_NO_MEMORY's low byte.
#include "CFxAllocImpl.h"
#include "CFxApplicationCrash.h"
#include "EngineDatabaseScope.h"
#include "OdDbDictionary.h"
#include "OdDbRasterImageDef.h"
#include "OdRxAlloc.h"
#include "OdRxObject.h"
#include "CFxCrashManagerImpl.h"
#include "CFxOutOfMemory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>

namespace {

using Action = CFxOutOfMemory::Action;
constexpr std::uint64_t MiB = 1024 * 1024;

TEST(OutOfMemory, DecisionTable)
{
  struct Case { int code; bool known; std::uint64_t available; bool started; Action expected; };
  const Case cases[] = {
    { 1, true, 10 * MiB, false, Action::DefaultHandling },       // not an out-of-memory error
    { 2, true, 300 * MiB, false, Action::FailAllocation },       // plenty of address space left
    { 2, true, 256 * MiB, false, Action::ReportAndEnd },         // at the threshold
    { 2, true, 200 * MiB, false, Action::ReportAndEnd },
    { 2, false, 0, false, Action::ReportAndEnd },                 // the status cannot be told
    { 2, true, 200 * MiB, true, Action::FailAllocation },        // a second error during the report
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxOutOfMemory::Decide(c.code, c.known, c.available, c.started), c.expected)
        << c.code << ' ' << c.available / MiB << ' ' << c.started;
}

TEST(OutOfMemory, WithAddressSpaceLeftAnExhaustedPoolJustFails)
{
  std::uint64_t available = 0;
  ASSERT_TRUE(CFxOutOfMemory::QueryAvailableAddressSpace(available));
  ASSERT_GT(available, CFxOutOfMemory::kAddressSpaceThreshold);

  CFxPooledHeap::Pool* pool = CFxPooledHeap::CreatePool(CFxAllocImpl::kPoolFlags);
  CFxPooledHeap::SetCeiling(pool, 1000);
  CFxPooledHeap::ErrorHandler previous = CFxPooledHeap::SetErrorHandler(&CFxOutOfMemory::Handler);
  EXPECT_EQ(CFxPooledHeap::Allocate(pool, 2000), nullptr);
  EXPECT_FALSE(IsOutOfMemoryState());
  CFxPooledHeap::SetErrorHandler(previous);
  CFxPooledHeap::FreePool(pool);
}

TEST(OutOfMemory, TheInterfaceDrawsFromOnePoolAndFreesNullQuietly)
{
  CFxAllocImpl& alloc = CFxAllocImpl::instance();
  EXPECT_EQ(alloc.InitPool(), 1);
  CFxPooledHeap::Pool* pool = alloc.Pool();
  ASSERT_NE(pool, nullptr);
  const size_t before = CFxPooledHeap::BytesInUse(pool);
  void* block = alloc.Allocate(4096);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CFxPooledHeap::BytesInUse(pool), before + 4096);
  alloc.Free(block);
  alloc.Free(nullptr);
  EXPECT_EQ(CFxPooledHeap::BytesInUse(pool), before);
  EXPECT_TRUE(alloc.ShrinkPools());
}

// After an out-of-memory end each drawing gives back its undo and walks every image definition
// of its image dictionary: an entry of another class is passed over, not the end of the walk.
TEST(OutOfMemory, ADrawingGivesBackItsUndoAndEveryImagePastAnEntryOfAnotherClass)
{
  EngineDatabaseScope engine;
  CFxDatabaseImplPtr db = EngineDatabaseScope::newDatabase();
  {
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    OdDbDictionaryPtr images = OdDbDictionary::createObject();
    named->setAt(OdString(u"ACAD_IMAGE_DICT"), images.get());
    images->setAt(OdString(u"A"), OdDbRasterImageDef::createObject().get());
    images->setAt(OdString(u"B"), OdDbDictionary::createObject().get());
    images->setAt(OdString(u"C"), OdDbRasterImageDef::createObject().get());
  }
  db->startUndoRecord();
  db->setLTSCALE(3.0);
  ASSERT_TRUE(db->hasUndo());
  EXPECT_EQ(ReleaseDrawingMemory(db.get()), 2);
  EXPECT_FALSE(db->hasUndo());
  EXPECT_EQ(ReleaseDrawingMemory(nullptr), 0);
}

QString g_folder;

int noteCallback(int)
{
  QFile marker(QDir(g_folder).filePath(QStringLiteral("callback.txt")));
  if (marker.open(QIODevice::WriteOnly))
    marker.write(IsOutOfMemoryState() ? "out of memory" : "memory left");
  return 1;
}

// Near the end of the address space: the address space is limited to a little more than the
// process has mapped, and the kernel's interface is asked for blocks until none is left.
[[noreturn]] void exhaustMemory(bool throughEngine)
{
  CFxCrashManagerImpl::instance().Install(CFxString(u"vexil"), CFxString(u"1"), &noteCallback, CFxString(),
                                          CFxString(), CFxString(), nullptr, nullptr, CFxString(), CFxString(),
                                          CFxString(g_folder), CFxString());
  CFxAllocImpl::Install();
  std::uint64_t available = 0;
  CFxOutOfMemory::QueryAvailableAddressSpace(available);
  rlimit limit {};
  getrlimit(RLIMIT_AS, &limit);
  const std::uint64_t mapped = (limit.rlim_cur == RLIM_INFINITY ? 0x7FFFFFFFF000ull : limit.rlim_cur) - available;
  limit.rlim_cur = rlim_t(mapped + 64 * MiB);
  setrlimit(RLIMIT_AS, &limit);
  for (int i = 0; i < 1000; ++i) {
    if (throughEngine) {
      try {
        odrxAlloc(4 * MiB);
      } catch (...) {
        std::_Exit(1);   // failed without the end: wrong
      }
    } else if (!GetFxAlloc()->Allocate(4 * MiB)) {
      std::_Exit(1);
    }
  }
  std::_Exit(2);
}

TEST(OutOfMemory, NearTheEndOfTheAddressSpaceOneReportIsWrittenAndTheProcessEnds)
{
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow memory takes the address space that the limit below hands out, and
  // its own allocator ends the process before the program's can see the shortage.
  GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
  // The kernel's interface, and the engine's allocations, which draw through it.
  for (const bool throughEngine : {false, true}) {
    SCOPED_TRACE(throughEngine ? "the engine" : "the kernel");
    QTemporaryDir dir;
    g_folder = dir.path();
    EXPECT_EXIT(exhaustMemory(throughEngine), ::testing::ExitedWithCode(int(CFxOutOfMemory::kStatusNoMemory & 0xFF)), "");
    QFile marker(dir.filePath("callback.txt"));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("out of memory"));
    const QStringList reports = QDir(dir.path()).entryList({ "*-crash-*.xml" });
    ASSERT_EQ(reports.size(), 1);
    QFile report(dir.filePath(reports.front()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("<exception code=\"0xc0000017\"/>"));
  }
}

} // namespace
