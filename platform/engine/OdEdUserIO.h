#pragma once
// How the engine's commands ask the user: the program implements these prompts. Each raises
// OdEdCancel when the user cancels, OdEdKeyword when a keyword is answered and OdError for
// anything else that is no answer. Keyword strings are the engine's "Local1 Local2 _Global1
// Global2" form.
#include "OdRxObject.h"
#include "OdString.h"

// Trackers show what an answer would do while the user is still choosing it.
class OdEdInputTracker : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdInputTracker);
};
class OdEdIntegerTracker : public OdEdInputTracker
{
public:
  virtual void setValue(int value) = 0;
};
class OdEdRealTracker : public OdEdInputTracker
{
public:
  virtual void setValue(double value) = 0;
};
class OdEdStringTracker : public OdEdInputTracker
{
public:
  virtual void setValue(const OdString& value) = 0;
};
typedef OdSmartPtr<OdEdInputTracker> OdEdInputTrackerPtr;

class OdEdUserIO : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdUserIO);

  enum Options {
    kInpDefault = 0,
    kInpThrowEmpty = 1,  // an empty answer raises OdEdEmptyInput
    kInpThrowOther = 2,  // an answer of another kind raises OdEdOtherInput
    kInpNonZero = 4,
    kInpNonNeg = 8
  };

  // The index of the chosen keyword, or -1.
  virtual int getKeyword(const OdString& prompt, const OdString& keywords, int defVal = -1,
                         int options = kInpDefault, OdEdIntegerTracker* tracker = nullptr) = 0;
  virtual int getInt(const OdString& prompt, int options = kInpDefault, int defVal = 0,
                     const OdString& keywords = OdString(), OdEdIntegerTracker* tracker = nullptr) = 0;
  virtual double getReal(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                         const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) = 0;
  virtual OdString getString(const OdString& prompt, int options = kInpDefault,
                             const OdString& defVal = OdString(), const OdString& keywords = OdString(),
                             OdEdStringTracker* tracker = nullptr) = 0;
  // options bit 0: a file to be written (else one to be read).
  virtual OdString getFilePath(const OdString& prompt, int options = kInpDefault,
                               const OdString& dialogCaption = OdString(),
                               const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                               const OdString& filter = OdString(), const OdString& keywords = OdString(),
                               OdEdStringTracker* tracker = nullptr) = 0;
  // Text to the user (the command line).
  virtual void putString(const OdString& string) = 0;
  virtual void putError(const OdString& errorMessage) { putString(errorMessage); }
};

typedef OdSmartPtr<OdEdUserIO> OdEdUserIOPtr;
