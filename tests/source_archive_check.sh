#!/usr/bin/env bash
# The source archive holds the tree as git sees it: every file git keeps or
# would keep, and nothing that .gitignore names, no build folder.
# Usage: tests/source_archive_check.sh BUILD_DIR SOURCE_DIR (a git checkout)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "source archive check: $*" >&2; exit 1; }

(cd "$build" && cpack --config CPackSourceConfig.cmake -B "$work" >/dev/null)
archive=$(echo "$work"/numerant-*.tar.gz)
[ -f "$archive" ] || fail "no archive numerant-VERSION.tar.gz"
top=$(basename "$archive" .tar.gz)
tar -tzf "$archive" | grep -v '/$' | sed "s|^$top/||" | sort >"$work/archived"
git -C "$source" ls-files --cached --others --exclude-standard | sort -u |
  while read -r file; do [ -e "$source/$file" ] && echo "$file"; done >"$work/kept"
diff "$work/kept" "$work/archived" >"$work/difference" ||
  fail "the archive differs from git's files (< only in git, > only in the archive):
$(head -n 20 "$work/difference")"
echo "source archive check: passed ($(wc -l <"$work/archived") files)"
