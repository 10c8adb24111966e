#!/usr/bin/env bash
# Fails when the README or docs/ name a file or folder of the tree that does not exist, or when a top
# folder of engine/, platform/ or zorodero/ has no row in docs/architecture.md's table of folders.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS=: read -r doc path; do
  path=${path%.}
  if [ ! -e "$path" ]; then
    echo "check-docs: $doc names $path, which does not exist" >&2
    status=1
  fi
done < <(grep -oE '(^|[^A-Za-z0-9_./-])(engine|platform|tests|tools|bench|samples|docs|cmake|\.ci)/[A-Za-z0-9_./-]*' \
           README.md docs/*.md | sed -E 's/:[^A-Za-z0-9_.]?/:/' | sort -u)
for folder in engine/*/ platform/*/ zorodero/*/; do
  folder=${folder%/}
  if ! grep -qF "| \`$folder\` |" docs/architecture.md; then
    echo "check-docs: docs/architecture.md's table of folders has no row for $folder" >&2
    status=1
  fi
done
exit $status
