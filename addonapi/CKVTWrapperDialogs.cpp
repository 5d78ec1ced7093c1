// CKVTWrapper: the dialog operations of add-ons. Dialog-definition dialogs go to the
// dialog-definition library (DialogDefinition.h), which the document's LISP engine hears of as
// they are made and end; further dialogs go to the dialog services of the add-on dialog
// library (CFxKVTDialogs.h), made per bound document.
#include "CKVTWrapper.h"

#include "CFxDocument.h"
#include "CFxKVTDialogs.h"
#include "CFxLISPEngine.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "DialogDefinition.h"
#include "KVTText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// The add-on's actions go to the library as they are: the two packets are one.
static_assert(sizeof(kvt_dialog_packet) == sizeof(dlg_callback_packet));
// Equal size alone would still let two fields trade places, so the position of each field is
// compared too. Change both packet declarations together: a moved field stops the build here
// instead of giving callbacks wrong values.
static_assert(offsetof(kvt_dialog_packet, dialog) == offsetof(dlg_callback_packet, dialog));
static_assert(offsetof(kvt_dialog_packet, tile) == offsetof(dlg_callback_packet, tile));
static_assert(offsetof(kvt_dialog_packet, value) == offsetof(dlg_callback_packet, value));
static_assert(offsetof(kvt_dialog_packet, valueA) == offsetof(dlg_callback_packet, valueA));
static_assert(offsetof(kvt_dialog_packet, client_data) == offsetof(dlg_callback_packet, client_data));
static_assert(offsetof(kvt_dialog_packet, reason) == offsetof(dlg_callback_packet, reason));
static_assert(offsetof(kvt_dialog_packet, x) == offsetof(dlg_callback_packet, x));
static_assert(offsetof(kvt_dialog_packet, y) == offsetof(dlg_callback_packet, y));

// Changes only the type of the callback. It relies on the layout checks above, because the library
// will call the add-on's function with its own packet type.
dlg_action Action(kvt_dialog_action action)
{
  return reinterpret_cast<dlg_action>(action);
}

using KVTText::Wide;

// The LISP engine's operations that hear of dialog-definition dialogs.
enum EngineOperation { kDialogHandle = 17, kDialogMade = 18, kDialogEnded = 19, kAllDialogsEnded = 20 };

// A text out of an 8-bit operation: the wide operation writes into a wide buffer of the
// caller's size, which is then copied into the caller's buffer in the locale's code page.
// The wide buffer is bounded: no text of a dialog is longer, whatever size the caller names.
class WideOut
{
public:
  // Counted in UTF-16 units, 131072 of them. A caller naming 300000 gets a wide buffer of 131072,
  // and size() reports that number to the wide operation.
  static constexpr int kMaxSize = 1 << 17;
  // The buffer always has at least one unit, even for a size of 0 or below, so that Done may write
  // to its last unit. It starts zero-filled and thus reads as empty if the wide operation writes
  // nothing.
  WideOut(char* text, int size)
      : m_text(text), m_size(size), m_buffer(std::size_t(std::clamp(size, 1, kMaxSize)), u'\0')
  {
  }
  // Gives null, with size() giving 0, when the caller named no usable buffer. The wide operation
  // then sees the same missing buffer as if it had been called directly.
  char16_t* get() { return m_text && m_size > 0 ? m_buffer.data() : nullptr; }
  int size() const { return m_text && m_size > 0 ? int(m_buffer.size()) : 0; }
  // Copies the wide text back (empty after a failure, as the wide operation left it).
  int Done(int result)
  {
    // Forces an end to the text before it is read as a terminated string, in case the wide
    // operation filled the buffer to its last unit.
    m_buffer.back() = u'\0';
    KVTText::CopyOutA(KVTText::FromW(m_buffer.data()), m_text, m_size);
    return result;
  }

private:
  // The caller's own buffer, not owned. Its size is kept as given, not clamped, since the final
  // copy must respect the room the caller really has.
  char* m_text;
  int m_size;
  std::vector<char16_t> m_buffer;
};

