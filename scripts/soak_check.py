#!/usr/bin/env python3
"""Checks a soak phase: every item of the serial is in the journal exactly once
as made (reprints aside), every label file is whole (a PNG up to its IEND
chunk), no item has two files, and every file is the one its journal record
names. With --files-kept, every item also has its file.

  soak_check.py JOURNAL_DB OUT_DIR PREFIX DIGITS COUNT [--files-kept] [--printed]
  soak_check.py JOURNAL_DB --count      prints the number of labels made
Prints one line of figures; exit status 1 on the first fault found. A label
recorded pending (its file was about to get its name when the process was
killed) is made only when its name holds the file of the recorded inode.
"""
import os
import sqlite3
import sys


def made_labels(db):
    """(content, file, printer, job) of each label made, reprints aside."""
    for content, file, printer, job, pending, inode in db.execute(
            "SELECT content, file, printer, job, pending, inode FROM labels WHERE reprint = 0"):
        if pending:
            try:
                if os.lstat(file).st_ino != inode:
                    continue
            except OSError:
                continue
        yield content, file, printer, job


def main():
    if sys.argv[2:3] == ["--count"]:
        db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
        print(sum(1 for _ in made_labels(db)))
        return
    journal, out, prefix, digits, count = sys.argv[1:6]
    digits, count = int(digits), int(count)
    files_kept = "--files-kept" in sys.argv
    printed = "--printed" in sys.argv
    wanted = {f"{prefix}{k:0{digits}d}" for k in range(1, count + 1)}

    db = sqlite3.connect(f"file:{journal}?mode=ro", uri=True)
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
        sys.exit("soak: journal fails its integrity check")
    made = {}
    for content, file, printer, job in made_labels(db):
        if content in made:
            sys.exit(f"soak: {content} made twice")
        made[content] = (file, printer, job)
    missing = wanted - made.keys()
    extra = made.keys() - wanted
    if missing or extra:
        sys.exit(f"soak: journal lacks {len(missing)} items (e.g. {sorted(missing)[:3]}), has {len(extra)} others")

    names = [n for n in os.listdir(out)] if os.path.isdir(out) else []
    partial = [n for n in names if not n.endswith(".png")]
    if partial:
        sys.exit(f"soak: files that are not finished labels: {partial[:5]}")
    recorded = {os.path.basename(v[0]) for v in made.values() if v[0]}
    for name in names:
        path = os.path.join(out, name)
        size = os.path.getsize(path)
        with open(path, "rb") as f:
            head = f.read(8)
            f.seek(max(0, size - 12))
            tail = f.read(12)
        if size == 0 or head != b"\x89PNG\r\n\x1a\n" or tail[4:8] != b"IEND":
            sys.exit(f"soak: {name} is partial or empty ({size} bytes)")
        if name not in recorded:
            sys.exit(f"soak: {name} exists but no record names it (an item made twice or never recorded)")
    stems = [n[:-4] for n in names]
    if len(set(stems)) != len(stems) or any(s not in wanted for s in stems):
        sys.exit("soak: an item has two files, or a file belongs to no item")
    if files_kept and len(names) != count:
        sys.exit(f"soak: {len(names)} files for {count} items")
    if printed:
        jobs = {v[2] for v in made.values()}
        if 0 in jobs:
            sys.exit("soak: a printed label without its CUPS job id")
    runs = db.execute("SELECT id, end_state, (SELECT count(*) FROM labels WHERE run = runs.id) FROM runs").fetchall()
    print(f"journal {len(made)} items once each, {len(names)} whole files; runs (id, end, labels): {runs}")


main()
