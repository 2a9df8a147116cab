# Run at install time: writes the menu entry from TARVIK_DESKTOP_TEMPLATE to
# TARVIK_DESKTOP_ENTRY with Exec naming the installed program by its full path. The prefix is
# known only now (cmake --install --prefix chooses it), and a per-user bin folder such as
# ~/.local/bin is often not on the PATH that the desktop starts programs with.
if(IS_ABSOLUTE "${TARVIK_BINDIR}")
    set(program "${TARVIK_BINDIR}/Tarvik")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${TARVIK_BINDIR}/Tarvik")
endif()
# One quoted argument: inside the quotes \ " ` and $ take a backslash, which the string value
# in turn writes as two; a % is written twice.
string(REPLACE "\\" "\\\\\\\\" program "${program}")
string(REPLACE "\"" "\\\\\"" program "${program}")
string(REPLACE "`" "\\\\`" program "${program}")
string(REPLACE "$" "\\\\$" program "${program}")
string(REPLACE "%" "%%" program "${program}")
set(TARVIK_DESKTOP_EXEC "\"${program}\"")
configure_file("${TARVIK_DESKTOP_TEMPLATE}" "${TARVIK_DESKTOP_ENTRY}" @ONLY)