// The two overloads let one pack expansion in DialogService turn numbers and texts alike into the
// library's argument type. The compiler picks one by the type of each parameter.
CFxKVTDialogArgument Argument(intptr_t value)
{
  return value;
}

// Takes read-only text. A buffer to be written needs its size with it, so operations 18 and 25
// build that argument themselves.
CFxKVTDialogArgument Argument(const char16_t* text)
{
  return text;
}

} // namespace

// --- Binding --------------------------------------------------------------------------------

void CKVTWrapper::BindDialogServices(CFxDocument* document)
{
  // A null document unbinds. The services are first detached from the document, the engine's
  // handle, the images and this wrapper, and only then deleted.
  if (!document) {
    if (m_dialogs) {
      m_dialogs->SetDocument(nullptr);
      m_dialogs->SetLispDialogHandle(0);
      m_dialogs->SetImages(nullptr);
      m_dialogs->SetInterface(nullptr);
      DeleteKVTDialogs(m_dialogs);
      // Must be cleared: every dialog service tests this pointer and answers with an error once it
      // is null. A second unbinding then does nothing.
      m_dialogs = nullptr;
    }
    return;
  }
  // Binding another document reuses the existing services and only replaces what they point to.
  if (!m_dialogs)
    m_dialogs = CreateKVTDialogs();
  // Without services the wrapper stays usable, but each dialog service gives KVT_RESULT_ERROR.
  if (!m_dialogs)
    return;
  m_dialogs->SetDocument(document);
  // The engine's dialog handle, when its operation gives one (a failure code gives none).
  CFxLISPEngine* engine = document->GetLISPEngine();
  // A document without an engine gives 0. A negative code from the engine is turned into 0 on the
  // next line, so the services never take an error for a handle.
  const int handle = engine ? engine->Operation(kDialogHandle) : 0;
  m_dialogs->SetLispDialogHandle(handle > 0 ? handle : 0);
  // This build keeps no image list of the interface's.
  m_dialogs->SetImages(nullptr);
  // The services now know this wrapper. The unbinding branch above takes the pointer back, so a
  // null document has to be bound before the wrapper goes away.
  m_dialogs->SetInterface(this);
}

// --- Dialog services ------------------------------------------------------------------------

template <class... Arguments>
int CKVTWrapper::DialogService(int operation, Arguments... arguments)
{
  OnApiCall();
  // The services exist only between binding a document and unbinding it, so an add-on calling
  // outside that time gets an error and no dialog.
  if (!m_dialogs)
    return KVT_RESULT_ERROR;
  // The braces expand the pack in order, one entry for each parameter, so the position of a
  // parameter in the method is its position in the operation.
  return m_dialogs->Operation(operation, { Argument(arguments)... });
}

// An 8-bit operation that reaches its dialog-services operation itself: its texts as wide ones.
template <class... Arguments>
int CKVTWrapper::DialogServiceA(int operation, Arguments... arguments)
{
  // Owns the converted texts. It has to outlive the call of Operation, because the arguments only
  // point into these texts.
  std::vector<Wide> texts;
  // Needed for correctness, not speed: growing the vector would move the texts already converted,
  // and pointers taken from them might no longer hold. The parameter count is an upper bound, so
  // for operation 7 with one text and three numbers four places are reserved.
  texts.reserve(sizeof...(arguments));
  auto convert = [&](auto argument) -> CFxKVTDialogArgument {
    // Decided at compile time for each parameter. Only an exact const char* is converted; numbers
    // take the other branch and pass unchanged.
    if constexpr (std::is_same_v<decltype(argument), const char*>)
      return texts.emplace_back(argument).get();
    else
      return argument;
  };
  OnApiCall();
  if (!m_dialogs)
    return KVT_RESULT_ERROR;
  // A braced list is evaluated from left to right, so texts and numbers keep the order of the
  // method's parameters.
  return m_dialogs->Operation(operation, { convert(arguments)... });
}

