#!/usr/bin/env python3
"""slice2qt: the Qt binding of our Slice modules.

Reads one .ice file (and, for name lookup, everything it includes) and
writes two file pairs beside the code that slice2cpp generates for it:

  proxies_<name>.h/.cpp   for each interface that extends
                          QtIce::SignalEmitter: the Qt proxy Proxy<Iface>
                          (a QIceObjectProxy) and one call object
                          Callback_Proxy<Iface>_<op> per operation
  qiceobj_<name>.h/.cpp   for the same interfaces: the servant base
                          _<Module>_<Iface> (a QIceObject) that forwards
                          the interface's push signals

Push signals are declared on the interface as metadata, one entry per
signal, with the C++ parameter types spelled as the Qt signal is
normalised:

  ["qt:signal:nodeAdded(QString key)", "qt:signal:flagsChanged(long flags)"]
  interface Master extends QtIce::SignalEmitter { ... }

A parameter whose Slice type is a class (a handle "XPtr"), or a sequence
or dictionary of classes, travels as a QByteArray holding an Ice
encapsulation; the receiving method "_forward_<signal>" then takes a
QByteArray and decodes it.

Each operation of a Qt proxy comes in six forms: the synchronous wrapper
<op>(args), the fire-and-forget begin_<op>(args), and the templates
begin_<op>(args, receiver, member), begin_<op>(args, receiver, member,
failReceiver, failMember), begin_<op>(args, context, callable) and
begin_<op>(args, context, callable, failCallable).

Struct arguments of push signals travel through QDataStream; the header
that declares their stream operators is named with --header and included
by the generated headers.

The generated classes stay thin: the call mechanics live in
QtIce/QIceCall.h, subscription and delivery in QIceObjectProxy, the
emitter side in QIceObject. The templates of the header hold only what
depends on the caller's receiver or callable; each operation's call
object is made and started by non-template members of the proxy, and
completes through the one Ice callback class of QIceCallTarget, so the
generated source instantiates no Ice callback template per operation.

Only the Slice subset that our files use is understood: modules,
#include, metadata, interfaces with extends, operations, classes,
structs, exceptions, enums, sequences, dictionaries and constants.
"""

import argparse
import os
import re
import sys

BUILTINS = {
    "bool": ("bool", True, "bool"),
    "byte": ("::Ice::Byte", True, "::Ice::Byte"),
    "short": ("::Ice::Short", True, "::Ice::Short"),
    "int": ("::Ice::Int", True, "::Ice::Int"),
    "long": ("::Ice::Long", True, "::Ice::Long"),
    "float": ("::Ice::Float", True, "::Ice::Float"),
    "double": ("::Ice::Double", True, "::Ice::Double"),
    "string": ("::std::string", False, "::std::string"),
}

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char16_t char32_t class
compl const constexpr const_cast continue decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new noexcept
not not_eq nullptr operator or or_eq private protected public register reinterpret_cast return short
signed sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())

# Names of the signal-form and call-form parameters that generated code adds.
RESERVED_PARAMS = {"receiver", "member", "failReceiver", "failMember", "context", "callable", "failCallable", "call",
                   "fallback"}

# Signal parameter types that Qt knows by these names already.
QT_BUILTIN_SIGNAL_TYPES = {"QString", "QByteArray", "QStringList", "bool", "int", "uint", "long", "ulong",
                           "qint64", "quint64", "qlonglong", "qulonglong", "double", "float"}

# Slice spellings of the 64-bit integer that the binding registers with Qt
# as a name of qint64.
INT64_NAMES = {"Ice::Long", "::Ice::Long"}


class SliceError(Exception):
    def __init__(self, where, message):
        Exception.__init__(self, "%s: %s" % (where, message))


# --------------------------------------------------------------- reading

def strip_comments(text):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise SliceError("?", "unterminated comment")
            out.append("\n" * text.count("\n", i, j))
            i = j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def preprocess(text, path):
    """Evaluates the few directives Slice files use; returns the text with
    directive lines blanked and the list of included names."""
    defined = set()
    includes = []
    lines = text.split("\n")
    active = [True]
    taken = [True]
    result = []
    for number, line in enumerate(lines, 1):
        s = line.strip()
        if not s.startswith("#"):
            result.append(line if all(active) else "")
            continue
        result.append("")
        parts = s[1:].split(None, 1)
        directive = parts[0] if parts else ""
        arg = parts[1].strip() if len(parts) > 1 else ""
        if directive in ("ifdef", "ifndef", "if"):
            if directive == "ifdef":
                cond = arg in defined
            elif directive == "ifndef":
                cond = arg not in defined
            else:
                m = re.match(r"^(!?)\s*defined\s*\(?\s*(\w+)\s*\)?$", arg)
                cond = bool(m) and ((m.group(2) in defined) != (m.group(1) == "!"))
            active.append(cond)
            taken.append(cond)
        elif directive == "elif":
            active[-1] = False if taken[-1] else False
        elif directive == "else":
            active[-1] = not taken[-1]
            taken[-1] = True
        elif directive == "endif":
            if len(active) == 1:
                raise SliceError("%s:%d" % (path, number), "#endif without #if")
            active.pop()
            taken.pop()
        elif not all(active):
            continue
        elif directive == "define":
            defined.add(arg.split()[0] if arg else "")
        elif directive == "include":
            m = re.match(r'^[<"]([^>"]+)[>"]$', arg)
            if not m:
                raise SliceError("%s:%d" % (path, number), "malformed #include")
            includes.append(m.group(1))
        elif directive == "pragma":
            pass
        else:
            raise SliceError("%s:%d" % (path, number), "unsupported directive #%s" % directive)
    return "\n".join(result), includes


