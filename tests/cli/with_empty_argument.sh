#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs the command with one more argument, an empty one: with_empty_argument.sh command...
exec "$@" ""
