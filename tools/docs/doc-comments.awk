# Doxygen input filter: prints a header written in this tree's comment style with the comments
# that document something marked for Doxygen, so the headers themselves stay as they are. Lines
# are only changed, never added or removed, so Doxygen's line numbers are the header's.
#   - A comment directly above a declaration documents it; when it heads a run of
#     declarations (no blank line between them, as with a setter and its getter), it documents
#     every one of them (a member group: Doxygen's DISTRIBUTE_GROUP_DOC hands it on).
#   - A comment after a declaration on the same line documents that declaration.
#   - The overview comment at the top of a header documents the class the header is named
#     after, unless the class has a comment of its own.
#   - Section titles ("// --- Items ---", "// PelmoraTabCtrl::Draw") and comments above a blank
#     line stay plain comments.
function is_comment(s) { return s ~ /^[ \t]*\/\// }
# "// --- Items ---" names a section of a class, "// PelmoraTabCtrl::Draw" the interface the
# overrides below come from (they keep its documentation); neither documents anything.
function is_title(s) { return s ~ /^[ \t]*\/\/ ---/ || s ~ /^[ \t]*\/\/ [A-Za-z_]+(::[A-Za-z_]+)+[ \t]*$/ }
function is_blank(s) { return s ~ /^[ \t]*$/ }
# Lines that end a run of declarations, or that a comment above cannot document.
function is_stop(s) {
    return is_blank(s) || is_comment(s) || s ~ /^[ \t]*#/ || s ~ /^[ \t]*(public|protected|private)[ \t]*:/ ||
           s ~ /^[ \t]*}/
}
function opens(s,   t) { t = s; return gsub(/{/, "{", t) - gsub(/}/, "}", t) }
function has_trailing(s) { return !is_comment(s) && s ~ /[;,{][ \t]*\/\/ / && s !~ /"[^"]*\/\/[^"]*"/ }
function to_doc(s) { sub(/\/\//, "///", s); return s }
function trailing(s) {
    if (has_trailing(s)) sub(/[ \t]*\/\/ /, " ///< ", s)
    return s
}
{ line[NR] = $0 }
END {
    name = FILENAME; sub(/.*\//, "", name); sub(/\.[^.]*$/, "", name)
    # The overview: the first comment block, right after #pragma once; and the class it
    # documents, when that class has no comment of its own.
    first = 1
    while (first <= NR && (line[first] ~ /^#pragma/ || is_blank(line[first]))) first++
    last = first - 1
    while (last + 1 <= NR && is_comment(line[last + 1])) last++
    overview_class = 0
    for (k = last + 1; k <= NR; k++)
        if (line[k] ~ "^(class|struct)[ \t]+(PELMORA_API[ \t]+)?" name "([ \t:{]|$)" && line[k] !~ /;[ \t]*$/) {
            if (!is_comment(line[k - 1]) && last >= first) overview_class = 1
            break
        }
    if (overview_class) {
        for (k = first; k <= last; k++) line[k] = to_doc(line[k])
        line[last] = line[last] " @class " name
    }
    i = (overview_class ? last + 1 : 1)
    for (k = 1; k < i; k++) print line[k]
    while (i <= NR) {
        s = line[i]
        if (is_comment(s) && !is_title(s) && s !~ /^[ \t]*\/\/\//) {
            b = i
            while (b + 1 <= NR && is_comment(line[b + 1]) && !is_title(line[b + 1])) b++
            c = b + 1
            if (c > NR || is_stop(line[c])) {
                for (k = i; k <= b; k++) print line[k]
                i = c
                continue
            }
            # The run of declarations below the comment, and how many there are.
            e = c; depth = opens(line[c]); count = (line[c] ~ /[;}][ \t]*(\/\/.*)?$/)
            while (depth == 0 && e + 1 <= NR && !is_stop(line[e + 1])) {
                e++; depth += opens(line[e]); count += (line[e] ~ /[;}][ \t]*(\/\/.*)?$/)
            }
            group = depth == 0 && count >= 2 && !has_trailing(line[e])
            for (k = i; k <= b; k++) line[k] = to_doc(line[k])
            if (group) {
                sub(/\/\/\//, "///@{", line[i])
                line[e] = line[e] " ///@}"
            }
            for (k = i; k <= b; k++) print line[k]
            for (k = c; k <= e; k++) print trailing(line[k])
            i = e + 1
            continue
        }
        print trailing(s)
        i++
    }
}
