// CFxAPIImpl: construction, helpers, and the chain operations: building, copying and freeing
// chains, strings and blocks, value classes, group-node builders and the conversion between
// add-on chains and the engine's.
#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CKVTWrapper.h"
#include "CFxLISPEngine.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTMemory.h"
#include "KVTNames.h"
#include "KVTText.h"
#include "OdDbDatabase.h"
#include "OdDbSelectionSet.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <cstring>

namespace {

// Returned by the CopyStringOut pair when the new string is null.
constexpr int kNoMemory = -5000;
// Goes to the drawing's ERRNO when BuildFrom meets a code whose value class it has no case for.
constexpr int kErrnoUnsupportedCode = 13;
constexpr int kErrnoNotAppended = 52;
// The AppendToList pair and the group-node builders answer with these two values, not with the
// KVT_RESULT codes used elsewhere here, so the two kinds of status must not be mixed.
constexpr int kBuilderOk = 0;
constexpr int kBuilderFailed = -1;

// Gives the character type of a node's texts, so that BuildFrom reads a text argument with the
// right pointer type. The primary template has no body: any other node type fails to compile.
template <class Node> struct CharOf;
template <> struct CharOf<kvt_resbufW> { using type = char16_t; };
template <> struct CharOf<kvt_resbufA> { using type = char; };

// Overloaded on the character width so that BuildFrom can convert either kind of text with the
// same call.
QString TextFrom(const char16_t* text) { return KVTText::FromW(text); }
QString TextFrom(const char* text) { return KVTText::FromA(text); }

} // namespace

// The table utilities are given a function, not a database pointer, so that the drawing can be
// looked up at the moment it is needed.
CFxAPIImpl::CFxAPIImpl()
  : m_tableUtils([this] { return Drawing(); })
{
  // What an add-on of this document installed goes when its engine closes the library.
  m_closingListener = CFxLISPEngine::AddLibraryClosingListener([this](const void* base, const void* document, bool) {
    // The null test matters: without it a null document would match an object whose GetDocument()
    // gives null, and its hooks would be dropped.
    if (document && document == static_cast<const void*>(GetDocument()))
      ReleaseFunctionsOf(base);
  });
}

CFxAPIImpl::~CFxAPIImpl()
{
  // The listener captures this, so it is removed before anything it could reach is torn down.
  CFxLISPEngine::RemoveLibraryClosingListener(m_closingListener);
  ReleaseImageTrackers();
}

void CFxAPIImpl::ReleaseFunctionsOf(const void* base)
{
  // Generic over the function type, because the two reactors and the tracker list each test their
  // own kind of callback against the library's address.
  const auto in = [base](auto function) { return CFxLISPEngine::FunctionIn(reinterpret_cast<const void*>(function), base); };
  m_databaseReactor.RemoveWhere(in);
  m_selectReactor.RemoveWhere(in);
  // The matching trackers are collected first and removed in a second loop, so that
  // m_imageTrackers is not being walked while RemoveImageTracker runs.
  std::vector<void*> trackers;
  for (const ImageTracker& t : m_imageTrackers)
    if (in(t.painter))
      trackers.push_back(t.tracker);
  for (void* tracker : trackers)
    RemoveImageTracker(tracker);
}

OdDbDatabase* CFxAPIImpl::Drawing()
{
  return GetFxDatabaseOrNull();
}

void CFxAPIImpl::SetErrno(int value)
{
  if (CFxDatabase* db = GetFxDatabaseOrNull())
    db->setERRNO(short(value));
}

double CFxAPIImpl::Elevation(OdDbDatabase* database)
{
  if (!database)
    return 0.0;
  // The variable is read through the engine's system variable table. A missing variable, a null
  // value or an engine error all count as elevation 0, so no OdError leaves this function for the
  // code building a chain.
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(u"ELEVATION"));
    if (info.isNull() || !info->getFunc())
      return 0.0;
    const OdResBufPtr value = info->getFunc()(database);
    return value.isNull() ? 0.0 : value->getDouble();
  } catch (const OdError&) {
    return 0.0;
  }
}

