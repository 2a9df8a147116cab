#!/usr/bin/env bash
# Writes the AppStream metainfo, as the build does, from settings that XML must escape (a web
# page address with a query, a maker's name with an ampersand, a screenshot address without its
# closing slash), and checks that the file is valid and gives each setting back as it was.
set -euo pipefail
cmake=$1
res=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e.sh"

app_id=org.example.Tarvik
web_page='https://www.example.org/tarvik/?lang=en&view=<all>'
company='Smith & Jones <tools>'
screenshots='https://www.example.org/tarvik/Smith&Jones/shots'
metainfo=$work/$app_id.metainfo.xml
"$cmake" -DTARVIK_METAINFO_TEMPLATE="$res/Tarvik.metainfo.xml.in" -DTARVIK_METAINFO="$metainfo" \
    -DTARVIK_APP_ID="$app_id" -DTARVIK_PROJECT_LICENSE=MIT -DTARVIK_WEB_PAGE="$web_page" \
    -DTARVIK_COMPANY="$company" -DTARVIK_SCREENSHOT_URL="$screenshots" \
    -P "$res/WriteMetainfo.cmake" || fail "the metainfo was not written"

report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"
metainfo_value() {
    python3 -c 'import sys, xml.etree.ElementTree as tree
print(tree.parse(sys.argv[1]).getroot().find(sys.argv[2]).text)' "$metainfo" "$1"
}
[ "$(metainfo_value "url[@type='homepage']")" = "$web_page" ] ||
    fail "the home page reads back as $(metainfo_value "url[@type='homepage']")"
[ "$(metainfo_value developer_name)" = "$company" ] ||
    fail "the developer reads back as $(metainfo_value developer_name)"
[ "$(metainfo_value project_license)" = MIT ] ||
    fail "the licence reads back as $(metainfo_value project_license)"
[ "$(metainfo_value "screenshots/screenshot[@type='default']/image")" = "$screenshots/screenshot.png" ] ||
    fail "the main screenshot is at $(metainfo_value "screenshots/screenshot[@type='default']/image")"
echo "PASS"
