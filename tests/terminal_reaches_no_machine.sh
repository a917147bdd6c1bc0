#!/bin/sh
# The terminal library (terminal/) is what a terminal is and how to speak to
# it: no descriptor, no system call, no global state. Its sources (tests
# aside) may include only each other, libtelnet (a pure protocol library)
# and the standard headers below, none of which reaches the machine.
# Usage: terminal_reaches_no_machine.sh SOURCE_DIR
allowed='algorithm array bitset cctype charconv chrono climits compare concepts cstddef cstdint cstring deque
  functional initializer_list iterator limits map memory numeric optional set span string string_view tuple
  type_traits unordered_map utility variant vector libtelnet.h'
status=0
for file in "$1"/terminal/*.h "$1"/terminal/*.cpp; do
  case "$file" in *_test.cpp) continue ;; esac
  # Every #include line, its name without the brackets or quotes.
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"]\)\([^>"]*\)[>"].*/\1\2/p' "$file" | while read -r name; do
    case "$name" in
      '"terminal/'*) ;;
      '<'*)
        header=${name#<}
        found=no
        for ok in $allowed; do [ "$header" = "$ok" ] && found=yes; done
        if [ "$found" = no ]; then echo "$file: includes <$header>, which is not on the terminal library's list"; exit 1; fi ;;
      *) echo "$file: includes ${name#\"}, outside the terminal library"; exit 1 ;;
    esac
  done || status=1
done
exit $status