TOKEN_RE = re.compile(r'(?:(\[\[)|(\]\])|("(?:[^"\\]|\\.)*")|((?:::)?[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)'
                      r'|([-+]?\d[\w.+-]*)|(.))', re.S)


def tokenize(text, path):
    tokens = []
    pos = 0
    line = 1
    while True:
        ws = re.compile(r"\s*").match(text, pos)
        line += text.count("\n", pos, ws.end())
        pos = ws.end()
        if pos >= len(text):
            break
        m = TOKEN_RE.match(text, pos)
        value = m.group(m.lastindex)
        kind = {1: "[[", 2: "]]", 3: "str", 4: "id", 5: "num", 6: "op"}[m.lastindex]
        tokens.append((kind, value if kind != "str" else value[1:-1], line))
        line += value.count("\n")
        pos = m.end()
    tokens.append(("eof", "", line))
    return tokens


class Definition(object):
    def __init__(self, kind, scoped, metadata, source, local=False):
        self.kind = kind            # interface class struct exception enum sequence dictionary
        self.scoped = scoped        # "::Korrin::Master"
        self.metadata = metadata
        self.source = source        # the include name of the defining file
        self.local = local
        self.bases = []             # interfaces: scoped names of the bases
        self.operations = []
        self.element = None         # sequences: element type; dictionaries: (key, value)
        self.scope = None

    @property
    def name(self):
        return self.scoped.rsplit("::", 1)[1]

    @property
    def module(self):
        return self.scoped.rsplit("::", 1)[0]


class Operation(object):
    def __init__(self, name, result, params, line):
        self.name = name
        self.result = result        # type reference or None for void
        self.params = params        # [(TypeRef, name, out)]
        self.line = line


class TypeRef(object):
    def __init__(self, name, proxy, scope, where):
        self.name = name            # as written
        self.proxy = proxy          # written with "*"
        self.scope = scope          # the scope it was written in
        self.where = where


