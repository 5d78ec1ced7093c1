#pragma once
// CFxAutomationDispatch: the counted handle (IDispatch) of an automation object on the bus. The
// module keeps one for its default application object and detaches it when that object goes.
#include "IDispatch.h"

#include <atomic>

class CFxAutomationDispatch final : public IDispatch
{
public:
  // With one reference, the creator's.
  CFxAutomationDispatch(CFxAutomationObject* object, const QString& busName);

  unsigned long AddRef() override;
  unsigned long Release() override;
  QString BusName() const override { return m_busName; }
  QString ObjectPath() const override { return m_path; }
  QString InterfaceName() const override { return m_interface; }
  CFxAutomationObject* Object() const override { return m_object; }
  // The object is gone: the handle keeps where it was, and its object reads null.
  void Detach() { m_object = nullptr; }

private:
  ~CFxAutomationDispatch() override = default;
  std::atomic<unsigned long> m_count{ 1 };
  CFxAutomationObject* m_object;
  QString m_busName;
  QString m_path;
  QString m_interface;
};
