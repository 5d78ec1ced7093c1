#pragma once
// CFxInputContextReactor: told when a prompt of a document's input engine begins and ends, and
// when the document leaves and returns to the idle state (no command running).
#include <QString>

class OdResBuf;

class CFxInputContextReactor
{
public:
  // The kinds of prompt.
  enum PromptKind { kString, kKeyword, kReal, kInteger, kPoint, kCorner, kDistance, kAngle,
                    kOrientation, kSelection, kEntity };
  virtual ~CFxInputContextReactor() = default;
  virtual void beginPrompt(PromptKind kind, const QString& prompt) { (void)kind; (void)prompt; }
  // status: 5100 accepted, -5005 keyword or other text, -5002 cancelled, -5001 error.
  virtual void endPrompt(PromptKind kind, int status) { (void)kind; (void)status; }
  // The accepted answer of a prompt, told before its endPrompt (status 5100): a point (5009),
  // a real or distance (5001), an angle (5004), an integer (5010) or a text (5005).
  virtual void promptAnswer(PromptKind kind, const OdResBuf* answer) { (void)kind; (void)answer; }
  virtual void beginQuiescentState() {}
  virtual void endQuiescentState() {}
};
