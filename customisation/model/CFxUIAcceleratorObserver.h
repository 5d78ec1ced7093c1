#pragma once
// CFxUIAcceleratorObserver: told when an accelerator's key changes and when an accelerator
// goes (freed, or taken out of its collection), so that what realises accelerators (the keyboard shortcuts) follows the model and
// never keeps a freed accelerator. One observer at a time (the customisation manager's).
class CFxUIAcceleratorImpl;

class CFxUIAcceleratorObserver
{
public:
  virtual ~CFxUIAcceleratorObserver() = default;
  virtual void AcceleratorKeyChanged(CFxUIAcceleratorImpl* accelerator) = 0;
  virtual void AcceleratorGone(CFxUIAcceleratorImpl* accelerator) = 0;
};
