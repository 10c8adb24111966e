# A stand-in for the scripts' own msgpack package: the names it takes from the built-in modules.
from collections import namedtuple

from msgpack._packer import Packer
from msgpack._unpacker import Unpacker, unpack, unpackb


class ExtType(namedtuple('ExtType', 'code data')):
    pass


def packb(value, **options):
    return Packer(**options).pack(value)
