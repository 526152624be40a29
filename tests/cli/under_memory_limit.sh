#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Runs a command with its address space limited to $1 KiB: under_memory_limit.sh N command...
ulimit -v "$1" || exit 99
shift
exec "$@"
