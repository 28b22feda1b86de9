-- test: setting the contents of a reference changes the list it points into
set L to {1, "hello", 755, 99}
set itemRef to a reference to item 3 of L
set contents of itemRef to 11
{L, contents of itemRef}
-- expect: {{1, "hello", 11, 99}, 11}
-- source: LG a reference to (Examples); LG reference

-- test: a reference to an item of a nested list
set grid to {{1, 2}, {3, 4}}
set cellRef to a reference to item 2 of item 1 of grid
set contents of cellRef to "x"
grid
-- expect: {{1, "x"}, {3, 4}}
-- source: LG reference

-- test: a reference to a property of a record
set rec to {product:"pen", price:2.34}
set priceRef to a reference to price of rec
set contents of priceRef to 3
{rec, priceRef + 1}
-- expect: {{product:"pen", price:3}, 4}
-- source: LG reference; LG record

-- test: a reference is evaluated each time it is used
set L to {1, 2, 3}
set lastRef to a reference to last item of L
set lastBefore to contents of lastRef
set end of L to 4
{lastBefore, contents of lastRef}
-- expect: {3, 4}
-- source: LG reference (a reference is a specifier, resolved when used)

-- test: setting the contents of the loop variable changes the list
set L to {1, 2, 3}
repeat with x in L
    set contents of x to x * 10
end repeat
L
-- expect: {10, 20, 30}
-- source: LG repeat with loopVariable (in list); LG reference

-- test: equality compares the reference, not its contents
set direct to 0
set throughContents to 0
repeat with x in {1, 2, 3}
    if x = 2 then set direct to direct + 1
    if contents of x = 2 then set throughContents to throughContents + 1
end repeat
{direct, throughContents}
-- expect: {0, 1}
-- source: LG repeat with loopVariable (in list), Discussion

-- test: a reference passed to a handler changes the caller's list
on clear(r)
    set contents of r to 0
end clear
set L to {5, 6, 7}
clear(a reference to item 2 of L)
L
-- expect: {5, 0, 7}
-- source: LG reference; LG Passing by Reference Versus Passing by Value

-- test: a reference to a property of the script
property counter : 1
set counterRef to a reference to counter
set contents of counterRef to 5
{counter, counterRef + 1}
-- expect: {5, 6}
-- source: LG a reference to

-- test: contents of a value that is no reference is the value
{contents of 5, contents of "abc", contents of {1, 2}}
-- expect: {5, "abc", {1, 2}}
-- source: NEU 12 (contents of a non-reference)

-- test: a reference to a text element
set s to "one two three"
set wordRef to a reference to word 2 of s
{contents of wordRef, wordRef & "!", class of wordRef}
-- expect: {"two", "two!", text}
-- source: LG reference; LG text
