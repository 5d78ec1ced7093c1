#pragma once
// CFxActionRecorder: the document's recorder of user actions for action macros
// (CFxDocument::GetActionRecorder). While it records it listens to the document's input, the
// command stack, the drawing and the document manager, and turns what the user does into a tree
// of action records: one command record per command, with the answers, selections and changes
// made during it nested inside. The program's recorder is actions/CFxActionRecorderImpl, made
// for each document through the maker the start-up installs.
#include <functional>
#include <memory>
#include <vector>

#include "CFxActionRecords.h"

class CFxDocument;
class CFxPropertyDescription;
class CFxSelectionSet;
class CFxVariant;
class OdDbObject;

class CFxActionRecorder
{
public:
  virtual ~CFxActionRecorder() = default;
  // Starts recording; recordChanges: variable, object and property changes are recorded too.
  // The context is handed back by GetRecordingContext and never read.
  virtual void StartRecording(bool recordChanges, void* context) = 0;
  // Stops recording and hands over the top-level records (the array is emptied first).
  virtual void StopRecording(CFxActionRecordArray& records) = 0;
  virtual void* GetRecordingContext() const = 0;
  virtual bool IsRecording() const = 0;
  // A macro plays in the document.
  virtual bool IsPlaying() const = 0;
  // Stops and resumes listening while recording (another document is active meanwhile).
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The record-changes flag; whoever records a change itself clears it for the time and
  // restores it (the properties palette).
  virtual bool& GetRecordChangesFlag() = 0;
  // The same flag by address, as the properties palette takes it.
  virtual bool* RecordingFlag() = 0;
  // Appends the change of one object's property to the recording.
  virtual void RecordPropertyChange(OdDbObject* object, const CFxPropertyDescription* description,
                                    const CFxVariant& value, const CFxVariant& tag) = 0;
  // One picking step of the selection prompt that fills the set: its mode (0 pick, 1 box ...
  // 12 remove) and points.
  virtual void RecordSelectionMode(CFxSelectionSet* set, int mode, const OdArray<OdGePoint3d>& points,
                                   void* unused) = 0;
  // The layer control's change of the current layer, recorded as "_-LAYER" with its option and
  // the layer's name; the command record stays open until RecordLayerCommandEnd.
  virtual void RecordLayerCommandStart(const CFxString& layer, const CFxString& option) = 0;
  virtual void RecordLayerCommandEnd(void* unused1, void* unused2) = 0;
  virtual void RecordCustomAction(void* owner, const std::vector<CFxCustomActionData>& data) = 0;

  using Maker = std::function<std::unique_ptr<CFxActionRecorder>(CFxDocument* document)>;
  static void SetMaker(Maker maker);
  // The recorder of the document from the installed maker; null without one.
  static std::unique_ptr<CFxActionRecorder> Create(CFxDocument* document);
};
