# Turns a program's --help text into manual page text, filled by the formatter. Blocks are the
# paragraphs between blank lines; the first block holds the usage lines.
#   part=synopsis     the usage lines, each a paragraph of its own
#   part=prose        the blocks that are plain text
#   part=options      the blocks that list options (a heading such as "Faults:" becomes a
#                     subsection; "Options:" is the section itself)
#   part=commands     "NAME<tab>SUMMARY" for each entry under "Commands:"
#   part=all          every block after the usage, in order
# In a listing, an entry is a line indented by two spaces: its tag, then two or more spaces and
# its text; more deeply indented lines go on with the text.
BEGIN { RS = "" }

function esc(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    return s
}
# A line that starts with a control character would be read as a request.
function line(s) {
    if (s ~ /^[.']/) s = "\\&" s
    print s
}
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function is_heading(s) { return s ~ /^[A-Z][A-Za-z ]*:$/ }
function is_listing(block,    first) {
    first = substr(block, 1, index(block "\n", "\n") - 1)
    return is_heading(first) || first ~ /^  [^ ]/
}
# Spaces inside [...] are kept from breaking so that an optional group stays on one line.
function synopsis(s,    out, i, c, depth) {
    s = esc(s)
    depth = 0
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "[") depth++
        if (c == "]") depth--
        out = out ((c == " " && depth > 0) ? "\\ " : c)
    }
    return out
}
# Prose after an earlier block, or after a listing, starts a paragraph; the first text of a
# section and a listing need none.
function prose(s) {
    if (pending) print ".PP"
    pending = 0
    line(s)
}
function emit_block(block,    n, lines, i, l, tag, text, column, inentry) {
    n = split(block, lines, "\n")
    column = 0
    inentry = 0
    pending = emitted++ > 0
    for (i = 1; i <= n; i++) {
        l = lines[i]
        if (is_heading(l) && i == 1) {
            if (l != "Options:") print ".SS " esc(substr(l, 1, length(l) - 1))
            pending = 0
            continue
        }
        if (l ~ /^  [^ ]/) {
            l = substr(l, 3)
            if (match(l, /   *[^ ]/)) {
                tag = substr(l, 1, RSTART - 1)
                text = substr(l, RSTART + RLENGTH - 1)
                column = RSTART + RLENGTH - 1
            } else if (column > 0 && substr(l, column - 1, 1) == " ") {
                tag = trim(substr(l, 1, column - 1))
                text = substr(l, column)
            } else {
                tag = l
                text = ""
            }
            pending = 0
            print ".TP"
            line("\\fB" esc(tag) "\\fR")
            if (text != "") line(esc(text))
            inentry = 1
        } else if (l ~ /^   / && inentry) {
            line(esc(trim(l)))
        } else {
            pending = pending || inentry
            inentry = 0
            column = 0
            prose(esc(trim(l)))
        }
    }
}

NR == 1 {
    if (part == "synopsis") {
        n = split($0, lines, "\n")
        text = ""
        for (i = 1; i <= n; i++) {
            l = lines[i]
            if (l ~ /^Usage: /) {
                if (text != "") { line(synopsis(text)); print ".br" }
                text = substr(l, 8)
            } else {
                text = text " " trim(l)
            }
        }
        if (text != "") line(synopsis(text))
    }
    next
}
part == "prose" && !is_listing($0) { emit_block($0) }
part == "options" && is_listing($0) && $0 !~ /^Commands:/ { emit_block($0) }
part == "all" { emit_block($0) }
part == "commands" && $0 ~ /^Commands:\n/ {
    n = split($0, lines, "\n")
    for (i = 2; i <= n; i++) {
        if (match(lines[i], /^  [a-z][a-z-]* +/)) {
            name = trim(substr(lines[i], 1, RLENGTH))
            print name "\t" substr(lines[i], RLENGTH + 1)
        }
    }
}
