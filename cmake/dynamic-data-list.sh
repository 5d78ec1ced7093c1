#!/bin/sh
# Writes a linker dynamic list of the data a shared library defines and must leave to be bound
# at run time: every global data symbol of its objects but their virtual tables and type
# information (_ZTV, _ZTI, _ZTS, _ZTT, _ZTC). Linked with -Bsymbolic, the library then binds its
# functions, virtual tables and type information to its own definitions, while inline and
# template variables, which the program and other libraries share with it, stay one object.
# Usage: dynamic-data-list.sh OUTPUT OBJECT-LIST-FILE (the objects separated by ';')
set -eu
out="$1"
objects="$2"
tmp="$out.tmp"
symbols=$(tr ';' '\n' < "$objects" | grep '\.o$' | xargs -r nm -g --defined-only \
  | awk 'NF == 3 && $2 ~ /^[BDGRSVuv]$/ && $3 !~ /^_ZT[VISTC]/ { print "  " $3 ";" }' | sort -u)
{
  echo "{"
  # The linker refuses an empty list: a name no library defines stands in.
  if [ -n "$symbols" ]; then echo "$symbols"; else echo "  vx_no_shared_data;"; fi
  echo "};"
} > "$tmp"
mv "$tmp" "$out"
