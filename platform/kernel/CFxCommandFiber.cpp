#include "CFxCommandFiber.h"

#include "CFxCommandContext.h"
#include "CFxExpressionParser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

namespace {
// A command on a fiber may run a nested event loop, dialogs and LISP: the stack is as large as
// a thread's. Pages are only touched as they are used; a guard page ends an overflow.
constexpr std::size_t kStackSize = 8 * 1024 * 1024;
// Stacks kept for the next fibers, so that a program sending many short commands does not map
// and unmap a stack for each.
constexpr std::size_t kStacksKept = 4;

std::vector<ctx::stack_context>& freeStacks()
{
  static std::vector<ctx::stack_context> stacks;
  return stacks;
}

// A stack's lowest address and size, as AddressSanitizer is told of stack switches.
struct StackBounds
{
  const void* bottom = nullptr;
  std::size_t size = 0;
};

// AddressSanitizer follows the switches from one stack to another: otherwise an exception
// thrown on a fiber makes it take the fiber's stack for the thread's and report errors that are
// none. start is called right before a switch (with null to keep, the fiber's own fake stack
// goes once the fiber has ended), finish right after arriving, and tells the stack come from.
void switchStarts([[maybe_unused]] void** fakeStack, [[maybe_unused]] const StackBounds& to)
{
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(fakeStack, to.bottom, to.size);
#endif
}

void switchEnds([[maybe_unused]] void* fakeStack, [[maybe_unused]] StackBounds* from)
{
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(fakeStack, from ? &from->bottom : nullptr, from ? &from->size : nullptr);
#endif
}

// The stack allocator of every command fiber: protected stacks, a few kept for reuse. It tells
// where the stack it gave lies.
struct CachedStack
{
  StackBounds* given;

  ctx::stack_context allocate()
  {
    std::vector<ctx::stack_context>& stacks = freeStacks();
    ctx::stack_context stack;
    if (!stacks.empty()) {
      stack = stacks.back();
      stacks.pop_back();
    } else {
      stack = ctx::protected_fixedsize_stack(kStackSize).allocate();
    }
    given->bottom = static_cast<const char*>(stack.sp) - stack.size;
    given->size = stack.size;
    return stack;
  }
  void deallocate(ctx::stack_context& stack) noexcept
  {
    std::vector<ctx::stack_context>& stacks = freeStacks();
    if (stacks.size() < kStacksKept) {
      try {
        stacks.push_back(stack);
        return;
      } catch (...) {
      }
    }
    ctx::protected_fixedsize_stack(kStackSize).deallocate(stack);
  }
};

CFxCommandFiber::Feeder*& innermostFeeder()
{
  static CFxCommandFiber::Feeder* feeder = nullptr;
  return feeder;
}

// How often Cancel answers a waiting command with a cancel before it lets the user end it.
constexpr int kCancelAttempts = 16;

// Runs input as command input of the document: the command-string entry when the program
// installed it (with the document given), else the service object's (the active document).
OdResBufPtr send(CFxDocument* document, const CFxSystemServices::CFxExpressionParserData& options, OdResBufPtr chain)
{
  if (const CFxCommandFiber::Sender& sender = CFxCommandFiber::GetSender(); sender && document)
    return sender(document, options, std::move(chain));
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->SendCommand(&options, chain) : OdResBuf::newRb(-5001);
}

// Feeders sending to a prompt of a command they did not start, now.
int& sendsAtPrompt()
{
  static int count = 0;
  return count;
}

// Sends the input of a program that runs at a prompt of the document.
OdResBufPtr sendAtPrompt(CFxDocument* document, const CFxSystemServices::CFxExpressionParserData& options,
                         OdResBufPtr chain)
{
  ++sendsAtPrompt();
  const struct Leave
  {
    ~Leave() { --sendsAtPrompt(); }
  } leave;
  return send(document, options, std::move(chain));
}

// The option flags of a parser, for input that continues it.
CFxSystemServices::CFxExpressionParserData optionsOf(const CFxExpressionParser& parser)
{
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bSuppressSystemOutput = parser.IsSystemOutputSuppressed();
  options.m_bSuppressCommandOutput = parser.IsCommandOutputSuppressed();
  options.m_bSuppressCommandNames = parser.IsCommandNamesSuppressed();
  options.m_bIgnoreLISP = parser.IsLISPIgnored();
  options.m_bDisableHistory = parser.IsHistoryDisabled();
  options.m_bIgnoreDoubleQuotes = parser.IsDoubleQuotesIgnored();
  options.m_bUserInput = parser.IsUserInput();
  options.m_bUCS = parser.IsUCS();
  options.m_bIgnoreWhiteSpace = parser.IsWhiteSpaceIgnored();
  options.m_bSmartViewModification = parser.IsSmartViewModification();
  options.m_bContinuousCommand = parser.IsContinuousCommand();
  return options;
}
} // namespace

