# Shared helpers of the bindict script tests: the parts of a buffer and the hash constant.
import struct

NUMBER_FACTOR = 0xCBF29CE484222325


def split(buf):
    """(strings, body) of a bindict buffer."""
    count = struct.unpack_from('<I', buf, 0)[0]
    offsets = struct.unpack_from('<%dI' % (count + 1), buf, 4)
    data_start = 4 + 4 * (count + 1)
    strings = [buf[data_start + offsets[i]:data_start + offsets[i + 1]] for i in range(count)]
    return strings, buf[data_start + offsets[count]:]


def pool_of(strings):
    """A string pool of the given strings."""
    offsets, total = [], 0
    for s in strings:
        offsets.append(total)
        total += len(s)
    offsets.append(total)
    return struct.pack('<%dI' % (len(strings) + 2), len(strings), *offsets) + ''.join(strings)


def root_table(buf):
    """[(hash, offset)] of a root map whose key and value types are both common."""
    strings, body = split(buf)
    root = struct.unpack_from('<I', body, 0)[0]
    flags = ord(body[root])
    position = root + 1 + (1 if flags & 0x10 else 0) + (1 if flags & 0x20 else 0)
    count = ord(body[position])
    assert count < 128
    return [struct.unpack_from('<II', body, position + 1 + 8 * i) for i in range(count)]


def number_hash(image):
    """The table hash of a number whose 64-bit image is given."""
    return ((image * NUMBER_FACTOR) % 2 ** 64) >> 32


def hexbytes(text):
    return text.replace(' ', '').decode('hex')