void CFxAPIImpl::Print(const QString& text)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->Print(CFxString(text));
}

// --- Chains -------------------------------------------------------------------------------

template <class Node>
Node* CFxAPIImpl::BuildFrom(int code, va_list arguments, OdDbDatabase* elevationFrom)
{
  using Char = typename CharOf<Node>::type;
  // Owns the nodes made so far. Each way out calls Take: the success path hands the chain to the
  // caller, the failure paths free it, so a partly built chain is never returned.
  KVTChain::Builder<Node> chain;
  auto fail = [&]() -> Node* {
    KVTChain::Free(chain.Take());
    return nullptr;
  };
  // A node that cannot be made: ERRNO 52.
  auto noNode = [&]() -> Node* {
    SetErrno(kErrnoNotAppended);
    return fail();
  };
  // The list is code, value, code, value, ended by 0 or 5000. Since 0 ends the list, a text node
  // with code 0 is asked for with 5020.
  for (int count = 0; code != 0 && code != 5000; ++count) {
    // Tested only when another code is pending: exactly kMaxNodes nodes followed by a terminator
    // still succeed, while one more drops the whole chain.
    if (count >= KVTChain::kMaxNodes)
      return fail();
    const int cls = KVTChain::ValueClass(code);
    Node* node = nullptr;
    auto make = [&](int type) {
      // Both branches are compiled for both node types, hence the casts; the branch that runs
      // already has the right type.
      node = std::is_same_v<Node, kvt_resbufW> ? reinterpret_cast<Node*>(KVTChain::NewW(type))
                                               : reinterpret_cast<Node*>(KVTChain::NewA(type));
      // Linked at once, before its value is set, so that a later failure such as SetText frees
      // this node together with the chain.
      if (node)
        chain.Link(node);
      return node != nullptr;
    };
    // The value class decides which C type va_arg takes. Reading the wrong type, or skipping an
    // argument, would put every later code and value out of step.
    switch (cls) {
    case 5001:
    case 5004: {
      const double value = va_arg(arguments, double);
      if (!make(code))
        return noNode();
      node->value.real = value;
      break;
    }
    case 5002:
    case 5008:
    case 5009: {
      // The caller passes the address of its coordinates, not the coordinates themselves. With a
      // null pointer nothing is copied, though a 2D point still gets its z below.
      const double* point = va_arg(arguments, const double*);
      if (!make(code))
        return noNode();
      // A 2D point takes x and y only: its z is the elevation, and an add-on may hand an array
      // of two doubles, past which nothing is read.
      if (point)
        std::memcpy(node->value.point, point, (cls == 5002 ? 2 : 3) * sizeof(double));
      if (cls == 5002)
        node->value.point[2] = Elevation(elevationFrom);
      break;
    }
    case 5003: {
      // A short passed through an ellipsis is promoted to int, so int is what must be read; it is
      // then cut to 16 bits.
      const int value = va_arg(arguments, int);
      if (!make(code))
        return noNode();
      node->value.int16 = std::int16_t(value);
      break;
    }
    case 5005:
    case 5020:
    case -4:
    case -5: {
      const Char* text = va_arg(arguments, const Char*);
      // 5020 becomes restype 0, the kind of node SetEntityNameInList later looks for and turns
      // into an entity name.
      if (!make(code == 5020 ? 0 : code) || !KVTChain::SetText(node, TextFrom(text)))
        return noNode();
      break;
    }
    case 5006:
    case 5007: {
      const std::uint32_t* name = va_arg(arguments, const std::uint32_t*);
      if (!make(code))
        return noNode();
      if (name) {
        node->value.name[0] = name[0];
        node->value.name[1] = name[1];
      }
      break;
    }
    case 5010: {
      const std::int32_t value = va_arg(arguments, std::int32_t);
      if (!make(code))
        return noNode();
      node->value.int32 = value;
      break;
    }
    case 5014:
    case 5016:
    case 5017:
    case 5018:
    case 5019:
    case 5021:
    case -3:
      // These classes carry no value: no argument is read, and the next one in the list is already
      // the next code.
      if (!make(code))
        return noNode();
      break;
    case 5022: {
      // Two arguments here, the byte length first and then the data. This count hides the loop's
      // node counter inside the case.
      const int count = va_arg(arguments, int);
      const void* bytes = va_arg(arguments, const void*);
      if (!make(code) || !KVTChain::SetBinary(node, bytes, count))
        return fail();
      break;
    }
    default:
      // The type of the argument behind an unknown code is not known, so the rest of the list
      // cannot be read and the build stops.
      SetErrno(kErrnoUnsupportedCode);
      return fail();
    }
    code = va_arg(arguments, int);
  }
  return chain.Take();
}

