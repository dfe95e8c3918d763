"""python3 -m mrvpagekit: tells which libMrvPageKit.so this package would load."""

import sys

from . import LibraryNotFoundError, __version__, find_library, load_library, qt


def main():
    try:
        path = find_library(qt.MAJOR)
        lib = load_library(path)
    except LibraryNotFoundError as exc:
        print("mrvpagekit %s: %s" % (__version__, exc), file=sys.stderr)
        return 1
    print("mrvpagekit %s: library %s (Qt %d, %s)" % (__version__, lib._name, qt.MAJOR, qt.BINDING))
    return 0


if __name__ == "__main__":
    sys.exit(main())
