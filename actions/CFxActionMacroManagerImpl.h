#pragma once
// CFxActionMacroManagerImpl: every action macro of the program, each registered on the command
// stack under its name and kept in the macro folder (ACTPATH) as "<name>.am". Start-up lists
// the files of the folder and reads the name of each (its records are read when it is first
// played or shown); shutdown writes every macro read since back to the file it came from
// (renamed when its name changed). Names are unique ignoring case and never hold a path separator or "..".
#include <QString>
#include <QStringList>

#include "CFxActionMacroImpl.h"
#include "CFxActionMacroManager.h"

class CFxActionMacroManagerImpl : public CFxActionMacroManager
{
public:
  CFxActionMacroManagerImpl();
  ~CFxActionMacroManagerImpl() override;

  CFxString GetNewMacroName() override;
  unsigned GetMacroCount() const override { return unsigned(m_macros.size()); }
  CFxActionMacro* FindMacro(const CFxString& name) override;
  CFxActionMacro* GetMacro(unsigned index) override;
  bool AddMacro(const CFxActionRecordArray& records, const CFxString& name, bool write) override;
  void DeleteMacro(const CFxString& name) override;
  bool RenameMacro(const CFxString& oldName, const CFxString& newName) override;
  bool CopyMacro(const CFxString& name, const CFxString& newName) override;
  void PlayMacro(const CFxString& name) override;

  // Start-up: the record classes registered, the recording commands added, every macro file of
  // the folder listed by its macro's name. Shutdown: every macro read since written back, the
  // commands removed, the classes unregistered.
  void Initialize();
  void Uninitialize();
  bool IsInitialized() const { return m_initialized; }

  // The macro folder (ACTPATH; derived and set when empty).
  QString GetMacroFolder() const;
  // The file of a macro name; empty when the name is unusable or there is no folder.
  QString GetMacroFilePath(const CFxString& name) const;
  // Whether a name can name a macro: not empty, no path separator, no "..", no characters that
  // file names or the command line cannot carry.
  static bool IsUsableName(const QString& name);
  int FindMacroIndex(const CFxString& name, CFxActionMacroImplPtr* macro = nullptr) const;
  // What the last start-up or file operation reported (files refused, parts skipped).
  const QStringList& Problems() const { return m_problems; }

private:
  struct Entry
  {
    CFxActionMacroImplPtr macro;
    QString file;  // the file it was read from or last written to; empty until then
    bool clean = false;  // the file holds the macro as it is (read or written since a change)
  };
  bool Register(const CFxActionMacroImplPtr& macro);
  void Unregister(const CFxActionMacroImplPtr& macro);
  bool WriteEntry(Entry& entry, QString* error);

  std::vector<Entry> m_macros;
  int m_nextNumber = 1;
  bool m_initialized = false;
  QStringList m_problems;
};