// The command calls (CKVTWrapper) read their lists the same way.
template kvt_resbufA* CFxAPIImpl::BuildFrom<kvt_resbufA>(int, va_list, OdDbDatabase*);
// The template's body is in this source file, so both widths are instantiated here; otherwise
// callers in other source files would not link.
template kvt_resbufW* CFxAPIImpl::BuildFrom<kvt_resbufW>(int, va_list, OdDbDatabase*);

kvt_resbufA* CFxAPIImpl::BuildListVA(int code, va_list arguments)
{
  OnApiCall();
  return BuildFrom<kvt_resbufA>(code, arguments, Drawing());
}

// OnApiCall is left to BuildListVA, so that it runs once for the call.
kvt_resbufA* CFxAPIImpl::BuildListA(int code, ...)
{
  va_list arguments;
  va_start(arguments, code);
  kvt_resbufA* chain = BuildListVA(code, arguments);
  va_end(arguments);
  return chain;
}

kvt_resbufW* CFxAPIImpl::BuildListV(int code, va_list arguments)
{
  OnApiCall();
  // Both widths take a 2D point's z from this object's own drawing (not the active one).
  return BuildFrom<kvt_resbufW>(code, arguments, Drawing());
}

kvt_resbufW* CFxAPIImpl::BuildList(int code, ...)
{
  va_list arguments;
  va_start(arguments, code);
  kvt_resbufW* chain = BuildListV(code, arguments);
  va_end(arguments);
  return chain;
}

kvt_resbufA* CFxAPIImpl::NewResBufA(int type)
{
  OnApiCall();
  return KVTChain::NewA(type);
}

kvt_resbufW* CFxAPIImpl::NewResBufW(int type)
{
  OnApiCall();
  return KVTChain::NewW(type);
}

int CFxAPIImpl::CopyListA(const kvt_resbufA* source, kvt_resbufA** copy)
{
  OnApiCall();
  return KVTChain::Copy(source, copy);
}

int CFxAPIImpl::CopyListW(const kvt_resbufW* source, kvt_resbufW** copy)
{
  OnApiCall();
  return KVTChain::Copy(source, copy);
}

int CFxAPIImpl::FreeListA(kvt_resbufA* chain)
{
  OnApiCall();
  return KVTChain::Free(chain);
}

int CFxAPIImpl::FreeListW(kvt_resbufW* chain)
{
  OnApiCall();
  return KVTChain::Free(chain);
}

char* CFxAPIImpl::AllocStringA(int count)
{
  OnApiCall();
  // count leaves out the terminator, which is added below: a count of 0 gives room for the
  // terminator alone, and in AllocStringW a count of 10 gives 22 bytes.
  if (count < 0 || count >= KVTText::kMaxLength)
    return nullptr;
  return static_cast<char*>(KVTMemory::Allocate(KVTMemory::Kind::StringA, std::size_t(count) + 1));
}

char16_t* CFxAPIImpl::AllocStringW(int count)
{
  OnApiCall();
  if (count < 0 || count >= KVTText::kMaxLength)
    return nullptr;
  return static_cast<char16_t*>(
    KVTMemory::Allocate(KVTMemory::Kind::StringW, (std::size_t(count) + 1) * sizeof(char16_t)));
}

void CFxAPIImpl::FreeStringA(char* text)
{
  OnApiCall();
  // Released under the kind AllocStringA allocated it with; wide strings and plain blocks have
  // kinds and free calls of their own.
  if (text)
    KVTMemory::Release(text, KVTMemory::Kind::StringA);
}

