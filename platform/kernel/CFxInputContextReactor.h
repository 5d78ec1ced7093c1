#pragma once
// CFxInputContextReactor: told by a document's input engine when a prompt of a given kind
// begins and how it ended. End events carry the prompt's status (5100 normal; other values
// for a cancel, a keyword or no answer) and the answer. Every event does nothing here.
//
// Not an engine object: the document that implements several reactors is counted once.
#include "CFxString.h"
#include "OdGePoint3d.h"

class CFxUserIO;

class CFxInputContextReactor
{
public:
  virtual ~CFxInputContextReactor() = default;

  virtual void BeginQuiescentState() {}
  virtual void EndQuiescentState() {}
  virtual void BeginGetPoint(CFxUserIO*) {}
  virtual void EndGetPoint(int /*status*/, CFxUserIO*, const OdGePoint3d&) {}
  virtual void BeginGetAngle(CFxUserIO*) {}
  virtual void EndGetAngle(int /*status*/, CFxUserIO*, double) {}
  virtual void BeginGetDistance(CFxUserIO*) {}
  virtual void EndGetDistance(int /*status*/, CFxUserIO*, double) {}
  virtual void BeginGetOrientation(CFxUserIO*) {}
  virtual void EndGetOrientation(int /*status*/, CFxUserIO*, double) {}
  virtual void BeginGetCorner(CFxUserIO*) {}
  virtual void EndGetCorner(int /*status*/, CFxUserIO*, const OdGePoint3d&) {}
  virtual void BeginGetScaleFactor(CFxUserIO*) {}
  virtual void EndGetScaleFactor(int /*status*/, CFxUserIO*, double) {}
  virtual void BeginGetString(CFxUserIO*) {}
  virtual void EndGetString(int /*status*/, CFxUserIO*, const CFxString&) {}
  virtual void BeginGetKeyword(CFxUserIO*) {}
  virtual void EndGetKeyword(int /*status*/, CFxUserIO*, const CFxString&) {}
  virtual void BeginGetInteger(CFxUserIO*) {}
  virtual void EndGetInteger(int /*status*/, CFxUserIO*, int) {}
  virtual void BeginGetFileName(CFxUserIO*) {}
  virtual void EndGetFileName(int /*status*/, CFxUserIO*, const CFxString&) {}
  virtual void BeginGetColor(CFxUserIO*) {}
  virtual void EndGetColor(int /*status*/, CFxUserIO*, int) {}
  virtual void BeginGetReal(CFxUserIO*) {}
  virtual void EndGetReal(int /*status*/, CFxUserIO*, double) {}
  virtual void BeginEntsel(CFxUserIO*) {}
  virtual void EndEntsel(int /*status*/, CFxUserIO*) {}
  virtual void BeginNentsel(CFxUserIO*) {}
  virtual void EndNentsel(int /*status*/, CFxUserIO*) {}
  virtual void BeginSSGet(CFxUserIO*) {}
  virtual void EndSSGet(int /*status*/, CFxUserIO*) {}
  virtual void BeginDragSequence(CFxUserIO*) {}
  virtual void EndDragSequence(int /*status*/, CFxUserIO*) {}
};
