#pragma once
// CFxAuditInfoOnlyToFile: the audit report of a drawing recovered while it is opened. Its lines
// go only to the output device (the ".adt" file beside the drawing), none to the command line;
// without a device they go nowhere. The device is not owned.
#include "CFxAuditInfoToFile.h"

class QIODevice;

class CFxAuditInfoOnlyToFile : public CFxAuditInfoToFile
{
public:
  CFxAuditInfoOnlyToFile();
  ~CFxAuditInfoOnlyToFile() override;

  void SetDevice(QIODevice* device) { m_device = device; }
  QIODevice* Device() const { return m_device; }

protected:
  void WriteLine(const CFxString& line) override;

private:
  QIODevice* m_device = nullptr;
};
