#!/usr/bin/env python3
"""Checks the GUI's French catalogue against the GUI sources.

    check_french_catalogue.py <lupdate> <gui source folder> <catalogue .ts>

lupdate refreshes a copy of the catalogue from the sources, exactly as a
developer refreshes it; the committed file is left alone. The check fails when
a text that lupdate extracts has no finished French translation (new texts
arrive unfinished), or when a translation loses a placeholder (%1, %n) or the
keyboard accelerator of its source.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?\d+|%n")
# "&x" marks an accelerator; "&&" is a literal ampersand and "&name;" an entity.
ACCELERATOR = re.compile(r"&(?!&|[A-Za-z]+;|#\d+;)\S")


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def has_accelerator(text):
    return ACCELERATOR.search(text.replace("&&", "")) is not None


def problems(catalogue):
    found = []
    messages = 0
    for context in ET.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            messages += 1
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = "%s: %r" % (name, source)
            kind = translation.get("type") if translation is not None else "missing"
            if kind:
                found.append("%s has no finished translation (%s)" % (where, kind))
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            for form in forms:
                if not form:
                    found.append("%s has an empty translation" % where)
                elif placeholders(form) != placeholders(source):
                    found.append("%s: %r does not keep the placeholders" % (where, form))
                elif has_accelerator(source) and not has_accelerator(form):
                    found.append("%s: %r has no accelerator" % (where, form))
    if messages == 0:
        found.append("lupdate found no text in the sources")
    return found


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    lupdate, sources, catalogue = argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(catalogue))
        shutil.copyfile(catalogue, copy)
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", sources, "-ts", copy],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout)
            sys.stderr.write("lupdate failed with exit code %d\n" % run.returncode)
            return 1
        found = problems(copy)
    for line in found:
        print(line)
    if found:
        print("%d problem(s) in %s: refresh it with\n  lupdate -no-obsolete -locations none %s -ts %s\n"
              "and translate every unfinished message" % (len(found), catalogue, sources, catalogue))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
