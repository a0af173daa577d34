#!/usr/bin/env python3
"""The sensor is never the cause of a locked SAP user.

    logon_pause_promise.py --bin-dir DIR [--binding classic|nwrfc]
                           [--wine --wine-prefix PREFIX] [--scans N]

The system PRD of the landscape fixture locks a user after three refused
logons in a row (fails_to_user_lock = 3). The sensor scans it with
",CRED=WINDOWS" and a wrong password from the host's variables, --scans
times (50): the first scan is refused (1011), every later one answers 1034
without a logon, and the system counts exactly one refused logon. Then the
record's time is moved back past the pause twice: the first time the one
try after the pause is refused (the system counts two), the second time
nothing is tried, however old the record is ("refused it twice"). The user
is never locked. Then the password is corrected in the host's variables:
the next scan logs on at once, the record is gone and the system's count is
reset. Last, with the record removed before each scan, three refused logons
lock the user, and the right password is refused as locked: the simulated
system does lock. The first problems are printed; the exit code is 1 when
there is any.

--binding nwrfc runs the NetWeaver face: natively the test program
DIR/nwrfc/vendralith, under Wine sapnwrfc.dll beside vendralith.exe. With
--wine the Windows executable of --bin-dir runs under Wine in PREFIX, in a
folder on its drive C:. A start that broke down under Wine
(broken_wine_start in tests/e2e/run_case.py) is run once more.
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TESTS = Path(__file__).resolve().parent.parent
FIXTURES = TESTS / "e2e" / "fixtures"
sys.path.insert(0, str(TESTS / "e2e"))
from run_case import (  # noqa: E402
    add_program_options, broken_wine_start, program_environment, sanitizer_report, wine_command)

SCAN_TIMEOUT = 60
RECORD = Path("Vendralith.Logon") / "PRD_100_MONITOR.txt"
REFUSALS = "Landscape.ini.fails"
REFUSED = b"Error 1011: RFC-Open for PRD failed !"
PAUSED_ONCE = re.compile(rb"Error 1034: Logon to PRD paused: SAP refused it at [-0-9: ]+ UTC "
                         rb"\(Name or password is incorrect\. Please re-enter\), next try at "
                         rb"[-0-9: ]+ UTC or with changed credentials\.\.\.")
PAUSED_TWICE = re.compile(rb"Error 1034: Logon to PRD paused: SAP refused it twice, last at "
                          rb"[-0-9: ]+ UTC \(Name or password is incorrect\. Please re-enter\), "
                          rb"next try with changed credentials\.\.\.")
PROBLEMS = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_program_options(parser)
    parser.add_argument("--binding", choices=("classic", "nwrfc"), default="classic")
    parser.add_argument("--scans", type=int, default=50)
    options = parser.parse_args()
    environment, temp_parent = program_environment(parser, options)

    with tempfile.TemporaryDirectory(prefix="vendralith-logon-", dir=temp_parent) as temp:
        temp = Path(temp)
        work = temp / "sensors"
        work.mkdir()
        landscape = (FIXTURES / "landscape" / "Landscape.ini").read_text()
        (work / "Landscape.ini").write_text(
            landscape.replace("[system PRD]\n", "[system PRD]\nfails_to_user_lock = 3\n", 1))
        shutil.copy(FIXTURES / "profiles-without-credentials" / "PRD.P00", work)
        environment["SIMRFC_LANDSCAPE"] = "Landscape.ini"
        if not options.wine:
            (temp / "drive").mkdir()
            environment["VENDRALITH_DRIVE_ROOT"] = str(temp / "drive")
        native = "nwrfc/vendralith" if options.binding == "nwrfc" else "vendralith"
        name = "vendralith.exe" if options.wine else "vendralith"
        program = temp / "bin" / name
        program.parent.mkdir()
        shutil.copy2(options.bin_dir.resolve() / (name if options.wine else native), program)
        command = [str(program), "PRD", ",CRED=WINDOWS"]
        if options.wine:
            library = ("netweaver/sapnwrfc.dll" if options.binding == "nwrfc"
                       else "complete/librfc32.dll")
            shutil.copy2(options.bin_dir.resolve() / "simrfc-dll" / library, program.parent)
            command[:0] = wine_command(environment)
        environment["prtg_windowsuser"] = "monitor"

        def scan(password, what):
            environment["prtg_windowspassword"] = password
            for _ in range(2):
                result = subprocess.run(command, cwd=work, env=environment, capture_output=True,
                                        timeout=SCAN_TIMEOUT)
                if not (options.wine and broken_wine_start(result.returncode, result.stdout,
                                                          result.stderr)):
                    break
            if sanitizer_report(result.stderr):
                PROBLEMS.append(f"{what}: {result.stderr.decode('latin-1')}")
            return result

        def expect(what, condition):
            if not condition:
                PROBLEMS.append(what)

        def refusals():
            """The system's count of refused logons of MONITOR, as it locks by it."""
            path = work / REFUSALS
            count = 0
            for line in (path.read_text().splitlines() if path.exists() else []):
                if line.startswith("PRD 100 MONITOR "):
                    count = count + 1 if line.endswith(" refused") else 0
            return count

        def age_record(seconds):
            text = (work / RECORD).read_text()
            first, line, rest = text.split("\n", 2)
            refused_at, others = line.split(" ", 1)
            (work / RECORD).write_text(f"{first}\n{int(time.time()) - seconds} {others}\n{rest}")

        for number in range(options.scans):
            result = scan("wrong-password", f"scan {number + 1}")
            expected = REFUSED if number == 0 else PAUSED_ONCE
            expect(f"scan {number + 1}: exit {result.returncode}, {result.stdout[-300:]!r}",
                   result.returncode == 2 and re.search(expected, result.stdout))
        expect(f"after {options.scans} scans SAP counts {refusals()} refusals, expected 1",
               refusals() == 1)
        expect("the record holds one refusal",
               (work / RECORD).read_text().split("\n")[1].split(" ")[1] == "1")

        age_record(25 * 3600)  # the pause has ended: one try
        result = scan("wrong-password", "the try after the pause")
        expect(f"the try after the pause: {result.stdout[-300:]!r}", REFUSED in result.stdout)
        for number in range(3):
            result = scan("wrong-password", "after the second refusal")
            expect(f"after the second refusal: {result.stdout[-300:]!r}",
                   re.search(PAUSED_TWICE, result.stdout))
        age_record(400 * 24 * 3600)  # however old: never a third try
        result = scan("wrong-password", "a year later")
        expect(f"a year later: {result.stdout[-300:]!r}", re.search(PAUSED_TWICE, result.stdout))
        expect(f"SAP counts {refusals()} refusals in all, expected 2", refusals() == 2)

        result = scan("Watch4Logs", "the password corrected")
        expect(f"the password corrected: exit {result.returncode}, {result.stdout[-300:]!r}",
               result.returncode == 0 and b"LogStates" in result.stdout)
        expect("the record is gone after the logon", not (work / RECORD).exists())
        expect(f"SAP's count is reset: {refusals()}", refusals() == 0)

        # Without the pause the same system does lock the user: three
        # refused logons (the record removed before each), and the right
        # password is refused as locked. So "never locked" above is the
        # pause's doing, not a simulation that never locks.
        for number in range(3):
            shutil.rmtree(work / RECORD.parent, ignore_errors=True)
            scan("wrong-password", f"unguarded refusal {number + 1}")
        shutil.rmtree(work / RECORD.parent, ignore_errors=True)
        result = scan("Watch4Logs", "the right password after three refusals")
        reason = ((work / RECORD).read_text().split("\n")[1].split(" ", 3)[-1]
                  if (work / RECORD).exists() else "")
        expect(f"unguarded, the user is locked: exit {result.returncode}, record {reason!r}",
               result.returncode == 2
               and reason == "User is locked. Please notify the person responsible")

    for problem in PROBLEMS[:5]:
        print(problem)
    print(f"{options.scans} scans with a wrong password, the pause ended twice, then the right "
          f"one ({options.binding}): {len(PROBLEMS)} problems")
    return 1 if PROBLEMS else 0


if __name__ == "__main__":
    sys.exit(main())