void CFxAPIImpl::FreeStringW(char16_t* text)
{
  OnApiCall();
  if (text)
    KVTMemory::Release(text, KVTMemory::Kind::StringW);
}

void* CFxAPIImpl::AllocMemory(int size)
{
  OnApiCall();
  // The sign is tested before the cast, since a negative size would turn into a huge std::size_t.
  return size > 0 ? KVTMemory::Allocate(KVTMemory::Kind::Block, std::size_t(size)) : nullptr;
}

void CFxAPIImpl::FreeMemory(void* block)
{
  OnApiCall();
  if (block)
    KVTMemory::Release(block, KVTMemory::Kind::Block);
}

int CFxAPIImpl::GetValueClass(int code)
{
  OnApiCall();
  return KVTChain::ValueClass(code);
}

// Changes the first node with restype 0 in place into an entity name node (-1) and leaves later
// ones alone. Gives an error when there is no such node, when name is null or when Length rejects
// the chain.
int CFxAPIImpl::SetEntityNameInList(kvt_resbufW* chain, const std::uint32_t* name)
{
  if (!name || KVTChain::Length(chain) < 0)
    return KVT_RESULT_ERROR;
  for (kvt_resbufW* node = chain; node; node = node->next) {
    if (node->restype != 0)
      continue;
    // The text goes first: once restype is -1 the node no longer counts as a text, and the name is
    // written to its value.
    if (node->value.string)
      KVTMemory::Release(node->value.string, KVTMemory::Kind::StringW);
    node->restype = -1;
    node->value.name[0] = name[0];
    node->value.name[1] = name[1];
    return KVT_RESULT_OK;
  }
  return KVT_RESULT_ERROR;
}

// Takes out and frees the first node with the code; further ones stay. The chain is passed by
// address because the head itself may go. Finding no such node still gives KVT_RESULT_OK.
int CFxAPIImpl::RemoveFromList(kvt_resbufW** chain, int code)
{
  if (!chain || KVTChain::Length(*chain) < 0)
    return KVT_RESULT_ERROR;
  kvt_resbufW* previous = nullptr;
  for (kvt_resbufW* node = *chain; node; previous = node, node = node->next) {
    if (node->restype != code)
      continue;
    // Only a node the interface handed out can leave the chain to be freed.
    if (!KVTMemory::Owns(node, KVTMemory::Kind::NodeW))
      return KVT_RESULT_ERROR;
    (previous ? previous->next : *chain) = node->next;
    // Free works on a whole chain, so the node is cut off first; otherwise everything behind it
    // would be freed too.
    node->next = nullptr;
    KVTChain::Free(node);
    break;
  }
  return KVT_RESULT_OK;
}

namespace {

template <class Node>
int AppendTo(Node** head, int code, const Node& value)
{
  if (!head || KVTChain::Length(*head) < 0)
    return kBuilderFailed;
  // A shallow copy on the stack, with the wanted code and no successor, so that Copy duplicates
  // exactly one node and the caller's value stays unchanged.
  Node alone = value;
  alone.restype = std::int16_t(code);
  alone.next = nullptr;
  Node* node = nullptr;
  if (KVTChain::Copy(&alone, &node) != KVT_RESULT_OK)
    return kBuilderFailed;
  // Walks the links rather than the nodes, so an empty chain and the end of a long one are handled
  // alike. The chain is untouched if the copy above failed.
  Node** at = head;
  while (*at)
    at = &(*at)->next;
  *at = node;
  return kBuilderOk;
}

} // namespace

int CFxAPIImpl::AppendToListA(kvt_resbufA** head, int code, const kvt_resbufA& value)
{
  return AppendTo(head, code, value);
}

int CFxAPIImpl::AppendToListW(kvt_resbufW** head, int code, const kvt_resbufW& value)
{
  return AppendTo(head, code, value);
}

int CFxAPIImpl::CopyStringOutA(const QString& text, char** out)
{
  if (!out)
    return KVT_RESULT_ERROR;
  *out = KVTText::NewStringA(text);
  return *out ? KVT_RESULT_OK : kNoMemory;
}

