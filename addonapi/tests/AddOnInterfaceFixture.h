#pragma once
// What the add-on interface tests share: the engine with the program's database class, a
// service object that keeps what is printed, a document with a drawing (and no window), and
// its add-on interface object, bound and active, so that the C entries of kvt.h reach it.
#include "CFxAppInfo.h"
#include "CFxBagFilerImpl.h"
#include "CFxApplicationsImpl.h"
#include "CFxDocument.h"
#include "CFxSystemServicesFake.h"
#include "CKVTWrapper.h"
#include "DrawingOnlyDocument.h"
#include "EngineDatabaseScope.h"
#include "KVTChains.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The engine as the program's start-up leaves it for add-ons: the database class, the undo
// controller and the entity-data filer classes.
class AddOnEngineScope : public EngineDatabaseScope
{
public:
  AddOnEngineScope()
  {
    CFxBagFiler::rxInit();
    CFxBagFilerImpl::rxInit();
  }
  ~AddOnEngineScope()
  {
    CFxBagFilerImpl::rxUninit();
    CFxBagFiler::rxUninit();
  }
};

// The codes of a chain, in order, and its first node of a code (null when none has it).
inline std::vector<int> ChainCodes(const kvt_resbufW* chain)
{
  std::vector<int> codes;
  for (; chain; chain = chain->next)
    codes.push_back(chain->restype);
  return codes;
}

inline const kvt_resbufW* FindCode(const kvt_resbufW* chain, int code)
{
  for (; chain; chain = chain->next)
    if (chain->restype == code)
      return chain;
  return nullptr;
}

// Chains the interface hands out, freed when they go out of scope.
struct FreeChain
{
  void operator()(kvt_resbufW* chain) const { KVTChain::Free(chain); }
  void operator()(kvt_resbufA* chain) const { KVTChain::Free(chain); }
};
using Chain = std::unique_ptr<kvt_resbufW, FreeChain>;
using ChainA = std::unique_ptr<kvt_resbufA, FreeChain>;

class RecordingServices : public CFxSystemServicesFake
{
public:
  RecordingServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~RecordingServices() override { SetFxSystemServices(m_previous); }

private:
  CFxSystemServices* m_previous;
};

// Services with the program's application loader (through which add-ons load, list and unload
// libraries).
class LoaderServices : public RecordingServices
{
public:
  CFxApplicationsImpl applications;
  CFxApplications* GetApplications() override { return &applications; }
};

// A drawing whose add-on interface object is bound and active, for as long as it lives; the
// document is one with a drawing alone and the object the program's own unless a test needs
// more of them.
template <class Document, class Wrapper = CKVTWrapper>
struct AddOnDrawingOf
{
  AddOnDrawingOf()
  {
    document.database = EngineDatabaseScope::newDatabase();
    api.SetDocument(&document);
    CFxAPI::SetActive(&api);
  }
  ~AddOnDrawingOf()
  {
    CFxAPI::SetActive(nullptr);
    api.SetDocument(nullptr);
  }
  AddOnDrawingOf(const AddOnDrawingOf&) = delete;
  AddOnDrawingOf& operator=(const AddOnDrawingOf&) = delete;

  AddOnEngineScope engine;
  RecordingServices services;
  Document document;
  Wrapper api;
};
using AddOnDrawing = AddOnDrawingOf<DrawingOnlyDocument>;

class AddOnInterfaceTest : public ::testing::Test, protected AddOnDrawing
{
};
