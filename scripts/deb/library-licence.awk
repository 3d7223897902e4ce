# Prints the licence of a library's own files from its Debian package's machine-readable
# copyright file, as one stand-alone License paragraph of ours:
#   License: NAME                the library's Debian source package
#    ...                         the licence text, as the file gives it
#   Comment: ...                 where it comes from, its name there and the copyright holders
# The library's own files are the ones of the "Files: *" paragraph; its licence text is either
# in that paragraph or in the stand-alone License paragraph of the same name.
# Usage: awk -v name=NAME -v packages="PKG ..." -v file=PATH -f library-licence.awk PATH
# Ends with status 1, printing nothing, if the file holds no such paragraph or text.
BEGIN {
    RS = ""
    FS = "\n"
}

# A field's value: its first line after the colon, and its continuation lines, each as it stands.
function field(record, key,    lines, n, i, out, on) {
    n = split(record, lines, "\n")
    out = ""
    on = 0
    for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^[^ \t]/) {
            on = (tolower(substr(lines[i], 1, length(key) + 1)) == tolower(key) ":")
            if (on)
                out = substr(lines[i], length(key) + 2)
        } else if (on) {
            out = out "\n" lines[i]
        }
    }
    return out
}

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

{
    files = trim(field($0, "Files"))
    licence = field($0, "License")
    if (files ~ /^\*([ \t\n]|$)/ && own == "") {
        own = licence
        holders = field($0, "Copyright")
    } else if (files == "" && licence != "" && field($0, "Format") == "") {
        short = trim(substr(licence, 1, index(licence "\n", "\n") - 1))
        if (!(short in texts))
            texts[short] = substr(licence, index(licence "\n", "\n") + 1)
    }
}

END {
    if (own == "")
        exit 1
    short = trim(substr(own, 1, index(own "\n", "\n") - 1))
    text = substr(own, index(own "\n", "\n") + 1)
    if (text == "")
        text = (short in texts) ? texts[short] : ""
    if (trim(text) == "")
        exit 1
    print "License: " name
    print text
    print "Comment: The licence of the library in " packages ", named " short " for its"
    print " files (Files: *) in " file ", whose copyright holders are:"
    n = split(holders, lines, "\n")
    for (i = 1; i <= n; i++) {
        line = trim(lines[i])
        if (line != "")
            print " " line
    }
}
