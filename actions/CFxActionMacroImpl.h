#pragma once
// CFxActionMacroImpl: one action macro: its name, its top-level records, and the command of
// that name which plays it in the active document (recorded commands sent again as typed input
// with their answers, recorded property changes applied to the pickfirst set). Playback is one
// undo step.
#include <QDomElement>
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
  unsigned GetActionCount() const override { return unsigned(m_actions.size()); }
  const CFxActionRecord* GetAction(unsigned index) const override;
  CFxActionRecord* GetAction(unsigned index) override;
  const CFxActionRecordArray& Actions() const { return m_actions; }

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
  bool SaveMacro(QDomElement& root) const;
  bool ReadMacroFile(const CFxString& path, QString* error = nullptr, QStringList* skipped = nullptr);
  bool LoadMacro(const QDomElement& root, QStringList* skipped = nullptr);
  // The macro as its file's bytes.
  QByteArray ToBytes() const;

private:
  CFxString m_name;
  CFxString m_localName;
  CFxActionRecordArray m_actions;
};
typedef OdSmartPtr<CFxActionMacroImpl> CFxActionMacroImplPtr;
