#!/usr/bin/env python3
"""Block processing written plainly with NumPy, as a yardstick for `veltrim-cli process`.

Usage: process_numpy.py PROJECT.json BLOCKS
PROJECT.json is the output of `veltrim-cli show PROJECT --json`; BLOCKS the raw block file
(8 x BlockSize float32 volts per block, channel after channel). Prints the averaged 1x readings
of the response channels so that both programs can be seen to agree.
"""
import json
import sys

import numpy as np

WINDOW_FACTORS = {0: (1.0, 1.0), 1: (2.0, 1.5), 2: (3.55, 2.96), 3: (2.79, 2.0)}


def window(kind, n):
    x = 2 * np.pi * np.arange(n) / n
    if kind == 1:
        return 0.5 - 0.5 * np.cos(x)
    if kind == 2:
        return (0.2810639 - 0.5208972 * np.cos(x) + 0.1980399 * np.cos(2 * x)) / 3.55 / 0.2810639
    if kind == 3:
        return 0.35875 - 0.48829 * np.cos(x) + 0.14128 * np.cos(2 * x) - 0.01168 * np.cos(3 * x)
    return np.ones(n)


def spectrum_scale(ch, window_kind):
    units, integration, kind = ch["integration_units"], ch["integration"], ch["type"]
    g0 = 386.0 if units in (0, 2) else 9805.0 if units in (1, 3) else 1.0
    d0 = 1000.0 if units in (0, 1) else 1.0 if units in (2, 3) else 1.0
    if integration == 1:
        k = d0 / np.pi if kind == 1 else np.sqrt(2) * g0 / (2 * np.pi)
    elif integration == 2:
        k = 2 * np.sqrt(2) * d0 * g0 / (2 * np.pi) ** 2
    else:
        k = 1.0
    base = ch["eu_per_volt"] * WINDOW_FACTORS[window_kind][0] * k
    return base if kind == 0 else np.sqrt(2) * base if kind == 1 else 2 * np.sqrt(2) * base


def low_cut(ch, df, analyzer):
    if ch["integration"] == 1:
        line = np.round(analyzer["low_cutoff_single"] / df)
    elif ch["integration"] == 2:
        line = np.round(analyzer["low_cutoff_double"] / df)
    else:
        line = 4 if 2 <= ch["type"] <= 4 else 1
    return max(int(line), 1)


def block_speed(t, level, fs, pulses):
    below, rearm = t < level, t > 0.9 * level
    events = np.flatnonzero(below | rearm)
    events = events[events >= 1]
    kinds = below[events]
    crossing = events[1:][kinds[1:] & ~kinds[:-1]]
    if len(crossing) < 2 or pulses <= 0:
        return 0.0, 0.0
    x, prev = t[crossing], t[crossing - 1]
    with np.errstate(divide="ignore", invalid="ignore"):
        f = np.where(x != prev, np.abs((level - x) / (prev - x)), 0.0)
    f[f > 1] = 0
    q = crossing - f
    rates = 60.0 / (np.diff(q) / fs)
    shaft_hz = (len(q) - 1) / ((q[-1] - q[0]) / fs) / pulses
    return rates.mean() / pulses, shaft_hz


def fit(x, weights, c, s):
    """The sinusoid at the tables' frequency in x (already weighted), as amplitude e^(j phase)."""
    m = np.array([[np.dot(weights, c * c), np.dot(weights, c * s)],
                  [np.dot(weights, c * s), np.dot(weights, s * s)]])
    a, b = np.linalg.solve(m, [np.dot(x, c), np.dot(x, s)])
    return a - 1j * b


def whole_turns(n, cycles):
    """Trapezoid weights over the most whole turns the record holds, centred in it."""
    span = np.floor((n - 1) * cycles) / cycles
    t0 = (n - 1 - span) / 2
    t1 = t0 + span
    a, b = int(np.ceil(t0)), int(np.floor(t1))
    fa, fb = a - t0, t1 - b
    w = np.zeros(n)
    w[a:b + 1] = 1
    w[a] = 0.5 + fa - fa * fa / 2
    w[b] = 0.5 + fb - fb * fb / 2
    if a > 0:
        w[a - 1] = fa * fa / 2
    if b + 1 < n:
        w[b + 1] = fb * fb / 2
    return w


