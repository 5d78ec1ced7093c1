# Where a process's resident pages are, from a copy of its /proc/PID/smaps: libraries (Qt's, the
# program's own under BUILD_DIR, ICU, the rest of the system's), fonts and font caches, other
# files, the main heap, the heaps of other threads (glibc gives a thread a heap of its own at an
# address aligned to 64 MiB), thread stacks and the other anonymous maps (large allocations, the
# drawing's object pool, images). Megabytes resident, of which private and dirty.
# Usage: /usr/bin/python3 bench/common/peak_pages.py SMAPS BUILD_DIR [LIBRARIES]
import collections
import os
import re
import sys

smaps, build = sys.argv[1], os.path.abspath(sys.argv[2])
shown_libraries = int(sys.argv[3]) if len(sys.argv) > 3 else 8
ARENA_ALIGN = 64 << 20
header = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")


def group_of(start, perms, name):
    if not name:
        return "other threads' heaps" if start % ARENA_ALIGN == 0 and "w" in perms else "other anonymous maps"
    if name == "[heap]":
        return "main heap"
    if name.startswith("[stack"):
        return "stacks"
    if name.startswith("["):
        return "kernel maps"
    base = name.rsplit("/", 1)[-1]
    if re.search(r"\.(ttf|otf|ttc|pfb|pcf(\.gz)?)$", base) or "fontconfig" in name:
        return "fonts and font caches"
    if name.startswith(build):
        return "the program's libraries"
    if base.startswith("libQt6"):
        return "Qt's libraries"
    if base.startswith("libicu"):
        return "ICU"
    if ".so" in base:
        return "other libraries"
    return "other files"


rss = collections.Counter()
dirty = collections.Counter()
by_file = collections.Counter()
group = name = None
with open(smaps) as f:
    for line in f:
        m = header.match(line)
        if m:
            start, perms, name = int(m.group(1), 16), m.group(3), m.group(4).strip()
            group = group_of(start, perms, name)
            continue
        if line.startswith("Rss:"):
            kb = int(line.split()[1])
            rss[group] += kb
            if name and not name.startswith("["):
                by_file[name.rsplit("/", 1)[-1]] += kb
        elif line.startswith("Private_Dirty:"):
            dirty[group] += int(line.split()[1])

total = sum(rss.values())
print("  resident %.1f MB, of which:" % (total / 1024.0))
for g, kb in rss.most_common():
    print("    %-28s %6.1f MB (%.1f MB private and dirty)" % (g, kb / 1024.0, dirty[g] / 1024.0))
print("  the files with most pages: " + ", ".join("%s %.1f MB" % (n, kb / 1024.0) for n, kb in by_file.most_common(shown_libraries)))