// The pattern of most 8-bit forms here: the temporary wide text lives until the end of the full
// expression, so its pointer stays valid for the whole call. OnApiCall is left to the wide form,
// so that it runs once.
int CKVTWrapper::DialogService05A(const char* text1, intptr_t value2)
{
  return DialogService05(Wide(text1).get(), value2);
}
int CKVTWrapper::DialogService05(const char16_t* text1, intptr_t value2)
{
  return DialogService(5, text1, value2);
}
int CKVTWrapper::DialogService06(intptr_t value1)
{
  return DialogService(6, value1);
}
// Operations 7, 9 and 15 have no wide method to forward to here, so their 8-bit forms convert the
// texts in DialogServiceA and reach the services directly.
int CKVTWrapper::DialogService07A(const char* text1, intptr_t value2, intptr_t value3, intptr_t value4)
{
  return DialogServiceA(7, text1, value2, value3, value4);
}
int CKVTWrapper::DialogService08(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4)
{
  return DialogService(8, value1, value2, value3, value4);
}
int CKVTWrapper::DialogService09A(const char* text1, intptr_t value2, intptr_t value3, intptr_t value4,
                                  intptr_t value5, intptr_t value6)
{
  return DialogServiceA(9, text1, value2, value3, value4, value5, value6);
}
int CKVTWrapper::DialogService10(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 intptr_t value5, intptr_t value6)
{
  return DialogService(10, value1, value2, value3, value4, value5, value6);
}
int CKVTWrapper::DialogService11(intptr_t value1, intptr_t value2, intptr_t value3)
{
  return DialogService(11, value1, value2, value3);
}
int CKVTWrapper::DialogService12(intptr_t value1, intptr_t value2)
{
  return DialogService(12, value1, value2);
}
int CKVTWrapper::DialogService13(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4)
{
  return DialogService(13, value1, value2, value3, value4);
}
// An empty pack: the operation is called with an empty argument list.
int CKVTWrapper::DialogService14()
{
  return DialogService(14);
}
// The text stands between two numbers. DialogServiceA converts each parameter where it stands, so
// the order 1, 2, 3 is kept.
int CKVTWrapper::DialogService15A(intptr_t value1, const char* text2, intptr_t value3)
{
  return DialogServiceA(15, value1, text2, value3);
}
int CKVTWrapper::DialogService16(intptr_t value1, intptr_t value2, intptr_t value3)
{
  return DialogService(16, value1, value2, value3);
}
int CKVTWrapper::DialogService17A(intptr_t value1, const char* text2, const char* text3)
{
  return DialogService17(value1, Wide(text2).get(), Wide(text3).get());
}
int CKVTWrapper::DialogService17(intptr_t value1, const char16_t* text2, const char16_t* text3)
{
  return DialogService(17, value1, text2, text3);
}
// The pattern for texts that come back: the wide form writes into the buffer of WideOut, and Done
// copies it to text3 and hands the result through. With a size4 of 64 the wide form is offered 64
// units.
int CKVTWrapper::DialogService18A(intptr_t value1, const char* text2, char* text3, int size4)
{
  WideOut out(text3, size4);
  return out.Done(DialogService18(value1, Wide(text2).get(), out.get(), out.size()));
}
int CKVTWrapper::DialogService18(intptr_t value1, const char16_t* text2, char16_t* text3, int size4)
{
  OnApiCall();
  // In this case nothing is written to text3. The 8-bit form still copies its zero-filled buffer,
  // so its caller reads an empty text along with the error.
  if (!m_dialogs)
    return KVT_RESULT_ERROR;
  // Buffer and size travel as one pair, so the operation gets three arguments although the method
  // has four parameters. The general DialogService cannot build such a pair, which is why the call
  // is written out here.
  return m_dialogs->Operation(18, { value1, text2, std::pair<char16_t*, int>(text3, size4) });
}
int CKVTWrapper::DialogService19A(intptr_t value1, const char* text2, intptr_t value3)
{
  return DialogService19(value1, Wide(text2).get(), value3);
}
int CKVTWrapper::DialogService19(intptr_t value1, const char16_t* text2, intptr_t value3)
{
  return DialogService(19, value1, text2, value3);
}
int CKVTWrapper::DialogService20A(intptr_t value1, const char* text2, intptr_t value3)
{
  return DialogService20(value1, Wide(text2).get(), value3);
}
int CKVTWrapper::DialogService20(intptr_t value1, const char16_t* text2, intptr_t value3)
{
  return DialogService(20, value1, text2, value3);
}
int CKVTWrapper::DialogService21A(intptr_t value1, const char* text2, intptr_t value3, intptr_t value4)
{
  return DialogService21(value1, Wide(text2).get(), value3, value4);
}
// Number, text, number, number: the text is the second argument of the operation, as in operations
// 17 to 23.
int CKVTWrapper::DialogService21(intptr_t value1, const char16_t* text2, intptr_t value3, intptr_t value4)
{
  return DialogService(21, value1, text2, value3, value4);
}
int CKVTWrapper::DialogService22A(intptr_t value1, const char* text2, intptr_t value3)
{
  return DialogService22(value1, Wide(text2).get(), value3);
}
int CKVTWrapper::DialogService22(intptr_t value1, const char16_t* text2, intptr_t value3)
{
  return DialogService(22, value1, text2, value3);
}
int CKVTWrapper::DialogService23A(intptr_t value1, const char* text2, intptr_t value3, intptr_t value4)
{
  return DialogService23(value1, Wide(text2).get(), value3, value4);
}
int CKVTWrapper::DialogService23(intptr_t value1, const char16_t* text2, intptr_t value3, intptr_t value4)
{
  return DialogService(23, value1, text2, value3, value4);
}
int CKVTWrapper::DialogService24A(const char* text1)
{
  return DialogService24(Wide(text1).get());
}
int CKVTWrapper::DialogService24(const char16_t* text1)
{
  return DialogService(24, text1);
}
// Returns a text like operation 18, but takes no text, so only the result passes through WideOut.
int CKVTWrapper::DialogService25A(intptr_t value1, char* text2, int size3)
{
  WideOut out(text2, size3);
  return out.Done(DialogService25(value1, out.get(), out.size()));
}
int CKVTWrapper::DialogService25(intptr_t value1, char16_t* text2, int size3)
{
  OnApiCall();
  if (!m_dialogs)
    return KVT_RESULT_ERROR;
  // Two arguments for three parameters: the buffer and its size again go as one pair, which lets
  // the services write without passing the end.
  return m_dialogs->Operation(25, { value1, std::pair<char16_t*, int>(text2, size3) });
}
int CKVTWrapper::DialogService26()
{
  return DialogService(26);
}
// Both texts are temporaries of the same expression, so both live until the wide form has
// returned.
int CKVTWrapper::DialogService27A(intptr_t value1, const char* text2, const char* text3)
{
  return DialogService27(value1, Wide(text2).get(), Wide(text3).get());
}
int CKVTWrapper::DialogService27(intptr_t value1, const char16_t* text2, const char16_t* text3)
{
  return DialogService(27, value1, text2, text3);
}
int CKVTWrapper::DialogService28A(intptr_t value1, const char* text2, const char* text3)
{
  return DialogService28(value1, Wide(text2).get(), Wide(text3).get());
}
int CKVTWrapper::DialogService28(intptr_t value1, const char16_t* text2, const char16_t* text3)
{
  return DialogService(28, value1, text2, text3);
}
int CKVTWrapper::DialogService29A(intptr_t value1, const char* text2, intptr_t value3, intptr_t value4,
                                  intptr_t value5, intptr_t value6, intptr_t value7)
{
  return DialogService29(value1, Wide(text2).get(), value3, value4, value5, value6, value7);
}
// Seven arguments with the text in second place. Operation 30 has the same shape, so a swapped
// operation number would still compile.
int CKVTWrapper::DialogService29(intptr_t value1, const char16_t* text2, intptr_t value3, intptr_t value4,
                                 intptr_t value5, intptr_t value6, intptr_t value7)
{
  return DialogService(29, value1, text2, value3, value4, value5, value6, value7);
}
int CKVTWrapper::DialogService30A(intptr_t value1, const char* text2, intptr_t value3, intptr_t value4,
                                  intptr_t value5, intptr_t value6, intptr_t value7)
{
  return DialogService30(value1, Wide(text2).get(), value3, value4, value5, value6, value7);
}
int CKVTWrapper::DialogService30(intptr_t value1, const char16_t* text2, intptr_t value3, intptr_t value4,
                                 intptr_t value5, intptr_t value6, intptr_t value7)
{
  return DialogService(30, value1, text2, value3, value4, value5, value6, value7);
}
int CKVTWrapper::DialogService31A(intptr_t value1, const char* text2)
{
  return DialogService31(value1, Wide(text2).get());
}
int CKVTWrapper::DialogService31(intptr_t value1, const char16_t* text2)
{
  return DialogService(31, value1, text2);
}
int CKVTWrapper::DialogService32(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5)
{
  return DialogService(32, value1, value2, value3, value4, value5);
}
int CKVTWrapper::DialogService33(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5)
{
  return DialogService(33, value1, value2, value3, value4, value5);
}
int CKVTWrapper::DialogService34(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5)
{
  return DialogService(34, value1, value2, value3, value4, value5);
}
// From operation 35 to 39 the texts come after four numbers instead of near the front.
int CKVTWrapper::DialogService35A(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, const char* text5)
{
  return DialogService35(value1, value2, value3, value4, Wide(text5).get());
}
int CKVTWrapper::DialogService35(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 const char16_t* text5)
{
  return DialogService(35, value1, value2, value3, value4, text5);
}
int CKVTWrapper::DialogService36A(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, const char* text5)
{
  return DialogService36(value1, value2, value3, value4, Wide(text5).get());
}
int CKVTWrapper::DialogService36(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 const char16_t* text5)
{
  return DialogService(36, value1, value2, value3, value4, text5);
}
int CKVTWrapper::DialogService37A(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, const char* text5)
{
  return DialogService37(value1, value2, value3, value4, Wide(text5).get());
}
int CKVTWrapper::DialogService37(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 const char16_t* text5)
{
  return DialogService(37, value1, value2, value3, value4, text5);
}
int CKVTWrapper::DialogService38A(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, const char* text5)
{
  return DialogService38(value1, value2, value3, value4, Wide(text5).get());
}
int CKVTWrapper::DialogService38(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 const char16_t* text5)
{
  return DialogService(38, value1, value2, value3, value4, text5);
}
// The last two arguments are both texts of the same type. The compiler would not notice if they
// were exchanged, so their order has to be kept by hand.
int CKVTWrapper::DialogService39A(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4, const char* text5,
                                  const char* text6)
{
  return DialogService39(value1, value2, value3, value4, Wide(text5).get(), Wide(text6).get());
}
int CKVTWrapper::DialogService39(intptr_t value1, intptr_t value2, intptr_t value3, intptr_t value4,
                                 const char16_t* text5, const char16_t* text6)
{
  return DialogService(39, value1, value2, value3, value4, text5, text6);
}

