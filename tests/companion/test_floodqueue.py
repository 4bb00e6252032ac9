# The one queue every line to the server goes through, and the per-user limiter.
import pytest

from jinglor_companion.floodqueue import FloodQueue, RateLimiter


def run(schedule, until, step=0.1, burst=5, interval=2.0):
    """Puts lines at the given times, pumps every `step` seconds; returns the send times."""
    sent = []
    now = [0.0]
    q = FloodQueue(lambda item: sent.append((now[0], item)), burst=burst, interval=interval)
    pending = sorted(schedule)
    t = 0.0
    while t <= until + 1e-9:
        now[0] = round(t, 6)
        while pending and pending[0][0] <= now[0] + 1e-9:
            q.put(pending.pop(0)[1], now[0])
        q.pump(now[0])
        t += step
    return sent, q


def max_in_window(times, window):
    return max(sum(1 for u in times if t <= u < t + window) for t in times)


@pytest.mark.parametrize("lines, burst, interval", [(50, 5, 2.0), (12, 5, 2.0), (30, 3, 1.0), (8, 1, 0.5)])
def test_burst_then_one_line_per_interval(lines, burst, interval):
    sent, q = run([(0.0, i) for i in range(lines)], until=lines * interval + 1, burst=burst,
                  interval=interval)
    times = [t for t, _ in sent]
    assert [item for _, item in sent] == list(range(lines))  # nothing lost, in order
    assert times[:burst] == [0.0] * burst
    gaps = [b - a for a, b in zip(times[burst:], times[burst + 1:])]
    assert all(g >= interval - 1e-6 for g in gaps)
    # Any window of w seconds carries at most burst + w / interval lines.
    for w in (1.0, 5.0, 20.0):
        assert max_in_window(times, w) <= burst + w / interval + 1e-6
    assert len(q) == 0


def test_quiet_time_refills_the_burst_but_no_more():
    schedule = [(0.0, i) for i in range(5)] + [(60.0, i) for i in range(5, 12)]
    sent, _ = run(schedule, until=80)
    late = [t for t, i in sent if i >= 5]
    assert late[:5] == [60.0] * 5
    assert late[5] >= 62.0 - 1e-6 and late[6] >= 64.0 - 1e-6


def test_a_full_queue_drops_and_counts():
    sent = []
    q = FloodQueue(sent.append, burst=1, interval=2.0, limit=3)
    results = [q.put(i, 0.0) for i in range(6)]
    assert results == [True, True, True, True, False, False]
    assert sent == [0] and len(q) == 3 and q.dropped == 2


def test_pump_says_when_the_next_line_is_due():
    q = FloodQueue(lambda item: None, burst=2, interval=2.0)
    for i in range(4):
        q.put(i, 0.0)
    assert q.pump(0.0) == pytest.approx(2.0)
    assert q.pump(1.5) == pytest.approx(0.5)
    assert q.pump(10.0) is None


@pytest.mark.parametrize("times, verdicts", [
    ([0, 1, 2, 3, 4], ["allow"] * 5),
    ([0, 1, 2, 3, 4, 5, 6, 7], ["allow"] * 5 + ["warn", "drop", "drop"]),
    # Once the first request leaves the window there is room for one more, then one warning.
    ([0, 1, 2, 3, 4, 30, 30.5], ["allow"] * 5 + ["allow", "warn"]),
    ([0, 1, 2, 3, 4, 5, 40, 41, 42, 43, 44, 45], ["allow"] * 5 + ["warn"] + ["allow"] * 5 + ["warn"]),
])
def test_rate_limiter_per_user(times, verdicts):
    r = RateLimiter(5, 30.0)
    assert [r.check("Bob", t) for t in times] == verdicts


def test_rate_limiter_keeps_users_apart_and_folds_case():
    r = RateLimiter(2, 30.0)
    assert [r.check(n, 0) for n in ["bob", "BOB", "carol", "Bob", "carol", "carol"]] == \
        ["allow", "allow", "allow", "warn", "allow", "warn"]
    r.forget_idle(100.0)
    assert r.check("bob", 100.0) == "allow"
