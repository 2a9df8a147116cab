# Run at install time: installs the menu entry Tarvik.desktop, made from TARVIK_DESKTOP_TEMPLATE,
# into TARVIK_APPLICATIONS_DIR, with Exec naming the installed program by its full path. The
# prefix is known only now (cmake --install --prefix chooses it), and a per-user bin folder such
# as ~/.local/bin is often not on the PATH that the desktop starts programs with. The entry is
# drafted in TARVIK_DESKTOP_DRAFT_DIR under a name of this install's own, so that installs from
# one build into several prefixes at once each install their own.
function(tarvik_install_path dir result)
    if(IS_ABSOLUTE "${dir}")
        set(${result} "${dir}" PARENT_SCOPE)
    else()
        set(${result} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()
tarvik_install_path("${TARVIK_BINDIR}" bindir)
tarvik_install_path("${TARVIK_APPLICATIONS_DIR}" applications)
set(program "${bindir}/Tarvik")
# One quoted argument: inside the quotes \ " ` and $ take a backslash, which the string value
# in turn writes as two; a % is written twice.
string(REPLACE "\\" "\\\\\\\\" program "${program}")
string(REPLACE "\"" "\\\\\"" program "${program}")
string(REPLACE "`" "\\\\`" program "${program}")
string(REPLACE "$" "\\\\$" program "${program}")
string(REPLACE "%" "%%" program "${program}")
set(TARVIK_DESKTOP_EXEC "\"${program}\"")
string(RANDOM LENGTH 12 draft)
set(draft "${TARVIK_DESKTOP_DRAFT_DIR}/Tarvik.desktop.${draft}")
configure_file("${TARVIK_DESKTOP_TEMPLATE}" "${draft}" @ONLY)
file(INSTALL "${draft}" DESTINATION "${applications}" TYPE FILE RENAME Tarvik.desktop)
file(REMOVE "${draft}")
