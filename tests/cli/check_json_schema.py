#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Validates JSON results against the published schema (python3-jsonschema):
check_json_schema.py SCHEMA RESULTS. A copy with a point's coordinate taken
out and one of another version must be refused, so that the check can fail."""
import copy
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1], encoding="utf-8"))
results = json.load(open(sys.argv[2], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
validator.validate(results)
if not results["points"] or not results["observations"]:
    sys.exit("the results hold no points or no observations")

broken = copy.deepcopy(results)
del broken["points"][0]["x"]
other = copy.deepcopy(results)
other["version"] = 2
for name, wrong in (("a point without x", broken), ("version 2", other)):
    if validator.is_valid(wrong):
        sys.exit("the schema takes " + name)
print("valid: %d points, %d observations" % (len(results["points"]), len(results["observations"])))
