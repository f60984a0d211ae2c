#!/usr/bin/env python3
"""Cuts the geometry and plan files of a project at many points and extracts each cut copy.

    scripts/cut-inputs.py BIN_DIR PROJECT.prj FILE [FILE...] [--cuts N]

For every FILE of the project (named relative to the project's folder) the copy of the project
gets that file cut at N points (evenly spread byte offsets, and as many line starts), and
`hydrovet-cli --keep-database --check none` extracts it with the support files of BIN_DIR. Each
cut is then one of:
    same     exit 0, no message, and the 24 tables hold exactly the rows of the whole file;
    message  the run ends with a message (a refusal, or a warning on the way);
    SILENT   exit 0 without a word, but the tables differ from the whole file's.
Prints one line per cut and a summary; the exit status is 1 when some cut is SILENT.
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

SUPPORT = ["check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"]
TABLES = ["bankstatb", "bridge", "hydrovet", "cs", "culvert", "culvertlosscoef", "culvertnvalue", "encr",
          "expcntr", "fw", "geometry", "gr", "grroad", "ineff", "inline", "manntb", "multiopen",
          "multiprofile", "nt", "nt1", "pipearch", "road", "tmp", "xs"]


def extract(bin_dir, project_dir, prj, work):
    """Runs the extraction on a copy; returns (exit status, messages, {table: rows})."""
    app = os.path.join(work, "app")
    run = os.path.join(work, "project")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(app)
    shutil.copytree(project_dir, run)
    for name in SUPPORT:
        shutil.copy(os.path.join(bin_dir, name), app)
    env = dict(os.environ, HYDROVET_SETTINGS_DIR=os.path.join(work, "settings"), QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([os.path.join(bin_dir, "hydrovet-cli"), "--app-dir", app, "--keep-database",
                           "--check", "none", os.path.join(run, prj)], env=env, capture_output=True)
    stderr = done.stderr.decode("latin-1")
    lines = stderr.splitlines()
    # A message block: its icon line, then the text (a second line says why).
    messages = [" | ".join(lines[i:i + 3]) for i, line in enumerate(lines)
                if line.startswith(("critical:", "exclamation:"))]
    db = sqlite3.connect(os.path.join(app, "check.mdb"))
    db.create_collation("HVTEXT", lambda a, b: (a.rstrip(" ").lower() > b.rstrip(" ").lower()) -
                        (a.rstrip(" ").lower() < b.rstrip(" ").lower()))
    tables = {t: db.execute("SELECT * FROM [%s] ORDER BY rowid" % t).fetchall() for t in TABLES}
    db.close()
    return done.returncode, messages, stderr, tables


def cut_points(data, count):
    n = len(data)
    even = {n * k // (count + 1) for k in range(1, count + 1)}
    starts = [i + 1 for i, b in enumerate(data) if b == 0x0A and i + 1 < n]
    lines = {starts[len(starts) * k // (count + 1)] for k in range(1, count + 1)} if starts else set()
    return sorted((even | lines) - {0, n}) + [0]


def main():
    args = sys.argv[1:]
    cuts = 12
    if "--cuts" in args:
        at = args.index("--cuts")
        cuts = int(args[at + 1])
        del args[at:at + 2]
    bin_dir, prj_path, files = os.path.abspath(args[0]), os.path.abspath(args[1]), args[2:]
    project_dir, prj = os.path.dirname(prj_path), os.path.basename(prj_path)
    work = tempfile.mkdtemp(prefix="hydrovet-cuts-")
    try:
        status, messages, stderr, whole = extract(bin_dir, project_dir, prj, os.path.join(work, "whole"))
        if status != 0:
            print("the whole project does not extract:\n" + stderr)
            return 2
        print("whole project: exit 0, %d message(s) %s" % (len(messages), messages))
        counts = {"same": 0, "message": 0, "SILENT": 0}
        for name in files:
            data = open(os.path.join(project_dir, name), "rb").read()
            for at in cut_points(data, cuts):
                cut_dir = os.path.join(work, "cut-project")
                shutil.rmtree(cut_dir, ignore_errors=True)
                shutil.copytree(project_dir, cut_dir)
                with open(os.path.join(cut_dir, name), "wb") as f:
                    f.write(data[:at])
                status, cut_messages, _, tables = extract(bin_dir, cut_dir, prj, os.path.join(work, "cut"))
                if status == 0 and cut_messages == messages and tables == whole:
                    outcome, detail = "same", ""
                elif status != 0 or cut_messages != messages:
                    outcome = "message"
                    new = [m for m in cut_messages if m not in messages]
                    detail = "exit %d; %s" % (status, new[-1] if new else "")
                else:
                    outcome = "SILENT"
                    detail = "differs in " + ",".join(t for t in TABLES if tables[t] != whole[t])
                counts[outcome] += 1
                print("%-16s cut at %8d of %8d: %-7s %s" % (name, at, len(data), outcome, detail))
        print("summary: %d same, %d with a message, %d SILENT" % (counts["same"], counts["message"],
                                                                  counts["SILENT"]))
        return 1 if counts["SILENT"] else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
