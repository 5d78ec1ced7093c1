#pragma once
// The program's action records (the kernel's CFxActionRecords.h interfaces), their replay
// chains, their copies, and the four kinds kept in macro files with their saver part.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CFxActionRecordPool.h"
#include "CFxActionRecords.h"
#include "OdDbObjectId.h"
#include "OdRxObjectImpl.h"

class CFxPropertyDescription;
class CFxUserCommandImpl;
class CFxSelectionSet;
class OdDbObject;

// What a macro file reader noticed while it passed over damaged parts of the file; each line
// names the place ("line 12: ...").
struct CFxActionLoadNotes
{
  QStringList skipped;
  QString lastName;  // the name of the last command read, shared by the next of that name
  int records = 0;  // records read so far (bounded by kMaxRecords)
  bool full = false;  // kMaxRecords were read: the rest is not
  static constexpr int kMaxRecords = 200000;
  static constexpr int kMaxPoints = 100000;  // points of one picking step
};

// Where a record writes its "action" element: its attributes in the order of the file, then its
// child elements, each between StartChild and EndChild. A tree element takes them, and so does
// the file's stream writer, which keeps no tree of the macro. Names and tags are ASCII literals,
// which a sink may keep.
class CFxActionElementSink
{
public:
  virtual ~CFxActionElementSink() = default;
  virtual void Attribute(QLatin1StringView name, QStringView value) = 0;
  // An attribute whose value holds printable ASCII characters that need no escaping (type
  // words) only.
  virtual void PlainAttribute(QLatin1StringView name, QLatin1StringView value) { Attribute(name, QString(value)); }
  // A number as QString::number writes it.
  virtual void IntAttribute(QLatin1StringView name, int value);
  // Bytes as the base64 text QByteArray::toBase64 gives them.
  virtual void Base64Attribute(QLatin1StringView name, const char* bytes, qsizetype size);
  virtual void StartChild(QLatin1StringView tag) = 0;
  virtual void EndChild() = 0;
  // A sink that writes the file's bytes itself may lend room for up to size bytes of the open
  // element's attributes, laid out as they would be written one by one (' name="value"'), and
  // then be told where they end (Used); null when it lends none (the attributes go one by one).
  virtual char* Room(qsizetype size)
  {
    (void)size;
    return nullptr;
  }
  virtual void Used(const char* end) { (void)end; }
};

class CFxActionElementTree;

// An element of a macro file as the records read it: its tag, its attributes, its line in the
// file and its child elements; a view of the tree that holds them, good while the tree is.
class CFxActionElement
{
public:
  CFxActionElement(const CFxActionElementTree* tree, int index) : m_tree(tree), m_index(index) {}
  QStringView tag() const;
  qint64 line() const;
  bool hasAttribute(QLatin1StringView name) const;
  // The attribute's value; empty when it is missing.
  QStringView attribute(QLatin1StringView name) const;

  // The child elements in the order of the file.
  class Iterator
  {
  public:
    Iterator(const CFxActionElementTree* tree, int index) : m_tree(tree), m_index(index) {}
    CFxActionElement operator*() const { return CFxActionElement(m_tree, m_index); }
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

  private:
    const CFxActionElementTree* m_tree;
    int m_index;
  };
  struct Children
  {
    Iterator first;
    Iterator begin() const { return first; }
    Iterator end() const { return Iterator(nullptr, -1); }
  };
  Children children() const;

private:
  const CFxActionElementTree* m_tree;
  int m_index;
};

// An element with everything below it, as the records read it: the tags, names and values kept
// one after the other in one text, the elements in the order of the file. The file's stream
// reader fills one for each action in turn (its room kept from one action to the next, so that
// reading an action makes no string nor list of its own); a tree element is copied into one.
class CFxActionElementTree
{
public:
  void Clear();
  // A new element, the child of the one open (the root when none is); its attributes follow
  // before any child of it is opened. Close ends the innermost one open.
  void Open(QStringView tag, qint64 line);
  void AddAttribute(QStringView name, QStringView value);
  void Close();
  // How many elements are open.
  int OpenCount() const { return int(m_open.size()); }
  bool IsEmpty() const { return m_nodes.empty(); }
  CFxActionElement Root() const { return CFxActionElement(this, 0); }
  // The tree element and everything below it (its lines the tree's).
  void FromDom(const QDomElement& element);

private:
  friend class CFxActionElement;
  struct Span
  {
    qsizetype at = 0;
    qsizetype size = 0;
  };
  struct Node
  {
    Span tag;
    qint64 line = 0;
    int firstAttribute = 0;
    int attributeCount = 0;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
  };
  struct Attribute
  {
    Span name;
    Span value;
  };
  Span Keep(QStringView text);
  QStringView View(Span span) const { return QStringView(m_text.data() + span.at, span.size); }
  void AddDom(const QDomElement& element);