struct CFxCommandFiber::Run
{
  std::function<OdResBufPtr()> call;
  ctx::fiber fiber;    // the run, while it is suspended
  ctx::fiber caller;   // whoever resumed it, while it runs
  OdResBufPtr result;
  StackBounds stack;        // the fiber's own
  StackBounds callerStack;  // whoever resumed it, while it runs
  unsigned below = 0;  // the entries of the document's command stack when the run began
  bool fed = true;     // its feeder still sends input: prompts hand control back
  bool running = false;
  bool ended = false;
  // A detached run: no feeder; what it is given when it ends; the event-loop level and the
  // innermost feeder when it was last taken up; whether it is parked, and a wake is posted.
  bool detached = false;
  std::function<void(OdResBufPtr)> done;
  int loopLevel = 0;
  CFxCommandFiber::Feeder* feeder = nullptr;
  bool parked = false;
  bool wakePosted = false;
};

namespace {
CFxCommandFiber::Run*& currentRun()
{
  static CFxCommandFiber::Run* run = nullptr;
  return run;
}

// Makes the run's fiber, which runs its call when first switched to.
void startFiber(CFxCommandFiber::Run* run)
{
  run->fiber = ctx::fiber(std::allocator_arg, CachedStack{&run->stack}, [run](ctx::fiber&& caller) {
    switchEnds(nullptr, &run->callerStack);
    run->caller = std::move(caller);
    try {
      run->result = run->call();
    } catch (const ctx::detail::forced_unwind&) {
      throw;
    } catch (...) {
      run->result = OdResBuf::newRb(-5001);
    }
    run->call = nullptr;
    run->ended = true;
    switchStarts(nullptr, run->callerStack);
    return std::move(run->caller);
  });
}

// Runs the fiber until it ends or waits for its feeder.
void switchTo(CFxCommandFiber::Run* run)
{
  CFxCommandFiber::Run* previous = currentRun();
  currentRun() = run;
  run->running = true;
  void* fakeStack = nullptr;
  switchStarts(&fakeStack, run->stack);
  run->fiber = std::move(run->fiber).resume();
  switchEnds(fakeStack, nullptr);
  run->running = false;
  currentRun() = previous;
}
} // namespace

CFxCommandFiber::Sender& CFxCommandFiber::sender()
{
  static Sender s;
  return s;
}

void CFxCommandFiber::SetSender(Sender s)
{
  sender() = std::move(s);
}

const CFxCommandFiber::Sender& CFxCommandFiber::GetSender()
{
  return sender();
}

bool CFxCommandFiber::AwaitFeed()
{
  Run* run = currentRun();
  if (!run || !run->fed)
    return false;
  void* fakeStack = nullptr;
  switchStarts(&fakeStack, run->callerStack);
  run->caller = std::move(run->caller).resume();
  switchEnds(fakeStack, &run->callerStack);
  return true;
}

bool CFxCommandFiber::IsOnFiber()
{
  return currentRun() != nullptr;
}

bool CFxCommandFiber::SendsAtPrompt()
{
  return sendsAtPrompt() > 0;
}

CFxCommandFiber::Feeder* CFxCommandFiber::CurrentFeeder(CFxDocument* document)
{
  for (Feeder* f = innermostFeeder(); f; f = f->m_outer)
    if (f->Document() == document)
      return f;
  return nullptr;
}

void CFxCommandFiber::CancelWaiting(CFxDocument* document)
{
  for (Feeder* f = innermostFeeder(); f; f = f->m_outer)
    if (f->Document() == document && f->IsWaiting())
      f->Cancel();
}

CFxCommandFiber::Feeder::Feeder(CFxDocument* document)
    : m_document(document), m_outer(innermostFeeder())
{
  CFxCommandContext* context = CFxCommandContext::Of(document);
  m_parser = context ? context->GetParameterParser() : nullptr;
  innermostFeeder() = this;
}

CFxCommandFiber::Feeder::~Feeder()
{
  try {
    if (m_waiting && m_failed)
      Cancel();
    if (m_waiting)
      Release();
  } catch (...) {
    // Out of memory on the way: the command stays where it stopped, never switched to again.
  }
  // Feeders end in the reverse order of their making (they live on the stack of one call).
  if (innermostFeeder() == this)
    innermostFeeder() = m_outer;
}

OdResBufPtr CFxCommandFiber::Feeder::Resume()
{
  Run* run = m_waiting;
  switchTo(run);
  if (!run->ended)
    return OdResBuf::newRb(OdResBuf::kRtNone);
  OdResBufPtr result = run->result;
  m_waiting = nullptr;
  delete run;
  return result.isNull() ? OdResBuf::newRb(-5001) : result;
}

