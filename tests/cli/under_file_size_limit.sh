#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs a command with files limited to $1 blocks: under_file_size_limit.sh N command...
ulimit -f "$1" || exit 99
shift
exec "$@"