  std::u16string m_text;
  std::vector<Node> m_nodes;
  std::vector<Attribute> m_attributes;
  std::vector<int> m_open;
};

// The part of the four kinds kept in macro files that writes and reads their "action" element.
class CFxActionSaver
{
public:
  virtual ~CFxActionSaver() = default;
  // Fills an "action" element the caller made (type word, attributes, children).
  virtual bool Save(QDomElement& action) const;
  // The same into any sink, the element's start and end the caller's.
  virtual bool Write(CFxActionElementSink& action) const = 0;
  // Fills this new record from an "action" element.
  virtual bool Load(const QDomElement& action, CFxActionLoadNotes& notes);
  // The same from an element as the file's reader gives it.
  virtual bool Read(const CFxActionElement& action, CFxActionLoadNotes& notes) = 0;

  // One result-buffer node as Qt data-stream bytes in the format of Qt 4.6: the 32-bit type,
  // then by type a double (5001, 5004), a string (5005), three doubles (5009), a 32-bit integer
  // (5010) or nothing (-5001, -5002, -5005, and every other type).
  static QByteArray WriteResBuf(const OdResBufPtr& node);
  // The node read back; null for another type, and for bytes cut short.
  static OdResBufPtr ReadResBuf(QByteArrayView bytes);
};

// The length of the base64 text of size bytes, and the text itself (the standard alphabet, padded
// with '=', as QByteArray::toBase64 gives it) written to out, which has room for that length;
// the end of what was written.
constexpr qsizetype Base64Length(qsizetype size) { return (size + 2) / 3 * 4; }
char* Base64Into(const char* bytes, qsizetype size, char* out);

// The keyword by which a picking step is replayed ("_BOX" for 1 ... "_REMOVE" for 12); empty
// for 0 and any other mode.
CFxString GetSelectionModeKeyword(int mode);
// Whether the text, upper-cased, is one of the twelve selection keywords.
bool IsSelectionModeKeyword(const OdString& text);
// The text of an application variable (CMDLNTEXT, ACTPATH); empty when it has none.
QString TextVariable(const char16_t* name);
// A new node of the same type and value (null for null).
OdResBufPtr CopyResBuf(const OdResBuf* node);

// Writes the saved kinds among records as "action" children of parent; other kinds are passed
// over (the records of a command as the command holds them, in the second form). Reads them back (unknown type words and damaged nodes are skipped with a note).
void SaveActionRecords(QDomElement& parent, const CFxActionRecordArray& records);
// The same into a sink: one "action" child each.
void SaveActionRecords(CFxActionElementSink& parent, const CFxActionRecordArray& records);
void SaveActionRecords(CFxActionElementSink& parent, const CFxUserCommandImpl& command);
void LoadActionRecords(const CFxActionElement& parent, CFxActionRecordArray& records, CFxActionLoadNotes& notes,
                       int depth);
// One "action" element read into a record appended to records (an unknown type word noted and
// skipped; nothing once notes are full).
void LoadActionRecord(const CFxActionElement& action, CFxActionRecordArray& records, CFxActionLoadNotes& notes,
                      int depth);

// Whether the record is one of the four kinds that macros keep and replay.
bool IsMacroRecord(const CFxActionRecord* record);
// A copy of a record (its clone); for a command, the nested records of the kept kinds copied too.
CFxActionRecordPtr CopyMacroRecord(const CFxActionRecord* record);

class CFxUserCommandImpl : public CFxUserCommand, public CFxActionSaver, public CFxPooledRecord
{
public:
  CFxUserCommandImpl() = default;
  CFxUserCommandImpl(const CFxString& name, const CFxString& localName, bool actionMacro);
  CFxUserCommandImpl(QString&& name, QString&& localName, bool actionMacro)
      : m_name(std::move(name)), m_localName(std::move(localName)), m_named(true), m_actionMacro(actionMacro)
  {
  }
  static CFxActionRecordPtr Create(const CFxString& name, const CFxString& localName, bool actionMacro);

