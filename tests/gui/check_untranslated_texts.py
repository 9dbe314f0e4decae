#!/usr/bin/env python3
"""Finds user texts in the GUI sources that bypass translation.

    check_untranslated_texts.py <gui source folder>

A sentence written as a plain literal (a bare string, QStringLiteral,
QLatin1String or QString::fromLatin1/fromUtf8) and handed straight to a
message box, a label's or button's text, a tool tip, a status tip, a
window title, a placeholder or a status bar message never reaches lupdate,
so it stays English in every language. Only literals that read as words
(two words or more, starting with a letter) are reported: object names,
icon paths and separators are not texts. A line may carry the comment
"not translated:" with a reason to be left out.
"""

import os
import re
import sys

CALL = re.compile(
    r"\b(?:QMessageBox::(?:information|warning|critical|question|about)|QMessageBox|QLabel|QPushButton|QToolButton"
    r"|QCheckBox|QRadioButton|QGroupBox|QAction"
    r"|set(?:Text|ToolTip|StatusTip|WhatsThis|WindowTitle|PlaceholderText|InformativeText|DetailedText|Title|Label)"
    r"|showMessage|addTab|insertTab|addItem)\s*\(")
LITERAL = re.compile(
    r"(?<![A-Za-z_])(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8|QString)?\s*\(?\s*"
    r"\"((?:[^\"\\]|\\.)*)\"")
WORDS = re.compile(r"^[A-Za-z][A-Za-z']*(?:[,.:;!?\-]*\s+[A-Za-z%\"'(][^\s]*)+\s*$")
# What stands before a literal that lupdate sees: tr("..."),
# translate("Context", "..."), QT_TR_NOOP("...") or QT_TRANSLATE_NOOP("Context", "...").
TRANSLATED = re.compile(r"\b(?:tr|trUtf8|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\s*\(\s*(?:\"[^\"]*\"\s*,\s*)?$")


def statement_at(text, start):
    """The call's argument text, up to its closing parenthesis."""
    depth = 0
    i = start
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return text[start:i + 1]
        elif c == ";":
            break
        i += 1
    return text[start:i]


def problems(path):
    found = []
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    for call in CALL.finditer(text):
        arguments = statement_at(text, call.end() - 1)
        base = call.end() - 1
        for literal in LITERAL.finditer(arguments):
            words = literal.group(1)
            if not WORDS.match(words):
                continue
            quote = literal.start(1) - 1
            # The continuation of a literal split over lines goes with the
            # part before it, which decided already.
            if arguments[:quote].rstrip().endswith('"'):
                continue
            if TRANSLATED.search(arguments[:quote]):
                continue
            line_start = text.rfind("\n", 0, base + literal.start()) + 1
            line_end = text.find("\n", base + literal.start())
            line = text[line_start:line_end if line_end >= 0 else len(text)]
            if "not translated:" in line:
                continue
            number = text.count("\n", 0, base + literal.start()) + 1
            found.append("%s:%d: %r is shown untranslated" % (path, number, words))
    return found


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    found = []
    for folder, _, files in os.walk(argv[1]):
        for name in sorted(files):
            if name.endswith(".cpp"):
                found += problems(os.path.join(folder, name))
    for line in found:
        print(line)
    if found:
        print("%d text(s) bypass translation: wrap them in tr()" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