class Parser(object):
    def __init__(self, include_dirs):
        self.include_dirs = include_dirs
        self.defs = {}
        self.parsed = {}            # include name -> path

    def parse_file(self, path, include_name):
        if include_name in self.parsed:
            return
        self.parsed[include_name] = path
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text, includes = preprocess(strip_comments(text), path)
        for inc in includes:
            self.parse_file(self.find_include(inc, path), inc)
        self.path = path
        self.source = include_name
        self.tokens = tokenize(text, path)
        self.pos = 0
        self.definitions([])
        if self.peek()[0] != "eof":
            self.fail("unexpected '%s'" % self.peek()[1])

    def find_include(self, name, origin):
        for d in self.include_dirs:
            candidate = os.path.join(d, name)
            if os.path.isfile(candidate):
                return candidate
        raise SliceError(origin, "cannot find included file %s" % name)

    # token helpers
    def peek(self, offset=0):
        return self.tokens[self.pos + offset]

    def next(self):
        t = self.tokens[self.pos]
        self.pos += 1
        return t

    def fail(self, message):
        raise SliceError("%s:%d" % (self.path, self.peek()[2]), message)

    def expect(self, value):
        t = self.next()
        if t[1] != value or t[0] == "str":
            self.pos -= 1
            self.fail("expected '%s', found '%s'" % (value, t[1]))
        return t

    def accept(self, value):
        if self.peek()[1] == value and self.peek()[0] in ("op", "id"):
            self.pos += 1
            return True
        return False

    def identifier(self):
        t = self.next()
        if t[0] != "id":
            self.pos -= 1
            self.fail("expected an identifier, found '%s'" % t[1])
        return t[1]

    def metadata(self):
        items = []
        while self.peek()[0] == "op" and self.peek()[1] == "[":
            self.next()
            while True:
                t = self.next()
                if t[0] != "str":
                    self.pos -= 1
                    self.fail("expected a metadata string")
                items.append(t[1])
                if not self.accept(","):
                    break
            self.expect("]")
        return items

    def skip_block(self):
        self.expect("{")
        depth = 1
        while depth:
            t = self.next()
            if t[0] == "eof":
                self.fail("unterminated block")
            if t[0] == "op" and t[1] == "{":
                depth += 1
            elif t[0] == "op" and t[1] == "}":
                depth -= 1

    def definitions(self, scope):
        while True:
            t = self.peek()
            if t[0] == "eof" or (t[0] == "op" and t[1] == "}"):
                return
            if t[0] == "[[":
                self.next()
                while self.next()[0] != "]]":
                    if self.peek()[0] == "eof":
                        self.fail("unterminated global metadata")
                continue
            self.definition(scope)

    def definition(self, scope):
        meta = self.metadata()
        local = self.accept("local")
        keyword = self.identifier()
        prefix = "::" + "::".join(scope) if scope else ""
        if keyword == "module":
            name = self.identifier()
            self.expect("{")
            self.definitions(scope + [name])
            self.expect("}")
        elif keyword in ("interface", "class"):
            name = self.identifier()
            scoped = prefix + "::" + name
            if self.accept(";"):
                if scoped not in self.defs:
                    d = Definition(keyword, scoped, meta, self.source, local)
                    d.forward = True
                    self.defs[scoped] = d
                return
            d = Definition(keyword, scoped, meta, self.source, local)
            d.forward = False
            d.scope = scope
            bases = []
            if self.accept("extends"):
                bases.append(self.identifier())
                while self.accept(","):
                    bases.append(self.identifier())
            if self.accept("implements"):
                bases.append(self.identifier())
                while self.accept(","):
                    bases.append(self.identifier())
            d.bases = bases
            self.defs[scoped] = d
            if keyword == "interface":
                self.interface_body(d, scope)
            else:
                self.skip_block()
        elif keyword in ("struct", "exception", "enum"):
            name = self.identifier()
            d = Definition(keyword, prefix + "::" + name, meta, self.source, local)
            if keyword == "exception" and self.accept("extends"):
                self.identifier()
            self.defs[d.scoped] = d
            self.skip_block()
        elif keyword in ("sequence", "dictionary"):
            self.expect("<")
            first = self.type_ref(scope)
            second = None
            if keyword == "dictionary":
                self.expect(",")
                second = self.type_ref(scope)
            self.expect(">")
            name = self.identifier()
            d = Definition(keyword, prefix + "::" + name, meta, self.source, local)
            d.element = first if keyword == "sequence" else (first, second)
            self.defs[d.scoped] = d
            self.expect(";")
            return
        elif keyword == "const":
            while self.next()[1] != ";":
                if self.peek()[0] == "eof":
                    self.fail("unterminated constant")
            return
        else:
            self.pos -= 1
            self.fail("unsupported definition '%s'" % keyword)
        self.accept(";")

    def type_ref(self, scope):
        self.metadata()
        if self.accept("optional"):
            self.fail("optional parameters are not supported")
        t = self.next()
        if t[0] != "id":
            self.pos -= 1
            self.fail("expected a type, found '%s'" % t[1])
        proxy = self.accept("*")
        return TypeRef(t[1], proxy, list(scope), "%s:%d" % (self.path, t[2]))

    def interface_body(self, d, scope):
        self.expect("{")
        while not self.accept("}"):
            meta = self.metadata()
            self.accept("idempotent")
            line = self.peek()[2]
            if self.accept("void"):
                result = None
            else:
                result = self.type_ref(scope)
            name = self.identifier()
            self.expect("(")
            params = []
            if not self.accept(")"):
                while True:
                    self.metadata()
                    out = self.accept("out")
                    ptype = self.type_ref(scope)
                    pname = self.identifier()
                    params.append((ptype, pname, out))
                    if self.accept(")"):
                        break
                    self.expect(",")
            if self.accept("throws"):
                self.identifier()
                while self.accept(","):
                    self.identifier()
            self.expect(";")
            op = Operation(name, result, params, "%s:%d" % (self.path, line))
            op.metadata = meta
            d.operations.append(op)

    # name lookup
    def lookup(self, name, scope, where):
        if name.startswith("::"):
            candidates = [name]
        else:
            candidates = ["::" + "::".join(scope[:i] + [name]) for i in range(len(scope), -1, -1)]
        for c in candidates:
            if c in self.defs:
                return self.defs[c]
        raise SliceError(where, "unknown type %s" % name)


# ---------------------------------------------------------- C++ mapping