  bool HasInput() const override { return true; }
  OdResBufPtr GetInput() const override;
  OdRxObjectPtr clone() const override;
  // A new node each time (null for a record without names).
  OdResBufPtr GetName() const override;
  OdResBufPtr GetLocalName() const override;
  const CFxActionRecordArray& GetActions() const override
  {
    Unhold();
    return m_actions;
  }
  CFxActionRecordArray& GetActions() override
  {
    Unhold();
    return m_actions;
  }
  // The records of the command, handed over when it ends: moved into a block of the record pool
  // (a recording of many commands gives the heap no block of its own for each).
  void TakeActions(CFxActionRecordPtr* first, std::size_t count);
  // How many records the command holds, and each (without making its array).
  unsigned ActionCount() const { return m_heldCount + m_actions.size(); }
  const CFxActionRecordPtr& Action(unsigned index) const
  {
    return index < m_heldCount ? m_held[index] : m_actions[index - m_heldCount];
  }
  ~CFxUserCommandImpl() override;
  bool Write(CFxActionElementSink& action) const override;
  bool Read(const CFxActionElement& action, CFxActionLoadNotes& notes) override;

  void SetRestoreSelection(bool restore) { m_restoreSelection = restore; }
  bool GetRestoreSelection() const { return m_restoreSelection; }
  bool IsActionMacro() const { return m_actionMacro; }
  QString NameText() const;

  int m_loadDepth = 0;  // nesting of the element being read (bounded by the reader)

private:
  // The names are kept as text (a recording keeps one command record for each command run).
  QString m_name;
  QString m_localName;
  bool m_named = false;
  bool m_restoreSelection = false;
  bool m_actionMacro = false;
  // The records handed over (TakeActions) stand before those of the array; they move into the
  // array when it is first asked for.
  void Unhold() const;
  mutable CFxActionRecordPtr* m_held = nullptr;
  mutable unsigned m_heldCount = 0;
  mutable CFxActionRecordArray m_actions;
};

// A text kept in its owner while it is short (a typed value, a keyword, a point's text): no block
// of its own, nothing to give back when the owner dies; a longer one is kept in a text node.
class CFxShortText
{
public:
  static constexpr int kInline = 11;
  void Set(QStringView text);
  void Set(const QString& text);
  bool IsEmpty() const { return m_size == 0 || (m_size < 0 && (!m_long || m_long->isEmpty())); }
  QStringView View() const { return m_size >= 0 ? QStringView(m_chars, m_size) : m_long ? QStringView(*m_long) : QStringView(); }
  QString ToString() const;

private:
  char16_t m_chars[kInline];
  qint8 m_size = -1;  // the length of the text in place; -1 for none or one in m_long
  std::shared_ptr<const QString> m_long;
};

// A prompt's answer as its record keeps it: the value itself for the kinds that answers are
// nearly always (a real 5001 or angle 5004, a string 5005, a point 5009, an integer 5010),
// without a node of its own; a node for any other kind.
class CFxAnswerValue
{
public:
  // A copy of the node's value (none for null).
  void Set(const OdResBuf* node);
  // The value of a node of the type (a point 5009, an integer 5010, a string 5005, a real of
  // any real type), without a node for the kinds kept as values.
  void SetPoint(const OdGePoint3d& point);
  void SetInteger(int value);
  void SetText(const QString& text);
  void SetText(QStringView text);
  void SetReal(int type, double value);
  bool IsNull() const { return m_kind == kNone; }
  int Type() const { return m_type; }
  // A new node of the value (null when none).
  OdResBufPtr Node() const;
  // The value's bytes as a macro file keeps them (CFxActionSaver::WriteResBuf's layout).
  QByteArray Bytes() const;
  // The same in base64, as the file's "result" attribute holds it.
  QString Base64() const;
  // The same as the sink's attribute of the name.
  void WriteBase64(CFxActionElementSink& sink, QLatin1StringView name) const;
  // The bytes of a value of a fixed size or a short text (nearly every answer) laid out in out,
  // which has room for kMaxFixedBytes; their number, or -1 for a value of any other kind.
  static constexpr qsizetype kMaxFixedBytes = 32;
  qsizetype FixedBytes(char* out) const;

private:
  template <class Out> void Put(Out& bytes) const;
  enum Kind : unsigned char
  {
    kNone,
    kReal,
    kText,
    kPoint,
    kInteger,
    kNode
  };
  // A short text in the room of the numbers (a longer one is kept as a node); its length, -1
  // for a null text.
  QStringView TextView() const
  {
    return m_textLength >= 0 ? QStringView(m_chars, m_textLength) : QStringView();
  }
  Kind m_kind = kNone;
  qint8 m_textLength = -1;
  int m_type = 0;
  static constexpr int kInlineText = 12;
  static_assert(kMaxFixedBytes >= 28 && kMaxFixedBytes >= 8 + 2 * kInlineText);
  union
  {
    double m_value[3] = {0.0, 0.0, 0.0};
    char16_t m_chars[kInlineText];
  };
  OdResBufPtr m_node;
};