// --- Dialog-definition dialogs --------------------------------------------------------------

namespace {

// The document's LISP engine hears of dialog-definition dialogs, a dialog made with its handle;
// what it does with that is its own.
void TellEngine(CFxDocument* document, int operation, const intptr_t* dialog = nullptr)
{
  // A wrapper without a document, or a document without an engine, is no error: the dialog works
  // on and nobody is told.
  CFxLISPEngine* engine = document ? document->GetLISPEngine() : nullptr;
  if (!engine)
    return;
  CFxLISPEngine::OperationArguments arguments;
  // Handles are the library's small numbers, never addresses: one out of range is not told.
  if (dialog && *dialog >= std::numeric_limits<int>::min() && *dialog <= std::numeric_limits<int>::max())
    arguments.value = int(*dialog);
  // Sent even when no handle was given or the handle did not fit into an int; the value then stays
  // as the arguments were constructed.
  engine->Operation(operation, arguments);
}

} // namespace

// The name is converted, yet the call goes to the library's A entry and not to NewDialogW. The
// action was registered through the 8-bit interface, and the choice of entry is what tells the
// library so.
int CKVTWrapper::NewDialogA(const char* name, intptr_t file, kvt_dialog_action action, intptr_t* dialog)
{
  OnApiCall();
  const int result = dlg_new_dialogA(Wide(name).get(), file, Action(action), dialog);
  // Must come after the library call, since TellEngine reads the handle the library has just
  // written through the pointer. A failed creation is not reported to the engine.
  if (result == KVT_RESULT_OK)
    TellEngine(m_document, kDialogMade, dialog);
  return result;
}

