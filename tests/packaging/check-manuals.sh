#!/usr/bin/env bash
# Every installed tool has a manual, and every option its --help names appears in that manual.
#   check-manuals.sh BUILD_DIR TOOL=PATH...
set -uo pipefail
build=$1; shift
status=0
for pair in "$@"; do
  tool=${pair%%=*}; program=${pair#*=}
  page="$build/docs/man/$tool.1"
  if [ ! -f "$page" ]; then
    echo "FAIL: $tool has no manual ($page)"; status=1; continue
  fi
  # The roff as plain text: scdoc writes a dash as \- and bold or italic as \fB ... \fR.
  text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
  help=$("$program" --help) || { echo "FAIL: $tool --help failed"; status=1; continue; }
  # Options are the words starting with one or two dashes and a letter, after a blank, a bracket,
  # a comma or a bar: "-h, --help", "[--wav FILE]".
  options=$(grep -oE '(^|[][[:space:],|(])--?[A-Za-z][A-Za-z0-9-]*' <<<"$help" | sed -E 's/^[][[:space:],|(]//' | sort -u)
  [ -n "$options" ] || { echo "FAIL: no option found in $tool --help"; status=1; }
  for option in $options; do
    if ! grep -qF -- "$option" <<<"$text"; then
      echo "FAIL: $tool --help names $option, which its manual does not"; status=1
    fi
  done
  echo "$tool: $(wc -w <<<"$options") options, all in the manual"
done
exit $status