class CFxUserInteractionImpl : public CFxUserInteraction, public CFxActionSaver, public CFxPooledRecord
{
public:
  CFxUserInteractionImpl() = default;
  explicit CFxUserInteractionImpl(int mode) : m_mode(mode) {}

  bool HasInput() const override { return true; }
  OdResBufPtr GetInput() const override;
  OdRxObjectPtr clone() const override;
  int GetMode() const override { return m_mode; }
  int GetReturnStatus() const override { return m_status; }
  // A new node of the answer each time (null when none).
  OdResBufPtr GetResult() const override { return m_result.Node(); }
  bool Write(CFxActionElementSink& action) const override;
  bool Read(const CFxActionElement& action, CFxActionLoadNotes& notes) override;

  void SetReturnStatus(int status) { m_status = status; }
  void SetRawInput(const CFxString& text) { m_rawInput.Set(text.toQString()); }
  void SetRawInput(QStringView text) { m_rawInput.Set(text); }
  CFxString GetRawInput() const { return CFxString(m_rawInput.ToString()); }
  void SetResult(const OdResBufPtr& result) { m_result.Set(result.get()); }
  void SetResult(const CFxAnswerValue& result) { m_result = result; }
  const CFxAnswerValue& Result() const { return m_result; }
  CFxAnswerValue& Result() { return m_result; }

private:
  int m_mode = 0;
  int m_status = 5100;
  CFxAnswerValue m_result;
  CFxShortText m_rawInput;
};

class CFxUserSelectionImpl : public CFxUserSelection, public CFxActionSaver, public CFxPooledRecord
{
public:
  CFxUserSelectionImpl() = default;
  explicit CFxUserSelectionImpl(int mode) : m_mode(mode) {}

  bool HasInput() const override { return true; }
  OdResBufPtr GetInput() const override;
  OdRxObjectPtr clone() const override;
  int GetMode() const override { return m_mode; }
  unsigned GetStepCount() const override { return unsigned(m_stepModes.size()); }
  int GetStepMode(unsigned index) const override;
  CFxString GetStepKeyword(unsigned index) const override;
  const OdArray<OdGePoint3d>& GetStepPoints(unsigned index) const override;
  const std::vector<OdDbHandle>& GetHandles() const override { return m_handles; }
  const std::vector<OdRxClass*>& GetClasses() const override { return m_classes; }
  bool Write(CFxActionElementSink& action) const override;
  bool Read(const CFxActionElement& action, CFxActionLoadNotes& notes) override;

  void AddStep(int mode, const OdArray<OdGePoint3d>& points);
  void SetReturnStatus(int status) { m_status = status; }
  int GetStatus() const { return m_status; }
  void SetResult(const OdResBufPtr& result) { m_result = result; }
  OdResBufPtr GetResultNode() const { return m_result; }
  void SetSelectionSet(CFxSelectionSet* set) { m_set = set; }
  CFxSelectionSet* GetSelectionSet() const { return m_set; }
  // The handles and classes of the set's objects (nothing without a set); an object that
  // cannot be opened gets a null class.
  void CaptureSelection();
  // The same from ids the prompt reported.
  void CaptureIds(const std::vector<OdDbObjectId>& ids);

private:
  int m_mode = 0;
  std::vector<OdDbHandle> m_handles;
  std::vector<OdRxClass*> m_classes;
  OdArray<OdArray<OdGePoint3d>> m_stepPoints;
  OdArray<int> m_stepModes;
  CFxSelectionSet* m_set = nullptr;
  int m_status = 5100;
  OdResBufPtr m_result;
};

