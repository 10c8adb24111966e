# What the collision suites' checks share: the text of the error a call raises, and a property set as a call.


def raised(error, call, *arguments):
    """The text of the error of that class the call raises, or None when it raises none."""
    try:
        call(*arguments)
    except error as caught:
        return str(caught)
    return None


def assign(target, name, value):
    setattr(target, name, value)
