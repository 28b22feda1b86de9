#!/usr/bin/env python3
"""Runs the script-language benchmark: each workload in quorvik, Lua 5.4 and CPython.

Every workload has one program per language in this folder (<name>.applescript,
<name>.lua, <name>.py). Each program ends with one checksum value; the runner checks that
the languages agree, keeps the best wall-clock time of the whole process over the repeats,
and prints a table. See README.md.
"""

from __future__ import annotations

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import time
from collections.abc import Callable
from dataclasses import dataclass, field
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent
REPO_ROOT = BENCH_DIR.parent.parent
DEFAULT_QUORVIK = REPO_ROOT / "build-bench" / "src" / "app" / "quorvik"

WORKLOADS = [
    "fib", "int_loop", "list_sum", "text_concat", "record_reads", "tid_split", "containers"
]
# Runs first on every invocation: an empty program whose time is the interpreter's start-up,
# which every workload's whole-process time includes. Not part of the CPython verdict.
STARTUP = "startup"

# Exit codes: a run failed or the checksums disagree; the setup is unusable
# (an interpreter or a program file is missing, bad arguments).
EXIT_RUN_FAILED = 1
EXIT_SETUP = 2

# The quorvik tool prints reals with about 14 significant digits, so a real checksum is
# compared with a relative tolerance well above that rounding and far below any real
# difference between two results.
REAL_RELATIVE_TOLERANCE = 1e-12

INTEGER_PATTERN = re.compile(r"[+-]?\d+")
REAL_PATTERN = re.compile(r"[+-]?(\d+\.\d*|\.\d+|\d+)([eE][+-]?\d+)?")
TEXT_ESCAPES = {'"': '"', "\\": "\\", "t": "\t", "r": "\r", "n": "\n"}


class ChecksumError(ValueError):
    """A program printed something that is not a checksum value."""


@dataclass(frozen=True)
class Checksum:
    """A checksum value: a number (int or float) or a text."""

    value: int | float | str

    def is_number(self) -> bool:
        return not isinstance(self.value, str)

    def agrees_with(self, other: Checksum) -> bool:
        if self.is_number() != other.is_number():
            return False
        if not self.is_number():
            return self.value == other.value
        if isinstance(self.value, int) and isinstance(other.value, int):
            return self.value == other.value
        return math.isclose(self.value, other.value, rel_tol=REAL_RELATIVE_TOLERANCE)

    def __str__(self) -> str:
        return repr(self.value) if isinstance(self.value, str) else str(self.value)


def strip_final_newline(output: str) -> str:
    if output.endswith("\r\n"):
        return output[:-2]
    if output.endswith("\n"):
        return output[:-1]
    return output


def parse_number(text: str) -> int | float | None:
    if INTEGER_PATTERN.fullmatch(text):
        return int(text)
    if REAL_PATTERN.fullmatch(text):
        return float(text)
    return None


def parse_plain_output(output: str) -> Checksum:
    """Reads what a Lua or Python program printed: a number, or else a text."""
    text = strip_final_newline(output)
    number = parse_number(text)
    return Checksum(text if number is None else number)


def unquote_applescript_text(literal: str) -> str:
    body = literal[1:-1]
    chars = []
    index = 0
    while index < len(body):
        char = body[index]
        if char == '"':
            raise ChecksumError(f"unescaped quote inside text result {literal!r}")
        if char == "\\":
            escape = body[index + 1] if index + 1 < len(body) else ""
            if escape not in TEXT_ESCAPES:
                raise ChecksumError(f"unknown escape \\{escape} in text result {literal!r}")
            chars.append(TEXT_ESCAPES[escape])
            index += 2
            continue
        chars.append(char)
        index += 1
    return "".join(chars)


def parse_applescript_result(output: str) -> Checksum:
    """Reads a result in AppleScript source form: 123, 5.000005E+11 or "text"."""
    text = strip_final_newline(output)
    if len(text) >= 2 and text.startswith('"') and text.endswith('"'):
        return Checksum(unquote_applescript_text(text))
    number = parse_number(text)
    if number is None:
        raise ChecksumError(f"not an integer, real or text in source form: {text!r}")
    return Checksum(number)


@dataclass(frozen=True)
class Language:
    name: str
    extension: str
    command: list[str]  # the interpreter and its arguments; the program file follows
    parse_output: Callable[[str], Checksum]


@dataclass
class Measurement:
    """The outcome of one workload in one language over all its repeats."""

    best_seconds: float | None = None
    checksum: Checksum | None = None
    error: str | None = None


@dataclass
class WorkloadResult:
    name: str
    by_language: dict[str, Measurement] = field(default_factory=dict)
    mismatch: str | None = None


