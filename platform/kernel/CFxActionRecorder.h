#pragma once
// CFxActionRecorder: the document's recorder of user actions for action macros, as the
// properties palette uses it (CFxDocument::GetActionRecorder). The program's recorder is
// actions/CFxActionRecorderImpl.
class OdDbObject;
class CFxPropertyDescription;
class CFxVariant;

class CFxActionRecorder
{
public:
  virtual ~CFxActionRecorder() = default;
  // The recorder's one-byte recording flag; whoever records an action itself clears it for the
  // time and restores it.
  virtual unsigned char* RecordingFlag() = 0;
  // Appends the change of one entity's property to the recording.
  virtual void RecordPropertyChange(OdDbObject* object, const CFxPropertyDescription* description,
                                    const CFxVariant& value, const CFxVariant& subItem) = 0;
};
