# Writes the AppStream metainfo from TARVIK_METAINFO_TEMPLATE to TARVIK_METAINFO, filling in
# TARVIK_APP_ID, TARVIK_PROJECT_LICENSE, TARVIK_WEB_PAGE, TARVIK_SCREENSHOT_URL (the address the
# pictures of docs/ are published under, with or without its closing slash) and TARVIK_COMPANY.
# Included by the build, or run with cmake -P. The settings are free text, so each is escaped
# for XML.
set(screenshot_url "${TARVIK_SCREENSHOT_URL}")
if(NOT screenshot_url MATCHES "/$")
    string(APPEND screenshot_url "/")
endif()
foreach(setting TARVIK_APP_ID TARVIK_PROJECT_LICENSE TARVIK_WEB_PAGE TARVIK_COMPANY screenshot_url)
    set(text "${${setting}}")
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${setting}_XML "${text}")
endforeach()
configure_file("${TARVIK_METAINFO_TEMPLATE}" "${TARVIK_METAINFO}" @ONLY)
