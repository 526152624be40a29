#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Makes the file $1 of $2 bytes that take no room on disk, then runs the
# command: with_sparse_file.sh NAME SIZE command...
truncate -s "$2" "$1" || exit 99
shift 2
exec "$@"