OdResBufPtr CFxCommandFiber::Feeder::Send(const CFxSystemServices::CFxExpressionParserData& options, OdResBufPtr chain)
{
  if (m_waiting) {
    // The input answers the waiting command's prompt: it is chained behind the prompt's parser
    // (the entry does that while a prompt takes input) and the command goes on with it.
    if (m_waiting->running)
      return OdResBuf::newRb(-5001);
    send(m_document, options, std::move(chain));
    return Resume();
  }
  auto* run = new Run;
  CFxDocument* document = m_document;
  // Sent while a prompt of the document takes input, and no command of this feeder waits: the
  // program runs at that prompt (see SendsAtPrompt).
  CFxCommandContext* context = CFxCommandContext::Of(document);
  const bool atPrompt = context && context->IsPromptPending();
  run->below = context ? context->GetCommandCount() : 0;
  run->call = [document, options, chain, atPrompt]() mutable {
    return atPrompt ? sendAtPrompt(document, options, std::move(chain)) : send(document, options, std::move(chain));
  };
  startFiber(run);
  m_waiting = run;
  return Resume();
}

bool CFxCommandFiber::Feeder::Cancel()
{
  if (!m_waiting) {
    // The program runs at a prompt of a command it did not start (an expression typed at a
    // prompt of a command that an earlier one left waiting for the user): the cancel answers
    // that prompt, after what the program sent it before.
    CFxCommandContext* context = CFxCommandContext::Of(m_document);
    if (context && context->IsPromptPending())
      sendAtPrompt(m_document, CFxSystemServices::CFxExpressionParserData(), OdResBuf::newRb(-5002));
    return true;
  }
  for (int i = 0; m_waiting && !m_waiting->running && i < kCancelAttempts; ++i) {
    send(m_document, CFxSystemServices::CFxExpressionParserData(), OdResBuf::newRb(-5002));
    Resume();
  }
  return m_waiting == nullptr;
}

void CFxCommandFiber::Feeder::Release()
{
  if (!m_waiting || m_waiting->running)
    return;
  m_waiting->fed = false;
  // The program is over, but its entries below the command stay until it returns: meanwhile
  // what runs once the command has ended runs as at the command line (each command ends its
  // line).
  CFxCommandContext* context = CFxCommandContext::Of(m_document);
  const unsigned finished = context ? context->GetFinishedCount() : 0;
  if (context)
    context->SetFinishedCount(std::max(finished, m_waiting->below));
  const auto restore = qScopeGuard([context, finished] {
    if (context)
      context->SetFinishedCount(finished);
  });
  // What was still to run after the program (the next lines of a script, the rest of a typed
  // line) answers the command first, as it would have answered a command typed there.
  if (m_parser) {
    OdResBufPtr rest = m_parser->GetBuffer();
    if (!rest.isNull()) {
      m_parser->ClearBuffer();
      send(m_document, optionsOf(*m_parser), rest);
    }
  }
  Resume();
}

namespace {
// Takes a detached run up until it ends or parks; once ended, it is handed its result and freed.
void takeUp(CFxCommandFiber::Run* run)
{
  run->loopLevel = QThread::currentThread()->loopLevel();
  run->feeder = innermostFeeder();
  run->parked = false;
  switchTo(run);
  if (!run->ended)
    return;
  std::function<void(OdResBufPtr)> done = std::move(run->done);
  OdResBufPtr result = run->result;
  delete run;
  if (done)
    done(result);
}
} // namespace

void CFxCommandFiber::Detach(std::function<OdResBufPtr()> call, std::function<void(OdResBufPtr)> done)
{
  auto* run = new Run;
  run->call = std::move(call);
  run->done = std::move(done);
  run->detached = true;
  run->fed = false;
  startFiber(run);
  takeUp(run);
}

CFxCommandFiber::Run* CFxCommandFiber::ParkableRun()
{
  Run* run = currentRun();
  // An event loop begun on the fiber would be left running below the caller's; a feeder made
  // on it would stay the innermost while the caller makes and ends its own.
  if (!run || !run->detached || run->loopLevel != QThread::currentThread()->loopLevel()
      || innermostFeeder() != run->feeder)
    return nullptr;
  return run;
}

void CFxCommandFiber::Park(Run* run)
{
  if (!run || run != currentRun())
    return;
  run->parked = true;
  run->wakePosted = false;
  void* fakeStack = nullptr;
  switchStarts(&fakeStack, run->callerStack);
  run->caller = std::move(run->caller).resume();
  switchEnds(fakeStack, &run->callerStack);
}

void CFxCommandFiber::Wake(Run* run)
{
  if (!run || !run->parked || run->wakePosted)
    return;
  run->wakePosted = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [run] { takeUp(run); }, Qt::QueuedConnection);
}
