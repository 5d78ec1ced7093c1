#pragma once
// The add-on interface object of the drag tests: its input engine's point prompt lets the test
// move the cursor (and look at the view) while it waits, then answers with the point and
// status the test gave. And a document whose display device is the view the program redraws.
#include "AddOnViewDocument.h"
#include "CKVTWrapper.h"
#include "FakeUserIO.h"

#include <functional>

class DraggingUserIO : public FakeUserIOBase
{
public:
  std::function<void()> whileWaiting;
  OdGePoint3d answer;
  int GetPoint(const QString&, const OdGePoint3d*, const OdGePoint3d*, OdGePoint3d& point, const QString&) override
  {
    if (whileWaiting)
      whileWaiting();
    point = answer;
    return promptStatus;
  }
};

class DraggingWrapper : public CKVTWrapper
{
public:
  OdStaticRxObject<DraggingUserIO> io;
  CFxUserIO* GetUserIO() override { return &io; }
};

class RedrawnViewDocument : public AddOnViewDocument
{
public:
  CFxDrawingView* GetDrawingView() override { return device.get(); }
};
