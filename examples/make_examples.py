#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the bundled example observation files (GBK, CR LF) from true
coordinates with field-like noise. Run it again to reproduce them exactly:
the random generator is seeded.

  导线网.txt     planar network: 12 points, 3 known, directions and distances
  水准网.txt     levelling network: 9 benchmarks, 2 known heights, closed loops
  平差易数据.txt third-party data file, format 6: a small network with
                 directions, distances and trigonometric height differences
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20261215)


def dms(angle_deg):
    """Degrees -> ddd.mmss text with whole seconds."""
    total = int(round(angle_deg * 3600.0)) % (360 * 3600)
    d, rest = divmod(total, 3600)
    m, s = divmod(rest, 60)
    return "%d.%02d%02d" % (d, m, s)


def azimuth_deg(p, q):
    a = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
    return a % 360.0


def dist(p, q):
    return math.hypot(q[0] - p[0], q[1] - p[1])


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("gbk"))


# --- planar network --------------------------------------------------------
# True coordinates (X north, Y east), metres, a Gauss-Krueger zone with the
# usual 500 km false easting.
planar = {
    "GPS01": (3381520.412, 512230.874),
    "GPS02": (3381962.305, 513017.661),
    "GPS03": (3380874.950, 513455.208),
    "导1": (3381215.776, 512604.130),
    "导2": (3381608.240, 512788.517),
    "导3": (3381410.038, 513198.472),
    "导4": (3381037.611, 512950.904),
    "导5": (3380780.124, 512493.351),
    "图根1": (3381905.553, 512495.086),
    "图根2": (3381298.689, 513701.320),
    "图根3": (3380612.847, 512992.645),
    "图根4": (3381735.902, 513383.119),
}
known_planar = ["GPS01", "GPS02", "GPS03"]
# Each station's direction set, first target is the zero direction.
sets = {
    "GPS01": ["导1", "图根1", "导2"],
    "GPS02": ["图根4", "导2", "图根1"],
    "GPS03": ["导3", "图根2", "图根3", "导4"],
    "导1": ["GPS01", "导2", "导4", "导5"],
    "导2": ["导1", "GPS01", "图根1", "GPS02", "导3"],
    "导3": ["导2", "图根4", "图根2", "GPS03", "导4"],
    "导4": ["导1", "导3", "GPS03", "图根3", "导5"],
    "导5": ["导1", "导4", "图根3"],
    "图根1": ["GPS01", "GPS02", "导2"],
    "图根2": ["导3", "GPS03"],
    "图根3": ["导5", "导4", "GPS03"],
    "图根4": ["GPS02", "导3"],
}
SIGMA_DIRECTION = 1.5  # arc seconds
SIGMA_DIST_CONST = 2.0  # mm
SIGMA_DIST_PPM = 2.0  # mm/km

lines = ["%.1f,%.1f,%.1f" % (SIGMA_DIRECTION, SIGMA_DIST_CONST, SIGMA_DIST_PPM)]
for name in known_planar:
    x, y = planar[name]
    lines.append("%s,%.3f,%.3f" % (name, x, y))
measured = set()
for station, targets in sets.items():
    lines.append(station)
    p = planar[station]
    first = azimuth_deg(p, planar[targets[0]])
    for target in targets:
        q = planar[target]
        noise = rng.gauss(0.0, SIGMA_DIRECTION) / 3600.0 if target != targets[0] else 0.0
        reading = azimuth_deg(p, q) - first + noise
        lines.append("%s,L,%s" % (target, dms(reading)))
    for target in targets:
        pair = frozenset((station, target))
        # Most lines are measured once; a few from both ends, as in the field.
        if pair in measured and rng.random() > 0.25:
            continue
        measured.add(pair)
        d = dist(p, planar[target])
        sigma_mm = SIGMA_DIST_CONST + SIGMA_DIST_PPM * d / 1000.0
        lines.append("%s,S,%.3f" % (target, d + rng.gauss(0.0, sigma_mm) / 1000.0))
write("导线网.txt", lines)

# --- levelling network -----------------------------------------------------
heights = {
    "BM1": 45.372, "BM2": 52.118, "导1": 47.905, "导2": 49.266, "导3": 53.480,
    "导4": 51.027, "导5": 44.811, "图根1": 46.652, "图根4": 55.903,
}
known_heights = ["BM1", "BM2"]
runs = [  # start, end, length (km)
    ("BM1", "导1", 1.2), ("导1", "导5", 0.9), ("导5", "导4", 1.4), ("导4", "导1", 1.1),
    ("导1", "导2", 1.0), ("导2", "图根1", 0.7), ("图根1", "BM1", 1.3), ("导2", "导3", 1.1),
    ("导3", "导4", 0.8), ("导3", "图根4", 0.9), ("图根4", "BM2", 1.5), ("BM2", "导2", 1.6),
]
SIGMA_KM = 3.0  # mm per km of levelling
lines = ["%s,%.3f" % (name, heights[name]) for name in known_heights]
for a, b, km in runs:
    h = heights[b] - heights[a] + rng.gauss(0.0, SIGMA_KM * math.sqrt(km)) / 1000.0
    lines.append("%s,%s,%.4f,%.1f" % (a, b, h, km))
write("水准网.txt", lines)

# --- third-party data file, format 6 ---------------------------------------
points = {  # X, Y, H
    "A01": (3372045.617, 498320.442, 121.305),
    "A02": (3372688.104, 498905.317, 118.772),
    "P1": (3372301.950, 498786.205, 124.614),
    "P2": (3372610.377, 498431.864, 129.058),
    "P3": (3372012.733, 498957.120, 116.441),
    "P4": (3372402.814, 499218.658, 120.903),
}
codes = {"A01": "11", "A02": "11"}
observed = {
    "A01": ["P2", "P1", "P3"],
    "A02": ["P4", "P1", "P2"],
    "P1": ["A01", "P2", "A02", "P4", "P3"],
    "P2": ["A01", "A02", "P1"],
    "P3": ["A01", "P1", "P4"],
    "P4": ["P3", "P1", "A02"],
}
lines = ["[NET]", "MO:1.8", "MS:2", "MR:2", "Format:6", "[STATION]"]
for name, (x, y, h) in points.items():
    code = codes.get(name, "00")
    if code == "11":
        lines.append("%s,%s,%.3f,%.3f,%.3f" % (name, code, x, y, h))
    else:
        lines.append("%s,%s,,," % (name, code))
lines.append("[OBSER]")
for station, targets in observed.items():
    p = points[station]
    first = azimuth_deg(p, points[targets[0]])
    for target in targets:
        q = points[target]
        noise = rng.gauss(0.0, 1.8) / 3600.0 if target != targets[0] else 0.0
        reading = azimuth_deg(p, q) - first + noise
        d = dist(p, q) + rng.gauss(0.0, 2.0 + 2.0 * dist(p, q) / 1000.0) / 1000.0
        h = q[2] - p[2] + rng.gauss(0.0, 8.0 * dist(p, q) / 1000.0) / 1000.0
        lines.append("%s,%s,%s,%.4f,%.4f" % (station, target, dms(reading), d, h))
write("平差易数据.txt", lines)
