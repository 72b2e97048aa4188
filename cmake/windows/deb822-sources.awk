# Prints each stanza whose Types include "deb" with its Types turned to "deb-src".
function flush() { if (keep && text != "") printf "%s\n", text; text = ""; keep = 0 }
/^[[:space:]]*$/ { flush(); next }
/^Types:/ { n = split(substr($0, 7), t, /[[:space:]]+/); for (i = 1; i <= n; i++) if (t[i] == "deb") keep = 1
            text = text "Types: deb-src\n"; next }
{ text = text $0 "\n" }
END { flush() }