class CFxPropertyChangedImpl : public CFxPropertyChanged, public CFxActionSaver, public CFxPooledRecord
{
public:
  CFxPropertyChangedImpl() = default;
  CFxPropertyChangedImpl(OdDbObject* object, const CFxPropertyDescription* description, const CFxVariant& value,
                         const CFxVariant& tag);

  bool HasInput() const override { return false; }
  OdResBufPtr GetInput() const override { return OdResBufPtr(); }
  OdRxObjectPtr clone() const override;
  const CFxPropertyDescription* GetDescription() const override { return m_description; }
  CFxString GetName() const override { return m_name; }
  CFxString GetCategory() const override { return m_category; }
  CFxVariant GetValue(CFxDocument* document) const override;
  CFxVariant GetTag(CFxDocument* document) const override;
  OdRxClass* GetObjectClass() const override { return m_class; }
  OdDbHandle GetObjectHandle() const override { return m_handle; }
  bool Write(CFxActionElementSink& action) const override;
  bool Read(const CFxActionElement& action, CFxActionLoadNotes& notes) override;

private:
  const CFxPropertyDescription* m_description = nullptr;
  CFxString m_name;
  CFxString m_category;
  QByteArray m_value;
  QByteArray m_tag;
  OdRxClass* m_class = nullptr;
  OdDbHandle m_handle;
};

// A property snapshot: the values of an object's properties by description.
using CFxPropertySnapshot = std::map<const CFxPropertyDescription*, CFxVariant>;
CFxPropertySnapshot CollectProperties(const OdDbObject* object);
std::vector<CFxPropertyChangedPtr> DiffProperties(OdDbObject* object, const CFxPropertySnapshot& before,
                                                  const CFxPropertySnapshot& after);

// The fresh twins that new objects are compared with, shared by the records of one recording:
// a twin is a fresh object of the class with the defaults its drawing gives new entities (the
// current layer, linetype, colour, lineweight and linetype scale), so objects of one class made
// under the same defaults share one twin, which nothing changes. A recording of many objects
// then keeps a few twins rather than one object for each.
class CFxFreshTwins
{
public:
  // The twin for a new object of the class (null when the class makes none).
  OdRxObjectPtr Get(const OdDbObject* object, OdRxClass* cls);
  void Clear()
  {
    m_twins.clear();
    m_lastClass = nullptr;
  }

private:
  struct Twin
  {
    OdRxClass* cls = nullptr;
    const OdDbDatabase* database = nullptr;
    OdDbObjectId layer;
    OdDbObjectId linetype;
    int color = 0;
    int lineWeight = 0;
    double linetypeScale = 0.0;
    OdRxObjectPtr object;
  };
  std::vector<Twin> m_twins;  // the last few, the latest first
  OdRxClass* m_lastClass = nullptr;
  bool m_lastIsEntity = false;
};

class CFxObjectAddedImpl : public CFxObjectAdded, public CFxPooledRecord
{
public:
  CFxObjectAddedImpl() = default;
  // Its changes taken at once.
  explicit CFxObjectAddedImpl(OdDbObject* object);
  // A record whose changes are taken when they are first needed (TakeChanges): it keeps the
  // object's id and a fresh object of its class with the defaults of the moment, and compares
  // them when asked. The recorder makes these, and has the changes taken before the object is
  // opened for change again; a recording of many objects then costs no property reading at all
  // unless its records are read.
  static OdSmartPtr<CFxObjectAddedImpl> Deferred(OdDbObject* object, CFxFreshTwins* twins = nullptr);
  bool HasInput() const override { return false; }
  OdResBufPtr GetInput() const override { return OdResBufPtr(); }
  OdRxClass* GetObjectClass() const override { return m_class; }
  const std::vector<CFxPropertyChangedPtr>& GetChanges() const override
  {
    TakeChanges();
    return m_changes;
  }
  OdDbHandle GetObjectHandle() const override { return m_handle; }
  // Takes the changes of a deferred record from its object as it is now (none when the object
  // can no longer be opened); nothing for a record whose changes are taken.
  void TakeChanges() const;
  bool IsDeferred() const { return !m_fresh.isNull(); }

private:
  OdRxClass* m_class = nullptr;
  mutable std::vector<CFxPropertyChangedPtr> m_changes;
  OdDbHandle m_handle;
  // Deferred: the object and the fresh object it is compared with; released once compared.
  OdDbObjectId m_id;
  mutable OdRxObjectPtr m_fresh;
};

