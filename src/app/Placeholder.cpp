// placeholder: the shell's sources replace this file
