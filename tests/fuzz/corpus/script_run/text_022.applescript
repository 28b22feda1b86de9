set AppleScript's text item delimiters to {"-", "+"}
{"x", "y", "z"} as text
-- expect: "x-y-z"
-- source: LG text item delimiters

