#!/usr/bin/env python3
"""scripts/run-framework.sh --tls HOST, for an IPv4 address, an IPv6 address
and a host name: the router comes up on HOST and completes a TLS handshake
whose certificate, from the authority the script prints, names HOST.

    test_run_framework_tls.py RUN_FRAMEWORK_SCRIPT

BUILD_DIR (the environment) names the build with the daemons. The hosts are
this machine's loopback ones: the script serves whatever host it is given
alike. The IPv6 case is skipped, and said so, where the machine has no IPv6
loopback address.
"""
import os
import re
import signal
import socket
import ssl
import subprocess
import sys
import time

START_TIMEOUT = 90


def free_port(family, host):
    with socket.socket(family) as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def try_host(script, host, family):
    port = free_port(family, host if family == socket.AF_INET6 else "127.0.0.1")
    env = dict(os.environ, ROUTER_PORT=str(port))
    process = subprocess.Popen(["bash", script, "--tls", host], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
    output = []
    try:
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            line = process.stdout.readline()
            if not line:
                break
            output.append(line)
            if line.startswith("Press Ctrl-C to stop."):
                break
        text = "".join(output)
        if "Press Ctrl-C to stop." not in text:
            stop(process)
            text += process.stdout.read()
            return "the platform did not come up on %s:\n%s" % (host, text)
        # The rest of what the script prints, up to its last line of advice.
        while not re.search(r"and connect to ", text):
            line = process.stdout.readline()
            if not line:
                break
            text += line
        router = re.search(r"router:\s+(\S.*)", text)
        authority = re.search(r"throw-away authority (\S+)\.", text)
        if not router or not authority:
            return "unexpected output for %s:\n%s" % (host, text)
        context = ssl.create_default_context(cafile=authority.group(1))
        with socket.create_connection((host, port), timeout=10) as raw:
            with context.wrap_socket(raw, server_hostname=host) as tls:
                print("%s: %s, %s, certificate for %s" % (host, router.group(1).strip(), tls.version(),
                                                         tls.getpeercert().get("subjectAltName")))
        return None
    finally:
        stop(process)


def main():
    script = sys.argv[1]
    failures = []
    cases = [("127.0.0.1", socket.AF_INET), ("::1", socket.AF_INET6), ("localhost", socket.AF_INET)]
    for host, family in cases:
        if family == socket.AF_INET6 and not has_ipv6_loopback():
            print("%s: skipped, this machine has no IPv6 loopback address" % host)
            continue
        failure = try_host(script, host, family)
        if failure:
            failures.append(failure)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
