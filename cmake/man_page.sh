#!/usr/bin/env bash
# Writes the man page tovi(1), gzipped, from the program's own help: `tovi --help` and the help
# of each subcommand, so that the page says what the program says. help2man reads only the first
# of these and runs the subcommands' lists into one paragraph, so the page is put together here.
# Usage: man_page.sh TOVI OUTPUT.gz "what it is, for NAME" "text of SEE ALSO"
set -euo pipefail
tovi="$1" output="$2" summary="$3" see_also="$4"

# One help text as roff. Mode desc: its first line; usage: what follows "Usage: tovi"; options:
# its Options and Positionals as tagged paragraphs (the help flags, which every command has, only
# when a second argument asks for them); subcommands: the names of its subcommands, one a line.
render() {
  awk -v mode="$1" -v help="${2:-}" '
    function esc(s) {
      gsub(/\\/, "\\e", s)
      gsub(/-/, "\\-", s)
      if (s ~ /^[.\047]/) s = "\\&" s
      return s
    }
    function term(name,    flags, arg, space, n, parts, i, out) {
      space = index(name, " ")
      flags = space ? substr(name, 1, space - 1) : name
      arg = space ? substr(name, space + 1) : ""
      if (flags !~ /^-/) { arg = space ? arg : ""; return "\\fB" esc(flags) "\\fR" (arg == "" ? "" : " \\fI" esc(arg) "\\fR") }
      n = split(flags, parts, ",")
      for (i = 1; i <= n; i++) out = out (i > 1 ? ", " : "") "\\fB" esc(parts[i]) "\\fR"
      return out (arg == "" ? "" : " \\fI" esc(arg) "\\fR")
    }
    NR == 1 { if (mode == "desc") print esc($0); next }
    /^Usage: / { if (mode == "usage") { sub(/^Usage: /, ""); print esc($0) }; next }
    /^[A-Za-z]+:$/ { section = $0; next }
    /^  [^ ]/ {
      line = substr($0, 3)
      cut = index(line, "  ")
      count++
      names[count] = cut ? substr(line, 1, cut - 1) : line
      descs[count] = cut ? substr(line, cut) : ""
      sub(/^ +/, "", descs[count])
      sections[count] = section
      next
    }
    /^    +[^ ]/ && count { text = $0; sub(/^ +/, "", text); descs[count] = descs[count] (descs[count] == "" ? "" : " ") text }
    END {
      for (i = 1; i <= count; i++) {
        if (mode == "subcommands" && sections[i] == "Subcommands:") print names[i]
        if (mode != "options" || (sections[i] != "Options:" && sections[i] != "Positionals:")) continue
        if (!help && names[i] ~ /^(-h,)?--help(-all)?$/) continue
        print ".TP"
        print term(names[i])
        print esc(descs[i])
      }
    }'
}

commands=("")
for ((at = 0; at < ${#commands[@]}; at++)); do
  read -ra path <<<"${commands[at]}"
  while read -r name; do
    [[ -n "$name" ]] && commands+=("${commands[at]:+${commands[at]} }$name")
  done < <("$tovi" "${path[@]}" --help | render subcommands)
done

version="$("$tovi" --version)"
# SOURCE_DATE_EPOCH, where it is set, keeps the page the same from one build to the next.
date="$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)"
{
  echo ".TH TOVI 1 \"$date\" \"$version\" \"User Commands\""
  echo ".SH NAME"
  echo "tovi \\- $summary"
  echo ".SH SYNOPSIS"
  for command in "${commands[@]}"; do
    read -ra path <<<"$command"
    echo ".B tovi${command:+ $command}"
    "$tovi" "${path[@]}" --help | render usage | sed "s/^tovi${command:+ $command} *//"
    echo ".br"
  done
  echo ".SH DESCRIPTION"
  "$tovi" --help | render desc
  echo ".SH OPTIONS"
  "$tovi" --help | render options with-help
  echo ".SH COMMANDS"
  for command in "${commands[@]:1}"; do
    read -ra path <<<"$command"
    echo ".SS \"tovi $command\""
    "$tovi" "${path[@]}" --help | render desc
    "$tovi" "${path[@]}" --help | render options
  done
  echo ".SH SEE ALSO"
  echo "$see_also"
} | gzip -9n >"$output.new"
mv "$output.new" "$output"
