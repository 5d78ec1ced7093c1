#pragma once
// CFxPromptInput: how a running command's prompt takes its answers from the document's input
// (the user-input object of the engine that commands ask, OdEdUserIO, is built on it).
//
//   CFxPromptInput input(commandContext);     // while it lives, a prompt takes input
//   OdResBufPtr answer;
//   while (input.Next(answer)) {
//     switch (answer->restype()) {
//     case 5005: ...the typed answer, e.g. "0,0" or "" for Enter (trailing blanks and line
//               feeds removed)...
//     case 5009, 5003, 5010, 5006, ...: a value sent as it is
//     case -5002: the prompt is cancelled (raise OdEdCancel)
//     case 5000: a transparent command ran, or nothing was answered: ask again
//     case -5001: a transparent command failed: ask again
//     }
//   }
//   // Next answered false: no input is queued. A prompt that cannot wait for the user
//   // raises OdEdCancel.
//
// Next takes the next token of the document's parameter parser and of the parsers chained
// behind it, and lets the parser handle it as input of a waiting prompt: a plain token is the
// answer; a quoted command ("'ZOOM") or a LISP expression runs inside the prompt and the
// answer is its outcome.
//
// NextAnswer is the same as a token source for prompts that read one answer after another
// (CFxTokenUserIO): it skips the outcomes of transparent commands (5000, -5001) and answers
// false when no input is queued. A command that a program feeds across calls
// (CFxCommandFiber) first hands control back to the program and takes what its next call
// queues.
#include <vector>
#include "OdResBuf.h"

#include <QString>

class CFxCommandContext;

class CFxPromptInput
{
public:
  explicit CFxPromptInput(CFxCommandContext* context);
  ~CFxPromptInput();
  CFxPromptInput(const CFxPromptInput&) = delete;
  CFxPromptInput& operator=(const CFxPromptInput&) = delete;

  // The next answer; false when no input is queued. A 5005 answer has its trailing blanks
  // and line feeds removed.
  bool Next(OdResBufPtr& answer);

  // How the input that gave an answer is shown: the parser whose token made the answer was
  // given the user's typing (shown as typed, not echoed again) or told to keep its output quiet.
  // Each token is judged by its own parser: a LISP expression typed at a prompt is the user's,
  // the answers its command calls queue behind it are the program's.
  struct Origin
  {
    bool known = false;
    bool userInput = false;
    bool systemOutputSuppressed = false;
    // The program's answer came after a line the user typed at the waiting prompt (a LISP
    // expression that queued it): that line and its output have closed the prompt's line.
    bool afterUserInput = false;
  };

  // One answer for a prompt of the context, transparent commands run on the way; origin, when
  // given, tells where the answer came from.
  static bool NextAnswer(CFxCommandContext* context, OdResBufPtr& answer, Origin* origin = nullptr);
  // The same as typed text, for input engines that read text: numbers and points are written
  // out ("x,y,z"), colours and named objects as NamedValueText says, a cancel item sets cancel.
  // Entities answered as objects (an entity name, 5006, or a selection set, 5007) become the
  // text of EntitiesText, which a selection prompt takes into its set and other prompts refuse;
  // any other value that cannot be typed counts as a cancel.
  static bool NextText(CFxCommandContext* context, QString& text, bool& cancel, Origin* origin = nullptr);
  // Entities as a prompt's text: a marker character that nobody types, then their handles in
  // hexadecimal separated by commas (no blank, so the text stays one answer).
  static QString EntitiesText(const std::vector<OdDbObjectId>& ids);
  // The live entities of the drawing that such a text names, in order and once each (handles
  // that name nothing, or no entity, are passed over; at most kMaxEntities are read); false for
  // any other text.
  static bool EntitiesOf(const QString& text, OdDbDatabase* db, std::vector<OdDbObjectId>& ids);
  static constexpr QChar kEntitiesMarker = QChar(0x1d);
  static constexpr int kMaxEntities = 1000000;
  // The typed text of a value that only a program or a replayed macro hands a prompt: a colour
  // (5011) is its index, the id of a named object (a layer, linetype or style, an entry of a
  // dictionary) its name. False for anything else.
  static bool NamedValueText(const OdResBuf* node, QString& text);

private:
  CFxCommandContext* m_context;
};
