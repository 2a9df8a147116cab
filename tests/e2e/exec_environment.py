"""Runs program argv[1] with exactly the environment strings argv[2:], in that order, through
libc's execve: unlike os.execve, which takes a mapping, it passes empty strings and repeated
names on as they are."""
import ctypes
import os
import sys


def strings(words):
    """A NULL-terminated array of C strings, as execve takes it."""
    array = (ctypes.c_char_p * (len(words) + 1))()
    array[:-1] = [os.fsencode(word) for word in words]
    return array


program = os.fsencode(sys.argv[1])
libc = ctypes.CDLL(None, use_errno=True)
libc.execve(program, strings([sys.argv[1]]), strings(sys.argv[2:]))
sys.exit(f"execve {sys.argv[1]}: {os.strerror(ctypes.get_errno())}")
