#pragma once
// CFxStartupDrawingRead: the drawing named on the command line, read by the engine on a worker
// thread while the program is still starting (the modules, the profile, the main window), so
// that the start-up document finds it read.
//
// Start makes the drawing object of the host services' class on the calling (GUI) thread and
// has a worker thread fill it from the file with the engine's reader alone. The reader touches
// no Qt widget, no host service and no variable of the program; what it shares with the GUI
// thread (the class dictionary, the object pool, the table of object reactors, the code pages,
// the program's extents cache) is locked. Everything else an open does (the file's type, the
// messages, the fix-ups, the read-only flag and the lock, recovery) still runs on the GUI
// thread at the moment of the open, as for any other file, but for the alignment of a DXF
// drawing's texts, which touches the drawing alone and is done on the worker after the read.
//
// Only the start-up document's open may take the read (a TakeScope on its stack), and only its
// first engine read: that read takes it when its stream is the same file, unchanged (its
// canonical path, device, inode, size and modification time as when the worker started), read
// from its start without a password or partial loading, and the worker's read succeeded.
// Otherwise the worker's drawing is dropped before the file is read as usual, so that a file
// that fails to read says so exactly as it would have. A read that no open takes is dropped at
// the end of the scope or of the services. Every call is the GUI thread's.
#include "OdDbDatabase.h"
#include "OdStreamBuf.h"
#include "OdString.h"

#include <QString>

#include <functional>

class CFxHostAppServicesImpl;

class CFxStartupDrawingRead
{
public:
  // Starts reading the file (a path as given, relative to the current folder) into a new
  // drawing of the host's class; false when it is no regular file, the drawing could not be
  // made or a read was started already.
  static bool Start(CFxHostAppServicesImpl* host, const QString& path);

  // While one lives, the first engine read may take the drawing read at start-up; the read is
  // dropped at the end of the outermost scope, taken or not. When that read finds the worker
  // still reading, it first calls the outermost scope's whileReading (the caller's use of the
  // wait: the program paints its windows), then waits.
  class TakeScope
  {
  public:
    explicit TakeScope(std::function<void()> whileReading = {});
    ~TakeScope();
    TakeScope(const TakeScope&) = delete;
    TakeScope& operator=(const TakeScope&) = delete;
  };

  // The engine read of a stream asks first: the drawing read at start-up when it may take it
  // (see above; waits for the worker), else null, the read dropped when there was one.
  static OdDbDatabasePtr Take(OdStreamBuf* stream, bool partialLoad, const OdString& password);
  // Whether the drawing is the one Take gave last, a DXF drawing whose texts the worker aligned
  // already (CFxDrawingFixUps::AlignTexts); asked once, right after Take.
  static bool TakeTextsAligned(const OdDbDatabase* database);

  // Whether a read was started and its worker is still reading (the drawing not yet read).
  static bool IsReading();

  // Waits for the worker and drops a read that was not taken.
  static void Drop();

  // What happened since the process started: reads started, drawings taken, reads dropped.
  struct Counts
  {
    int started = 0;
    int taken = 0;
    int dropped = 0;
  };
  static Counts GetCounts();
};
