"""Sort keys of material instances, from their inputs, one case per line.

Input lines: technique sort byte, texture identities at slots 5 and 1, alpha reference, transparency
mode, culling (0 or 1), the 64-bit hash of the own parameter table. Output lines: the 32-bit key and
the two 64-bit words of the 128-bit key, in decimal. Runs under Python 2.7 and Python 3.
"""
import sys

MASK32 = 0xFFFFFFFF
MASK64 = 0xFFFFFFFFFFFFFFFF


def hash_to_byte(value):
    h = value & MASK32
    h = (h - (h << 6)) & MASK32
    h ^= h >> 17
    h = (h - (h << 9)) & MASK32
    h = (h ^ (h << 4)) & MASK32
    h = (h - (h << 3)) & MASK32
    h = (h ^ (h << 10)) & MASK32
    h ^= h >> 15
    return (h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24)) & 0xFF


def sort_keys(t, i5, i1, alpha_ref, mode, cull, table_hash):
    a = alpha_ref if mode == 3 else 0
    h1 = hash_to_byte(i1)
    h1 = h1 & ~1 if mode == 3 else h1 | 1
    key = (t << 24 | hash_to_byte(i5) << 16 | h1 << 8 | a) & MASK32
    second = ((((a << 8) ^ t) << 48) ^ (i1 << 16) ^ i5) & MASK64
    first = (table_hash ^ hash_to_byte(1 if cull else 0)) & MASK64
    return key, first, second


for line in sys.stdin:
    fields = [int(x) for x in line.split()]
    if fields:
        sys.stdout.write("%d %d %d\n" % sort_keys(*fields))
