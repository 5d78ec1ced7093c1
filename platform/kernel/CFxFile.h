#pragma once
// CFxFile: questions about files that the kernel answers without opening them.
#include "CFxString.h"

#include <QIODeviceBase>

class CFxFile
{
public:
  // Whether the named file could be opened in the mode (Qt open-mode flags) by this process.
  // Reading needs an existing, readable file. Writing needs a writable file, or, where the
  // mode lets the file be created (not ExistingOnly), a writable folder to create it in; a
  // NewOnly mode needs the file to be missing. A folder is never a file that can be opened.
  // A mode that neither reads nor writes asks whether the file exists. Nothing is created or
  // changed.
  static bool access(const CFxString& name, QIODeviceBase::OpenMode mode);
};
