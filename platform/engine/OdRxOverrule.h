#pragma once
// Overrules: objects registered for a class that take over some of its operations for the
// objects they find applicable. They act only while overruling is switched on.
#include "OdArray.h"
#include "OdRxObject.h"

class OdRxOverrule;
typedef OdSmartPtr<OdRxOverrule> OdRxOverrulePtr;

class OdRxOverrule : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxOverrule);

  // Whether this overrule takes over for the object (all objects unless overridden).
  virtual bool isApplicable(const OdRxObject* overruledSubject) const { return true; }

  // Registers the overrule for the class (first in its list, or last with addAtLast); the
  // overrule is held until removed. OdError(eInvalidInput) for a null class or overrule.
  static void addOverrule(OdRxClass* overruledClass, OdRxOverrule* overrule, bool addAtLast = false);
  // Removes it; OdError(eKeyNotFound) when it is not registered for that class.
  static void removeOverrule(OdRxClass* overruledClass, OdRxOverrule* overrule);
  static void setIsOverruling(bool on);
  static bool isOverruling();
  // The overrules of the given overrule class that apply to the subject: those registered
  // for the subject's class and its parents, nearest class first; none while overruling is off.
  static OdArray<OdRxOverrulePtr> applicableOverrules(const OdRxObject* subject, const OdRxClass* overruleClass);
  // Drops every registration (at shutdown).
  static void removeAll();
};
