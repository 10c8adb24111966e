#!/usr/bin/env bash
# Fails when the README or docs/ name a file or folder of the tree that does not exist.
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
exit $status
