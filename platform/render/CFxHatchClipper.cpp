/*
 * Cuts families of parallel pattern lines to the area enclosed by a set of loops and appends what
 * lies inside as segments, two points each. Each family is handled in its own frame, x along its
 * lines and y across them. Loop edges are first turned into crossing positions per line, then each
 * line's sorted crossings are paired into inside spans, which are output whole or cut into dashes.
 * Limits on lines, crossings and segments bound the work, and exceeding one makes the whole call
 * fail.
 */
#include "CFxHatchClipper.h"

#include <algorithm>
#include <cmath>

bool CFxHatchClipper::Clip(const std::vector<std::vector<QPointF>>& loops, const std::vector<Family>& families,
                           std::vector<QPointF>& out)
{
  const std::size_t start = out.size();
  std::size_t crossings = 0;
  // The caller's out may already hold points, so a failure removes only what this call appended,
  // including segments of families already finished.
  auto fail = [&]() {
    out.resize(start);
    return false;
  };
  for (const Family& f : families)
  {
    const QPointF u(std::cos(f.angle), std::sin(f.angle)), n(-u.y(), u.x());
    const double spacing = f.offset.x() * n.x() + f.offset.y() * n.y();
    const double shift = f.offset.x() * u.x() + f.offset.y() * u.y();
    if (!std::isfinite(spacing) || !std::isfinite(shift))
      return fail();
    // The boundary in the family's frame: x along its lines, y across, from its base.
    double lo = 0, hi = 0;
    bool first = true;
    for (const auto& loop : loops)
      for (const QPointF& p : loop)
      {
        const double y = (p.x() - f.base.x()) * n.x() + (p.y() - f.base.y()) * n.y();
        lo = first ? y : std::min(lo, y);
        hi = first ? y : std::max(hi, y);
        first = false;
      }
    // Loops without a single point leave nothing to fill, which is not a failure.
    if (first)
      continue;
    const double size = std::max(hi - lo, 0.0);
    // Spacing must be meaningful against the boundary's height; the negated comparison also
    // rejects a NaN size.
    if (!(std::fabs(spacing) > size * 1e-9) || std::fabs(spacing) < 1e-12)
      return fail();
    const double step = std::fabs(spacing);
    // Lines lie at y = k * step: with lo 0.5, hi 3.2 and step 1, k runs from 1 to 3.
    const double kLo = std::ceil(lo / step), kHi = std::floor(hi / step);
    if (kHi - kLo + 1 > double(kMaxLines))
      return fail();
    if (kHi < kLo)
      continue;
    const std::size_t count = std::size_t(kHi - kLo + 1);
    std::vector<std::vector<double>> xs(count);
    for (const auto& loop : loops)
      for (std::size_t i = 0; i < loop.size(); ++i)
      {
        const QPointF a = loop[i] - f.base, b = loop[(i + 1) % loop.size()] - f.base;
        const double ya = a.x() * n.x() + a.y() * n.y(), yb = b.x() * n.x() + b.y() * n.y();
        if (ya == yb || !std::isfinite(ya) || !std::isfinite(yb))
          continue;
        const double xa = a.x() * u.x() + a.y() * u.y(), xb = b.x() * u.x() + b.y() * u.y();
        // Lines with y in [min, max): each crossing counted once where two edges meet.
        const double y0 = std::min(ya, yb), y1 = std::max(ya, yb);
        double k = std::ceil(y0 / step);
        if (k * step >= y1)
          continue;
        for (; k * step < y1; k += 1)
        {
          if (++crossings > kMaxCrossings)
            return fail();
          const double y = k * step;
          const std::size_t line = std::size_t(k - kLo);
          if (line < count)
            xs[line].push_back(xa + (xb - xa) * (y - ya) / (yb - ya));
        }
      }
    double pattern = 0;
    for (double d : f.dashes)
      pattern += std::fabs(d);
    // A pattern of negligible length is drawn solid, which also keeps the divisions by pattern
    // below meaningful.
    const bool dashed = !f.dashes.empty() && pattern > step * 1e-6 && pattern > 1e-12;
    for (std::size_t line = 0; line < count; ++line)
    {
      std::vector<double>& x = xs[line];
      if (x.size() < 2)
        continue;
      std::sort(x.begin(), x.end());
      const double k = kLo + double(line);
      const double y = k * step;
      // Where along this line its dash pattern starts (lines are shifted by the offset).
      const double phase = k * (spacing < 0 ? -shift : shift);
      auto push = [&](double a, double b) {
        out.push_back(f.base + u * a + n * y);
        out.push_back(f.base + u * b + n * y);
      };
      // Even-odd pairing: crossings 0, 2, 5, 9 give spans 0 to 2 and 5 to 9, leaving a hole
      // between.
      for (std::size_t i = 0; i + 1 < x.size(); i += 2)
      {
        const double a = x[i], b = x[i + 1];
        if (!dashed)
        {
          push(a, b);
        }
        else
        {
          // The dash pattern repeated from the line's start, cut to [a, b].
          if ((b - a) / pattern * double(f.dashes.size()) > double(kMaxSegments))
            return fail();
          // Last pattern start at or before a: phase 1, pattern 4 and a = 10 give t = 9.
          double t = phase + std::floor((a - phase) / pattern) * pattern;
          while (t < b)
          {
            for (double d : f.dashes)
            {
              const double len = std::fabs(d);
              // Negative entries are gaps that only advance t; zero is a dot, output as two equal
              // points. From t = 9, dashes 3, -1 on the span 10 to 14 give 10 to 12 and 13 to 14.
              if (d >= 0)
              {
                const double s = std::max(t, a), e = std::min(t + len, b);
                if (d == 0 ? (t >= a && t <= b) : s < e)
                  push(d == 0 ? t : s, d == 0 ? t : e);
              }
              t += len;
              if (t >= b)
                break;
            }
          }
        }
        if ((out.size() - start) / 2 > kMaxSegments)
          return fail();
      }
    }
  }
  return true;
}
