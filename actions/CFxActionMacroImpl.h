#pragma once
// CFxActionMacroImpl: one action macro: its name, its top-level records, and the command of
// that name which plays it in the active document (recorded commands sent again as typed input
// with their answers, recorded property changes applied to the pickfirst set). Playback is one
// undo step.
#include <QDomElement>
#include <QIODevice>
#include <QStringList>

#include "CFxActionMacro.h"
#include "CFxActionRecordsImpl.h"
#include "CFxCommand.h"

class CFxActionMacroImpl : public CFxActionMacro, public CFxCommand
{
public:
  // The largest macro file read, and the deepest nesting of commands in it.
  static constexpr qint64 kFileCap = 64 * 1024 * 1024;
  static constexpr int kMaxDepth = 32;

  static OdSmartPtr<CFxActionMacroImpl> Create();

  // ---- CFxActionMacro
  const CFxString& GetName() const override { return m_name; }
  unsigned GetActionCount() const override { return unsigned(Actions().size()); }
  const CFxActionRecord* GetAction(unsigned index) const override;
  CFxActionRecord* GetAction(unsigned index) override;
  // The records; a macro known by its file alone reads them first.
  const CFxActionRecordArray& Actions() const;

  // ---- Command
  const OdString groupName() const override { return CFxActionMacro::GroupName(); }
  const OdString globalName() const override { return OdString(m_name.toQString()); }
  const OdString localName() const override { return OdString(m_localName.toQString()); }
  // The pickfirst set survives the start: recorded property changes play on it.
  OdInt32 flags() const override { return OdEdCommand::flags() | kUsePickset; }

  void SetNames(const CFxString& name, const CFxString& localName);
  // Appends copies of the records of the four kept kinds (nested ones too).
  void CopyActions(const CFxActionRecordArray& source);
  // Plays the macro: 5100, or -5002 when the user cancelled a prompt of it.
  int Run(OdEdCommandContext* context) override;
  // Applies a recorded property change to every object of the pickfirst set; a chain of one
  // node whose type is the status.
  OdResBufPtr PlayPropertyChange(OdEdCommandContext* context, const CFxPropertyChangedPtr& record);

  // The macro file: written through a temporary file that replaces the old one only when all
  // of it was written (false on any failure, error saying why); read as hostile input (false
  // when it is refused or is no XML, with error naming the file and the place; damaged parts
  // skipped, each noted in skipped).
  bool WriteMacroFile(const CFxString& path, QString* error = nullptr) const;
  // The same for a macro of that name and those records (size: the bytes written).
  static bool WriteMacroFile(const CFxString& path, const CFxString& name, const CFxActionRecordArray& records,
                             QString* error = nullptr, qint64* size = nullptr);
  bool SaveMacro(QDomElement& root) const;
  bool ReadMacroFile(const CFxString& path, QString* error = nullptr, QStringList* skipped = nullptr);
  // The same over the file's bytes (file names it in the error and the notes): the name of its
  // root and its records, which are left as they were when it is refused.
  static bool ReadMacro(const QByteArray& bytes, const QString& file, QString* name, CFxActionRecordArray& records,
                        QString* error = nullptr, QStringList* skipped = nullptr);
  bool LoadMacro(const QDomElement& root, QStringList* skipped = nullptr);

  // Start-up knows a macro by its name alone: read from the root element of its file, the rest
  // of the file read when the records are first asked for (played, listed, copied or written).
  // ReadMacroName refuses (error saying why and where) a file too large, that is no XML before
  // its root element, or that is cut short: its last bytes do not close the root element (read
  // from the end of the file, not through it; an empty root's file is read to its end).
  static bool ReadMacroName(const QString& path, QString* name, QString* error = nullptr);
  void SetPendingFile(const QString& path);
  bool IsLoaded() const { return m_pendingFile.isEmpty(); }
  // Reads the pending file now: false when it was refused, now or before (the macro then has
  // no records, and its file is never written over); what was refused or skipped goes to the
  // problems given, else is kept for TakeLoadNotes.
  bool LoadPending(QStringList* problems = nullptr) const;
  bool IsRefused() const { return m_refused; }
  QStringList TakeLoadNotes() const;
  // The macro as its file's bytes.
  QByteArray ToBytes() const;
  static QByteArray ToBytes(const CFxString& name, const CFxActionRecordArray& records);
  // Writes them to the device; false when the device failed.
  static bool WriteMacro(QIODevice& device, const CFxString& name, const CFxActionRecordArray& records);

private:
  CFxString m_name;
  CFxString m_localName;
  // Read on first use from m_pendingFile (then emptied); what that read reported.
  mutable CFxActionRecordArray m_actions;
  mutable QString m_pendingFile;
  mutable QStringList m_loadNotes;
  mutable bool m_refused = false;
};
typedef OdSmartPtr<CFxActionMacroImpl> CFxActionMacroImplPtr;
