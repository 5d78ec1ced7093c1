#pragma once
// CFxGsModel: the program's graphics model. Asked to redraw an entity with display flags set or
// cleared, it tells every view's scene, which keeps the flags of the entities of its drawing and
// draws them accordingly (kHighlighted: drawn dashed, as a selected entity; kHidden: not drawn;
// kWorkingSet: the entity belongs to the working set, and while a drawing has such entities the
// others are drawn faded).
#include <QMutex>
#include <functional>
#include <map>

class OdDbObject;

class CFxGsModel
{
public:
  enum DisplayFlags : int
  {
    kHighlighted = 1,
    kHidden = 2,
    kWorkingSet = 4,
  };
  // entity, flags to set, flags to clear, viewport (-1: every viewport)
  using Listener = std::function<void(const OdDbObject*, int, int, int)>;

  static CFxGsModel* get();
  // Redraws the entity in the views of its drawing with the flags changed.
  void RedrawEntity(const OdDbObject* entity, int setFlags, int clearFlags, int viewport);
  // Scenes listen while they live; the key removes the listener.
  int AddListener(Listener listener);
  void RemoveListener(int key);

private:
  CFxGsModel() = default;
  QMutex m_mutex;
  std::map<int, Listener> m_listeners;
  int m_next = 1;
};
