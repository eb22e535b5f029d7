# shellcheck shell=bash
# Sourced by the set-up scripts: how to run a command as root on this machine.
#
# as_root_prefix: sets the array AS_ROOT to the prefix that runs a command as root: nothing
# when this is root already, sudo where it is installed. Returns 1 where neither holds
# (a Debian installed with a root password has no sudo); the caller then says what to run.
# shellcheck disable=SC2034 # AS_ROOT is the callers'
as_root_prefix() {
  if [ "$(id -u)" -eq 0 ]; then
    AS_ROOT=()
  elif command -v sudo >/dev/null 2>&1; then
    AS_ROOT=(sudo)
  else
    return 1
  fi
}
