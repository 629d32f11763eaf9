# Writes the desktop entry for the prefix being installed to. Expects
# QM_DESKTOP_TEMPLATE, QM_DESKTOP_OUT, QM_BINDIR and QM_ICON_NAME.
#
# The Exec key holds the program's full path as one quoted argument: inside
# the quotes ", `, $ and \ take a backslash, a literal % is doubled, and the
# value as a whole is an escaped string, so every backslash is doubled again.
if(IS_ABSOLUTE "${QM_BINDIR}")
  set(program "${QM_BINDIR}/quillmere")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${QM_BINDIR}/quillmere")
endif()

string(REPLACE "\\" "\\\\" arg "${program}")
string(REPLACE "\"" "\\\"" arg "${arg}")
string(REPLACE "`" "\\`" arg "${arg}")
string(REPLACE "$" "\\$" arg "${arg}")
string(REPLACE "%" "%%" arg "${arg}")
set(arg "\"${arg}\"")
string(REPLACE "\\" "\\\\" QM_EXEC "${arg}")

# TryExec is a plain string value, not a command line.
string(REPLACE "\\" "\\\\" QM_TRYEXEC "${program}")

configure_file("${QM_DESKTOP_TEMPLATE}" "${QM_DESKTOP_OUT}" @ONLY)
