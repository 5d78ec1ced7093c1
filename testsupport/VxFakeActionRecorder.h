#pragma once
// An action recorder that records nothing: it says whether a macro plays or records (as the
// test sets it) and notes the cancels and the result types the program tells it.
#include <vector>

#include "CFxActionRecorder.h"

class VxFakeActionRecorder : public CFxActionRecorder
{
public:
  void StartRecording(bool, void*) override {}
  void StopRecording(CFxActionRecordArray&) override {}
  void* GetRecordingContext() const override { return nullptr; }
  bool IsRecording() const override { return recording; }
  bool IsPlaying() const override { return playing; }
  void CancelPlayback() override
  {
    ++cancels;
    playing = false;
  }
  void SetLastResultType(int type) override { types.push_back(type); }
  void Pause() override {}
  void Resume() override {}
  bool& GetRecordChangesFlag() override { return flag; }
  bool* RecordingFlag() override { return &flag; }
  void RecordPropertyChange(OdDbObject*, const CFxPropertyDescription*, const CFxVariant&, const CFxVariant&) override {}
  void RecordSelectionMode(CFxSelectionSet*, int, const OdArray<OdGePoint3d>&, void*) override {}
  void RecordLayerCommandStart(const CFxString&, const CFxString&) override {}
  void RecordLayerCommandEnd(void*, void*) override {}
  void RecordCustomAction(void*, const std::vector<CFxCustomActionData>&) override {}

  bool playing = false;
  bool recording = false;
  bool flag = false;
  int cancels = 0;
  std::vector<int> types;
};
