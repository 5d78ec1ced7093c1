/*
 * Adds up what one entity's graphics occupy in memory, counting the arrays at their reserved
 * capacity, not their size.
 */
#include "CFxEntityGraphics.h"

std::size_t CFxEntityGraphics::MemoryBytes() const
{
  std::size_t bytes = sizeof(*this) + runs.capacity() * sizeof(Run) + points.capacity() * sizeof(QPointF)
                      + texts.capacity() * sizeof(Text);
  for (const Text& t : texts)
    bytes += std::size_t(t.text.capacity() + t.family.capacity()) * sizeof(QChar);
  return bytes;
}
