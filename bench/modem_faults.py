#!/usr/bin/env python3
"""Figures of the modem chain under a user's faults, with the built programs.

  bench/modem_faults.py [kill|concurrent|ports] [--runs N] [--rounds N]

kill        N runs (default 50): moneta --update is killed (SIGKILL) at a random
            point while its host runs; prints the seconds until the host ended,
            the ports still held and the host files left behind.
concurrent  five moneta --update at once against five modemsim, one session
            directory, for N rounds (default 10): failures and leftovers.
ports       a [ports] entry naming another user's pseudo-terminal, and one
            naming a link in a directory everybody may write to: whether the
            update refused each, and whether anything reached the terminal
            (needs root to hand them to another user).

Measures only; it never passes or fails. Everything runs in a temporary
directory of its own, with its own session, settings and state directories.
"""
import argparse
import fcntl
import os
import pty
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "bin")
USER, PASSWORD, PHONE = "70000,100", "demo-Pw1", "5551234"
STRANGER = 65534  # "nobody"


def program(name):
    return os.path.join(BIN, name)


class Modem:
    """modemsim playing a modem and CompuServe on a pseudo-terminal."""

    def __init__(self, work, extra=()):
        quotes = os.path.join(work, "quotes.txt")
        with open(quotes, "w") as out:
            out.write("XRBP 155.00\n")
        self.process = subprocess.Popen(
            [program("modemsim"), "--service", "cis", "--user", USER, "--password", PASSWORD,
             "--quotes", quotes, "--guard", "50", *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("device: "):
            raise RuntimeError("modemsim gave no device: " + line)
        self.device = line.split(": ", 1)[1].strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def settings(work, device, name="run"):
    """A Windows and a state directory whose COM1 is device; the environment."""
    windows = os.path.join(work, name, "windows")
    state = os.path.join(work, "state")
    os.makedirs(windows, exist_ok=True)
    os.makedirs(state, exist_ok=True)
    with open(os.path.join(windows, "moneta.ini"), "w") as out:
        out.write("[Com]\r\nUserID=%s\r\nPhone Number=%s\r\nPort=1\r\n" % (USER, PHONE))
    with open(os.path.join(windows, "win.ini"), "w") as out:
        out.write("[ports]\r\nCOM1=%s\r\n[Intl]\r\nsDecimal=.\r\nsThousand=,\r\n" % device)
    env = dict(os.environ, TAZU_WINDIR=windows, XDG_STATE_HOME=state,
               TAZU_SESSION_DIR=os.path.join(work, "session"), QT_QPA_PLATFORM="offscreen")
    return env


def start_update(env):
    process = subprocess.Popen(
        [program("moneta"), "--update", "--password-stdin", "--timeout", "3", "--currencies", "1"],
        env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    process.stdin.write(PASSWORD + "\n")
    process.stdin.close()
    process.stdin = None  # so communicate() only reads
    return process


def session_hosts(session):
    """The running tazu processes of the session directory."""
    hosts = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink("/proc/%s/exe" % pid) != program("tazu"):
                continue
            with open("/proc/%s/environ" % pid, "rb") as env:
                if ("TAZU_SESSION_DIR=" + session).encode() in env.read().split(b"\0"):
                    hosts.append(int(pid))
        except OSError:
            pass
    return hosts


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def port_held(device):
    try:
        fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError:
        return True
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return False
    except OSError:
        return True
    finally:
        os.close(fd)


def stale_files(session):
    """Sockets of processes that are gone, and every heap segment (none should be
    left when no program of the session runs)."""
    left = []
    for name in os.listdir(session):
        if name.endswith(".sock") and name[:-5].isdigit() and not running(int(name[:-5])):
            left.append(name)
        elif name.startswith("segment-"):
            left.append(name)
    return left


def figure_kill(work, runs):
    # The dial takes two seconds, so the random points fall into the dial, the
    # log-in and the quote alike.
    modem = Modem(work, ["--dial-delay", "2000"])
    env = settings(work, modem.device)
    session = env["TAZU_SESSION_DIR"]
    seconds, held, left, missed = [], 0, 0, 0
    for _ in range(runs):
        moneta = start_update(env)
        hosts, deadline = [], time.monotonic() + 10
        while not hosts and moneta.poll() is None and time.monotonic() < deadline:
            hosts = session_hosts(session)
            time.sleep(0.01)
        time.sleep(random.uniform(0, 3.5))
        if not hosts or moneta.poll() is not None:
            missed += 1  # the update had ended before the kill: no figure
            moneta.communicate()
            continue
        moneta.kill()
        killed = time.monotonic()
        moneta.wait()
        while any(running(h) for h in hosts) and time.monotonic() - killed < 300:
            time.sleep(0.01)
        took = time.monotonic() - killed
        seconds.append(took)
        if took > 5:
            print("  slow: %.2f s" % took, flush=True)
        for host in hosts:
            if running(host):
                os.kill(host, signal.SIGKILL)
        held += port_held(modem.device)
        left += sum(os.path.exists(os.path.join(session, "%d.sock" % h)) for h in hosts)
    # The killed clients' own files go at the next start of a program.
    last = start_update(env)
    last.communicate()
    modem.stop()
    print("kill -9 of moneta during an update: %d kills (%d runs had ended before the kill)"
          % (len(seconds), missed))
    if seconds:
        print("  seconds until the host ended: max %.2f, mean %.2f, median %.2f"
              % (max(seconds), statistics.mean(seconds), statistics.median(seconds)))
    print("  kills that left the port held: %d; host sockets left: %d; files of dead "
          "processes after the next start: %d" % (held, left, len(stale_files(session))))


def figure_concurrent(work, rounds, runs=5):
    modems = [Modem(work) for _ in range(runs)]
    envs = [settings(work, m.device, "run-%d" % k) for k, m in enumerate(modems)]
    session = envs[0]["TAZU_SESSION_DIR"]
    failures, leftovers = 0, 0
    for _ in range(rounds):
        updates = [start_update(env) for env in envs]
        for update in updates:
            out, err = update.communicate()
            if update.returncode != 0:
                failures += 1
                print("  failed: " + err.strip().splitlines()[0] if err.strip() else "  failed")
        deadline = time.monotonic() + 10
        while session_hosts(session) and time.monotonic() < deadline:
            time.sleep(0.02)
        hosts = session_hosts(session)
        leftovers += len(hosts) + len(stale_files(session))
        for host in hosts:
            os.kill(host, signal.SIGKILL)
    for modem in modems:
        modem.stop()
    print("five updates at once x %d rounds: %d of %d failed; leftovers (hosts and files): %d"
          % (rounds, failures, rounds * runs, leftovers))


def figure_ports(work):
    if os.geteuid() != 0:
        print("port attacks: need root to hand a terminal to another user; not measured")
        return
    for name, through_link in (("another user's pseudo-terminal", False),
                               ("a link in a directory everybody may write to", True)):
        master, slave = pty.openpty()
        device = os.ttyname(slave)
        os.close(slave)
        if through_link:
            shared = os.path.join(work, "shared")
            os.makedirs(shared, exist_ok=True)
            os.chmod(shared, 0o1777)
            os.chown(shared, STRANGER, -1)
            link = os.path.join(shared, "modem")
            if os.path.lexists(link):
                os.unlink(link)
            os.symlink(device, link)
            target = link
        else:
            os.chown(device, STRANGER, -1)
            target = device
        update = start_update(settings(work, target, "attack"))
        out, err = update.communicate()
        os.set_blocking(master, False)
        try:
            received = os.read(master, 4096)
        except OSError:
            received = b""
        os.close(master)
        refused = update.returncode == 1 and "is refused" in err
        print("port attack, %s: %s; bytes that reached the terminal: %d"
              % (name, "refused" if refused else "NOT refused", len(received)))
        if refused:
            print("  " + err.strip().splitlines()[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("figures", nargs="*", default=["kill", "concurrent", "ports"])
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="moneta-faults-")
    try:
        os.makedirs(os.path.join(work, "session"), mode=0o700)
        for figure in args.figures:
            if figure == "kill":
                figure_kill(work, args.runs)
            elif figure == "concurrent":
                figure_concurrent(work, args.rounds)
            elif figure == "ports":
                figure_ports(work)
            else:
                sys.exit("unknown figure: " + figure)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
