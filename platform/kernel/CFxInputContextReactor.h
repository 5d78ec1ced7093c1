#pragma once
// CFxInputContextReactor: told when a prompt of a document's input engine begins and ends, and
// when the document leaves and returns to the idle state (no command running).
#include <QString>
#include <vector>

#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class CFxSelectionSet;
class CFxUserIO;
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

  // The same prompts told by their kind, with the input engine that asks and, at the end, the
  // status and the value (an empty or zero value unless the status is 5100). The scale-factor,
  // file-name, colour and nested-entity operations are for prompts that other input engines ask.
  virtual void BeginGetPoint(CFxUserIO*) {}
  virtual void EndGetPoint(int /*status*/, CFxUserIO*, const OdGePoint3d& /*point*/) {}
  virtual void BeginGetAngle(CFxUserIO*) {}
  virtual void EndGetAngle(int /*status*/, CFxUserIO*, double /*angle*/) {}
  virtual void BeginGetDistance(CFxUserIO*) {}
  virtual void EndGetDistance(int /*status*/, CFxUserIO*, double /*distance*/) {}
  virtual void BeginGetOrientation(CFxUserIO*) {}
  virtual void EndGetOrientation(int /*status*/, CFxUserIO*, double /*angle*/) {}
  virtual void BeginGetCorner(CFxUserIO*) {}
  virtual void EndGetCorner(int /*status*/, CFxUserIO*, const OdGePoint3d& /*point*/) {}
  virtual void BeginGetScaleFactor(CFxUserIO*) {}
  virtual void EndGetScaleFactor(int /*status*/, CFxUserIO*, double /*factor*/) {}
  virtual void BeginGetString(CFxUserIO*) {}
  virtual void EndGetString(int /*status*/, CFxUserIO*, const CFxString& /*text*/) {}
  virtual void BeginGetKeyword(CFxUserIO*) {}
  virtual void EndGetKeyword(int /*status*/, CFxUserIO*, const CFxString& /*keyword*/) {}
  virtual void BeginGetInteger(CFxUserIO*) {}
  virtual void EndGetInteger(int /*status*/, CFxUserIO*, int /*value*/) {}
  virtual void BeginGetFileName(CFxUserIO*) {}
  virtual void EndGetFileName(int /*status*/, CFxUserIO*, const CFxString& /*path*/) {}
  virtual void BeginGetColor(CFxUserIO*) {}
  virtual void EndGetColor(int /*status*/, CFxUserIO*, int /*color*/) {}
  virtual void BeginGetReal(CFxUserIO*) {}
  virtual void EndGetReal(int /*status*/, CFxUserIO*, double /*value*/) {}
  virtual void BeginEntsel(CFxUserIO*) {}
  virtual void EndEntsel(int /*status*/, CFxUserIO*, const std::vector<OdDbObjectId>& /*ids*/) {}
  virtual void BeginNentsel(CFxUserIO*) {}
  virtual void EndNentsel(int /*status*/, CFxUserIO*, const OdDbObjectId& /*id*/) {}
  virtual void BeginSSGet(CFxUserIO*) {}
  virtual void EndSSGet(int /*status*/, CFxUserIO*, const std::vector<OdDbObjectId>& /*ids*/) {}

  // The steps of a selection prompt, between its begin and end: each picking step with its
  // mode (0 a pick, 1 a box, 2 a window, 3 a crossing window, 4 a window polygon, 5 a crossing
  // polygon, 6 a fence, 7 all, 8 last, 9 group, 10 previous) and the points it took, and each
  // answer the prompt received that was no point (status -5005 with the typed text: a keyword,
  // "_ADD" or "_REMOVE" among them; -5002 and -5001 when it was cancelled or failed).
  virtual void SelectionStep(CFxUserIO*, CFxSelectionSet* /*set*/, int /*mode*/,
                             const std::vector<OdGePoint3d>& /*points*/) {}
  virtual void SelectionAnswer(int /*status*/, CFxUserIO*, const QString& /*typed*/) {}
};
