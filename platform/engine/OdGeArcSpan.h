#pragma once
// The span of an arc from a start and an end angle of any size: the start brought into
// [0, 2 pi) and the sweep, from the start counter-clockwise to the end, in [0, 2 pi].
// Drawing files carry angles without bounds (1e300 is a finite number), so no caller may step
// towards the end a turn at a time.
class OdGeArcSpan
{
public:
  // equalIsFull: whether an end equal to the start means the whole turn (ellipses, drawn
  // arcs) rather than nothing. Angles that are not finite give the whole turn from 0.
  OdGeArcSpan(double start, double end, bool equalIsFull);

  double start() const { return m_start; }
  double sweep() const { return m_sweep; }
  double end() const { return m_start + m_sweep; }

private:
  double m_start = 0.0;
  double m_sweep = 0.0;
};
