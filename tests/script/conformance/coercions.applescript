-- test: integer to text and real
{2 as text, 7 as real}
-- expect: {"2", 7.0}
-- source: LG Coercion (Table 2-1)

-- test: integer as number stays an integer
set myCount to 7 as number
class of myCount
-- expect: integer
-- source: LG integer (Coercions Supported)

-- test: real to integer rounds
{2.7 as integer, -2.7 as integer, (4 / 5) as integer}
-- expect: {3, -3, 1}
-- source: LG real (Coercions Supported); NEU div

-- test: real to text
{1.5 as text, 11.43 as string}
-- expect: {"1.5", "11.43"}
-- source: LG real (Coercions Supported)

-- test: coercion to the first fitting class of a list
{1.5 as {integer, text}, 1.5 as {text, integer}, 3 as {real, integer}}
-- expect: {2, "1.5", 3}
-- source: LG as (coercion)

-- test: text to numbers
{"1.5" as real, "42" as integer, "42" as number, "1" as real}
-- expect: {1.5, 42, 42, 1.0}
-- source: LG class (Examples); LG text (Coercions Supported)

-- test: text that is not a number
"Dict {" as number
-- expect error -1700: Can’t make "Dict {" into type number.
-- source: ISS

-- test: text and its synonyms as targets
{3 as text, 3 as string, 3 as Unicode text}
-- expect: {"3", "3", "3"}
-- source: LG text (Special Considerations)

-- test: boolean to integer and text
{true as integer, false as integer, true as text}
-- expect: {1, 0, "true"}
-- source: LG boolean (Coercions Supported); NEU1 13.2

-- test: class and constant to text
{integer as text, (class of "x") as text, missing value as list}
-- expect: {"integer", "text", {missing value}}
-- source: LG class, constant (Coercions Supported)

-- test: any value to a single-item list
{5 as list, "abc" as list, {1, 2} as list}
-- expect: {{5}, {"abc"}, {1, 2}}
-- source: LG Coercion (Table 2-1)

-- test: single-item list to what its item can become
{{42} as integer, {"7"} as integer, {"x"} as text}
-- expect: {42, 7, "x"}
-- source: LG list (Coercions Supported)

-- test: list to text joins the items
{5, "George", 11.43, "Bill"} as text
-- expect: "5George11.43Bill"
-- source: LG list (Coercions Supported)

-- test: list of numbers to text
set yellowColor to {65535, 65535, 0}
yellowColor as string
-- expect: "65535655350"
-- source: LG RGB color

-- test: multiple-item list to a number
{1, 2} as integer
-- expect error -1700: Can’t make {1, 2} into type integer.
-- source: LG Coercion (Table 2-1); ISS (message form)

-- test: record to list
{name:"Matt", mileage:"8000"} as list
-- expect: {"Matt", "8000"}
-- source: LG record (Coercions Supported)

-- test: implicit coercion of a text operand
{"2" + 3, 3 + "2", "1.5" * 2}
-- expect: {5, 5, 3.0}
-- source: LG Coercion (automatic); NEU 15.1

-- test: implicit coercion in a repeat count
set n to 0
repeat {"2"} times
    set n to n + 1
end repeat
n
-- expect: 2
-- source: LG list (single-item list coerces to its item)

-- test: coercion of a failing implicit operand
"abc" + 1
-- expect error -1700
-- source: LG Coercion (reports an error when conversion fails)

-- test: reference coerced through its contents
set r to a reference to item 2 of {"10", "20"}
r as integer
-- expect: 20
-- source: LG reference (coercions are forwarded)

-- test: integers, texts and single-item lists to boolean
{1 as boolean, 0 as boolean, "true" as boolean, "false" as boolean, {true} as boolean}
-- expect: {true, false, true, false, true}
-- source: NEU 15.3 (coercion to boolean); LG boolean

-- test: a boolean is no number
true as number
-- expect error -1700: Can’t make true into type number.
-- source: NEU1 13.2 (true as integer is legal, true as number is not)

-- test: nested lists flatten into text
{1, {2, {"three", 4.5}}} as text
-- expect: "12three4.5"
-- source: LG list (Coercions Supported: every item can become text)

-- test: a list with an item that is no text
{1, {a:1}} as text
-- expect error -1700
-- source: LG list (Coercions Supported)

-- test: a record is not text
{a:1} as text
-- expect error -1700
-- source: LG record (Coercions Supported: list only)

-- test: real text with an exponent
{"1.5E+3" as real, "2e2" as number, "-0.25" as real}
-- expect: {1500.0, 200.0, -0.25}
-- source: LG text (Coercions Supported); LG real

-- test: large and small reals to text
{1.0E+4 as text, 2.5E+20 as text, 1.0E-5 as text}
-- expect: {"1.0E+4", "2.5E+20", "1.0E-5"}
-- source: LG real (Discussion); LG Coercion

-- test: real to integer out of the integer range
1.0E+10 as integer
-- expect error -1700
-- source: LG integer (range); LG real (Coercions Supported)

-- test: a number to a list and back
{(3.5 as list) as real, class of (7 as list)}
-- expect: {3.5, list}
-- source: LG Coercion (Table 2-1)

-- test: missing value and constants to text
{missing value as text, hyphens as text, Friday as text}
-- expect: {"missing value", "hyphens", "Friday"}
-- source: LG constant (Coercions Supported)

-- test: class to text in a list and through concatenation
({class of 1} as text) & " and " & class of "x"
-- expect: "integer and text"
-- source: LG class (Coercions Supported)

-- test: a script object is no text
script Joe
end script
Joe as text
-- expect error -1700
-- source: LG script (Coercions Supported: list only)

-- test: coercion failure reports from and to
try
    {1, 2} as real
on error m number n from f to t
    set caught to {n, f, t}
end try
caught
-- expect: {-1700, {1, 2}, real}
-- source: LG try; LG Coercion
