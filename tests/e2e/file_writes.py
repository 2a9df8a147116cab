"""Counts the writes into the file named NAME in FOLDER, whichever file bears that name at the
moment: a file that is replaced whole (written under another name, then renamed) gets none. It
writes "ready" to standard output once it watches, and the count when it gets SIGTERM.

Usage: file_writes.py FOLDER NAME"""
import ctypes
import os
import signal
import struct
import sys

IN_MODIFY = 0x00000002
HEADER = struct.Struct("iIII")  # watch, mask, cookie, length of the name that follows


class Stop(Exception):
    pass


def raise_stop(*_):
    raise Stop


folder, name = sys.argv[1], os.fsencode(sys.argv[2])
libc = ctypes.CDLL(None, use_errno=True)
watcher = libc.inotify_init1(os.O_CLOEXEC)
if watcher < 0 or libc.inotify_add_watch(watcher, os.fsencode(folder), IN_MODIFY) < 0:
    sys.exit(f"cannot watch {folder}: {os.strerror(ctypes.get_errno())}")
signal.signal(signal.SIGTERM, raise_stop)
print("ready", flush=True)
writes = 0
try:
    while True:
        events = os.read(watcher, 65536)
        while events:
            _, mask, _, length = HEADER.unpack_from(events)
            event_name = events[HEADER.size:HEADER.size + length].rstrip(b"\0")
            if mask & IN_MODIFY and event_name == name:
                writes += 1
            events = events[HEADER.size + length:]
except Stop:
    pass
print(writes, flush=True)
