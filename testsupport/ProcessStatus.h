#pragma once
// A line of the process's status in megabytes, for the benchmarks' memory figures ("VmHWM:" the
// peak resident memory, "VmRSS:" the resident memory now, "RssAnon:" its private part).
#include <cstdio>
#include <cstring>

inline double statusMegabytes(const char* key)
{
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f)
    return 0;
  char line[256];
  double kb = 0;
  const std::size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && std::sscanf(line + n, "%lf", &kb) == 1)
      break;
  std::fclose(f);
  return kb / 1024.0;
}
