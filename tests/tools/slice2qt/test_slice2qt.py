#!/usr/bin/env python3
"""Golden-file and error tests of tools/slice2qt.

    test_slice2qt.py <slice2qt.py> <Ice Slice dir> <qtice source dir>
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR, ICE_SLICE, QTICE = (sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None))


def run(ice, output_dir, *extra):
    cmd = [sys.executable, GENERATOR, "-I", ICE_SLICE, "-I", QTICE, "-I", HERE,
           "--output-dir", output_dir, "--include-dir", os.path.basename(os.path.dirname(ice))]
    cmd += list(extra) + [ice]
    return subprocess.run(cmd, capture_output=True, text=True)


class Golden(unittest.TestCase):
    def test_board_matches_expected_output(self):
        expected_dir = os.path.join(HERE, "expected")
        with tempfile.TemporaryDirectory() as out:
            result = run(os.path.join(HERE, "gadget", "board.ice"), out, "--no-proxy", "Gadget::Hidden")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(out)), sorted(os.listdir(expected_dir)))
            for name in sorted(os.listdir(expected_dir)):
                with open(os.path.join(expected_dir, name), encoding="utf-8") as f:
                    want = f.read()
                with open(os.path.join(out, name), encoding="utf-8") as f:
                    got = f.read()
                self.maxDiff = None
                self.assertEqual(got, want, "generated %s differs from expected/%s" % (name, name))

    def test_unchanged_output_is_not_rewritten(self):
        with tempfile.TemporaryDirectory() as out:
            ice = os.path.join(HERE, "gadget", "panel.ice")
            self.assertEqual(run(ice, out).returncode, 0)
            target = os.path.join(out, "proxies_panel.h")
            os.utime(target, (1000000000, 1000000000))
            self.assertEqual(run(ice, out).returncode, 0)
            self.assertEqual(os.stat(target).st_mtime, 1000000000)


    def test_named_headers_follow_the_slice_header(self):
        with tempfile.TemporaryDirectory() as out:
            ice = os.path.join(HERE, "gadget", "panel.ice")
            result = run(ice, out, "--header", "gadget/PanelStream.h", "--header", "gadget/More.h")
            self.assertEqual(result.returncode, 0, result.stderr)
            for name in ("proxies_panel.h", "qiceobj_panel.h"):
                with open(os.path.join(out, name), encoding="utf-8") as f:
                    text = f.read()
                self.assertIn("#include <gadget/panel.h>\n#include <gadget/PanelStream.h>\n#include <gadget/More.h>\n",
                              text, name)


class Rejects(unittest.TestCase):
    CASES = [
        ("outparam.ice", "out parameters are not supported"),
        ("badsignal.ice", "signal parameter 'QString' of changed needs a type and a name"),
        ("unknownsignaltype.ice", "signal parameter type Bad::Missing names no Slice type"),
        ("notemitter.ice", "push signals need an interface that extends QtIce::SignalEmitter"),
        ("unknowntype.ice", "unknown type Missing"),
        ("missinginclude.ice", "cannot find included file bad/nowhere.ice"),
    ]

    def test_rejected_inputs(self):
        for name, message in self.CASES:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as out:
                result = run(os.path.join(HERE, "bad", name), out)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.listdir(out), [], "nothing is written for a rejected file")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
