# Writes the desktop entry of the installed program to VANTREL_ENTRY. VANTREL_PROGRAM, the
# program's full path, is quoted and escaped by the Desktop Entry rules, whatever the prefix holds;
# a path without any of the rules' reserved characters (the usual /usr/bin/vantrel) stays bare.
cmake_path(ABSOLUTE_PATH VANTREL_PROGRAM NORMALIZE)
set(exec "${VANTREL_PROGRAM}")
if(exec MATCHES "[ \t\n\r\"'\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# The string escapes of the entry's values.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")
file(WRITE "${VANTREL_ENTRY}" "[Desktop Entry]
Type=Application
Name=Vantrel
GenericName=Alarm
Comment=Opens files at the times you choose
Exec=${exec}
Icon=vantrel
Terminal=false
Categories=Utility;
Keywords=alarm;reminder;schedule;timer;
")
