#!/bin/sh
# check-linux-executables.sh EXE...
# Checks that each given program is an x86-64 Linux program that needs
# nothing of a probe but glibc: the C++ runtime linked in, and only glibc's
# own libraries as shared ones (the sensor loads libsapnwrfc.so when it runs,
# never at its start), or none at all (a static program). No libsapnwrfc.so
# or libsapucum.so (the simulated ones of the tests) may lie beside a
# program. Prints the newest glibc symbol version each needs: the oldest
# glibc it runs on.
allowed="libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 ld-linux-x86-64.so.2"
status=0
for exe in "$@"; do
  fault=""
  header=$(readelf -h "$exe" 2>/dev/null) || { echo "$exe: not an ELF file"; status=1; continue; }
  echo "$header" | grep -q "Class:.*ELF64" || fault="$fault; not a 64-bit program"
  echo "$header" | grep -q "Machine:.*X86-64" || fault="$fault; not for x86-64"
  needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  for library in $needed; do
    case " $allowed " in
      *" $library "*) ;;
      *) fault="$fault; needs $library, which a probe need not have" ;;
    esac
  done
  folder=$(dirname "$exe")
  for library in libsapnwrfc.so libsapucum.so; do
    [ -e "$folder/$library" ] && fault="$fault; $library lies beside it"
  done
  glibc=$(objdump -T "$exe" 2>/dev/null | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' |
    sort -t . -k 1,1n -k 2,2n -k 3,3n | tail -1)
  if [ -n "$fault" ]; then
    echo "$exe:${fault#;}"
    status=1
  elif [ -z "$needed" ]; then
    echo "$exe: x86-64, static: needs no shared library"
  else
    echo "$exe: x86-64, needs only glibc (${needed% }), at least glibc $glibc"
  fi
done
exit $status
