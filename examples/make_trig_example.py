#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the bundled example of trigonometric heights (GBK, CR LF) from
true coordinates and heights with field-like noise; seeded, so that a run
again reproduces it exactly.

  三角高程网.txt  planar file with a total station's pointings: 7 points,
                  2 known in X, Y and H, directions, zenith angles and
                  slope distances with instrument and target heights,
                  most sides observed from both ends (对向观测)

The zenith angles and slope distances are those of a spherical earth
(R = 6371008.7714 m) with a line of sight bent by refraction k = 0.13.
The coordinates are those of a plane at the survey's mean height (100 m),
as a local engineering system has them: the horizontal distances reduced
from the slope distances (S sin z, meaned over both ends) lie in it.
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20270104)
R = 6371008.7714
K = 0.13
SIGMA_DIRECTION = 2.0   # ″
SIGMA_ZENITH = 2.0      # ″
SIGMA_CONST = 2.0       # mm
SIGMA_PPM = 2.0         # mm/km

points = {  # X north, Y east, H
    "K1": (3381520.412, 512230.874, 86.093),
    "K2": (3381962.305, 513017.661, 112.540),
    "T1": (3381215.776, 512604.130, 95.318),
    "T2": (3381608.240, 512788.517, 131.072),
    "T3": (3381410.038, 513198.472, 118.655),
    "T4": (3381037.611, 512950.904, 77.914),
    "T5": (3381905.553, 512495.086, 103.206),
}
known = ["K1", "K2"]
stations = {
    "K1": ["T1", "T2", "T5"],
    "K2": ["T5", "T2", "T3"],
    "T1": ["K1", "T2", "T4"],
    "T2": ["K1", "T5", "K2", "T3", "T1"],
    "T3": ["T2", "K2", "T4"],
    "T4": ["T1", "T3"],
    "T5": ["K1", "K2"],
}


def dms(angle_deg):
    """Degrees -> ddd.mmsss text with tenths of a second."""
    total = int(round(angle_deg * 36000.0)) % (360 * 36000)
    d, rest = divmod(total, 36000)
    m, s = divmod(rest, 600)
    return "%d.%02d%03d" % (d, m, s)


def azimuth_deg(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0])) % 360.0


PLANE_HEIGHT = 100.0


def pointing(p, q, i, v):
    """Zenith angle (degrees) and slope distance from instrument to target."""
    arc = math.hypot(q[0] - p[0], q[1] - p[1])
    angle = arc / (R + PLANE_HEIGHT)
    ay = R + p[2] + i
    bx = (R + q[2] + v) * math.sin(angle)
    by = (R + q[2] + v) * math.cos(angle)
    chord = math.hypot(bx, by - ay)
    zenith = math.acos((by - ay) / chord) - chord * K / (2.0 * R)
    return math.degrees(zenith), chord


lines = ["%.1f,%.1f,%.1f,%.1f" % (SIGMA_DIRECTION, SIGMA_CONST, SIGMA_PPM, SIGMA_ZENITH)]
for name in known:
    x, y, h = points[name]
    lines.append("%s,%.3f,%.3f,%.3f" % (name, x, y, h))
for station, targets in stations.items():
    p = points[station]
    i = round(rng.uniform(1.40, 1.65), 3)
    lines.append(station)
    zero = azimuth_deg(p, points[targets[0]])
    for t in targets:
        q = points[t]
        reading = azimuth_deg(p, q) - zero + rng.gauss(0.0, SIGMA_DIRECTION) / 3600.0
        lines.append("%s,L,%s" % (t, dms(reading % 360.0)))
    for t in targets:
        q = points[t]
        v = round(rng.uniform(1.50, 2.00), 3)
        z, s = pointing(p, q, i, v)
        z += rng.gauss(0.0, SIGMA_ZENITH) / 3600.0
        s += rng.gauss(0.0, (SIGMA_CONST + SIGMA_PPM * s / 1000.0) / 1000.0)
        lines.append("%s,Z,%s,%.3f,%.3f" % (t, dms(z), v, i))
        lines.append("%s,SD,%.4f,%.3f,%.3f" % (t, s, v, i))

with open(os.path.join(HERE, "三角高程网.txt"), "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("gbk"))