def real_python_executable(python_on_path: str) -> str:
    """Resolves a launcher (such as a pyenv shim) to the interpreter it starts, so the
    launcher's own start-up time is not counted against CPython."""
    try:
        completed = subprocess.run(
            [python_on_path, "-c", "import sys; print(sys.executable)"],
            capture_output=True, text=True, timeout=60, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return python_on_path
    resolved = completed.stdout.strip()
    return resolved if completed.returncode == 0 and resolved else python_on_path


def find_languages(quorvik: Path, skip_quorvik: bool) -> tuple[list[Language], list[str]]:
    """Returns the languages to run, or the problems that keep them from running."""
    problems = []
    languages = []
    if not skip_quorvik:
        if quorvik.is_file() and os.access(quorvik, os.X_OK):
            languages.append(Language("quorvik", "applescript",
                                      [str(quorvik.resolve()), "script", "run"],
                                      parse_applescript_result))
        else:
            problems.append(
                f"quorvik is missing: no executable at {quorvik} (build it with "
                f"BUILD_DIR=build-bench BUILD_TYPE=Release scripts/build.sh, pass "
                f"--quorvik PATH, or run only Lua and Python with --skip-quorvik)")
    lua = shutil.which("lua5.4")
    if lua:
        languages.append(Language("lua", "lua", [lua], parse_plain_output))
    else:
        problems.append("lua5.4 is missing: not found on PATH (apt-get install lua5.4)")
    python = shutil.which("python3")
    if python:
        languages.append(Language("python", "py", [real_python_executable(python)],
                                  parse_plain_output))
    else:
        problems.append("python3 is missing: not found on PATH (apt-get install python3)")
    return languages, problems


# How much of a failed run's error output the report repeats; the first lines name the
# problem, and a long trace would bury the table.
FAILURE_DETAIL_LINES = 5


def describe_failure(completed: subprocess.CompletedProcess) -> str:
    detail = (completed.stderr or "").strip() or (completed.stdout or "").strip()
    lines = detail.splitlines()
    if len(lines) > FAILURE_DETAIL_LINES:
        lines = lines[:FAILURE_DETAIL_LINES] + ["..."]
    detail = "\n    ".join(lines)
    return f"exit status {completed.returncode}" + (f": {detail}" if detail else "")


def run_once(language: Language, program: Path, timeout: float, result: Measurement) -> None:
    """Runs one program once into `result`: keeps the best time and checks that every run
    prints the same checksum. Does nothing once the program has failed."""
    if result.error:
        return
    started = time.perf_counter()
    try:
        completed = subprocess.run(language.command + [str(program)],
                                   capture_output=True, text=True, timeout=timeout,
                                   check=False)
    except subprocess.TimeoutExpired:
        result.error = f"did not finish within {timeout:g} s"
        return
    except OSError as error:
        result.error = f"could not start {language.command[0]}: {error}"
        return
    elapsed = time.perf_counter() - started
    if completed.returncode != 0:
        result.error = describe_failure(completed)
        return
    if not completed.stdout.strip():
        result.error = "printed no result"
        return
    try:
        checksum = language.parse_output(completed.stdout)
    except ChecksumError as error:
        result.error = str(error)
        return
    if result.checksum is not None and not checksum.agrees_with(result.checksum):
        result.error = f"printed {result.checksum} once and {checksum} later"
        return
    result.checksum = checksum
    if result.best_seconds is None or elapsed < result.best_seconds:
        result.best_seconds = elapsed


def measure_workload(name: str, languages: list[Language], repeat: int,
                     timeout: float) -> WorkloadResult:
    """Runs a workload's programs in turn, one run of each language per round, so that a
    machine that slows down for a while slows every language alike."""
    result = WorkloadResult(name)
    for language in languages:
        result.by_language[language.name] = Measurement()
    for _ in range(repeat):
        for language in languages:
            program = BENCH_DIR / f"{name}.{language.extension}"
            run_once(language, program, timeout, result.by_language[language.name])
    result.mismatch = find_mismatch(result.by_language)
    return result


def find_mismatch(by_language: dict[str, Measurement]) -> str | None:
    checksums = {name: m.checksum for name, m in by_language.items()
                 if m.checksum is not None}
    values = list(checksums.values())
    if not values or all(value.agrees_with(values[0]) for value in values[1:]):
        return None
    return "checksums disagree: " + ", ".join(
        f"{name} {checksum}" for name, checksum in checksums.items())


def format_seconds(measurement: Measurement | None) -> str:
    if measurement is None:
        return "-"
    if measurement.error:
        return "FAIL"
    return f"{measurement.best_seconds:.3f}"


# Work shorter than this (after start-up is taken off) is below what the clock resolves.
SMALLEST_WORK_SECONDS = 0.001


def work_seconds(measurement: Measurement, startup: Measurement | None) -> float:
    """The time beyond start-up: the whole run minus the same interpreter's empty program."""
    if startup is None or startup.error:
        return measurement.best_seconds
    return max(measurement.best_seconds - startup.best_seconds, SMALLEST_WORK_SECONDS)


def ratio(numerator: Measurement | None, denominator: Measurement | None,
          numerator_startup: Measurement | None = None,
          denominator_startup: Measurement | None = None) -> float | None:
    """How many times longer the numerator's work takes; start-up is taken off when given."""
    if (numerator is None or denominator is None or numerator.error or denominator.error
            or not denominator.best_seconds):
        return None
    return (work_seconds(numerator, numerator_startup)
            / work_seconds(denominator, denominator_startup))


def format_ratio(value: float | None) -> str:
    return "-" if value is None else f"{value:.2f}x"


TABLE_COLUMNS = [("workload", 14), ("quorvik s", 11), ("lua s", 10), ("python s", 10),
                 ("quorvik/lua", 13), ("quorvik/python", 16)]


def format_row(cells: list[str]) -> str:
    first, *rest = zip(cells, (width for _, width in TABLE_COLUMNS))
    return first[0].ljust(first[1]) + "".join(cell.rjust(width) for cell, width in rest)


def table_row(result: WorkloadResult, startup: WorkloadResult | None = None) -> str:
    quorvik = result.by_language.get("quorvik")
    lua = result.by_language.get("lua")
    python = result.by_language.get("python")
    starts = startup.by_language if startup else {}
    row = format_row([result.name, format_seconds(quorvik), format_seconds(lua),
                      format_seconds(python),
                      format_ratio(ratio(quorvik, lua, starts.get("quorvik"), starts.get("lua"))),
                      format_ratio(ratio(quorvik, python, starts.get("quorvik"),
                                         starts.get("python")))])
    return row + ("  checksums disagree" if result.mismatch else "")


def cpython_verdict(results: list[WorkloadResult], quorvik_ran: bool,
                    startup: WorkloadResult | None = None) -> str:
    if not quorvik_ran:
        return "quorvik was not run (--skip-quorvik), so nothing is compared with CPython."
    starts = startup.by_language if startup else {}
    slower = []
    not_compared = []
    for result in results:
        quorvik_over_python = ratio(result.by_language.get("quorvik"),
                                    result.by_language.get("python"),
                                    starts.get("quorvik"), starts.get("python"))
        if quorvik_over_python is None:
            not_compared.append(result.name)
        elif quorvik_over_python > 1.0:
            slower.append(f"{result.name} ({quorvik_over_python:.2f}x)")
    if len(not_compared) == len(results):
        return "No workload was compared with CPython: every one had a failed run."
    if slower:
        verdict = f"Slower than CPython: {', '.join(slower)}."
    elif not_compared:
        verdict = "No compared workload is slower than CPython."
    else:
        verdict = "No workload is slower than CPython."
    if not_compared:
        verdict += f" Not compared (a run failed): {', '.join(not_compared)}."
    return verdict


def parse_arguments(argv: list[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        description="Benchmark quorvik scripts against Lua 5.4 and CPython.")
    parser.add_argument("--quorvik", type=Path, default=DEFAULT_QUORVIK,
                        help=f"the quorvik executable (default: {DEFAULT_QUORVIK})")
    parser.add_argument("--skip-quorvik", action="store_true",
                        help="run only the Lua and Python programs")
    parser.add_argument("--repeat", type=int, default=5,
                        help="runs per workload and language; the best time counts "
                             "(default: 5)")
    parser.add_argument("--only", nargs="+", metavar="NAME", choices=WORKLOADS,
                        help=f"run only these workloads ({', '.join(WORKLOADS)})")
    parser.add_argument("--timeout", type=float, default=300.0,
                        help="seconds one run may take before it counts as failed "
                             "(default: 300)")
    arguments = parser.parse_args(argv)
    if arguments.repeat < 1:
        parser.error("--repeat must be at least 1")
    if arguments.timeout <= 0:
        parser.error("--timeout must be positive")
    return arguments


def main(argv: list[str]) -> int:
    arguments = parse_arguments(argv)
    workloads = [name for name in WORKLOADS if name in (arguments.only or WORKLOADS)]
    programs = [STARTUP] + workloads
    languages, problems = find_languages(arguments.quorvik, arguments.skip_quorvik)
    for name in programs:
        for language in languages:
            program = BENCH_DIR / f"{name}.{language.extension}"
            if not program.is_file():
                problems.append(f"program file is missing: {program}")
    if problems:
        for problem in problems:
            print(f"error: {problem}", file=sys.stderr)
        return EXIT_SETUP

    for language in languages:
        print(f"{language.name}: {' '.join(language.command)}")
    print(f"best of {arguments.repeat} run(s), wall-clock seconds of the whole process;")
    print("the ratios compare the work beyond start-up (each time minus its startup row)\n")
    print(format_row([title for title, _ in TABLE_COLUMNS]))

    results = []
    startup = None
    for name in programs:
        result = measure_workload(name, languages, arguments.repeat, arguments.timeout)
        results.append(result)
        print(table_row(result, startup if name != STARTUP else None), flush=True)
        if name == STARTUP:
            startup = result

    print()
    quorvik_ran = any(language.name == "quorvik" for language in languages)
    workload_results = [result for result in results if result.name != STARTUP]
    print(cpython_verdict(workload_results, quorvik_ran, startup), flush=True)

    failures = []
    for result in results:
        for language_name, measurement in result.by_language.items():
            if measurement.error:
                failures.append(f"{result.name} ({language_name}): {measurement.error}")
        if result.mismatch:
            failures.append(f"{result.name}: {result.mismatch}")
    for failure in failures:
        print(f"FAILED {failure}", file=sys.stderr)
    return EXIT_RUN_FAILED if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