// Uses the library's W entry, so the action is registered as a wide one. The notice to the engine
// is the same as in NewDialogA.
int CKVTWrapper::NewDialogW(const char16_t* name, intptr_t file, kvt_dialog_action action, intptr_t* dialog)
{
  OnApiCall();
  const int result = dlg_new_dialogW(name, file, Action(action), dialog);
  if (result == KVT_RESULT_OK)
    TellEngine(m_document, kDialogMade, dialog);
  return result;
}

// Only the name differs between the two forms, so the wide form also does the reporting of a bad
// file.
int CKVTWrapper::LoadDialogA(const char* fileName, intptr_t* file)
{
  return LoadDialogW(Wide(fileName).get(), file);
}

int CKVTWrapper::LoadDialogW(const char16_t* fileName, intptr_t* file)
{
  OnApiCall();
  // The message printed on failure is the library's last error, so no other library call should
  // come between this one and the reading of it.
  const int result = dlg_load_dialog(fileName, file);
  // A file that cannot be read or holds a fault is told where the user sees it.
  if (result != KVT_RESULT_OK)
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(KVTText::FromW(dlg_last_error())), m_document);
  // Printing changes nothing in the answer: the add-on gets the library's own code, also when
  // there are no system services to print with.
  return result;
}

// Concerns the loaded definition file, not a dialog, so the engine is not told.
int CKVTWrapper::UnloadDialog(intptr_t file)
{
  OnApiCall();
  return dlg_unload_dialog(file);
}

