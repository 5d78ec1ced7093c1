#pragma once
// The one check of where a file the program writes under a user's name may go: every writer of
// a whole file (a drawing saved, a page exported, entities written as a drawing of their own)
// asks it before writing a byte, so that none of them puts a regular file in place of a FIFO, a
// device or a folder.
#include <QString>

class CFxWriteTarget
{
public:
  // Where a file written under name goes: name itself when nothing has that name yet or it
  // names a regular file that can be written; the file a link leads to, when that is such a
  // file (the link stays). Anything else (a read-only file, a folder, a FIFO, a device, a
  // socket, a link to nothing or to any of these) is refused: false, path set to name, and
  // reason (translated) says what name is, as "/a/b is a FIFO, not a file.".
  static bool Resolve(const QString& name, QString& path, QString& reason);
};
