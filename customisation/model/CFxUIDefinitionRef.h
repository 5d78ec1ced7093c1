#pragma once
// CFxUIDefinitionRef: an item's reference to a command definition. It counts itself as one use
// of the definition, and keeps the reference inside the item's group: a definition of another
// group (or of none) is replaced by the group's own definition of that identifier.
class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;

class CFxUIDefinitionRef
{
public:
  CFxUIDefinitionRef() = default;
  ~CFxUIDefinitionRef();
  CFxUIDefinitionRef(const CFxUIDefinitionRef&) = delete;
  CFxUIDefinitionRef& operator=(const CFxUIDefinitionRef&) = delete;

  CFxUIItemDefinitionImpl* Get() const { return m_definition; }
  void Set(CFxUIItemDefinitionImpl* definition, CFxUIGroupImpl* group);
  // Brings the reference into the group (after the item changed group).
  void Bind(CFxUIGroupImpl* group);

private:
  CFxUIItemDefinitionImpl* m_definition = nullptr;
};