class Mapper(object):
    def __init__(self, parser):
        self.p = parser

    def resolve(self, ref):
        if ref.name in BUILTINS:
            if ref.proxy:
                raise SliceError(ref.where, "%s* is not a proxy type" % ref.name)
            return None
        if ref.name in ("Object", "::Ice::Object", "Ice::Object"):
            return "Object"
        if ref.name in ("Value", "::Ice::Value", "Ice::Value"):
            return "Value"
        d = self.p.lookup(ref.name, ref.scope, ref.where)
        if ref.proxy and d.kind != "interface" and d.kind != "class":
            raise SliceError(ref.where, "%s* is not a proxy type" % ref.name)
        if not ref.proxy and d.kind == "interface":
            raise SliceError(ref.where, "interface %s used by value" % ref.name)
        return d

    @staticmethod
    def is_qstring(d):
        return d is not None and d not in ("Object", "Value") and d.kind == "sequence" and \
            "cpp:type:QString" in d.metadata

    def cpp_type(self, ref):
        """(C++ type, passed by value)"""
        d = self.resolve(ref)
        if d is None:
            cpp, by_value, _ = BUILTINS[ref.name]
            return cpp, by_value
        if d == "Object":
            return ("::Ice::ObjectPrx" if ref.proxy else "::Ice::ObjectPtr"), False
        if d == "Value":
            return "::Ice::ValuePtr", False
        if self.is_qstring(d):
            return "QString", False
        if ref.proxy:
            return d.scoped + "Prx", False
        if d.kind == "class":
            return d.scoped + "Ptr", False
        if d.kind == "enum":
            return d.scoped, True
        return d.scoped, False

    def param_decl(self, ref):
        cpp, by_value = self.cpp_type(ref)
        return cpp if by_value else "const %s&" % cpp

    def written_form(self, ref):
        """The succeeded() parameter type and its meta-type name."""
        d = self.resolve(ref)
        if d is None:
            return BUILTINS[ref.name][2]
        return self.cpp_type(ref)[0]

    @staticmethod
    def registration_type(written):
        return "qint64" if written == "::Ice::Long" else written

    def is_class_valued(self, cpp_name, where, scope):
        """Whether a signal parameter spelled cpp_name holds Slice classes."""
        name = cpp_name.strip()
        if name in QT_BUILTIN_SIGNAL_TYPES or name in INT64_NAMES or name.lstrip(":").startswith("Ice::"):
            return False
        bare = name if name.startswith("::") else "::" + name
        d = self.p.defs.get(bare)
        if d is None and bare.endswith("Ptr"):
            d = self.p.defs.get(bare[:-3])
            if d is None or d.kind != "class":
                raise SliceError(where, "signal parameter type %s names no Slice class" % name)
            return True
        if d is None:
            raise SliceError(where, "signal parameter type %s names no Slice type" % name)
        return self.holds_classes(d, where)

    def holds_classes(self, d, where):
        if d.kind == "class":
            return True
        if d.kind == "sequence":
            e = self.resolve(d.element)
            return e is not None and e not in ("Object",) and (e == "Value" or (not d.element.proxy and self.holds_classes(e, where)))
        if d.kind == "dictionary":
            e = self.resolve(d.element[1])
            return e is not None and e not in ("Object",) and (e == "Value" or (not d.element[1].proxy and self.holds_classes(e, where)))
        return False


SIGNAL_RE = re.compile(r"^\s*([A-Za-z_]\w*)\s*\((.*)\)\s*$")


class Signal(object):
    def __init__(self, name, params, where):
        self.name = name
        self.params = params        # [(type, name, class_valued)]
        self.where = where

    def signature(self):
        return "%s(%s)" % (self.name, ",".join(p[0] for p in self.params))

    def method(self):
        return "%s(%s)" % (self.name, ",".join("QByteArray" if p[2] else p[0] for p in self.params))


def parse_signals(iface, mapper):
    result = []
    where = "interface %s" % iface.scoped
    for item in iface.metadata:
        if not item.startswith("qt:signal:"):
            continue
        m = SIGNAL_RE.match(item[len("qt:signal:"):])
        if not m:
            raise SliceError(where, "malformed signal metadata '%s'" % item)
        params = []
        text = m.group(2).strip()
        if text:
            for i, part in enumerate(text.split(",")):
                pm = re.match(r"^\s*((?:::)?[A-Za-z_][\w:]*(?:\s*<[^>]*>)?)\s+([A-Za-z_]\w*)\s*$", part)
                if not pm or "::" in pm.group(2):
                    raise SliceError(where, "signal parameter '%s' of %s needs a type and a name" % (part.strip(), m.group(1)))
                ptype = re.sub(r"\s+", "", pm.group(1))
                params.append((ptype, safe_name(pm.group(2)), mapper.is_class_valued(ptype, where, iface.scope)))
        if len(params) > 10:
            raise SliceError(where, "signal %s has more than 10 parameters" % m.group(1))
        if any(s.name == m.group(1) for s in result):
            raise SliceError(where, "signal %s declared twice" % m.group(1))
        result.append(Signal(m.group(1), params, where))
    return result


def safe_name(name):
    if name in CPP_KEYWORDS:
        return "_cpp_" + name
    return name


# ------------------------------------------------------------ generating

HEADER_NOTE = "// Generated by slice2qt from %s. Do not edit.\n"


