# SPDX-License-Identifier: Apache-2.0
# Shared by scripts/screenshots and scripts/screenshots-workbench: the
# language of the pictures, given as --lang en|zh, set as a user's locale
# sets it; SHOTS_SUBFOLDER is where under out/screenshots they go, and
# SHOTS_LANG the language for the scripts' own choices (where a tab lies).
# shellcheck shell=bash

choose_screenshot_language() {
  SHOTS_LANG=zh
  while [ "$#" -gt 0 ]; do
    case "$1" in
      --lang) SHOTS_LANG="${2:-}"; shift 2 || { echo "--lang takes en or zh" >&2; exit 1; } ;;
      *) echo "usage: $0 [--lang en|zh]" >&2; exit 1 ;;
    esac
  done
  case "$SHOTS_LANG" in
    zh) export LANG=zh_CN.UTF-8 LANGUAGE=zh_CN; SHOTS_SUBFOLDER="" ;;
    en) export LANG=en_US.UTF-8 LANGUAGE=en; SHOTS_SUBFOLDER="/en" ;;
    *) echo "--lang takes en or zh" >&2; exit 1 ;;
  esac
  unset LC_ALL LC_MESSAGES
  export SHOTS_LANG
}
