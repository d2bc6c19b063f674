#!/bin/bash
# Every text the windows show from the sources has its Persian in the translation file kept in
# the repository, and the file holds no text the sources no longer have: the update script is
# run on a copy, which must come out with nothing new, nothing unfinished and nothing vanished.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$root/shell/translations/navisaz_fa.ts" "$copy/navisaz_fa.ts"
report="$("$root/scripts/update-translations" "$copy/navisaz_fa.ts" 2>&1)"
echo "$report"
status=0
if ! grep -q "(0 new and" <<<"$report"; then
  echo "texts in the sources that the translation file lacks (run scripts/update-translations):" >&2
  status=1
fi
for kind in unfinished vanished obsolete; do
  if grep -q "type=\"$kind\"" "$copy/navisaz_fa.ts"; then
    echo "$kind texts:" >&2
    grep -B2 "type=\"$kind\"" "$copy/navisaz_fa.ts" | grep "<source>" >&2
    status=1
  fi
done
exit $status
