#!/bin/sh
# Runs the sensor on the example landscape, as the monitoring host would:
# a single-system scan whose per-cent channels carry limits, a multi-system
# scan, a scan of a system on another database, two scans with the hours
# until the log area is full (one estimated, one at the cap), a scan whose
# user and password come from the monitoring host's placeholders, and the
# same with a wrong password: refused once, then paused without a logon,
# and the pause resumed with the profile tool; with a Linux build (make
# linux) as the second argument, a scan through the Linux program, which
# loads the simulated libsapnwrfc.so beside it, in the EXE/XML dialect and
# as PRTG's Script v2 sensor runs it.
set -u
build=${1:-build/default}
linux=${2:-}
examples=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build" && pwd)/vendralith
work=$(cd "$build" && pwd)/demo
[ -z "$linux" ] || linux=$(cd "$linux" && pwd)
rm -rf "$work"
mkdir -p "$work/drive"
cp "$examples"/*.P00 "$examples/Landscape.ini" "$examples/SAP Kelvaron.Gbl" "$examples/Kelvaron.Prf" "$work"
cd "$work"
# Drive C: of the Windows paths the sensor looks at: empty here.
export VENDRALITH_DRIVE_ROOT="$work/drive"

run() {
  echo "\$ vendralith $*"
  "$bin" "$@"
  echo "[exit code $?]"
  echo
}

run PRD PERCENT,WARN=80,ERROR=95
run global LOGUSAGE
run ERP

# Hours until the log is full: QAS's log area has grown by 8,000 pages an
# hour for three hours, as the samples of earlier scans say (seeded here in
# place of three hours of scans): 190,000 pages left, 23.7 hours, below the
# warning limit of 24. PRD's is used to a third, under the half that an
# estimate needs: the cap, 168.0.
now=$(date +%s)
mkdir Vendralith.Trend
{
  echo "Vendralith trend 1"
  for minutes in 180 150 120 90 60 30; do
    echo "$((now - minutes * 60)) 500000 $((310000 - minutes * 8000 / 60)) 812"
  done
} > Vendralith.Trend/QAS_sapqas.txt
run QAS ,TREND
run PRD ,TREND

# The monitoring host hands the device's credentials to a sensor in its
# environment ("Set placeholders as environment values"); the profile holds none.
echo "\$ export prtg_windowsuser=monitor prtg_windowspassword=mon4qas"
export prtg_windowsuser=monitor prtg_windowspassword=mon4qas
run QAS-HOST PERCENT,CRED=WINDOWS
unset prtg_windowsuser prtg_windowspassword

# The password was changed in SAP and not in PRTG: SAP refuses the first
# scan (1011), and the sensor pauses those credentials rather than send them
# again, so that it never locks the SAP user (QAS locks a user after three
# refused logons). The next scan sends no logon and answers 1034; the
# profile tool shows the pause and resumes it.
echo "\$ export prtg_windowsuser=monitor prtg_windowspassword=old-password"
export prtg_windowsuser=monitor prtg_windowspassword=old-password
run QAS-HOST PERCENT,CRED=WINDOWS
run QAS-HOST PERCENT,CRED=WINDOWS
unset prtg_windowsuser prtg_windowspassword
echo "\$ vendralith-profile logon QAS --resume"
"$(dirname "$bin")/vendralith-profile" logon QAS --resume
echo

# The Linux program for a probe binds the NetWeaver RFC SDK's libsapnwrfc.so
# when it runs: here the simulated one, with the libsapucum.so it needs,
# beside a copy of the program. Console mode ($) names the library it loaded.
if [ -n "$linux" ]; then
  mkdir linux
  cp "$linux/vendralith" "$linux/sim/libsapnwrfc.so" "$linux/sim/libsapucum.so" linux/
  echo "\$ linux/vendralith PRD PERCENT '\$'"
  linux/vendralith PRD PERCENT '$'
  echo "[exit code $?]"
  echo

  # PRTG's Script v2 sensor runs vendralith-scriptv2 (a link to the same
  # program) from its scripts folder and hands the sensor's "Parameters"
  # over on standard input; the profiles lie beside the program. The answer
  # is one JSON document, exit code 0; a warning limit below PRD's 37 %
  # turns its status to warning.
  ln -s vendralith linux/vendralith-scriptv2
  cp PRD.P00 Landscape.ini linux/
  echo "\$ echo 'PRD PERCENT,WARN=30,ERROR=95' | linux/vendralith-scriptv2"
  echo 'PRD PERCENT,WARN=30,ERROR=95' | linux/vendralith-scriptv2
  echo "[exit code $?]"
  echo
fi
