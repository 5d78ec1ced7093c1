#pragma once
// CFxAppInfo: one loadable application of the application list: a LISP file, an add-on
// library or an extension module, with the reasons it is loaded for and its load state.
#include "CFxString.h"

#include <vector>

class CFxDocument;
class CFxSettings;

class CFxAppInfo
{
public:
  // Kinds of file.
  enum Type { kUnknown = 0, kModuleList = 1, kLisp = 2, kDll = 4, kTx = 8 };
  // Reasons, a bit set.
  enum Reason { kProxy = 1, kStartup = 2, kCommand = 4, kLoad = 8, kDisable = 16, kTransparent = 32 };
  // Load states.
  enum State { kNotLoaded = 1, kLoaded = 2, kLoadFailed = 4 };

  virtual ~CFxAppInfo() = default;
  virtual int GetType() const = 0;
  virtual void SetType(int type) = 0;
  virtual int GetReasons() const = 0;
  virtual void SetReasons(int reasons) = 0;
  virtual const CFxString& GetFile() const = 0;
  virtual void SetFile(const CFxString& file) = 0;
  virtual const CFxString& GetName() const = 0;
  virtual void SetName(const CFxString& name) = 0;
  virtual const CFxString& GetDescription() const = 0;
  virtual void SetDescription(const CFxString& description) = 0;
  virtual void SetFlag(bool flag) = 0;
  virtual bool GetFlag() const = 0;
  virtual bool ReadFromSettings(CFxSettings* settings, const CFxString& group) = 0;
  virtual bool WriteToSettings(CFxSettings* settings, const CFxString& group) const = 0;
  virtual void SetGlobalNames(const std::vector<CFxString>& names) = 0;
  virtual void GetGlobalNames(std::vector<CFxString>& names) const = 0;
  virtual void SetLocalNames(const std::vector<CFxString>& names) = 0;
  virtual void GetLocalNames(std::vector<CFxString>& names) const = 0;
  virtual void SetGroups(const std::vector<CFxString>& names) = 0;
  virtual void GetGroups(std::vector<CFxString>& names) const = 0;
  virtual int GetState() const = 0;
  virtual void SetState(int state) = 0;
  virtual bool Load(CFxDocument* document) = 0;
  virtual bool Unload(CFxDocument* document) = 0;
};

// The record's kinds of file, reasons and load states by their own names.
using CFxAppInfoType = CFxAppInfo::Type;
using CFxAppInfoReason = CFxAppInfo::Reason;
using CFxAppInfoState = CFxAppInfo::State;
