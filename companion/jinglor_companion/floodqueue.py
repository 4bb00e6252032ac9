"""One queue for every line the companion sends to the IRC server, and the per-user limiter.

Servers disconnect a client that sends faster than they allow. The queue lets a burst of at
most `burst` lines out at once, then one line per `interval` seconds: a token bucket that holds
`burst` tokens and gains one every `interval`. Time comes from the caller, so tests use a fake
clock and nothing here sleeps.
"""

import collections


class FloodQueue:
    def __init__(self, send, burst=5, interval=2.0, limit=1000):
        self._send = send
        self.burst = burst
        self.interval = interval
        self.limit = limit
        self._tokens = float(burst)
        self._last = None
        self._lines = collections.deque()
        self.dropped = 0

    def __len__(self):
        return len(self._lines)

    def put(self, item, now):
        """Queues one line (anything `send` takes); sends at once while tokens last.

        False when the queue is full: the line is dropped and counted, since holding an
        unbounded backlog would only deliver it minutes late.
        """
        if len(self._lines) >= self.limit:
            self.dropped += 1
            return False
        self._lines.append(item)
        self.pump(now)
        return True

    def pump(self, now):
        """Sends what the bucket allows by `now`; returns seconds until the next is due, or None."""
        self._refill(now)
        while self._lines and self._tokens >= 1.0:
            self._tokens -= 1.0
            self._send(self._lines.popleft())
        if not self._lines:
            return None
        return (1.0 - self._tokens) * self.interval

    def _refill(self, now):
        if self._last is not None and now > self._last:
            self._tokens = min(float(self.burst), self._tokens + (now - self._last) / self.interval)
        self._last = now if self._last is None else max(self._last, now)


class RateLimiter:
    """At most `count` events per `window` seconds for each key (a nickname, case folded).

    `check` answers "allow", "warn" (the first refusal in a window: tell that user once) or
    "drop" (further refusals: say nothing, so a flood of requests makes no flood of notices).
    """

    def __init__(self, count=5, window=30.0):
        self.count = count
        self.window = window
        self._seen = {}
        self._warned = set()

    def check(self, key, now):
        key = key.lower()
        times = self._seen.setdefault(key, collections.deque())
        while times and now - times[0] >= self.window:
            times.popleft()
        if not times:
            self._warned.discard(key)
        if len(times) < self.count:
            times.append(now)
            return "allow"
        if key in self._warned:
            return "drop"
        self._warned.add(key)
        return "warn"

    def forget_idle(self, now):
        """Drops the keys with nothing in their window, so many one-off nicks cost nothing."""
        for key in [k for k, t in self._seen.items() if not t or now - t[-1] >= self.window]:
            del self._seen[key]
            self._warned.discard(key)
