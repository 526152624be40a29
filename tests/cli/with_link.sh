#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Makes the symbolic link $2 -> $1, then runs the command: with_link.sh TARGET LINK command...
ln -s "$1" "$2" || exit 99
shift 2
exec "$@"
