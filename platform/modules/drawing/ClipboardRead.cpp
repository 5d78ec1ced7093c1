#include "ClipboardRead.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

#include "CFxCommandFiber.h"

#if __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

// The calls of the X connection library, taken from the copy the toolkit's X11 platform has
// loaded (the read runs only there): linking it would map it in every program run, X11 or not.
struct Xcb
{
  decltype(&::xcb_generate_id) generateId = nullptr;
  decltype(&::xcb_get_setup) getSetup = nullptr;
  decltype(&::xcb_setup_roots_iterator) rootsIterator = nullptr;
  decltype(&::xcb_create_window) createWindow = nullptr;
  decltype(&::xcb_destroy_window) destroyWindow = nullptr;
  decltype(&::xcb_intern_atom) internAtom = nullptr;
  decltype(&::xcb_intern_atom_reply) internAtomReply = nullptr;
  decltype(&::xcb_get_selection_owner) getSelectionOwner = nullptr;
  decltype(&::xcb_get_selection_owner_reply) getSelectionOwnerReply = nullptr;
  decltype(&::xcb_convert_selection) convertSelection = nullptr;
  decltype(&::xcb_get_property) getProperty = nullptr;
  decltype(&::xcb_get_property_reply) getPropertyReply = nullptr;
  decltype(&::xcb_get_property_value) propertyValue = nullptr;
  decltype(&::xcb_get_property_value_length) propertyValueLength = nullptr;
  decltype(&::xcb_delete_property) deleteProperty = nullptr;
  decltype(&::xcb_flush) flush = nullptr;
  bool ok = false;

  static const Xcb& Get()
  {
    static const Xcb xcb = Load();
    return xcb;
  }

private:
  static Xcb Load()
  {
    Xcb x;
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
      library = dlopen("libxcb.so.1", RTLD_LAZY);
    if (!library)
      return x;
    const auto take = [library](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
      return call != nullptr;
    };
    x.ok = take(x.generateId, "xcb_generate_id") && take(x.getSetup, "xcb_get_setup")
           && take(x.rootsIterator, "xcb_setup_roots_iterator") && take(x.createWindow, "xcb_create_window")
           && take(x.destroyWindow, "xcb_destroy_window") && take(x.internAtom, "xcb_intern_atom")
           && take(x.internAtomReply, "xcb_intern_atom_reply")
           && take(x.getSelectionOwner, "xcb_get_selection_owner")
           && take(x.getSelectionOwnerReply, "xcb_get_selection_owner_reply")
           && take(x.convertSelection, "xcb_convert_selection") && take(x.getProperty, "xcb_get_property")
           && take(x.getPropertyReply, "xcb_get_property_reply") && take(x.propertyValue, "xcb_get_property_value")
           && take(x.propertyValueLength, "xcb_get_property_value_length")
           && take(x.deleteProperty, "xcb_delete_property") && take(x.flush, "xcb_flush");
    return x;
  }
};

