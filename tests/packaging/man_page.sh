#!/usr/bin/env bash
# The manual page and the bash completion against the tool itself: every option
# --help shows appears in the manual page and the other way round; the
# completion offers every option and every -t and -s keyword, and completes them.
# man_page.sh TOOL MANPAGE COMPLETION
set -euo pipefail
tool=$1 page=$2 completion=$3
fail=0

# Options of --help: the option column of lines starting with spaces and a dash.
help_options=$("$tool" --help | grep -E '^ +-' | grep -oE '^ +(-[A-Za-z], )?--[a-z-]+' | grep -oE -- '--?[A-Za-z-]+' | sort -u)
# Options of the page: the tag line after each .TP.
man_options=$(awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' "$page" | sed 's/\\-/-/g' |
  grep -oE -- '(^|[ "])--?[A-Za-z][a-z-]*' | grep -oE -- '--?[A-Za-z-]+' | sort -u)
if [ "$help_options" != "$man_options" ]; then
  echo "options of --help and of $page differ (< --help, > page):"
  diff <(echo "$help_options") <(echo "$man_options") || true
  fail=1
fi
[ -n "$help_options" ] || { echo "no options found in --help"; fail=1; }
man -l "$page" >/dev/null 2>&1 || { echo "man cannot render $page"; fail=1; }

# The keywords, as the tool lists them when -t or -s has no value.
types=$("$tool" -t 2>&1 | sed -n 's/^  //p' || true)
strings=$("$tool" -s 2>&1 | sed -n 's/^  //p' || true)
[ -n "$types" ] && [ -n "$strings" ] || { echo "the tool lists no keywords"; fail=1; }
words=$(tr -s ' \t' '\n\n' <"$completion")
for w in $help_options $types $strings; do
  grep -qxF -- "$w" <<<"$words" || grep -qF -- "'$w" <<<"$words" || grep -qF -- "$w'" <<<"$words" ||
    { echo "completion lacks $w"; fail=1; }
done
# shellcheck disable=SC1090
source "$completion"
complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _nimra_smbios; echo "${COMPREPLY[*]}"; }
[ "$(complete_words nimra-smbios -t mem)" = memory ] || { echo "-t mem does not complete to memory"; fail=1; }
[ "$(complete_words nimra-smbios --string system-u)" = system-uuid ] || { echo "-s system-u does not complete"; fail=1; }
[ "$(complete_words nimra-smbios --ide)" = --identity ] || { echo "--ide does not complete"; fail=1; }
[ "$fail" -eq 0 ] && echo "manual page and completion match the tool"
exit "$fail"
