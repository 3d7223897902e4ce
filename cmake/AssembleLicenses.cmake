# Writes OUT: the program's own licence (LICENSE), then the notice of each library the program is
# linked with, PARTS naming their files in licenses/ (separated by commas), each under a heading.
# Run as: cmake -DSOURCE=<project> -DOUT=<file> -DPLATFORM=<words> -DPARTS=a,b,... -P AssembleLicenses.cmake
file(READ ${SOURCE}/LICENSE project_licence)
string(REPLACE "," ";" parts "${PARTS}")
set(rule "================================================================================")
set(text "Nimbrel for ${PLATFORM}: its licence, then the licences of the libraries it is linked with.\n")
string(APPEND text "Each library's notice is the one its Debian package carries.\n\n")
string(APPEND text "${rule}\nNimbrel\n${rule}\n\n${project_licence}")
foreach(part IN LISTS parts)
    file(READ ${SOURCE}/licenses/${part}.txt notice)
    string(APPEND text "\n${rule}\n${notice}")
endforeach()
file(WRITE ${OUT} "${text}")