def main():
    project = json.load(open(sys.argv[1]))
    analyzer, channels = project["analyzer"], project["channels"]
    n, fmax, averages = analyzer["block_size"], analyzer["analysis_frequency"], analyzer["averages"]
    lines, df, fs = round(n / 2.56), 2.56 * fmax / n, 2.56 * fmax
    win_kind = analyzer["fft_window"]
    win, noise = window(win_kind, n), WINDOW_FACTORS[win_kind][1]
    tach = next(c for c in channels if c["type"] == 5)
    used = [c for c in channels if c["type"] not in (5, 6)]
    raw = np.fromfile(sys.argv[2], dtype="<f4").reshape(-1, 8, n)
    speeds, overall, amp, phase = [], {}, {}, {}
    freqs = np.arange(lines) * df
    for block in raw:
        r = block[tach["number"] - 1].astype(np.float64)
        v_tach = r - r.mean()
        level = tach["trigger_volts"]
        speed, shaft_hz = block_speed(v_tach * tach["eu_per_volt"], level, fs,
                                      tach["pulses_per_rev"])
        speeds = (speeds + [speed])[-averages:]
        avg_speed = np.mean(speeds)
        s = int(round(speed / 60 / df))
        s = 0 if s > lines else s
        if s >= 1:
            angle = 2 * np.pi * shaft_hz / fs * np.arange(n)
            cos, sin = np.cos(angle), np.sin(angle)
            turns = whole_turns(n, shaft_hz / fs)
            tach_1x = fit(v_tach * turns, turns, cos, sin)
        for ch in used:
            c = ch["number"]
            v = block[c - 1].astype(np.float64)
            v = v - v.mean()
            x = np.fft.rfft(v * win)
            p = 2 * np.abs(x[: n // 2]) ** 2 / n**2
            p[0] /= 2
            cut = low_cut(ch, df, analyzer)
            p[:cut] = 0
            a = np.sqrt(p[:lines]) * spectrum_scale(ch, win_kind)
            order = ch["integration"]
            if order:
                a[1:] /= freqs[1:] ** order
            t = v * ch["eu_per_volt"]
            spectral = np.sqrt(np.sum(a**2) / noise)
            rms = np.sqrt(np.mean(t**2))
            kind = ch["type"]
            o = (spectral if order else rms) if kind == 0 else (
                spectral if order else np.sqrt(2) * rms) if kind == 1 else np.ptp(t)
            overall.setdefault(c, []).append(o)
            overall[c] = overall[c][-averages:]
            if avg_speed > 0 and s > cut:
                # The 1x at the block's own shaft frequency: a fit windowed as the spectrum is,
                # or over whole turns without a window.
                one_x = fit(v * win, win, cos, sin) if win_kind else fit(v * turns, turns, cos, sin)
                amplitude = abs(one_x) * spectrum_scale(ch, 0) / np.sqrt(2)
                amplitude = amplitude / shaft_hz ** order if order else amplitude
                angle = np.degrees(np.angle(tach_1x) - np.angle(one_x))
                angle += (180 if level < 0 else 0) + 90 * order
                angle = angle - 360 if angle > 360 else angle + 360 if angle < 0 else angle
            else:
                amplitude, angle = 0.0, 0.0
            amp.setdefault(c, []).append(amplitude * np.exp(1j * np.radians(angle)))
            amp[c] = amp[c][-averages:]
    for ch in used:
        mean = np.mean(amp[ch["number"]])
        print(f"channel {ch['number']}: speed {np.mean(speeds):.2f} overall {np.mean(overall[ch['number']]):.4f} "
              f"1x {abs(mean):.4f} @ {np.degrees(np.angle(mean)) % 360:.2f}")


if __name__ == "__main__":
    main()
