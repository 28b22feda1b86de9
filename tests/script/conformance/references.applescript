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

-- test: a reference to a field shows the field and its record
set rec to {product:"pen", price:2.34}
a reference to price of rec
-- expect: price of {product:"pen", price:2.34}
-- source: LG reference; LG a reference to

-- test: a reference to a property shows the property and its script
property counter : 1
a reference to counter
-- expect: counter of «script»
-- source: LG a reference to

-- test: a reference to a missing field fails when it is used
set rec to {product:"pen"}
set costRef to a reference to cost of rec
contents of costRef
-- expect error -1728: Can’t get cost of {product:"pen"}.
-- source: LG reference (a reference is a specifier, resolved when used); LG record

-- test: setting the contents of a reference to a missing field fails
set rec to {product:"pen"}
set costRef to a reference to cost of rec
set contents of costRef to 3
-- expect error -10006: Can’t set cost of {product:"pen"} to 3.
-- source: LG record (records grow only by concatenation); LG reference

-- test: a reference to a field sees later changes of the record
set rec to {product:"pen", price:2.34}
set priceRef to a reference to price of rec
set price of rec to 5
set sameRecord to rec
set price of sameRecord to priceRef + 1
{contents of priceRef, rec}
-- expect: {6, {product:"pen", price:6}}
-- source: LG reference; LG record (records are shared by set)

-- test: a reference to a record field passed to a handler changes the caller's record
on raise(r)
    set contents of r to r * 2
end raise
set rec to {price:4}
raise(a reference to price of rec)
rec
-- expect: {price:8}
-- source: LG Passing by Reference Versus Passing by Value

-- test: a reference to a script object's property reaches the parent that has it
script Base
    property level : 1
end script
script Child
    property parent : Base
end script
set levelRef to a reference to level of Child
set contents of levelRef to 3
{level of Base, levelRef as text}
-- expect: {3, "3"}
-- source: LG a reference to; LG Inheritance in Script Objects

-- test: a reference to a top-level variable sees it set again
set total to 1
set totalRef to a reference to total
set total to 2
set earlier to contents of totalRef
set contents of totalRef to 10
{earlier, total}
-- expect: {2, 10}
-- source: LG a reference to; LG Scope of Variables and Properties

-- test: a reference equals only a reference to the same thing
property counter : 1
set counterRef to a reference to counter
{counterRef = (a reference to counter), counterRef = 1, contents of counterRef = 1}
-- expect: {true, false, true}
-- source: LG repeat with loopVariable (in list), Discussion; LG reference

-- test: references to the same property of two script objects differ
on makeCounter()
    script Counter
        property n : 0
    end script
    return Counter
end makeCounter
set oneCounter to makeCounter()
set otherCounter to makeCounter()
set countRef to a reference to n of oneCounter
{countRef = (a reference to n of oneCounter), countRef = (a reference to n of otherCounter)}
-- expect: {true, false}
-- source: LG reference; LG Script Objects (constructor handlers)
