"""Which Qt major a shared library is built against, read from its ELF dynamic section.

The library's DT_NEEDED entries name the Qt libraries it links (libQt5Core.so.5 or
libQt6Core.so.6); reading them does not load the library, so a wrong one is refused
before its Qt is brought into the process.
"""

import re
import struct

SHT_DYNAMIC = 6
DT_NULL = 0
DT_NEEDED = 1
_QT_CORE = re.compile(r"^libQt(\d+)Core\.so")


def needed_libraries(path):
    """The DT_NEEDED names of the ELF file at `path`; None when it is not a readable ELF file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    try:
        return _needed(data)
    except (struct.error, IndexError, ValueError):
        return None


def _needed(data):
    if data[:4] != b"\x7fELF" or data[4] not in (1, 2) or data[5] not in (1, 2):
        return None
    wide = data[4] == 2
    order = "<" if data[5] == 1 else ">"
    if wide:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x3A)
        section = order + "IIQQQQIIQQ"
        entry = order + "qQ"
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x2E)
        section = order + "IIIIIIIIII"
        entry = order + "iI"
    if shoff == 0 or shentsize < struct.calcsize(section):
        return None
    sections = [struct.unpack_from(section, data, shoff + i * shentsize) for i in range(shnum)]
    for _name, kind, _flags, _addr, offset, size, link, _info, _align, _entsize in sections:
        if kind != SHT_DYNAMIC:
            continue
        strtab = sections[link][4]
        names = []
        step = struct.calcsize(entry)
        for at in range(offset, offset + size - step + 1, step):
            tag, value = struct.unpack_from(entry, data, at)
            if tag == DT_NULL:
                break
            if tag == DT_NEEDED:
                start = strtab + value
                end = data.index(b"\0", start)
                names.append(data[start:end].decode("utf-8", "replace"))
        return names
    return []


def qt_major_of_names(names):
    """The Qt major of the first libQt<N>Core among `names`, or None."""
    for name in names:
        m = _QT_CORE.match(name.rsplit("/", 1)[-1])
        if m:
            return int(m.group(1))
    return None


def library_qt_major(path):
    """5 or 6 for a library linking libQt5Core / libQt6Core; None when unknown."""
    names = needed_libraries(path)
    return qt_major_of_names(names) if names else None


def loaded_qt_majors():
    """The Qt majors whose QtCore is mapped into this process (from /proc/self/maps)."""
    majors = set()
    try:
        with open("/proc/self/maps", "r", errors="replace") as maps:
            for line in maps:
                major = qt_major_of_names([line.rstrip("\n").rsplit(" ", 1)[-1]])
                if major is not None:
                    majors.add(major)
    except OSError:
        pass
    return majors