int CFxAPIImpl::CopyStringOutW(const QString& text, char16_t** out)
{
  if (!out)
    return KVT_RESULT_ERROR;
  *out = KVTText::NewStringW(text);
  return *out ? KVT_RESULT_OK : kNoMemory;
}

// --- Group-node builders: 0 or -1, no state kept between calls ------------------------------

namespace {

// Makes the node of a builder at *output (null first); false when it cannot be made.
kvt_resbufW* StartGroup(kvt_resbufW** output, int valueClass)
{
  if (!output)
    return nullptr;
  *output = nullptr;
  return KVTChain::NewW(valueClass);
}

// Second half of each builder: StartGroup makes the node under its value class, the builder fills
// it, and here it gets the caller's group code. NewShortGroup(70, 3, &out) makes a 5003 node,
// stores 3, then sets restype to 70. On failure the node is freed and *output stays null as
// StartGroup left it. A null output gives a null node, so it is not dereferenced here.
int FinishGroup(kvt_resbufW** output, kvt_resbufW* node, int code, bool valueOk)
{
  if (!node || !valueOk) {
    KVTChain::Free(node);
    return kBuilderFailed;
  }
  // Set last, because SetText and SetBinary work on the node while restype is still its value
  // class.
  node->restype = std::int16_t(code);
  *output = node;
  return kBuilderOk;
}

} // namespace

int CFxAPIImpl::NewStringGroup(int code, const char16_t* text, kvt_resbufW** output)
{
  OnApiCall();
  kvt_resbufW* node = StartGroup(output, 5005);
  return FinishGroup(output, node, code, node && KVTChain::SetText(node, KVTText::FromW(text)));
}

// Cuts a text into pieces of up to 250 characters, the last with code 1 and those before it with
// code 3; the code passed in is not used. 600 characters give 250 (3), 250 (3) and 100 (1);
// exactly 500 give 250 (3) and 250 (1), with no empty piece behind.
int CFxAPIImpl::NewLongTextGroups(int, const char16_t* text, kvt_resbufW** output)
{
  OnApiCall();
  if (!output)
    return kBuilderFailed;
  *output = nullptr;
  // Null and empty differ: null gives one group 1 with an empty text, while an empty text succeeds
  // with no chain at all.
  if (!text)
    return NewStringGroup(1, u"", output);
  const QString whole = KVTText::FromW(text);
  if (whole.isEmpty())
    return kBuilderOk;
  constexpr int kPiece = 250;
  KVTChain::Builder<kvt_resbufW> chain;
  for (qsizetype at = 0; at < whole.size(); at += kPiece) {
    const bool last = at + kPiece >= whole.size();
    kvt_resbufW* node = KVTChain::NewW(5005);
    // The comma links the piece before its text is set, so that a piece whose text fails is freed
    // with the others.
    if (!node || (chain.Link(node), !KVTChain::SetText(node, whole.mid(at, kPiece)))) {
      KVTChain::Free(chain.Take());
      return kBuilderFailed;
    }
    node->restype = last ? 1 : 3;
  }
  *output = chain.Take();
  return kBuilderOk;
}

int CFxAPIImpl::NewBinaryGroup(int code, const void* bytes, int length, kvt_resbufW** output)
{
  OnApiCall();
  static const unsigned char kZero = 0;
  // Null data becomes a single zero byte whatever length was given. The byte is static, so its
  // address stays valid after the call.
  if (!bytes) {
    bytes = &kZero;
    length = 1;
  }
  kvt_resbufW* node = StartGroup(output, 5022);
  return FinishGroup(output, node, code, node && KVTChain::SetBinary(node, bytes, length));
}

int CFxAPIImpl::NewShortGroup(int code, int value, kvt_resbufW** output)
{
  OnApiCall();
  kvt_resbufW* node = StartGroup(output, 5003);
  if (node)
    node->value.int16 = std::int16_t(value);
  // Storing a number cannot fail, so only a missing node makes this -1; FinishGroup tests for
  // that.
  return FinishGroup(output, node, code, true);
}

