#pragma once
// CFxCommandFiber: command input that a program sends on the user's behalf (a LISP
// expression's command calls, an add-on's command calls, ...) runs on a stack of its own, a
// Boost.Context fiber on the GUI thread. A prompt of such a command that finds no input queued
// hands control back to the program (AwaitFeed) instead of waiting for the user; the
// program's next call queues more input and resumes the command where it stopped. So
//   (command "_LINE" "0,0") (repeat 3 (command pt)) (command "")
// draws its lines across several calls, and the command keeps its own stack meanwhile.
//
//   CFxCommandFiber::Feeder feeder(document);     // one program run (a LISP expression)
//   OdResBufPtr r = feeder.Send(options, chain);  // starts a command, or answers the waiting one
//   feeder.IsWaiting();                           // its command waits for more input
//   feeder.Cancel();                              // cancels the waiting command
//   feeder.Release();                             // the program is done, see below
//
// Send's result is that of the command-string entry (5000 done, -5002 cancelled, -5001
// failed, or a LISP value) once the input has run to its end, and 5000 while the command
// waits. Release (also the destructor's, unless SetFailed was called: then it cancels) hands a
// waiting command to the user: the rest of the input of the parser that ran the program (the
// next lines of a script, the rest of a typed line) answers it first, then it asks the user in
// the usual nested event loop, still on its own stack, and Release returns when it has ended.
//
// Feeders nest (a LISP expression run by a command that a feeder started); each feeds only
// the commands it started. A program that runs at a prompt (an expression typed at a prompt of
// a command that an earlier expression left waiting for the user, or the next line of a
// script) cannot resume that command from within its prompt: its input answers the prompt once
// the program has ended, in the order sent, ahead of what followed the program in the prompt's
// input (the rest of the typed line or of the script; see SendsAtPrompt). Nothing is ever switched to from another thread, and a suspended
// fiber is never destroyed: a waiting command ends through a cancel answer (Cancel, or
// CancelWaiting when its drawing closes), so its stack unwinds as a cancelled command's does.
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <functional>

class CFxDocument;
class CFxExpressionParser;

class CFxCommandFiber
{
public:
  struct Run;

  class Feeder
  {
  public:
    explicit Feeder(CFxDocument* document);
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    OdResBufPtr Send(const CFxSystemServices::CFxExpressionParserData& options, OdResBufPtr chain);
    bool IsWaiting() const { return m_waiting != nullptr; }
    // Cancels the waiting command; true when it has ended. Without one, while a prompt of the
    // document takes input (the program runs at it), the prompt is answered with a cancel.
    bool Cancel();
    void Release();
    // The program failed: the destructor cancels a waiting command instead of releasing it.
    void SetFailed() { m_failed = true; }
    CFxDocument* Document() const { return m_document; }

  private:
    friend class CFxCommandFiber;
    OdResBufPtr Resume();

    CFxDocument* m_document;
    CFxExpressionParser* m_parser;   // the parser that ran the program (may be null)
    Feeder* m_outer;
    Run* m_waiting = nullptr;
    bool m_failed = false;
  };

  // For prompts that find no input queued: on the fiber of a command whose feeder still sends
  // input, hands control back to the feeder and returns true once resumed (input may be
  // queued then). False elsewhere: the prompt waits for the user (or gives up).
  static bool AwaitFeed();
  // True while code runs on a command fiber.
  static bool IsOnFiber();
  // True while a feeder sends input to a prompt of a command it did not start (its program
  // runs at that prompt): the command-string entry puts that input right behind the program in
  // the prompt's input (CFxExpressionParser::SpliceBehindLastTaken).
  static bool SendsAtPrompt();
  // Cancels every command of the document that waits for a feeder (its drawing is closing).
  static void CancelWaiting(CFxDocument* document);
  // The innermost feeder of the document; null when none.
  static Feeder* CurrentFeeder(CFxDocument* document);

  // Runs call on a fiber of its own that no feeder feeds: it returns once the call has ended
  // or waits for the user at a prompt. A prompt there waits without an event loop of its own
  // (Park): the caller goes on, and the call's run takes up again when the prompt is answered,
  // so that runs started one after another (commands sent by two clients to two drawings) each
  // end when their own prompts are answered, in any order. done gets the call's result (null
  // when it threw) once it has ended, then or later.
  static void Detach(std::function<OdResBufPtr()> call, std::function<void(OdResBufPtr)> done);
  // For a prompt about to wait for the user: the run it may park, when it runs right on a
  // detached run's fiber (no feeder's run, event loop or feeder begun on it since it was last
  // taken up); null elsewhere: the prompt runs an event loop of its own.
  static Run* ParkableRun();
  // Suspends the run (from its own fiber) until Wake takes it up again.
  static void Park(Run* run);
  // Takes a parked run up again from the event loop, soon; once per Park.
  static void Wake(Run* run);

  // How input reaches a document: the program installs its command-string entry; without one
  // the service object's SendCommand runs it in the active document.
  using Sender = std::function<OdResBufPtr(CFxDocument*, const CFxSystemServices::CFxExpressionParserData&,
                                           OdResBufPtr)>;
  static void SetSender(Sender sender);
  static const Sender& GetSender();

private:
  static Sender& sender();
};
