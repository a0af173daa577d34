#!/usr/bin/env python3
"""Two scans of one database at once keep its trend file whole.

    trend_scans_at_once.py --bin-dir DIR [--wine --wine-prefix PREFIX] [--rounds N]

A folder holds the trend fixture's landscape, the profiles and a file of
Vendralith.Trend for PRD seeded with samples of the last hours. In each of
--rounds rounds two scans of PRD with ",TREND" start at once; each adds its
sample as a line at the end of the file, and now and then one compacts it
(writes it anew with what is kept). After each round the file must be
exactly of its form (first line "Vendralith trend 1", then
"<UTC seconds> <L> <U> <S>" per line, oldest first, every line with its
line end), must still hold every seeded sample and every sample of an
earlier round (of the lines of one second only the last counts, as the
file's rule says), and must hold a sample of this round; both scans must
answer with exit code 0 and a LogFullIn channel. The first problems are
printed; the exit code is 1 when there is any.

With --wine the Windows executable of --bin-dir runs under Wine in PREFIX,
in a folder on its drive C:, through the simulated library's librfc32.dll
beside it. There, in every other tenth of the rounds, test-helpers/
hold-file.exe of --bin-dir holds the trend file open as a virus scanner
would, without letting it be renamed over: a compaction then fails and the
scan appends instead, and no sample may be lost. The closing line counts
the compactions seen (the file shrank) with and without the file held, and
the rounds with the file held after which it was past the bound at which a
scan compacts (so a compaction was refused). A start that broke down under Wine (broken_wine_start in
tests/e2e/run_case.py) never reached the file: it does not count, and the
closing line names how many did.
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
SHOWN_PROBLEMS = 5
TREND_FILE = Path("Vendralith.Trend") / "PRD_dbprd01.txt"
FIRST_LINE = "Vendralith trend 1"
SAMPLE = re.compile(r"(0|[1-9][0-9]*) (0|[1-9][0-9]*) (0|[1-9][0-9]*) (0|[1-9][0-9]*)")


def samples_of(text):
    """The samples of a trend file's text as tuples, or None when it is not
    exactly of the file's form."""
    lines = text.replace("\r\n", "\n").split("\n")
    if lines[0] != FIRST_LINE or lines[-1] != "":
        return None
    samples = []
    for line in lines[1:-1]:
        match = SAMPLE.fullmatch(line)
        if not match:
            return None
        samples.append(tuple(int(number) for number in match.groups()))
    if any(older[0] > newer[0] for older, newer in zip(samples, samples[1:])):
        return None
    return samples


def counted(samples):
    """The samples that count, by their second: of one second the last line."""
    return {sample[0]: sample for sample in samples}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_program_options(parser)
    parser.add_argument("--rounds", type=int, default=200)
    options = parser.parse_args()
    environment, temp_parent = program_environment(parser, options)

    with tempfile.TemporaryDirectory(prefix="vendralith-trend-", dir=temp_parent) as temp:
        temp = Path(temp)
        work = temp / "sensors"
        work.mkdir()
        shutil.copy(FIXTURES / "trend" / "Landscape.ini", work)
        for profile in (FIXTURES / "profiles").glob("*.P00"):
            shutil.copy(profile, work)
        now = int(time.time())
        seeded = [(now - minutes * 60, 100000, 55000 + minutes, 200)
                  for minutes in range(300, 0, -30)]
        (work / TREND_FILE).parent.mkdir()
        (work / TREND_FILE).write_text(
            FIRST_LINE + "\n" + "".join(" ".join(map(str, s)) + "\n" for s in seeded))
        landscape = work / "Landscape.ini"
        environment["SIMRFC_LANDSCAPE"] = (
            "Z:" + str(landscape).replace("/", "\\") if options.wine else str(landscape))
        if not options.wine:
            (temp / "drive").mkdir()
            environment["VENDRALITH_DRIVE_ROOT"] = str(temp / "drive")
        program = temp / "bin" / ("vendralith.exe" if options.wine else "vendralith")
        program.parent.mkdir()
        shutil.copy2(options.bin_dir.resolve() / program.name, program)
        command = [str(program), "PRD", ",TREND"]
        if options.wine:
            shutil.copy2(options.bin_dir.resolve() / "simrfc-dll" / "complete" / "librfc32.dll",
                         program.parent)
            command[:0] = wine_command(environment)

        hold_command = None
        if options.wine:
            hold_command = wine_command(environment) + [
                str(options.bin_dir.resolve() / "test-helpers" / "hold-file.exe"),
                str(TREND_FILE).replace("/", "\\")]
        problems = []
        broken = 0
        compactions = {False: 0, True: 0}  # by whether the file was held
        refused = 0  # rounds with the file held, after which it is past its bound
        kept = list(seeded)
        for round_number in range(options.rounds):
            held = hold_command is not None and (round_number * 10 // options.rounds) % 2 == 1
            holder = None
            if held:
                holder = subprocess.Popen(hold_command, cwd=work, env=environment,
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                if holder.stdout.readline().strip() != b"held":
                    problems.append(f"round {round_number}: hold-file.exe did not hold the file")
            started = int(time.time())
            scans = [subprocess.Popen(command, cwd=work, env=environment, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE) for _ in range(2)]
            for scan in scans:
                stdout, stderr = scan.communicate(timeout=SCAN_TIMEOUT)
                if options.wine and broken_wine_start(scan.returncode, stdout, stderr):
                    # Wine's, not the sensor's: it never reached the file.
                    broken += 1
                    continue
                if scan.returncode != 0 or b"<Channel>LogFullIn</Channel>" not in stdout:
                    problems.append(f"round {round_number}: exit {scan.returncode}, "
                                    f"output {stdout[-200:]!r}")
                if sanitizer_report(stderr):
                    problems.append(f"round {round_number}: {stderr.decode('latin-1')}")
            if holder:
                holder.stdin.close()
                holder.wait(timeout=SCAN_TIMEOUT)
            samples = samples_of((work / TREND_FILE).read_bytes().decode("latin-1"))
            if samples is None:
                problems.append(f"round {round_number}: the file is not of its form")
                break
            # A sample of the second a scan of this round ran may give way to
            # a later one of that second.
            now_counted = counted(samples)
            lost = [s for second, s in counted(kept).items()
                    if second < started and now_counted.get(second) != s]
            if lost:
                problems.append(f"round {round_number}: lost {lost[:3]}")
            if not any(second >= started for second in now_counted):
                problems.append(f"round {round_number}: no sample was added")
            if len(samples) < len(kept):
                compactions[held] += 1
            elif held and len(samples) > 2 * len(now_counted):
                # Past its bound the scan compacts: the held file refused it.
                refused += 1
            kept = samples

    for problem in problems[:SHOWN_PROBLEMS]:
        print(problem)
    print(f"{options.rounds} rounds of two scans at once; the file holds {len(kept)} lines; "
          f"{compactions[False]} compactions"
          + (f", {compactions[True]} with the file held, {refused} rounds past the bound "
             "with it held" if options.wine else "")
          + f"; {len(problems)} problems"
          + (f"; {broken} Wine starts broke down and did not count" if broken else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