class CFxObjectModifiedImpl : public CFxObjectModified, public CFxPooledRecord
{
public:
  CFxObjectModifiedImpl() = default;
  explicit CFxObjectModifiedImpl(OdDbObject* object);
  bool HasInput() const override { return false; }
  OdResBufPtr GetInput() const override { return OdResBufPtr(); }
  OdRxClass* GetObjectClass() const override { return m_class; }
  const std::vector<CFxPropertyChangedPtr>& GetChanges() const override { return m_changes; }
  OdDbHandle GetObjectHandle() const override { return m_handle; }
  void TakeSnapshot(const OdDbObject* object)
  {
    m_snapshot = std::make_unique<CFxPropertySnapshot>(CollectProperties(object));
  }
  void CompareWithSnapshot(OdDbObject* object);

private:
  OdRxClass* m_class = nullptr;
  std::unique_ptr<CFxPropertySnapshot> m_snapshot;  // taken when the object is opened for change; dropped when compared
  std::vector<CFxPropertyChangedPtr> m_changes;
  OdDbHandle m_handle;
};

class CFxSysVarChangedImpl : public CFxSysVarChanged, public CFxPooledRecord
{
public:
  CFxSysVarChangedImpl() = default;
  explicit CFxSysVarChangedImpl(const CFxString& name) : m_name(name) {}
  bool HasInput() const override { return false; }
  OdResBufPtr GetInput() const override { return OdResBufPtr(); }
  CFxString GetName() const override { return m_name; }
  // A node of the value (a new one each time for a value kept without a node).
  OdResBufPtr GetValue() const override { return m_value.isNull() ? m_compact.Node() : m_value; }
  // Keeps a copy of the node: a single node of the kinds answers are (a real, angle, string,
  // point or integer) as its value alone, which a recording of many changes keeps in the
  // record rather than in a node of its own.
  void SetValue(const OdResBufPtr& value)
  {
    m_compact.Set(nullptr);
    m_value.release();
    if (IsCompact(value))
      m_compact.Set(value.get());
    else
      m_value = CopyResBuf(value.get());
  }
  // The same for a node handed over: one of any other kind that nothing else holds (a
  // variable's value made for the caller) is kept as it is.
  void TakeValue(OdResBufPtr&& value)
  {
    const OdResBuf* node = value.get();
    if (!IsCompact(value) && node && typeid(*node) == typeid(OdRxObjectImpl<OdResBuf>) &&
        node->numRefs() == 1 && !node->next()) {
      m_compact.Set(nullptr);
      m_value = std::move(value);
    } else {
      SetValue(value);
    }
  }

private:
  static bool IsCompact(const OdResBufPtr& value)
  {
    if (value.isNull() || value->next())
      return false;
    switch (value->restype()) {
      case OdResBuf::kRtDouble:
      case OdResBuf::kRtAngle:
      case OdResBuf::kRtString:
      case OdResBuf::kRtPoint3d:
      case OdResBuf::kRtInt32: return true;
      default: return false;
    }
  }

  CFxString m_name;
  CFxAnswerValue m_compact;
  OdResBufPtr m_value;
};

class CFxCustomActionImpl : public CFxCustomAction, public CFxPooledRecord
{
public:
  CFxCustomActionImpl() = default;
  CFxCustomActionImpl(void* owner, std::vector<CFxCustomActionData> data) : m_owner(owner), m_data(std::move(data)) {}
  bool HasInput() const override { return false; }
  OdResBufPtr GetInput() const override { return OdResBufPtr(); }
  OdRxObjectPtr clone() const override;
  void* GetOwner() const override { return m_owner; }
  unsigned GetDataCount() const override { return unsigned(m_data.size()); }
  const CFxCustomActionData& GetData(unsigned index) const override { return m_data.at(index); }

private:
  void* m_owner = nullptr;
  std::vector<CFxCustomActionData> m_data;
};

// A new reference-counted record of the class.
template <class T, class... Args>
OdSmartPtr<T> NewRecord(Args&&... args)
{
  return OdSmartPtr<T>(static_cast<T*>(new OdRxObjectImpl<T>(std::forward<Args>(args)...)), kOdRxObjAttach);
}
