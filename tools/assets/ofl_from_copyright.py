#!/usr/bin/python3
"""Cut the SIL OFL 1.1 text (with the font's copyright line) out of a Debian
copyright file, so the bundled font or sprites ship with their licence.

usage: ofl_from_copyright.py /usr/share/doc/PKG/copyright OUT.txt "Font name"
"""
import re
import sys


def main():
    src, out, title = sys.argv[1], sys.argv[2], sys.argv[3]
    text = open(src, encoding="utf-8").read()
    # The "Files: *" (or "Files: fonts/*") stanza that is licensed SIL-1.1
    # carries the upstream copyright holders.
    holders = []
    for stanza in re.split(r"\n\s*\n", text):
        if re.search(r"^License:\s*SIL-1\.1\s*$", stanza, re.M) and "Copyright:" in stanza:
            m = re.search(r"^Copyright:(.*?)(?=^\S)", stanza + "\nX", re.M | re.S)
            if m:
                for line in m.group(1).splitlines():
                    line = line.strip()
                    if line:
                        holders.append(line)
    # The licence body: the stand-alone "License: SIL-1.1" paragraph whose
    # continuation lines start with a space ("." marks an empty line).
    lines = text.splitlines()
    body = []
    for i, line in enumerate(lines):
        if re.match(r"^License:\s*SIL-1\.1\s*$", line):
            j = i + 1
            chunk = []
            while j < len(lines) and lines[j].startswith(" "):
                chunk.append(lines[j][1:])
                j += 1
            if len(chunk) > len(body):
                body = chunk
    if not body:
        sys.exit("no SIL-1.1 licence text found in " + src)
    body = ["" if l.strip() == "." else l for l in body]
    with open(out, "w", encoding="utf-8") as f:
        f.write(title + "\n")
        for h in holders:
            f.write("Copyright " + h + "\n")
        f.write("\n")
        f.write("\n".join(body).rstrip() + "\n")


if __name__ == "__main__":
    main()
