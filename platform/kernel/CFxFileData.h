#pragma once
// CFxFileData: what the program knows of a drawing's file: its path, file type, DWG and FLX
// versions, whether it is read-only, and the edit lock that keeps other program runs and
// users from replacing it while it is open here. The lock is a lock file beside the drawing
// ("<path>.lck", holding the owner's process id and host), stale locks of ended processes
// being taken over.
#include "CFxString.h"

#include <memory>

class QLockFile;

class CFxFileData
{
public:
  enum FileType { kDwg = 0, kDxf = 1, kDxb = 2, kFlx = 3, kDwf = 4, kDwt = 5, kShp = 6, kUnknown = -1 };
  typedef int FlxVersion;

  // A new descriptor of the file at the path; an empty path gives an unnamed descriptor. The
  // file type follows the extension, the DWG version is the engine's current one.
  static CFxFileData* Create(const CFxString& path);
  ~CFxFileData();
  CFxFileData(const CFxFileData&) = delete;
  CFxFileData& operator=(const CFxFileData&) = delete;

  // Takes path, type, versions and read-only flag of the other descriptor (not its lock).
  void CopyFrom(const CFxFileData& other);

  bool IsReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  CFxString GetPath() const { return m_path; }
  // A path other than the present one ends the new-drawing mark: the drawing has a file now.
  void SetPath(const CFxString& path);
  // A drawing that has no file of its own yet and carries an automatic name (or the name its
  // creator gave it); saving it under a path ends the mark.
  bool IsNewDrawing() const { return m_newDrawing; }
  void SetNewDrawing(bool isNew) { m_newDrawing = isNew; }
  // The next automatic name of a new drawing: the prefix (AUTONEWNAME; "Drawing" when empty),
  // a number counted up over the program's run, and ".dwg".
  static CFxString GetAutoName(const CFxString& prefix);
  FileType GetFileType() const { return m_type; }
  void SetFileType(FileType type) { m_type = type; }
  int GetDwgVersion() const { return m_dwgVersion; }
  void SetDwgVersion(int version) { m_dwgVersion = version; }
  FlxVersion GetFlxVersion() const { return m_flxVersion; }
  void SetFlxVersion(FlxVersion version) { m_flxVersion = version; }

  // Takes (true) or releases (false) the edit lock; true when the lock is then as asked.
  bool SetLocked(bool locked);
  // This descriptor holds the lock.
  bool IsLocked() const;
  // Another program run or user holds the lock of this path.
  bool IsLockedByOther() const;
  // Who holds the lock of this path when another program run does (its process and host);
  // empty when nobody else holds it.
  CFxString LockHolder() const;

  // The file type of a path by its extension.
  static FileType FileTypeOf(const CFxString& path);

private:
  CFxFileData() = default;
  CFxString lockPath() const;

  CFxString m_path;
  FileType m_type = kDwg;
  int m_dwgVersion = 0;
  FlxVersion m_flxVersion = 0;
  bool m_readOnly = false;
  bool m_newDrawing = false;
  std::unique_ptr<QLockFile> m_lock;
};
