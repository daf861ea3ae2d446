#!/usr/bin/env bash
# Writes the manual page of a program: the synopsis, description and options come from its
# --help text (and, for a program with commands, from each command's), so the page says what the
# program says; the sections help has no room for (EXIT STATUS, FILES, ENVIRONMENT, EXAMPLES,
# SEE ALSO) come from docs/man/NAME.sections.
# Usage: man_page.sh PROGRAM NAME SUMMARY VERSION DATE SECTIONS OUT
set -euo pipefail
program=$1 name=$2 summary=$3 version=$4 date=$5 sections=$6 out=$7
convert=$(dirname "$0")/help_to_roff.awk

roff() { awk -v part="$1" -f "$convert"; }
esc() { sed 's/\\/\\e/g; s/-/\\-/g'; }

help=$("$program" --help)
{
    echo ".TH $(echo "$name" | tr a-z A-Z) 1 $date \"rq810 $version\" \"User Commands\""
    echo ".SH NAME"
    echo "$name \\- $(echo "$summary" | esc)"
    echo ".SH SYNOPSIS"
    roff synopsis <<<"$help"
    echo ".SH DESCRIPTION"
    roff prose <<<"$help"
    if grep -q '^Commands:$' <<<"$help"; then
        echo ".SH COMMANDS"
        roff commands <<<"$help" | while IFS=$'\t' read -r command what; do
            echo ".SS $(echo "$command" | esc)"
            echo "$what" | esc
            text=$("$program" "$command" --help)
            echo ".PP"
            roff synopsis <<<"$text"
            echo ".PP"
            roff all <<<"$text"
        done
    fi
    options=$(roff options <<<"$help")
    if [ -n "$options" ]; then
        echo ".SH OPTIONS"
        echo "$options"
    fi
    # Comment lines are left out; ".so FILE" brings in a part the pages share.
    awk -v dir="$(dirname "$sections")" '
        /^\.\\"/ { next }
        /^\.so / {
            while ((getline part < (dir "/" $2)) > 0) if (part !~ /^\.\\"/) print part
            close(dir "/" $2)
            next
        }
        { print }' "$sections"
} >"$out.tmp"
mv "$out.tmp" "$out"