class Generator(object):
    def __init__(self, parser, mapper, include_name, include_dir, no_proxy, extra_headers=()):
        self.p = parser
        self.extra_headers = ["<%s>" % h for h in extra_headers]
        self.m = mapper
        self.include_name = include_name
        self.include_dir = include_dir
        self.base = os.path.splitext(os.path.basename(include_name))[0]
        self.no_proxy = set(n if n.startswith("::") else "::" + n for n in no_proxy)
        self.ice_file = os.path.basename(include_name)

    # which interfaces
    def emits_signals(self, d):
        if d.kind != "interface" or d.local:
            return False
        if d.scoped == "::QtIce::SignalEmitter":
            return True
        for b in d.bases:
            bd = self.p.lookup(b, d.scope, "interface %s" % d.scoped)
            if bd.kind == "interface" and self.emits_signals(bd):
                return True
        return False

    def has_proxy(self, d):
        return self.emits_signals(d) and d.scoped != "::QtIce::SignalEmitter" and d.scoped not in self.no_proxy

    def has_servant(self, d):
        return self.emits_signals(d) and d.scoped != "::QtIce::SignalEmitter"

    def own_interfaces(self):
        return [d for d in self.p.defs.values()
                if d.source == self.include_name and d.kind == "interface" and not getattr(d, "forward", False)]

    def base_with(self, d, predicate):
        found = []
        for b in d.bases:
            bd = self.p.lookup(b, d.scope, "interface %s" % d.scoped)
            if predicate(bd):
                found.append(bd)
        if len(found) > 1:
            raise SliceError("interface %s" % d.scoped,
                             "extends more than one interface with a Qt binding (%s)" % ", ".join(x.scoped for x in found))
        return found[0] if found else None

    def generated_include(self, source, prefix):
        d, f = os.path.split(source)
        name = prefix + os.path.splitext(f)[0] + ".h"
        return os.path.join(d, name) if d else name

    def own_header(self, prefix):
        name = "%s%s.h" % (prefix, self.base)
        return "%s/%s" % (self.include_dir, name) if self.include_dir else name

    def slice_header(self):
        name = "%s.h" % self.base
        return "%s/%s" % (self.include_dir, name) if self.include_dir else name

    def guard(self, prefix):
        return re.sub(r"\W", "_", (self.include_dir + "_" if self.include_dir else "") + prefix + self.base).upper() + "_H"

    # pieces
    def params(self, op):
        result = []
        names = set()
        for ref, name, out in op.params:
            if out:
                raise SliceError(op.line, "operation %s: out parameters are not supported by the Qt binding" % op.name)
            name = safe_name(name)
            if name in RESERVED_PARAMS:
                name = name + "_"
            names.add(name)
            result.append((self.m.param_decl(ref), name))
        return result

    def generate(self):
        ifaces = self.ordered(self.own_interfaces())
        proxies = [d for d in ifaces if self.has_proxy(d)]
        servants = [d for d in ifaces if self.has_servant(d)]
        signals = {}
        for d in servants:
            signals[d.scoped] = parse_signals(d, self.m)
        for d in ifaces:
            if not self.has_servant(d) and any(x.startswith("qt:signal:") for x in d.metadata):
                raise SliceError("interface %s" % d.scoped, "push signals need an interface that extends QtIce::SignalEmitter")
        return {
            "proxies_%s.h" % self.base: self.proxies_header(proxies, signals),
            "proxies_%s.cpp" % self.base: self.proxies_source(proxies, signals),
            "qiceobj_%s.h" % self.base: self.servants_header(servants, signals),
            "qiceobj_%s.cpp" % self.base: self.servants_source(servants, signals),
        }

    def ordered(self, ifaces):
        order = {d.scoped: i for i, d in enumerate(self.p.defs.values())}
        return sorted(ifaces, key=lambda d: order[d.scoped])

    @staticmethod
    def namespace_open(module):
        parts = [x for x in module.split("::") if x]
        return "".join("namespace %s\n{\n" % p for p in parts), "".join("} // namespace %s\n" % p for p in reversed(parts))

    # ---- client side
    def call_class(self, d, op):
        return "Callback_Proxy%s_%s" % (d.name, op.name)

    def proxies_header(self, proxies, signals):
        out = [HEADER_NOTE % self.ice_file, "#ifndef %s\n#define %s\n\n" % (self.guard("proxies_"), self.guard("proxies_"))]
        includes = ["<%s>" % self.slice_header()] + self.extra_headers
        if proxies:
            includes += ["<QtIce/QIceCall.h>", "<QtIce/QIceObjectProxy.h>"]
        for d in proxies:
            b = self.base_with(d, self.has_proxy)
            if b is not None and b.source != self.include_name:
                inc = "<%s>" % self.generated_include(b.source, "proxies_")
                if inc not in includes:
                    includes.append(inc)
        out.append("".join("#include %s\n" % i for i in includes))
        out.append("\n#include <QObject>\n#include <QSharedPointer>\n")
        if not proxies:
            out.append("\n// %s declares no interface with a Qt proxy.\n" % self.ice_file)
        for d in proxies:
            opened, closed = self.namespace_open(d.module)
            out.append("\n" + opened)
            for op in d.operations:
                out.append(self.call_object(d, op))
            out.append(self.proxy_class(d, signals[d.scoped]))
            out.append(closed)
        out.append("\n#endif\n")
        return "".join(out)

    def call_object(self, d, op):
        cls = self.call_class(d, op)
        if op.result is None:
            succeeded = "    void succeeded();\n"
        else:
            succeeded = "    void succeeded(%s result);\n" % self.m.written_form(op.result)
        return ("\n// One call of %s::%s.\n"
                "class %s : public QObject, public QIceCallTarget\n{\n    Q_OBJECT\n\n"
                "Q_SIGNALS:\n%s    void failed(QSharedPointer<Ice::Exception> exception);\n\n"
                "private:\n    void completed(const ::Ice::AsyncResultPtr& result) override;\n};\n"
                % (d.name, op.name, cls, succeeded))

    def create_call(self, op):
        if op.result is None:
            return "    const Call::Ptr call = Call::create(this);\n"
        written = self.m.written_form(op.result)
        return "    const Call::Ptr call = Call::create<%s>(this, \"%s\");\n" % (self.m.registration_type(written), written)

    @staticmethod
    def fallback(op):
        return "const QIceCallFailureLogger fallback(\"%s\", __FILE__, __LINE__, Q_FUNC_INFO);\n" % op.name

    def proxy_class(self, d, sigs):
        base = self.base_with(d, self.has_proxy)
        base_class = "%s::Proxy%s" % (base.module, base.name) if base else "QIceObjectProxy"
        name = "Proxy%s" % d.name
        prx = d.scoped + "Prx"
        lines = ["\n// Qt proxy of %s.\nclass %s : public %s\n{\n    Q_OBJECT\n\npublic:\n" % (d.scoped[2:], name, base_class),
                 "    %s(const %s& proxy, const ::Ice::ObjectAdapterPtr& adapter);\n" % (name, prx),
                 "    ~%s() override;\n" % name]
        for op in d.operations:
            cls = self.call_class(d, op)
            params = self.params(op)
            decl = "".join("%s %s, " % p for p in params)
            args = "".join("%s, " % p[1] for p in params)
            ret = self.m.cpp_type(op.result)[0] if op.result else "void"
            head = "        typedef QIceCall<%s> Call;\n        %s" % (cls, self.fallback(op))
            start = "        _start_%s(%scall);\n    }\n" % (op.name, args)
            lines.append("\n    %s %s(%s);\n" % (ret, op.name, decl[:-2]))
            lines.append("    void begin_%s(%s);\n" % (op.name, decl[:-2]))
            lines.append(
                "    template<typename Func1>\n"
                "    void begin_%s(%sconst typename QtPrivate::FunctionPointer<Func1>::Object* receiver, Func1 member)\n"
                "    {\n%s"
                "        const Call::Ptr call = _call_%s(&fallback);\n"
                "        Call::connectReceiver(call, receiver, member);\n%s"
                % (op.name, decl, head, op.name, start))
            lines.append(
                "    template<typename Func1, typename Func2>\n"
                "    void begin_%s(%sconst typename QtPrivate::FunctionPointer<Func1>::Object* receiver, Func1 member,\n"
                "        const typename QtPrivate::FunctionPointer<Func2>::Object* failReceiver, Func2 failMember)\n"
                "    {\n%s"
                "        const Call::Ptr call = _call_%s(Call::hasFailureTarget(failReceiver, failMember) ? nullptr : &fallback);\n"
                "        Call::connectReceiver(call, receiver, member);\n"
                "        Call::connectFailure(call, failReceiver, failMember);\n%s"
                % (op.name, decl, head, op.name, start))
            lines.append(
                "    template<typename Func1, typename = QIceCallableOnly<Func1> >\n"
                "    void begin_%s(%sconst QObject* context, Func1 callable)\n"
                "    {\n%s"
                "        const Call::Ptr call = _call_%s(&fallback);\n"
                "        Call::connectCallable(call, context, std::move(callable));\n%s"
                % (op.name, decl, head, op.name, start))
            lines.append(
                "    template<typename Func1, typename Func2, typename = QIceCallableOnly<Func1> >\n"
                "    void begin_%s(%sconst QObject* context, Func1 callable, Func2 failCallable)\n"
                "    {\n%s"
                "        const Call::Ptr call = _call_%s(context ? nullptr : &fallback);\n"
                "        Call::connectCallables(call, context, std::move(callable), std::move(failCallable));\n%s"
                % (op.name, decl, head, op.name, start))
        if sigs:
            lines.append("\nQ_SIGNALS:\n")
            for s in sigs:
                lines.append("    void %s(%s);\n" % (s.name, ", ".join("%s %s" % (p[0], p[1]) for p in s.params)))
            lines.append("\npublic:\n")
            for s in sigs:
                lines.append("    Q_INVOKABLE void _forward_%s(%s);\n" % (
                    s.name, ", ".join("%s %s" % ("QByteArray" if p[2] else p[0], p[1]) for p in s.params)))
        lines.append("\nprivate:\n")
        for op in d.operations:
            cls = self.call_class(d, op)
            decl = "".join("%s %s, " % p for p in self.params(op))
            lines.append("    IceUtil::Handle<%s> _call_%s(const QIceCallFailureLogger* fallback);\n" % (cls, op.name))
            lines.append("    void _start_%s(%sconst IceUtil::Handle<%s>& call);\n" % (op.name, decl, cls))
        lines.append("\n    %s _proxy;\n};\n" % prx)
        return "".join(lines)

    def proxies_source(self, proxies, signals):
        out = [HEADER_NOTE % self.ice_file, "#include <%s>\n" % self.own_header("proxies_")]
        if not proxies:
            return "".join(out) + "\n#include \"moc_proxies_%s.cpp\"\n" % self.base
        registrations = self.signal_registrations([s for d in proxies for s in signals[d.scoped]], client=True)
        out.append("\n#include <QtIce/QIceCallRefusal.h>\n\n#include <Ice/Ice.h>\n\n#include <utility>\n")
        if registrations:
            # Named after the file, so that sources compiled together (unity
            # builds) keep one registration each.
            types = "%sSignalTypes" % "".join(w.capitalize() for w in re.split(r"[^A-Za-z0-9]+", self.base) if w)
            out.append("\nnamespace\n{\n\n// The names under which the push signals' arguments travel.\n"
                       "struct %s\n{\n    %s()\n    {\n%s    }\n};\n"
                       "const %s %s;\n\n} // namespace\n"
                       % (types, types, registrations, types, types[0].lower() + types[1:]))
        for d in proxies:
            opened, closed = self.namespace_open(d.module)
            name = "Proxy%s" % d.name
            base = self.base_with(d, self.has_proxy)
            base_class = "%s::Proxy%s" % (base.module, base.name) if base else "QIceObjectProxy"
            out.append("\n" + opened)
            for op in d.operations:
                out.append(self.call_completed(d, op))
            out.append("\n%s::%s(const %sPrx& proxy, const ::Ice::ObjectAdapterPtr& adapter) :\n"
                       "    %s(proxy, adapter),\n    _proxy(QIceObjectProxy::withInvocationTimeout(proxy))\n{\n}\n"
                       % (name, name, d.scoped, base_class))
            out.append("\n%s::~%s()\n{\n}\n" % (name, name))
            for op in d.operations:
                cls = self.call_class(d, op)
                params = self.params(op)
                decl = ", ".join("%s %s" % p for p in params)
                args = ", ".join(p[1] for p in params)
                ret = self.m.cpp_type(op.result)[0] if op.result else "void"
                out.append("\n%s %s::%s(%s)\n{\n    %s_proxy->%s(%s);\n}\n"
                           % (ret, name, op.name, decl, "return " if op.result else "", op.name, args))
                out.append("\nvoid %s::begin_%s(%s)\n{\n    %s    _start_%s(%s_call_%s(&fallback));\n}\n"
                           % (name, op.name, decl, self.fallback(op), op.name,
                              "".join("%s, " % p[1] for p in params), op.name))
                out.append("\nIceUtil::Handle<%s> %s::_call_%s(const QIceCallFailureLogger* fallback)\n{\n"
                           "    typedef QIceCall<%s> Call;\n%s"
                           "    if(fallback)\n    {\n        Call::connectDefaultFailure(call, this, *fallback);\n    }\n"
                           "    return call;\n}\n"
                           % (cls, name, op.name, cls, self.create_call(op)))
                out.append("\nvoid %s::_start_%s(%sconst IceUtil::Handle<%s>& call)\n{\n"
                           "    try\n    {\n"
                           "        _proxy->begin_%s(%scall->iceCallback());\n"
                           "    }\n    catch(const ::Ice::Exception& ex)\n    {\n"
                           "        QIceCallRefusal::failLater(call, ex);\n    }\n}\n"
                           % (name, op.name, "".join("%s %s, " % p for p in params), cls, op.name,
                              "".join("%s, " % p[1] for p in params)))
            for s in signals[d.scoped]:
                out.append(self.forward_method(name, s))
            out.append("\n" + closed)
        out.append("\n#include \"moc_proxies_%s.cpp\"\n" % self.base)
        return "".join(out)

    def call_completed(self, d, op):
        cls = self.call_class(d, op)
        end = "%sPrx::uncheckedCast(result->getProxy())->end_%s(result)" % (d.scoped, op.name)
        if op.result is None:
            return ("\nvoid %s::completed(const ::Ice::AsyncResultPtr& result)\n{\n"
                    "    try\n    {\n        %s;\n    }\n"
                    "    catch(const ::Ice::Exception& ex)\n    {\n        Q_EMIT failed(clone(ex));\n        return;\n    }\n"
                    "    Q_EMIT succeeded();\n}\n" % (cls, end))
        return ("\nvoid %s::completed(const ::Ice::AsyncResultPtr& result)\n{\n"
                "    %s value{};\n"
                "    try\n    {\n        value = %s;\n    }\n"
                "    catch(const ::Ice::Exception& ex)\n    {\n        Q_EMIT failed(clone(ex));\n        return;\n    }\n"
                "    Q_EMIT succeeded(value);\n}\n" % (cls, self.m.cpp_type(op.result)[0], end))

    def forward_method(self, cls, s):
        params = ", ".join("%s %s" % ("QByteArray" if p[2] else p[0], p[1]) for p in s.params)
        body = []
        args = []
        for ptype, pname, class_valued in s.params:
            if class_valued:
                body.append("    %s %sValue;\n    if(!decodeSignalArgument(%s, %sValue, \"%s\", \"%s\"))\n    {\n        return;\n    }\n"
                            % (ptype, pname, pname, pname, ptype, s.name))
                args.append("std::move(%sValue)" % pname)
            else:
                args.append("std::move(%s)" % pname)
        return "\nvoid %s::_forward_%s(%s)\n{\n%s    Q_EMIT %s(%s);\n}\n" % (
            cls, s.name, params, "".join(body), s.name, ", ".join(args))

    def signal_registrations(self, sigs, client):
        seen = []
        lines = []
        for s in sigs:
            for ptype, _, class_valued in s.params:
                if ptype in seen or ptype in QT_BUILTIN_SIGNAL_TYPES:
                    continue
                seen.append(ptype)
                if ptype in INT64_NAMES:
                    lines.append("        qRegisterMetaType<qint64>(\"%s\");\n" % ptype)
                elif class_valued:
                    lines.append("        qRegisterMetaType<%s>(\"%s\");\n" % (ptype, ptype))
                else:
                    lines.append("        qRegisterMetaTypeStreamOperators<%s>(\"%s\");\n" % (ptype, ptype))
        return "".join(lines)

    # ---- servant side
    def servant_class(self, d):
        return "_" + "_".join(x for x in d.scoped.split("::") if x)

    def servants_header(self, servants, signals):
        out = [HEADER_NOTE % self.ice_file, "#ifndef %s\n#define %s\n\n" % (self.guard("qiceobj_"), self.guard("qiceobj_"))]
        includes = ["<%s>" % self.slice_header()] + self.extra_headers
        if servants:
            includes.append("<QtIce/QIceObject.h>")
        for d in servants:
            b = self.base_with(d, self.has_servant)
            if b is not None and b.source != self.include_name:
                inc = "<%s>" % self.generated_include(b.source, "qiceobj_")
                if inc not in includes:
                    includes.append(inc)
        out.append("".join("#include %s\n" % i for i in includes))
        if not servants:
            out.append("\n// %s declares no interface with a Qt servant base.\n" % self.ice_file)
        for d in servants:
            base = self.base_with(d, self.has_servant)
            base_class = self.servant_class(base) if base else "QIceObject"
            cls = self.servant_class(d)
            out.append("\n// Servant base of %s: emitting one of its signals forwards it to the\n"
                       "// subscribed clients. The operations are left to the servant.\n" % d.scoped[2:])
            out.append("class %s : public %s, public virtual %s\n{\n    Q_OBJECT\n\npublic:\n    %s();\n"
                       % (cls, base_class, d.scoped, cls))
            sigs = signals[d.scoped]
            if sigs:
                out.append("\nQ_SIGNALS:\n")
                for s in sigs:
                    out.append("    void %s(%s);\n" % (s.name, ", ".join("%s %s" % (p[0], p[1]) for p in s.params)))
                out.append("\nprivate Q_SLOTS:\n")
                for s in sigs:
                    out.append("    void _emit_%s(%s);\n" % (s.name, ", ".join("%s %s" % (p[0], p[1]) for p in s.params)))
            out.append("};\n")
        out.append("\n#endif\n")
        return "".join(out)

    def servants_source(self, servants, signals):
        out = [HEADER_NOTE % self.ice_file, "#include <%s>\n" % self.own_header("qiceobj_")]
        if not servants:
            return "".join(out) + "\n#include \"moc_qiceobj_%s.cpp\"\n" % self.base
        for d in servants:
            base = self.base_with(d, self.has_servant)
            base_class = self.servant_class(base) if base else "QIceObject"
            cls = self.servant_class(d)
            sigs = signals[d.scoped]
            init = "%s(nullptr)" % base_class if not base else "%s()" % base_class
            body = [self.signal_registrations(sigs, client=False).replace("        ", "    ")]
            for s in sigs:
                body.append("    QObject::connect(this, &%s::%s, this, &%s::_emit_%s);\n" % (cls, s.name, cls, s.name))
            out.append("\n%s::%s() :\n    %s\n{\n%s}\n" % (cls, cls, init, "".join(body)))
            for s in sigs:
                lines = ["    QVariantList arguments;\n"]
                for ptype, pname, class_valued in s.params:
                    if class_valued:
                        lines.append("    arguments << QVariant(QIceObject::marshalSignalArgument(%s));\n" % pname)
                    else:
                        lines.append("    arguments << QIceObject::signalArgument(\"%s\", %s);\n" % (ptype, pname))
                lines.append("    forwardSignal(\"%s\", \"%s\", arguments);\n" % (s.signature(), s.method()))
                params = ", ".join("%s %s" % (p[0], p[1]) for p in s.params)
                out.append("\nvoid %s::_emit_%s(%s)\n{\n%s}\n" % (cls, s.name, params, "".join(lines)))
        out.append("\n#include \"moc_qiceobj_%s.cpp\"\n" % self.base)
        return "".join(out)


