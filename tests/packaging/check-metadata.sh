#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators. Skipped (77) where the
# validators are not installed; scripts/setup installs them.
#   check-metadata.sh SOURCE_DIR
set -uo pipefail
source=$1
desktop="$source/tools/quillo/quillo.desktop"
metainfo="$source/tools/quillo/io.github.quillo.Quillo.metainfo.xml"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
desktop-file-validate "$desktop" || { echo "FAIL: desktop-file-validate $desktop"; status=1; }
# --no-net: the screenshots' addresses are not fetched, the machine may have no network.
appstreamcli validate --no-net --pedantic --explain "$metainfo" || { echo "FAIL: appstreamcli validate $metainfo"; status=1; }
# The metainfo names the desktop entry it describes, and offers the types the entry opens.
grep -q "<launchable type=\"desktop-id\">quillo.desktop</launchable>" "$metainfo" || { echo "FAIL: launchable"; status=1; }
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || { echo "FAIL: the metainfo does not provide $type"; status=1; }
done
exit $status