struct FreeReply
{
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Waits while the program serves events, until Done: parked on a detached command's fiber (the
// program's own loop serves them), else in an event loop of its own.
class ServingWait
{
public:
  void Run()
  {
    if (m_done)
      return;
    if (CFxCommandFiber::Run* run = CFxCommandFiber::ParkableRun()) {
      m_parked = run;
      CFxCommandFiber::Park(run);
      m_parked = nullptr;
    } else {
      m_loop.exec();
    }
  }
  void Done()
  {
    if (m_done)
      return;
    m_done = true;
    if (m_parked)
      CFxCommandFiber::Wake(m_parked);
    else
      m_loop.quit();
  }

private:
  QEventLoop m_loop;
  bool m_done = false;
  CFxCommandFiber::Run* m_parked = nullptr;
};

// One read of the X11 clipboard ("CLIPBOARD") into a property of a window of its own, on the
// toolkit's connection: the answers come as the toolkit's events, taken by this filter.
class XcbRead : public QAbstractNativeEventFilter
{
public:
  XcbRead(const Xcb& xcb, xcb_connection_t* connection, qint64 maxBytes, int answerMs, int totalMs, QByteArray& bytes)
      : m_xcb(xcb), m_connection(connection), m_maxBytes(maxBytes), m_bytes(bytes)
  {
    m_timer.setSingleShot(true);
    m_timer.setInterval(answerMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Finish(ClipboardRead::kTimedOut); });
    // An owner that answers each time just in time, a byte at a time, still ends the read.
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(totalMs);
    QObject::connect(&m_deadline, &QTimer::timeout, [this] { Finish(ClipboardRead::kTimedOut); });
  }
  ~XcbRead() override
  {
    if (m_filtering)
      QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_window != XCB_NONE) {
      m_xcb.destroyWindow(m_connection, m_window);
      m_xcb.flush(m_connection);
    }
  }

  ClipboardRead::Status Run(const QString& type)
  {
    m_clipboard = Atom("CLIPBOARD");
    m_target = Atom(type.toUtf8());
    m_property = Atom("VEXIL_CLIPBOARD_DATA");
    m_incrAtom = Atom("INCR");
    if (m_clipboard == XCB_NONE || m_target == XCB_NONE || m_property == XCB_NONE || m_incrAtom == XCB_NONE)
      return ClipboardRead::kFailed;
    Reply<xcb_get_selection_owner_reply_t> owner(
        m_xcb.getSelectionOwnerReply(m_connection, m_xcb.getSelectionOwner(m_connection, m_clipboard), nullptr));
    if (!owner)
      return ClipboardRead::kFailed;
    if (owner->owner == XCB_NONE)
      return ClipboardRead::kNotOffered;
    const xcb_setup_t* setup = m_xcb.getSetup(m_connection);
    if (!setup)
      return ClipboardRead::kFailed;
    const xcb_screen_iterator_t screen = m_xcb.rootsIterator(setup);
    if (!screen.data)
      return ClipboardRead::kFailed;
    m_window = m_xcb.generateId(m_connection);
    const uint32_t events[] = { XCB_EVENT_MASK_PROPERTY_CHANGE };
    m_xcb.createWindow(m_connection, 0, m_window, screen.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                       XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
    m_xcb.convertSelection(m_connection, m_window, m_clipboard, m_target, m_property, XCB_CURRENT_TIME);
    m_xcb.flush(m_connection);
    m_timer.start();
    m_deadline.start();
    m_wait.Run();
    return m_status;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
  {
    if (m_finished || eventType != "xcb_generic_event_t" || !message)
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
      const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
      if (notify->requestor != m_window)
        return false;
      if (!m_incr)
        Answered(*notify);
      return true;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
      if (change->window != m_window)
        return false;
      // In pieces, each piece is a new value of the property; the deletions are this read's own.
      if (m_incr && change->atom == m_property && change->state == XCB_PROPERTY_NEW_VALUE)
        Piece();
      return true;
    }
    default:
      return false;
    }
  }

