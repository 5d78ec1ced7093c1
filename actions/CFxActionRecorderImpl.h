#pragma once
// CFxActionRecorderImpl: the action recorder of a document. Recording is not built yet: the
// recording flag stays clear, so nothing asks it to record, and a property change handed to it
// is not kept.
#include "CFxActionRecorder.h"

class CFxActionRecorderImpl : public CFxActionRecorder
{
public:
  unsigned char* RecordingFlag() override { return &m_recording; }
  void RecordPropertyChange(OdDbObject* object, const CFxPropertyDescription* description, const CFxVariant& value,
                            const CFxVariant& subItem) override;
  bool IsRecording() const { return m_recording != 0; }

private:
  unsigned char m_recording = 0;
};
