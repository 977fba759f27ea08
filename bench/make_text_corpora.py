"""Writes two corpora of ordinary text for the end-to-end comparison: prose
from the documentation Debian installs (compressed files decompressed,
files that are not UTF-8 text skipped) and C and C++ headers from /usr/include. Files are
taken in path order, so one machine always makes the same corpora.

usage: make_text_corpora.py PROSE_OUT SOURCE_OUT [SIZE_BYTES]   (default 20 MB each)
"""
import gzip
import os
import sys

PROSE_ROOT = "/usr/share/doc"
SOURCE_ROOT = "/usr/include"
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".tcc")


def files_under(root):
    for directory, subdirectories, names in os.walk(root):
        subdirectories.sort()
        for name in sorted(names):
            path = os.path.join(directory, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield path


def read_text(path):
    try:
        if path.endswith(".gz"):
            with gzip.open(path, "rb") as f:
                data = f.read()
        else:
            with open(path, "rb") as f:
                data = f.read()
    except (OSError, EOFError):
        return None
    # Text only, as the cleaner takes it: valid UTF-8 without NUL bytes.
    if b"\0" in data:
        return None
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return None
    return data


def write_corpus(out_path, paths, size):
    written = 0
    with open(out_path, "wb") as out:
        for path in paths:
            data = read_text(path)
            if not data:
                continue
            piece = data[: size - written]
            while piece and (piece[-1] & 0xC0) == 0x80 or piece and piece[-1] >= 0xC0:
                piece = piece[:-1]  # never cut a character in two
            out.write(piece)
            written += len(piece)
            if written >= size:
                break
    if written < size:
        print("make_text_corpora: only %d bytes for %s" % (written, out_path), file=sys.stderr)


def main():
    prose_out, source_out = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 20 * 1024 * 1024
    prose = (p for p in files_under(PROSE_ROOT) if not p.endswith((".html", ".png", ".jpg", ".svg", ".pdf")))
    write_corpus(prose_out, prose, size)
    write_corpus(source_out, (p for p in files_under(SOURCE_ROOT) if p.endswith(SOURCE_SUFFIXES)), size)


if __name__ == "__main__":
    main()
