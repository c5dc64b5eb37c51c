#!/usr/bin/env bash
# The manual pages and the bash completion against the tool and the header:
# every option --help shows appears in the tool's manual page and the other way
# round, and so does every -t and -s keyword; the completion offers every
# option and keyword, and completes them; the C API's page names every export
# of the header and every status code.
# man_page.sh TOOL MANPAGE COMPLETION [HEADER API_MANPAGE]
set -euo pipefail
tool=$1 page=$2 completion=$3 header=${4:-} api_page=${5:-}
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
page_text=$(sed 's/\\-/-/g' "$page")
for w in $types $strings; do
  grep -qE -- "(^|[^a-z-])$w([^a-z-]|\$)" <<<"$page_text" || { echo "$page lacks the keyword $w"; fail=1; }
done
for section in "DMI TYPES" "STRING KEYWORDS" "DUMP FORMATS" "JSON" "EXIT STATUS" "FILES" "EXAMPLES"; do
  grep -qx "\.SH $section" "$page" || { echo "$page lacks the section $section"; fail=1; }
done
for f in /sys/firmware/dmi/tables/DMI /sys/firmware/dmi/tables/smbios_entry_point /dev/mem; do
  grep -qF -- "$f" "$page" || { echo "$page lacks $f"; fail=1; }
done

if [ -n "$header" ]; then
  # Every exported function and every status code of the header, named in the page.
  exports=$(grep -E '^NIMRA_HARDWARE_API ' "$header" | grep -oE '[A-Za-z_][A-Za-z0-9_]*\(' | tr -d '(' | sort -u)
  codes=$(grep -oE '^ *NIMRA_STATUS_[A-Z_]+' "$header" | tr -d ' ' | sort -u)
  [ "$(wc -w <<<"$exports")" -ge 10 ] && [ -n "$codes" ] || { echo "no exports found in $header"; fail=1; }
  for name in $exports $codes; do
    grep -qE "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|\$)" "$api_page" || { echo "$api_page lacks $name"; fail=1; }
  done
  man -l "$api_page" >/dev/null 2>&1 || { echo "man cannot render $api_page"; fail=1; }
fi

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
# --opt=VALUE: split at '=' (bash's default word breaks) and whole.
[ "$(complete_words nimra-smbios --type = mem)" = memory ] || { echo "--type=mem does not complete"; fail=1; }
[ "$(complete_words nimra-smbios --type =)" = "$(complete_words nimra-smbios --type '')" ] ||
  { echo "--type= does not offer the keywords"; fail=1; }
[ "$(complete_words nimra-smbios --string=system-u)" = --string=system-uuid ] ||
  { echo "--string=system-u (one word) does not complete"; fail=1; }
[ "$fail" -eq 0 ] && echo "manual pages and completion match the tool and the header"
exit "$fail"
