set myName to "boris"
set myName to "D" & (get text 2 through 5 of myName)
-- expect: "Doris"
-- source: LG text (Discussion)

