# The stand-in package's exception classes, in the shapes the unpacker raises them.
class UnpackException(Exception):
    pass


class BufferFull(UnpackException):
    pass


class OutOfData(UnpackException):
    pass


class UnpackValueError(UnpackException, ValueError):
    pass


class ExtraData(ValueError):
    def __init__(self, unpacked, extra):
        ValueError.__init__(self, 'unpack(b) received extra data.')
        self.unpacked = unpacked
        self.extra = extra
