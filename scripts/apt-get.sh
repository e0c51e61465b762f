# Sourced by the set-up scripts: apt_get runs apt-get through sudo when not
# root and waits while another install (unattended upgrades, a second
# set-up running beside this one) holds the package manager's lock, instead
# of failing at once. It gives up after TESSAPORT_APT_WAIT seconds (default
# 1800) and then fails as apt-get did.

apt_sudo=()
if [ "$(id -u)" -ne 0 ]; then apt_sudo=(sudo); fi

# apt-get's messages when a lock is held: the dpkg frontend lock, the dpkg
# lock, the package lists' lock and the archive cache's.
apt_lock_held='Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock (the )?(directory|administration directory)|is another process using it'

apt_get() {
  local limit=${TESSAPORT_APT_WAIT:-1800} waited=0 pause=${TESSAPORT_APT_PAUSE:-10} status log
  log=$(mktemp)
  while :; do
    # dpkg's own wait covers the install; the loop covers the lists' lock of
    # "update", which apt-get does not wait for.
    status=0
    "${apt_sudo[@]}" apt-get -o DPkg::Lock::Timeout="$pause" "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -eq 0 ]; then break; fi
    if [ "$waited" -ge "$limit" ] || ! grep -qE "$apt_lock_held" "$log"; then
      rm -f "$log"
      return "$status"
    fi
    echo "apt-get: another install holds the package manager's lock; waiting ($waited s of at most $limit s)" >&2
    sleep "$pause"
    waited=$((waited + pause))
  done
  rm -f "$log"
}
