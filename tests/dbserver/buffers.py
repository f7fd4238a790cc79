"""TCP buffers of the server's network namespace made small, so that a large
request (an insert of 100 kB) cannot sit whole in the kernel's buffers: a
server that stops reading it leaves the client blocked in its send, as a
server over a real network does. Only in a network of the tests' own (just
a loopback): the machine's keeps its settings."""

import socket

_SETTINGS = ('/proc/sys/net/ipv4/tcp_wmem', '/proc/sys/net/ipv4/tcp_rmem')
# Minimum, default and maximum bytes of a socket's send / receive buffer.
_SMALL = '4096 16384 16384'


class Buffers:
    def __init__(self):
        self._saved = None  # the settings before shrink, until restore

    def shrink(self):
        """Sockets made from now on get small buffers, in a network of the
        tests' own; True when they did not before."""
        if self._saved is not None or [name for _, name in socket.if_nameindex()] != ['lo']:
            return False
        saved = {}
        for path in _SETTINGS:
            with open(path) as setting:
                saved[path] = setting.read().strip()
        for path in _SETTINGS:
            with open(path, 'w') as setting:
                setting.write(_SMALL)
        self._saved = saved
        return True

    def restore(self):
        """Sockets made from now on get the usual buffers; True when they did
        not before."""
        if self._saved is None:
            return False
        for path, value in self._saved.items():
            with open(path, 'w') as setting:
                setting.write(value)
        self._saved = None
        return True