int CKVTWrapper::StartDialog(intptr_t dialog, int* status)
{
  OnApiCall();
  const int result = dlg_start_dialog(dialog, status);
  // The return of the library call is taken as the end of the dialog. The notice goes out whatever
  // the result was, and without a handle.
  TellEngine(m_document, kDialogEnded);
  return result;
}

// Does not tell the engine itself. That notice comes from StartDialog, once its library call
// returns.
int CKVTWrapper::DoneDialog(intptr_t dialog, int status)
{
  OnApiCall();
  return dlg_done_dialog(dialog, status);
}

// Creation as in NewDialogA, with the position added: the A entry for the action, and a notice to
// the engine only after success.
int CKVTWrapper::NewPositionedDialogA(const char* name, intptr_t file, kvt_dialog_action action, int x, int y,
                                      intptr_t* dialog)
{
  OnApiCall();
  const int result = dlg_new_positioned_dialogA(Wide(name).get(), file, Action(action), x, y, dialog);
  if (result == KVT_RESULT_OK)
    TellEngine(m_document, kDialogMade, dialog);
  return result;
}

int CKVTWrapper::NewPositionedDialogW(const char16_t* name, intptr_t file, kvt_dialog_action action, int x, int y,
                                      intptr_t* dialog)
{
  OnApiCall();
  const int result = dlg_new_positioned_dialogW(name, file, Action(action), x, y, dialog);
  // The same condition as in the other three creating methods. Keep them alike, or the engine
  // hears of some dialogs and not of others.
  if (result == KVT_RESULT_OK)
    TellEngine(m_document, kDialogMade, dialog);
  return result;
}

// Like DoneDialog, it leaves the notice to StartDialog. The pointers for the position go to the
// library as they are.
int CKVTWrapper::DonePositionedDialog(intptr_t dialog, int status, int* x, int* y)
{
  OnApiCall();
  return dlg_done_positioned_dialog(dialog, status, x, y);
}

