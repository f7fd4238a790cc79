"""Misbehaviour that a test asks for: each fault serves one matching request."""

FAIL_QUERY = 'fail'          # a query or get-more refused: QueryFailure and {"$err", "code"}
FAIL_GET_MORE = 'failmore'   # the same for a get-more only
FAIL_COMMAND = 'failcmd'     # a command answered {"ok": 0, "errmsg", "code"}
ANSWER_COMMAND = 'answercmd'  # a command answered with a given document instead
EMPTY_REPLY = 'empty'        # a reply without any document
LOSE_CURSOR = 'lose'         # a get-more finds its cursor gone: CursorNotFound
CUT_REPLY = 'cut'            # the reply cut short, then the connection closed
DELAY_REPLY = 'delay'        # the reply begins `seconds` late
TRICKLE_REPLY = 'trickle'    # the reply sent one byte every `seconds`
MANGLE_REPLY = 'mangle'      # the reply sent as a broken or foreign peer sends it (wire.mangled)
ENDLESS_CURSOR = 'endless'   # the query's cursor never ends: get-mores go round its documents
STALL_CURSOR = 'stall'       # the query's cursor answers `batches` get-mores (<0: all) empty, live
# Faults met when an insert's header has come, before the rest of it is read.
SIGNAL_AT_INSERT = 'signalinsert'  # the client process sent `signal`; the insert then served
CUT_INSERT = 'cutinsert'     # `count` more bytes of it read, then the connection closed
DELAY_INSERT = 'delayinsert'  # the rest of it read only `seconds` later
SLOW_INSERT = 'slowinsert'   # the rest of it read `count` bytes at a time, `seconds` apart

# Faults that change how a reply is sent, not what it holds.
SENDING = (CUT_REPLY, DELAY_REPLY, TRICKLE_REPLY)
AT_INSERT = (SIGNAL_AT_INSERT, CUT_INSERT, DELAY_INSERT, SLOW_INSERT)


class Fault:
    def __init__(self, kind, namespace, text=None, code=None, seconds=None, document=None,
                 how=None, skip=0, batches=0, pid=None, signal=None, count=None, after=None):
        self.kind = kind
        self.namespace = namespace  # None: any namespace but commands
        self.text = text
        self.code = code
        self.seconds = seconds
        self.document = document
        self.how = how
        self.skip = skip  # matching requests served as usual before this one
        self.batches = batches
        self.pid = pid
        self.signal = signal
        self.count = count
        # Served only on a connection numbered above it, one made after the
        # fault was asked for: a request of a client that has gone, read
        # late, does not take it. None: on any connection.
        self.after = after


class Faults:
    def __init__(self):
        self._pending = []

    def add(self, fault):
        self._pending.append(fault)

    def take(self, kinds, namespace, is_command, connection=None):
        """The first pending fault of one of the kinds for the namespace (and
        the connection of that number), now served; None when there is none."""
        for fault in self._pending:
            if fault.kind not in kinds:
                continue
            if fault.after is not None and (connection is None or connection <= fault.after):
                continue
            if fault.namespace == namespace or (fault.namespace is None and not is_command):
                if fault.skip > 0:
                    fault.skip -= 1
                    continue
                self._pending.remove(fault)
                return fault
        return None

    def clear(self):
        self._pending.clear()
