# Copies a text file with CR LF line ends, which every Windows editor shows
# as lines (older Notepad shows a file of bare LFs as one line):
#   cmake -DINPUT=<file> -DOUTPUT=<file> -P crlf_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
