# Stand-in for the scripts' bson package: telepat relies only on the 12 bytes in _ObjectId__id
# and on building an identifier from 12 bytes, zjson on the 24 hexadecimal characters of its
# text and on building an identifier from them.
import binascii


class ObjectId(object):
    def __init__(self, oid):
        if isinstance(oid, str) and len(oid) == 24:
            try:
                oid = binascii.unhexlify(oid)
            except TypeError:
                raise TypeError('an ObjectId is built from 24 hexadecimal characters')
        if not isinstance(oid, str) or len(oid) != 12:
            raise TypeError('an ObjectId is built from 12 bytes or 24 hexadecimal characters')
        self.__id = oid

    def __str__(self):
        return binascii.hexlify(self.__id)

    def __eq__(self, other):
        return isinstance(other, ObjectId) and self.__id == other.__id

    def __ne__(self, other):
        return not self == other

    def __repr__(self):
        return 'ObjectId(%r)' % str(self)
