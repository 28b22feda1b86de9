"""Tests for run.py: reading checksums, comparing them, and whole runs of the runner.

The quorvik interpreter is stood in for by a small fake that answers `script run FILE` the
way the real tool does (the result in AppleScript source form on standard output), so the
quorvik side of the runner is exercised before the interpreter exists.

Run with: python3 -m unittest discover -s bench/script
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

# Importing run.py must not leave a __pycache__ folder in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import run  # noqa: E402

RUNNER = Path(run.__file__).resolve()

# Answers `quorvik script run FILE.applescript` by running FILE.py and printing its value
# in source form: integers beyond the AppleScript range as reals in E notation, texts
# quoted. FAKE_QUORVIK_MODE picks a fault to show instead.
FAKE_QUORVIK = textwrap.dedent('''\
    import os, re, subprocess, sys, time

    def source_form(printed):
        if re.fullmatch(r"-?\\d+", printed):
            number = int(printed)
            if abs(number) <= 536870911:
                return printed
            mantissa, exponent = f"{float(number):.13e}".split("e")
            mantissa = mantissa.rstrip("0")
            if mantissa.endswith("."):
                mantissa += "0"
            return f"{mantissa}E{int(exponent):+d}"
        return '"' + printed.replace("\\\\", "\\\\\\\\").replace('"', '\\\\"') + '"'

    mode = os.environ.get("FAKE_QUORVIK_MODE", "right")
    if sys.argv[1:3] != ["script", "run"] or len(sys.argv) != 4:
        sys.exit("usage: quorvik script run FILE")
    if mode == "crash":
        sys.exit("script error: Expected end of line but found identifier. (-2741)")
    if mode == "hang":
        time.sleep(30)
    if mode == "list":
        print("{1, 2}")
        sys.exit(0)
    if mode == "silent":
        sys.exit(0)
    python_program = sys.argv[3].removesuffix(".applescript") + ".py"
    printed = subprocess.run([sys.executable, python_program], capture_output=True,
                             text=True, check=True).stdout.strip()
    if mode == "wrong":
        printed = str(int(printed) + 1)
    print(source_form(printed))
''')


class ParseApplescriptResultTest(unittest.TestCase):
    def test_accepted_results(self):
        rows = [
            ("196418\n", 196418),
            ("-42", -42),
            ("5.000005E+11\n", 500000500000.0),
            ("5.00005E+9", 5000050000.0),
            ("-2.147483648E+9", -2147483648.0),
            ("52.0", 52.0),
            ("1.0E-5", 0.00001),
            ('"abc"\n', "abc"),
            ('""', ""),
            ('"say \\"hi\\" \\\\ ok"', 'say "hi" \\ ok'),
            ('"a\\tb\\nc\\rd"', "a\tb\nc\rd"),
            ('"two\nlines"\n', "two\nlines"),
        ]
        for output, expected in rows:
            with self.subTest(output=output):
                checksum = run.parse_applescript_result(output)
                self.assertEqual(checksum.value, expected)
                self.assertIs(type(checksum.value), type(expected))

    def test_rejected_results(self):
        rows = ["", "\n", "{1, 2}", "true", "missing value", '"unterminated', '"',
                '"bad \\q escape"', '"trailing backslash\\"', '"a"b"', "1.2.3", "12 apples"]
        for output in rows:
            with self.subTest(output=output):
                with self.assertRaises(run.ChecksumError):
                    run.parse_applescript_result(output)


class ChecksumAgreementTest(unittest.TestCase):
    def test_quorvik_result_against_printed_value(self):
        rows = [
            ("196418", "196418\n", True),
            ("196418", "196417\n", False),
            ("5.000005E+11", "500000500000\n", True),
            ("5.000005E+11", "500000500001\n", False),
            ("5.00005E+9", "5000050000\n", True),
            # Source form keeps about 14 digits; the lost 15th must not count as a mismatch.
            ("1.2345678901234E+14", "123456789012345\n", True),
            ("1.0", "1\n", True),
            ('"48894 998x9999x10000"', "48894 998x9999x10000\n", True),
            ('"48894 998x9999x10000"', "48894 998x9999x1000\n", False),
            ('"abc"', "abc \n", False),
            # A text that looks like a number is still a text, and not the number.
            ('"123"', "123\n", False),
        ]
        for source_form, printed, agree in rows:
            with self.subTest(source_form=source_form, printed=printed):
                quorvik = run.parse_applescript_result(source_form)
                other = run.parse_plain_output(printed)
                self.assertEqual(quorvik.agrees_with(other), agree)
                self.assertEqual(other.agrees_with(quorvik), agree)

    def test_mismatch_names_every_language(self):
        by_language = {
            "quorvik": run.Measurement(0.1, run.Checksum(196417)),
            "lua": run.Measurement(0.1, run.Checksum(196418)),
            "python": run.Measurement(0.1, run.Checksum(196418)),
        }
        self.assertEqual(run.find_mismatch(by_language),
                         "checksums disagree: quorvik 196417, lua 196418, python 196418")
        by_language["quorvik"] = run.Measurement(error="exit status 1")
        self.assertIsNone(run.find_mismatch(by_language))


class CpythonVerdictTest(unittest.TestCase):
    def test_verdicts(self):
        def result(name, quorvik, python):
            measurements = {"quorvik": quorvik, "python": python}
            return run.WorkloadResult(name, {language: run.Measurement(seconds)
                                             if seconds is not None
                                             else run.Measurement(error="exit status 1")
                                             for language, seconds in measurements.items()})

        rows = [
            ("all faster", [result("fib", 0.1, 0.2), result("int_loop", 0.2, 0.2)],
             "No workload is slower than CPython."),
            ("one slower", [result("fib", 0.1, 0.2), result("int_loop", 0.3, 0.2)],
             "Slower than CPython: int_loop (1.50x)."),
            ("slower and failed", [result("fib", None, 0.2), result("int_loop", 0.5, 0.2)],
             "Slower than CPython: int_loop (2.50x). Not compared (a run failed): fib."),
            ("faster and failed", [result("fib", 0.1, None), result("int_loop", 0.1, 0.2)],
             "No compared workload is slower than CPython. "
             "Not compared (a run failed): fib."),
            ("all failed", [result("fib", None, 0.2)],
             "No workload was compared with CPython: every one had a failed run."),
        ]
        for label, results, verdict in rows:
            with self.subTest(label):
                self.assertEqual(run.cpython_verdict(results, quorvik_ran=True), verdict)


class RunnerTest(unittest.TestCase):
    """Runs run.py as a program, the way it is used."""

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)
        self.fake_quorvik = Path(self.temp.name) / "quorvik"
        self.fake_quorvik.write_text(f"#!{sys.executable}\n{FAKE_QUORVIK}")
        self.fake_quorvik.chmod(0o755)

    def run_runner(self, *arguments, mode="right", path=None):
        environment = dict(os.environ, FAKE_QUORVIK_MODE=mode)
        if path is not None:
            environment["PATH"] = path
        return subprocess.run([sys.executable, str(RUNNER), *arguments],
                              capture_output=True, text=True, env=environment, timeout=120,
                              check=False)

    def table_row(self, output, workload):
        rows = [line for line in output.splitlines() if line.startswith(workload + " ")]
        self.assertEqual(len(rows), 1, output)
        return rows[0].split()

    def test_lua_and_python_agree_on_every_workload(self):
        completed = self.run_runner("--skip-quorvik", "--repeat", "1")
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        for workload in [run.STARTUP] + run.WORKLOADS:
            with self.subTest(workload=workload):
                quorvik, lua, python, *_ = self.table_row(completed.stdout, workload)[1:]
                self.assertEqual(quorvik, "-")
                self.assertGreater(float(lua), 0)
                self.assertGreater(float(python), 0)
        self.assertIn("quorvik was not run", completed.stdout)

    def test_quorvik_results_in_source_form_are_checked(self):
        # int_loop gives a real in E notation, text_concat a quoted text, fib an integer.
        completed = self.run_runner("--quorvik", str(self.fake_quorvik), "--repeat", "2",
                                    "--only", "fib", "int_loop", "text_concat")
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        for workload in ["fib", "int_loop", "text_concat"]:
            with self.subTest(workload=workload):
                cells = self.table_row(completed.stdout, workload)
                quorvik, lua, python = (float(cell) for cell in cells[1:4])
                # The ratios are shown for both peers; their arithmetic is checked on exact
                # figures in test_ratios_take_start_up_off, since the table's rounded times
                # cannot reproduce them.
                # The fake answers at once: its work beyond start-up can round to 0.00x
                # beside a loaded peer's, so a ratio need only be a number.
                for ratio_cell in cells[4:6]:
                    self.assertTrue(ratio_cell.endswith("x"), cells)
                    self.assertGreaterEqual(float(ratio_cell[:-1]), 0, cells)
        # The start-up row is shown but is no workload of the verdict.
        self.table_row(completed.stdout, run.STARTUP)
        verdict = completed.stdout.strip().splitlines()[-1]
        self.assertRegex(verdict, r"^(Slower than CPython: .*\.|No workload is slower than "
                                  r"CPython\.)$")
        self.assertNotIn(run.STARTUP, verdict)

    def test_ratios_take_start_up_off(self):
        def measured(seconds):
            return run.Measurement(best_seconds=seconds)
        rows = [
            # (quorvik, quorvik start-up, python, python start-up, expected ratio)
            (0.110, 0.010, 0.250, 0.050, 0.5),
            (0.060, 0.010, 0.035, 0.010, 2.0),
            (0.010, 0.010, 0.030, 0.010, run.SMALLEST_WORK_SECONDS / 0.020),
        ]
        for quorvik, quorvik_start, python, python_start, expected in rows:
            with self.subTest(row=(quorvik, quorvik_start, python, python_start)):
                self.assertAlmostEqual(
                    run.ratio(measured(quorvik), measured(python), measured(quorvik_start),
                              measured(python_start)), expected)
        self.assertAlmostEqual(run.ratio(measured(0.2), measured(0.1)), 2.0)

    def test_faults_fail_the_run_and_are_named(self):
        rows = [
            ("wrong", [], "checksums disagree: quorvik 832041, lua 832040, python 832040"),
            ("crash", [], "exit status 1: script error: Expected end of line"),
            ("list", [], "not an integer, real or text in source form: '{1, 2}'"),
            ("silent", [], "printed no result"),
            # Long enough for Lua's and Python's fib on a busy machine.
            ("hang", ["--timeout", "5"], "did not finish within 5 s"),
        ]
        for mode, extra, message in rows:
            with self.subTest(mode=mode):
                completed = self.run_runner("--quorvik", str(self.fake_quorvik), "--repeat",
                                            "1", "--only", "fib", *extra, mode=mode)
                self.assertEqual(completed.returncode, run.EXIT_RUN_FAILED, completed.stdout)
                self.assertIn("FAILED fib", completed.stderr)
                self.assertIn(message, completed.stderr)

    def test_missing_interpreters_are_named(self):
        only_python = Path(self.temp.name) / "only-python"
        only_python.mkdir()
        (only_python / "python3").symlink_to(sys.executable)
        rows = [
            (["--quorvik", str(Path(self.temp.name) / "absent")], None,
             "quorvik is missing: no executable at"),
            (["--skip-quorvik"], str(only_python), "lua5.4 is missing"),
            (["--skip-quorvik"], "", "python3 is missing"),
        ]
        for arguments, path, message in rows:
            with self.subTest(message=message):
                completed = self.run_runner(*arguments, "--only", "fib", path=path)
                self.assertEqual(completed.returncode, run.EXIT_SETUP, completed.stdout)
                self.assertIn(message, completed.stderr)
                self.assertEqual(completed.stdout, "")

    def test_bad_arguments_are_refused(self):
        rows = [["--only", "fibonacci"], ["--repeat", "0"], ["--timeout", "-1"]]
        for arguments in rows:
            with self.subTest(arguments=arguments):
                completed = self.run_runner("--skip-quorvik", *arguments)
                self.assertEqual(completed.returncode, 2)
                self.assertIn("error:", completed.stderr)


if __name__ == "__main__":
    unittest.main()
