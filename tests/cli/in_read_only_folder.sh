#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# in_read_only_folder.sh FOLDER FILE command...: moves FILE (of the working
# folder) into a new FOLDER, lets anyone write FILE and the working folder
# but no one FOLDER, and runs the command there (as nobody when run as root,
# whom no permission stops). Then FOLDER may be written again, so that the
# test's folder can be removed; ends with the command's exit status.
folder=$1
file=$2
shift 2
mkdir "$folder" && mv "$file" "$folder/" && chmod 0666 "$folder/$file" && chmod 0777 . || exit 99
chmod 0555 "$folder" || exit 99
if [ "$(id -u)" = 0 ]; then
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
else
  "$@"
fi
code=$?
chmod 0755 "$folder"
exit "$code"