def main(argv):
    ap = argparse.ArgumentParser(description="Generates the Qt binding of a Slice file.")
    ap.add_argument("-I", dest="include_dirs", action="append", default=[], help="Slice include directory")
    ap.add_argument("--output-dir", required=True)
    ap.add_argument("--include-dir", default="", help="directory prefix of the generated headers' #include")
    ap.add_argument("--no-proxy", action="append", default=[], help="interface without a Qt proxy, e.g. Korrin::Node")
    ap.add_argument("--header", action="append", default=[],
                    help="header that the generated headers include after the Slice header, e.g. one declaring "
                         "the QDataStream operators of the push signals' struct arguments")
    ap.add_argument("file")
    args = ap.parse_args(argv)

    path = os.path.abspath(args.file)
    base = os.path.basename(path)
    include_name = "%s/%s" % (args.include_dir, base) if args.include_dir else base
    try:
        parser = Parser([os.path.abspath(d) for d in args.include_dirs])
        # The file itself under the name others include it by.
        parser.parse_file(path, include_name)
        files = Generator(parser, Mapper(parser), include_name, args.include_dir, args.no_proxy,
                          args.header).generate()
    except (SliceError, OSError) as e:
        sys.stderr.write("slice2qt: %s\n" % e)
        return 1
    os.makedirs(args.output_dir, exist_ok=True)
    for name, text in files.items():
        target = os.path.join(args.output_dir, name)
        # Unchanged output keeps its time stamp, so nothing recompiles.
        try:
            with open(target, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
