#!/usr/bin/env python3
"""nimra-smbios --remote under Wine, against the fake management service
registered in this prefix: it serves a fixture as the remote machine "server7"
to one account. The right password (from the environment, a password file or
typed at the console, which shows nothing of it) gives the table; a wrong one,
or none, gives one clear line naming the machine and exit status 1. No output
ever holds a password.

Usage: remote_tool.py --run WINE_RUN --tool NIMRA_SMBIOS_EXE --fixtures DIR --scratch DIR
"""
import argparse
import os
import pty
import re
import select
import subprocess
import sys
import time

USER = "inventory"
PASSWORD = "s3cret pass"
WRONG = "wrong pass"

failures = []


def check(condition, what, detail=""):
    if not condition:
        failures.append(what)
        print("FAIL:", what, detail)


def run(args, env, stdin=subprocess.DEVNULL):
    p = subprocess.run(args, env=env, stdin=stdin, capture_output=True, timeout=300)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def run_in_terminal(args, env, typed):
    """Runs args on a pseudo-terminal, types `typed` and Enter at the prompt;
    returns the exit status, everything the terminal showed without blanks,
    and whether the prompt came."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(args[0], args, env)
    shown = b""
    sent = False
    deadline = time.time() + 240
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        if not sent and b"Password for" in shown:
            time.sleep(0.3)
            os.write(fd, typed.encode() + b"\r")
            sent = True
    else:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    # Wine's console draws with escape sequences, a blank as a cursor move: both go.
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\s", b"", shown)
    return os.waitstatus_to_exitcode(status), text.decode("utf-8", "replace"), sent


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--run", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--fixtures", required=True)
    ap.add_argument("--scratch", required=True)
    a = ap.parse_args()
    table = os.path.join(a.fixtures, "tables", "dell-poweredge-8450.rsmb")
    os.makedirs(a.scratch, exist_ok=True)

    env = dict(os.environ)
    env.pop("NIMRA_SMBIOS_PASSWORD", None)
    env.update({
        "NIMRA_FAKE_WMI_TABLE": "Z:" + table,
        "NIMRA_FAKE_WMI_REMOTE": "server7",
        "NIMRA_FAKE_WMI_USER": USER,
        "NIMRA_FAKE_WMI_PASSWORD": PASSWORD,
    })
    tool = [a.run, a.tool]

    # What the remote machine's table shows: the served file's, structure by structure.
    status, expected, err = run(tool + ["--file", "Z:" + table, "-q"], env)
    check(status == 0 and "Handle" not in expected and expected.strip(), "the file's own output", err)

    right_file = os.path.join(a.scratch, "right.txt")
    wrong_file = os.path.join(a.scratch, "wrong.txt")
    with open(right_file, "wb") as f:
        f.write(b"\xef\xbb\xbf" + PASSWORD.encode() + b"\r\nsecond line\r\n")  # the first line only
    with open(wrong_file, "wb") as f:
        f.write(WRONG.encode() + b"\n")

    remote = tool + ["--remote", "server7", "--user", USER, "-q"]
    with_variable = lambda p: dict(env, NIMRA_SMBIOS_PASSWORD=p)
    cases = [
        # name, arguments, environment, succeeds, message (the start of stderr's line)
        ("environment", remote, with_variable(PASSWORD), True, ""),
        ("password file", remote + ["--password-file", "Z:" + right_file], env, True, ""),
        ("the file before the environment", remote + ["--password-file", "Z:" + right_file],
         with_variable(WRONG), True, ""),
        ("wrong password, environment", remote, with_variable(WRONG), False,
         "nimra-smbios: cannot read the SMBIOS tables of server7: Access is denied."),
        ("wrong password, file", remote + ["--password-file", "Z:" + wrong_file], env, False,
         "nimra-smbios: cannot read the SMBIOS tables of server7: Access is denied."),
        ("own account", tool + ["--remote", "server7", "-q"], env, False,
         "nimra-smbios: cannot read the SMBIOS tables of server7: Access is denied."),
        ("unknown machine", tool + ["--remote", "server9", "--user", USER], with_variable(PASSWORD), False,
         "nimra-smbios: cannot read the SMBIOS tables of server9: The RPC server is unavailable."),
        ("no console to ask on", remote, env, False,
         "nimra-smbios: no console to ask for the password of inventory on server7: set NIMRA_SMBIOS_PASSWORD"),
        ("missing password file", remote + ["--password-file", "Z:" + right_file + ".absent"], env, False,
         "nimra-smbios: Cannot open file"),
    ]
    for name, args, case_env, succeeds, message in cases:
        status, out, err = run(args, case_env)
        if succeeds:
            check(status == 0, name + ": status 0", err)
            check(out == expected, name + ": the served table", out[:300])
        else:
            check(status == 1, name + ": status 1", str(status))
            check(out == "", name + ": nothing on standard output", out[:300])
            check(err.startswith(message) and err.count("\n") == 1, name + ": one clear line", repr(err))
        for secret in (PASSWORD, WRONG, "s3cret"):
            check(secret not in out + err, name + ": no password shown")

    # Typed at the console: nothing of it is echoed; a wrong one is refused.
    for name, typed, succeeds in (("typed", PASSWORD, True), ("typed wrong", WRONG, False)):
        status, shown, prompted = run_in_terminal(remote, env, typed)
        check(prompted, name + ": a prompt", repr(shown[-300:]))
        check("s3cret" not in shown and "wrong" not in shown, name + ": no echo", repr(shown[-300:]))
        if succeeds:
            check(status == 0, name + ": status 0", repr(shown[-300:]))
            check("ProcessorInformation" in shown, name + ": the served table", repr(shown[-300:]))
        else:
            check(status == 1 and "cannotreadtheSMBIOStablesofserver7:Accessisdenied." in shown,
                  name + ": refused", repr(shown[-300:]))

    if failures:
        print(len(failures), "check(s) failed")
        return 1
    print("remote_tool: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
