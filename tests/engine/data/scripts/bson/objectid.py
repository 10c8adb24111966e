# Stand-in for the scripts' bson package: telepat relies only on the 12 bytes in
# _ObjectId__id and on building an identifier from 12 bytes.


class ObjectId(object):
    def __init__(self, oid):
        if not isinstance(oid, str) or len(oid) != 12:
            raise TypeError('an ObjectId is built from 12 bytes')
        self.__id = oid

    def __eq__(self, other):
        return isinstance(other, ObjectId) and self.__id == other.__id

    def __ne__(self, other):
        return not self == other

    def __repr__(self):
        return 'ObjectId(%r)' % self.__id