int CFxAPIImpl::NewLongGroup(int code, std::int32_t value, kvt_resbufW** output)
{
  OnApiCall();
  kvt_resbufW* node = StartGroup(output, 5010);
  if (node)
    node->value.int32 = value;
  return FinishGroup(output, node, code, true);
}

int CFxAPIImpl::NewRealGroup(int code, double value, kvt_resbufW** output)
{
  OnApiCall();
  kvt_resbufW* node = StartGroup(output, 5001);
  if (node)
    node->value.real = value;
  return FinishGroup(output, node, code, true);
}

int CFxAPIImpl::NewPointGroup(int code, const double* point, kvt_resbufW** output)
{
  OnApiCall();
  // The out-parameter is cleared even when no point is given: no earlier chain is left there.
  kvt_resbufW* node = StartGroup(output, 5009);
  if (node && point)
    std::memcpy(node->value.point, point, sizeof(node->value.point));
  // Without a point the node just made is freed and the result is -1.
  return FinishGroup(output, node, code, point != nullptr);
}

int CFxAPIImpl::NewEntityNameGroup(int code, const std::uint32_t* name, kvt_resbufW** output)
{
  OnApiCall();
  kvt_resbufW* node = StartGroup(output, 5006);
  if (node && name) {
    node->value.name[0] = name[0];
    node->value.name[1] = name[1];
  }
  return FinishGroup(output, node, code, name != nullptr);
}

// --- Conversion between add-on chains and the engine's --------------------------------------

int CFxAPIImpl::EngineChainToAddOnP(OdResBuf* chain, kvt_resbufW** output, bool withExtendedData, bool markExtendedData)
{
  const OdResBufPtr held(chain);
  // Converted into a local first, so that a caller without an out-pointer still gets the status
  // and the chain is freed instead of lost.
  kvt_resbufW* converted = nullptr;
  const int result = EngineChainToAddOn(held, &converted, withExtendedData, markExtendedData);
  if (output)
    *output = converted;
  else
    KVTChain::Free(converted);
  return result;
}

int CFxAPIImpl::AddOnChainToEngine(const kvt_resbufW* chain, OdResBufPtr& output)
{
  OdDbDatabase* database = Drawing();
  // A selection set is one of those this document's interface has handed out, given to the
  // engine as the set of its members (a command's answer to "Select objects", say).
  auto* self = dynamic_cast<CKVTWrapper*>(this);
  // Turns an add-on's selection set name into an engine object while ToEngine runs. The sets
  // belong to CKVTWrapper, so an object that is not one resolves none; an unknown name or a
  // missing drawing gives a null object too.
  const auto selectionSets = [self, database](const std::uint32_t* name) -> OdRxObjectPtr {
    const CFxSelectionSet* set = self && name ? self->SelectionSets().Find(name) : nullptr;
    if (!set || !database)
      return OdRxObjectPtr();
    // A new engine set is filled with the member ids, so the add-on's own set is only read.
    OdDbSelectionSetPtr engine = OdDbSelectionSet::createObject(database);
    for (const OdDbObjectId& id : set->GetIdArray())
      engine->append(id);
    return OdRxObjectPtr(engine.get());
  };
  return KVTChain::ToEngine(chain, output, database, selectionSets);
}

int CFxAPIImpl::PushPointNode(kvt_resbufW** chain, int type, const double* point)
{
  OnApiCall();
  if (!chain || !point)
    return KVT_RESULT_ERROR;
  kvt_resbufW* node = KVTChain::NewW(type);
  if (!node)
    return KVT_RESULT_ERROR;
  // Fills the whole of value.point, so the caller's array must be that long; the shorter 2D arrays
  // BuildFrom accepts do not fit here.
  std::memcpy(node->value.point, point, sizeof(node->value.point));
  // The node goes in front of the chain, so points pushed one after another end up in reverse
  // order.
  node->next = *chain;
  *chain = node;
  return KVT_RESULT_OK;
}

int CFxAPIImpl::EngineChainToAddOn(const OdResBufPtr& chain, kvt_resbufW** output, bool withExtendedData, bool markExtendedData)
{
  return KVTChain::FromEngine(chain.get(), output, withExtendedData, markExtendedData);
}
