#!/bin/sh
# Runs one test command. When it fails because the leak checker itself
# crashed (its stop-the-world tracer caught a signal in a driver thread at
# exit, which says nothing about the test), it is run once more; any other
# failure, a leak report included, fails at once.
log=$(mktemp)
"$@" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"; then
  rm -f "$log"
  echo "the leak checker crashed, not the test: running the test once more"
  exec "$@"
fi
rm -f "$log"
exit "$status"
