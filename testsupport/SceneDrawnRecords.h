#pragma once
// The number of records of a scene's space that have graphics, for tests that check how far a
// regeneration got.
#include <cstddef>

#include "CFxScene.h"

inline std::size_t SceneDrawnRecords(const CFxScene::Space& space)
{
  std::size_t n = 0;
  for (const CFxScene::Record& r : space.records)
    n += r.IsEmpty() ? 0 : 1;
  return n;
}