int CKVTWrapper::TermDialog()
{
  OnApiCall();
  const int result = dlg_term_dialog();
  // One notice stands for all dialogs, so it carries no handle. It is sent whatever the result
  // was.
  TellEngine(m_document, kAllDialogsEnded);
  return result;
}

int CKVTWrapper::StartListA(intptr_t dialog, const char* key, int operation, int index)
{
  return StartListW(dialog, Wide(key).get(), operation, index);
}

// Opens the list that AddList and EndList work on. Those take neither dialog nor key, so the
// library has to remember the choice between the calls: start, add, end.
int CKVTWrapper::StartListW(intptr_t dialog, const char16_t* key, int operation, int index)
{
  OnApiCall();
  return dlg_start_list(dialog, key, operation, index);
}

int CKVTWrapper::AddListA(const char* item)
{
  return AddListW(Wide(item).get());
}

// The item goes to the list chosen by the last StartList.
int CKVTWrapper::AddListW(const char16_t* item)
{
  OnApiCall();
  return dlg_add_list(item);
}

// The index follows the buffer and its size in the wide form too, so WideOut supplies the two
// middle arguments and the index passes unchanged.
int CKVTWrapper::GetListStringA(intptr_t dialog, const char* key, char* text, int size, int index)
{
  WideOut out(text, size);
  return out.Done(GetListStringW(dialog, Wide(key).get(), out.get(), out.size(), index));
}

int CKVTWrapper::GetListStringW(intptr_t dialog, const char16_t* key, char16_t* text, int size, int index)
{
  OnApiCall();
  return dlg_get_list_string(dialog, key, text, size, index);
}

// Closes the sequence begun by StartList; like AddList, it names no dialog.
int CKVTWrapper::EndList()
{
  OnApiCall();
  return dlg_end_list();
}

// Key and attribute are both converted within the one call, while the answer goes through WideOut.
// A failed call still leaves the caller's text as the wide form left the buffer, empty if it wrote
// nothing.
int CKVTWrapper::GetAttrA(intptr_t dialog, const char* key, const char* attribute, char* text, int size)
{
  WideOut out(text, size);
  return out.Done(GetAttrW(dialog, Wide(key).get(), Wide(attribute).get(), out.get(), out.size()));
}

int CKVTWrapper::GetAttrW(intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* text, int size)
{
  OnApiCall();
  return dlg_get_attr(dialog, key, attribute, text, size);
}

// Takes the tile's own handle, where GetAttrA finds the tile by dialog and key.
int CKVTWrapper::GetAttrStringA(intptr_t tile, const char* attribute, char* text, int size)
{
  WideOut out(text, size);
  return out.Done(GetAttrStringW(tile, Wide(attribute).get(), out.get(), out.size()));
}

int CKVTWrapper::GetAttrStringW(intptr_t tile, const char16_t* attribute, char16_t* text, int size)
{
  OnApiCall();
  return dlg_get_attr_string(tile, attribute, text, size);
}

// Only the key and the answer need converting. The size counts bytes for the caller but units for
// the wide form, so a text with multi-byte characters may be cut in the copy back.
int CKVTWrapper::GetTileA(intptr_t dialog, const char* key, char* text, int size)
{
  WideOut out(text, size);
  return out.Done(GetTileW(dialog, Wide(key).get(), out.get(), out.size()));
}

int CKVTWrapper::GetTileW(intptr_t dialog, const char16_t* key, char16_t* text, int size)
{
  OnApiCall();
  return dlg_get_tile(dialog, key, text, size);
}

int CKVTWrapper::SetTileA(intptr_t dialog, const char* key, const char* value)
{
  return SetTileW(dialog, Wide(key).get(), Wide(value).get());
}

int CKVTWrapper::SetTileW(intptr_t dialog, const char16_t* key, const char16_t* value)
{
  OnApiCall();
  return dlg_set_tile(dialog, key, value);
}

