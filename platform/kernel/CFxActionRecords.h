#pragma once
// The action records of action macros: what a document's action recorder notices (a command
// run, a prompt's answer, an object selection, a property change, an object added or changed,
// a variable change, a custom action) and what a macro plays back. Records are reference
// counted run-time classes; the program implements each interface (actions/). Command, input
// and selection records replay as input (HasInput, GetInput: a result-buffer chain whose first
// node names the command and whose following nodes answer its prompts); the others do not.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

#include "CFxString.h"
#include "CFxVariant.h"
#include "OdArray.h"
#include "OdDbHandle.h"
#include "OdGePoint3d.h"
#include "OdResBuf.h"
#include "OdRxObject.h"

class CFxDocument;
class CFxPropertyDescription;
class OdRxClass;

class CFxActionRecord : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CFxActionRecord);
  // Whether the record replays as input, and its chain (new nodes on every call; null when none).
  virtual bool HasInput() const = 0;
  virtual OdResBufPtr GetInput() const = 0;
};
typedef OdSmartPtr<CFxActionRecord> CFxActionRecordPtr;
typedef OdArray<CFxActionRecordPtr> CFxActionRecordArray;

class CFxUserCommand : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxUserCommand);
  // 5005 nodes with the command's global and local names (null in a record not yet loaded).
  virtual OdResBufPtr GetName() const = 0;
  virtual OdResBufPtr GetLocalName() const = 0;
  // The records made while the command ran, in order.
  virtual const CFxActionRecordArray& GetActions() const = 0;
  virtual CFxActionRecordArray& GetActions() = 0;
};

class CFxUserInteraction : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxUserInteraction);
  // The prompt kind: 0 point, 1 angle, 2 distance, 3 orientation, 4 corner, 5 scale factor,
  // 6 string, 7 keyword, 8 colour, 9 integer, 10 real.
  virtual int GetMode() const = 0;
  virtual int GetReturnStatus() const = 0;
  virtual OdResBufPtr GetResult() const = 0;
};

class CFxUserSelection : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxUserSelection);
  // 0 a single object, 1 a nested object, 2 a selection set.
  virtual int GetMode() const = 0;
  virtual unsigned GetStepCount() const = 0;
  // The picking step's mode (0 pick, 1 box ... 12 remove), keyword and points; OdError
  // eInvalidIndex when index is not below the count.
  virtual int GetStepMode(unsigned index) const = 0;
  virtual CFxString GetStepKeyword(unsigned index) const = 0;
  virtual const OdArray<OdGePoint3d>& GetStepPoints(unsigned index) const = 0;
  virtual const std::vector<OdDbHandle>& GetHandles() const = 0;
  virtual const std::vector<OdRxClass*>& GetClasses() const = 0;
};

class CFxPropertyChanged : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxPropertyChanged);
  // Null in a record read from a file.
  virtual const CFxPropertyDescription* GetDescription() const = 0;
  virtual CFxString GetName() const = 0;
  virtual CFxString GetCategory() const = 0;
  // The new value and the property's sub-item, read back for a document.
  virtual CFxVariant GetValue(CFxDocument* document) const = 0;
  virtual CFxVariant GetTag(CFxDocument* document) const = 0;
  virtual OdRxClass* GetObjectClass() const = 0;
  virtual OdDbHandle GetObjectHandle() const = 0;
};
typedef OdSmartPtr<CFxPropertyChanged> CFxPropertyChangedPtr;

class CFxObjectAdded : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxObjectAdded);
  virtual OdRxClass* GetObjectClass() const = 0;
  // The properties in which the new object differs from a fresh object of its class.
  virtual const std::vector<CFxPropertyChangedPtr>& GetChanges() const = 0;
  virtual OdDbHandle GetObjectHandle() const = 0;
};

class CFxObjectModified : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxObjectModified);
  virtual OdRxClass* GetObjectClass() const = 0;
  // The properties that differ from those the object had when it was opened for change.
  virtual const std::vector<CFxPropertyChangedPtr>& GetChanges() const = 0;
  virtual OdDbHandle GetObjectHandle() const = 0;
};

class CFxSysVarChanged : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxSysVarChanged);
  virtual CFxString GetName() const = 0;
  virtual OdResBufPtr GetValue() const = 0;
};

// One value that the code recording a custom action hands in; only that code knows its meaning.
class CFxCustomActionData
{
public:
  CFxCustomActionData() = default;
  CFxCustomActionData(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}
  CFxCustomActionData(const CFxCustomActionData&) = default;
  CFxCustomActionData& operator=(const CFxCustomActionData&) = default;
  virtual ~CFxCustomActionData() = default;
  const QString& GetName() const { return m_name; }
  const QVariant& GetValue() const { return m_value; }

private:
  QString m_name;
  QVariant m_value;
};

class CFxCustomAction : public CFxActionRecord
{
public:
  ODRX_DECLARE_MEMBERS(CFxCustomAction);
  virtual void* GetOwner() const = 0;
  virtual unsigned GetDataCount() const = 0;
  // std::out_of_range when index is not below the count.
  virtual const CFxCustomActionData& GetData(unsigned index) const = 0;
};

// The record classes in the order they are registered and unregistered.
void CFxActionRecordClassesInit();
void CFxActionRecordClassesUninit();