private:
  xcb_atom_t Atom(const QByteArray& name)
  {
    if (name.isEmpty() || name.size() > std::numeric_limits<uint16_t>::max())
      return XCB_NONE;
    Reply<xcb_intern_atom_reply_t> reply(m_xcb.internAtomReply(
        m_connection, m_xcb.internAtom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : XCB_NONE;
  }

  // The property's value, taken and deleted: at most what is left of maxBytes (and one unit
  // more, to know that there is more). Null when the display did not give it.
  Reply<xcb_get_property_reply_t> Take()
  {
    const qint64 room = std::max<qint64>(0, m_maxBytes - m_bytes.size());
    const uint32_t units = uint32_t(std::min<qint64>(room / 4 + 1, std::numeric_limits<uint32_t>::max()));
    return Reply<xcb_get_property_reply_t>(m_xcb.getPropertyReply(
        m_connection, m_xcb.getProperty(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
        nullptr));
  }

  // Appends a value taken; false (the read finished) when it is more than the bytes allowed.
  bool Append(const xcb_get_property_reply_t& reply)
  {
    const int length = m_xcb.propertyValueLength(&reply);
    if (reply.bytes_after > 0 || length < 0 || m_bytes.size() + length > m_maxBytes) {
      m_xcb.deleteProperty(m_connection, m_window, m_property);
      m_xcb.flush(m_connection);
      Finish(ClipboardRead::kTooLarge);
      return false;
    }
    m_bytes.append(static_cast<const char*>(m_xcb.propertyValue(&reply)), length);
    return true;
  }

  void Answered(const xcb_selection_notify_event_t& notify)
  {
    if (notify.property == XCB_NONE || notify.selection != m_clipboard) {
      Finish(ClipboardRead::kNotOffered);
      return;
    }
    Reply<xcb_get_property_reply_t> reply = Take();
    if (!reply) {
      Finish(ClipboardRead::kFailed);
      return;
    }
    if (reply->type == m_incrAtom) {
      // The data come in pieces: the property's deletion (by the take) asks for the first. The
      // value is at least their size.
      if (m_xcb.propertyValueLength(reply.get()) == 4 && reply->format == 32
          && *static_cast<const uint32_t*>(m_xcb.propertyValue(reply.get())) > m_maxBytes) {
        Finish(ClipboardRead::kTooLarge);
        return;
      }
      m_incr = true;
      m_xcb.flush(m_connection);
      m_timer.start();
      return;
    }
    if (Append(*reply))
      Finish(ClipboardRead::kDelivered);
  }

  void Piece()
  {
    Reply<xcb_get_property_reply_t> reply = Take();
    m_xcb.flush(m_connection);
    if (!reply) {
      Finish(ClipboardRead::kFailed);
      return;
    }
    // An empty piece ends the data.
    if (m_xcb.propertyValueLength(reply.get()) == 0 && reply->bytes_after == 0) {
      Finish(ClipboardRead::kDelivered);
      return;
    }
    if (Append(*reply))
      m_timer.start();
  }

  void Finish(ClipboardRead::Status status)
  {
    if (m_finished)
      return;
    m_finished = true;
    m_status = status;
    m_timer.stop();
    m_deadline.stop();
    m_wait.Done();
  }

  const Xcb& m_xcb;
  xcb_connection_t* m_connection;
  qint64 m_maxBytes;
  QByteArray& m_bytes;
  xcb_window_t m_window = XCB_NONE;
  xcb_atom_t m_clipboard = XCB_NONE, m_target = XCB_NONE, m_property = XCB_NONE, m_incrAtom = XCB_NONE;
  bool m_incr = false;
  bool m_filtering = false;
  bool m_finished = false;
  ClipboardRead::Status m_status = ClipboardRead::kFailed;
  QTimer m_timer;      // each answer of the owner
  QTimer m_deadline;   // the whole read
  ServingWait m_wait;
};

xcb_connection_t* X11Connection()
{
#if QT_CONFIG(xcb)
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    return x11->connection();
#endif
  return nullptr;
}

} // namespace

ClipboardRead::Status ClipboardRead::Read(const QString& type, qint64 maxBytes, QByteArray& bytes, int answerMs,
                                          int totalMs)
{
  bytes.clear();
  QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
  if (!clipboard)
    return kFailed;
  xcb_connection_t* connection = clipboard->ownsClipboard() ? nullptr : X11Connection();
  if (connection && Xcb::Get().ok) {
    XcbRead read(Xcb::Get(), connection, maxBytes, std::max(answerMs, 1), std::max(totalMs, 1), bytes);
    const Status status = read.Run(type);
    if (status != kDelivered)
      bytes.clear();
    return status;
  }
  // What the toolkit has at hand: this program's own data, another platform's clipboard.
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasFormat(type))
    return kNotOffered;
  bytes = data->data(type);
  if (bytes.size() > maxBytes) {
    bytes.clear();
    return kTooLarge;
  }
  return kDelivered;
}