// Does not forward to ActionTileW, for the same reason as in NewDialogA: the entry chosen decides
// in which width the action is registered.
int CKVTWrapper::ActionTileA(intptr_t dialog, const char* key, kvt_dialog_action action)
{
  OnApiCall();
  return dlg_action_tileA(dialog, Wide(key).get(), Action(action));
}

// The wide counterpart, with the W entry. The action is handed over as it is and its type changed
// by Action.
int CKVTWrapper::ActionTileW(intptr_t dialog, const char16_t* key, kvt_dialog_action action)
{
  OnApiCall();
  return dlg_action_tileW(dialog, key, Action(action));
}

int CKVTWrapper::ModeTileA(intptr_t dialog, const char* key, int mode)
{
  return ModeTileW(dialog, Wide(key).get(), mode);
}

int CKVTWrapper::ModeTileW(intptr_t dialog, const char16_t* key, int mode)
{
  OnApiCall();
  return dlg_mode_tile(dialog, key, mode);
}

// Only the key depends on the character width; the two 16-bit out-parameters go straight through.
int CKVTWrapper::DimensionsTileA(intptr_t dialog, const char* key, int16_t* width, int16_t* height)
{
  return DimensionsTileW(dialog, Wide(key).get(), width, height);
}

int CKVTWrapper::DimensionsTileW(intptr_t dialog, const char16_t* key, int16_t* width, int16_t* height)
{
  OnApiCall();
  return dlg_dimensions_tile(dialog, key, width, height);
}

int CKVTWrapper::StartImageA(intptr_t dialog, const char* key)
{
  return StartImageW(dialog, Wide(key).get());
}

// Opens the image that FillImage, SlideImage, VectorImage and EndImage work on. As with lists,
// those calls name no tile and depend on this one having come before.
int CKVTWrapper::StartImageW(intptr_t dialog, const char16_t* key)
{
  OnApiCall();
  return dlg_start_image(dialog, key);
}

// Draws into the image chosen by the last StartImage.
int CKVTWrapper::FillImage(int x, int y, int width, int height, int colour)
{
  OnApiCall();
  return dlg_fill_image(x, y, width, height, colour);
}

// The slide name is the only text, so it is converted and the rest is left to the wide form.
int CKVTWrapper::SlideImageA(int x, int y, int width, int height, const char* slide)
{
  return SlideImageW(x, y, width, height, Wide(slide).get());
}

int CKVTWrapper::SlideImageW(int x, int y, int width, int height, const char16_t* slide)
{
  OnApiCall();
  return dlg_slide_image(x, y, width, height, slide);
}

// Takes two points, where FillImage and SlideImage take one point and a size.
int CKVTWrapper::VectorImage(int x1, int y1, int x2, int y2, int colour)
{
  OnApiCall();
  return dlg_vector_image(x1, y1, x2, y2, colour);
}

// Ends the sequence begun by StartImage.
int CKVTWrapper::EndImage()
{
  OnApiCall();
  return dlg_end_image();
}

// Goes to the library's A entry instead of the wide method, as the actions do. The data pointer is
// passed through untouched: this wrapper neither copies nor frees what it points to.
int CKVTWrapper::ClientDataTileA(intptr_t dialog, const char* key, void* data)
{
  OnApiCall();
  return dlg_client_data_tileA(dialog, Wide(key).get(), data);
}

// The data stays the add-on's own. The callback packet has a client_data field, so it must remain
// valid as long as the tile may call back.
int CKVTWrapper::ClientDataTileW(intptr_t dialog, const char16_t* key, void* data)
{
  OnApiCall();
  return dlg_client_data_tileW(dialog, key, data);
}

// The tile handle needs no conversion, so only the key that comes back passes through WideOut.
int CKVTWrapper::GetTileKeyA(intptr_t tile, char* text, int size)
{
  WideOut out(text, size);
  return out.Done(GetTileKeyW(tile, out.get(), out.size()));
}

int CKVTWrapper::GetTileKeyW(intptr_t tile, char16_t* text, int size)
{
  OnApiCall();
  return dlg_get_tile_key(tile, text, size);
}
