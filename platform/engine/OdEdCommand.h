#pragma once
// A command of the command stack: group, global and local name, flags and what it does.
#include "OdRxObject.h"
#include "OdString.h"

class OdEdCommandContext;
class OdRxModule;

class OdEdCommand : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdCommand);

  enum Flags {
    kModal = 0x00000000,
    kTransparent = 0x00000001,
    kUsePickset = 0x00000002,
    kRedraw = 0x00000004,
    kNoPerspective = 0x00000008,
    kNoMultiple = 0x00000010,
    kNoTilemode = 0x00000020,
    kNoPaperspace = 0x00000040,
    kNoOEM = 0x00000100,
    kUndefined = 0x00000200,
    kInProgress = 0x00000400,
    kDefun = 0x00000800,
    kNoNewStack = 0x00010000,
    kNoInternalLock = 0x00020000,
    kDocReadLock = 0x00080000,
    kDocExclusiveLock = 0x00100000,
    kSession = 0x00200000,
    kInterruptible = 0x00400000,
    kNoHistory = 0x00800000,
    kNoUndoMarker = 0x01000000,
    kNoBlockEditor = 0x02000000
  };

  virtual const OdString groupName() const = 0;
  // The name typed in any language (in this system it starts with an underscore).
  virtual const OdString globalName() const = 0;
  // The name in the user's language; the global name unless overridden.
  virtual const OdString localName() const { return globalName(); }
  virtual void execute(OdEdCommandContext* context) = 0;
  virtual OdRxModule* module() const { return nullptr; }
  // The command's flags; kUndefined is set while the command is undefined.
  virtual OdInt32 flags() const { return m_undefined ? kUndefined : kModal; }
  // Undefines the command (it stays registered; the caller decides what undefined means).
  virtual void undefine(bool undefIt) { m_undefined = undefIt; }
  bool isUndefined() const { return (flags() & kUndefined) != 0; }

private:
  bool m_undefined = false;
};

typedef OdSmartPtr<OdEdCommand> OdEdCommandPtr;
