-- test: positional parameters and calls inside expressions
on minimumValue(x, y)
    if x < y then
        return x
    else
        return y
    end if
end minimumValue
to maximumValue(x, y)
    if x > y then return x
    return y
end maximumValue
{minimumValue(5, 105) + 50, minimumValue(20, maximumValue(1, 313))}
-- expect: {55, 20}
-- source: LG Handlers with Positional Parameters

-- test: handler without parameters needs parentheses
on helloWorld()
    return "Hello World"
end
helloWorld()
-- expect: "Hello World"
-- source: LG Defining a Simple Handler

-- test: recursion
on factorial(x)
    if x > 0 then
        return x * factorial(x - 1)
    else
        return 1
    end if
end factorial
factorial(10)
-- expect: 3628800
-- source: LG Recursive Handlers

-- test: handler result is the last statement's value
on sixty()
    set x to 10
    set x to x * 6
end sixty
sixty()
-- expect: 60
-- source: LG idle Handlers; LG return (Discussion)

-- test: return without a value gives no result
on nothing()
    return
    "never"
end nothing
nothing()
-- expect nothing
-- source: LG return

-- test: labeled parameters with given
to findNumbers of numberList above minLimit given rounding:roundBoolean
    set resultList to {}
    repeat with i from 1 to (count items of numberList)
        set x to item i of numberList
        if roundBoolean then
            copy (round x) to x
        end if
        if x > minLimit then
            set end of resultList to x
        end if
    end repeat
    return resultList
end findNumbers
set myList to {2, 5, 19.75, 99, 1}
{findNumbers of myList above 19 given rounding:true, findNumbers of myList above 19 given rounding:false}
-- expect: {{20, 99}, {19.75, 99}}
-- source: LG Handlers with Labeled Parameters

-- test: boolean labeled parameters with with and without
to findNumbers of numberList above minLimit given rounding:roundBoolean
    set resultList to {}
    repeat with i from 1 to (count items of numberList)
        set x to item i of numberList
        if roundBoolean then
            copy (round x) to x
        end if
        if x > minLimit then
            set end of resultList to x
        end if
    end repeat
    return resultList
end findNumbers
set withRounding to findNumbers of {5.1, 20.1, 20.5, 33} above 20 with rounding
set withoutRounding to findNumbers of {5.1, 20.1, 20.5, 33.7} above 20 without rounding
{withRounding, withoutRounding}
-- expect: {{33}, {20.1, 20.5, 33.7}}
-- source: LG Handlers with Labeled Parameters

-- test: labeled call with a list literal before the handler is defined
{findNumbers of {5.1, 20.1} above 20 with rounding, findNumbers of {5.1, 20.1} above 20 without rounding}
on findNumbers of numberList above minLimit given rounding:roundBoolean
    set resultList to {}
    repeat with x in numberList
        set x to contents of x
        if roundBoolean then set x to round x
        if x > minLimit then set end of resultList to x
    end repeat
    return resultList
end findNumbers
-- expect: {{}, {20.1}}
-- source: LG Handlers with Labeled Parameters

-- test: labeled call of a handler nobody defines
findNumbers of {5.1, 20.1} above 20 with rounding
-- expect error -1708: «script» doesn’t understand the “findNumbers” message.
-- source: LG Handlers with Labeled Parameters; LG Table B-1

-- test: labeled call of a script object's missing handler
script Tools
end script
tell Tools to findNumbers of {5.1, 20.1} above 20 given rounding:true
-- expect error -1708: «script Tools» doesn’t understand the “findNumbers” message.
-- source: LG Handlers with Labeled Parameters; LG Table B-1

-- test: names inside a labeled call's arguments stay variables
set numberList to {5.1, 20.1}
set minLimit to 20
findNumbers of numberList above minLimit
-- expect error -1708: «script» doesn’t understand the “findNumbers” message.
-- source: LG Handlers with Labeled Parameters

-- test: by, into and to after a property reference are not labels
set r to {n:5, step:2}
repeat with i from 1 to n of r by step of r
end repeat
put n of r into m
{i, m}
-- expect: {5, 5}
-- source: LG repeat with loopVariable (from startValue to stopValue); LG copy

-- test: AppleScript parameter labels in any order
to check for yourNumber from startRange thru endRange
    return startRange ≤ yourNumber and yourNumber ≤ endRange
end check
{check for 8 from 7 thru 10, check for 3 from 7 thru 10, check thru 10 from 7 for 9}
-- expect: {true, false, true}
-- source: LG Handlers with Labeled Parameters

-- test: label with a filler word in the definition
on rock around the clock
    return "rocking " & clock
end rock
rock around "noon"
-- expect: "rocking noon"
-- source: LG Defining a Simple Handler

-- test: labeled parameter with a default value
on tagItem for x by y : "none"
    return x & "/" & y
end tagItem
{tagItem for "a", tagItem for "b" by "me"}
-- expect: {"a/none", "b/me"}
-- source: LG Parameter Specifications (10.10)

-- test: parameter with a class is coerced
on factorial(x as integer)
    if x > 0 then return x * factorial(x - 1)
    return 1
end factorial
factorial("5")
-- expect: 120
-- source: LG Parameter Specifications

-- test: parameter class coercion failure
on double(x as integer)
    return x * 2
end double
double("abc")
-- expect error -1700
-- source: LG Parameter Specifications

-- test: list pattern as a parameter
on displayPoint({x, y})
    return "x = " & x & ", y = " & y
end displayPoint
set testPoint to {3, 8}
displayPoint(testPoint)
-- expect: "x = 3, y = 8"
-- source: LG Handlers with Patterned Positional Parameters

-- test: record pattern parameter matched by label
on hello(a, b, {length:l, bounds:{x, y, w, h}, name:n})
    return n & " " & (a + b) & " " & l & " " & x & "," & y
end hello
set thing to {bounds:{1, 2, 4, 5}, name:"George", length:72}
hello(2, 3, thing)
-- expect: "George 5 72 1,2"
-- source: LG Handlers with Patterned Positional Parameters

-- test: interleaved parameters sent to it
on areaOfRectangleWithWidth:w height:h
    return w * h
end areaOfRectangleWithWidth:height:
set r1 to its areaOfRectangleWithWidth:3 height:4
tell it to areaOfRectangleWithWidth:5 height:6
set r2 to result
{r1, r2}
-- expect: {12, 30}
-- source: LG Handlers with Interleaved Parameters

-- test: interleaved call without a target
on foo:x bar:y
    return x + y
end foo:bar:
foo:5 bar:105
-- expect compile error
-- source: LG Handlers with Interleaved Parameters

-- test: interleaved call through my
on foo:x bar:y
    return x + y
end foo:bar:
my foo:5 bar:105
-- expect: 110
-- source: LG Calling a Handler with Interleaved Parameters

-- test: list parameter is shared with the caller
on addFour(theList)
    set end of theList to 4
end addFour
set L to {1, 2, 3}
addFour(L)
L
-- expect: {1, 2, 3, 4}
-- source: LG Passing by Reference Versus Passing by Value

-- test: record parameter is shared with the caller
on rename(r)
    set product of r to "pencil"
end rename
set rec to {product:"pen", price:2.34}
rename(rec)
rec
-- expect: {product:"pencil", price:2.34}
-- source: LG Passing by Reference Versus Passing by Value

-- test: assigning to a parameter leaves the caller's variable alone
on bump(n)
    set n to n + 1
    return n
end bump
set k to 1
set r to bump(k)
{r, k}
-- expect: {2, 1}
-- source: LG Passing by Reference Versus Passing by Value

-- test: assigning a new list to a parameter leaves the caller's list alone
on replaceAll(theList)
    set theList to {9}
end replaceAll
set L to {1}
replaceAll(L)
L
-- expect: {1}
-- source: LG Using the copy and set Commands

-- test: my and of me call the script's own handler inside tell
on whoAmI()
    return "top"
end whoAmI
script Other
    on whoAmI()
        return "Other"
    end whoAmI
end script
tell Other
    set a to whoAmI()
    set b to my whoAmI()
    set c to whoAmI() of me
end tell
{a, b, c}
-- expect: {"Other", "top", "top"}
-- source: LG Calling Handlers in a tell Statement

-- test: calling a handler nobody defines
undefinedHandler()
-- expect error -1708
-- source: LG Table B-1 (doesn’t understand the message)

-- test: explicit run handler
on run
    return 5
end run
-- expect: 5
-- source: LG run Handlers

-- test: implicit and explicit run handler together
set x to 1
on run
    return 5
end run
-- expect compile error
-- source: LG run Handlers

-- test: script with only handlers does nothing when run
on sayHello()
    return "Hello"
end sayHello
-- expect nothing
-- source: LG run Handlers

-- test: handler defined inside a handler
on outer()
    on inner()
        return 1
    end inner
    return 2
end outer
-- expect compile error
-- source: LG Handler Basics (handlers cannot nest)

-- test: a handler stored in a variable is called through it
on sayHowdy()
    return "Howdy"
end sayHowdy
set sayHello to sayHowdy
sayHello()
-- expect: "Howdy"
-- source: NEU 9.3 (Handlers as Values)

-- test: a handler's name can be given another value
on sayHowdy()
    return "Howdy"
end sayHowdy
on sayHello()
    return "Hello"
end sayHello
set sayHello to sayHowdy
set replaced to sayHello()
set sayHowdy to 9
{replaced, sayHowdy}
-- expect: {"Howdy", 9}
-- source: NEU 9.3 (Handlers as Values)

-- test: a list of handlers as a dispatch table
on sayHello()
    return "Hello"
end sayHello
on sayGetLost()
    return "Get Lost"
end sayGetLost
set L to {sayHello, sayGetLost}
set chosen to item 2 of L
{chosen(), class of chosen}
-- expect: {"Get Lost", handler}
-- source: NEU 9.3 (Handlers as Values)

-- test: a handler parameter is not called by the parameter's name
on sayHowdy()
    return "Howdy"
end sayHowdy
on doThis(what)
    what()
end doThis
doThis(sayHowdy)
-- expect error -1708: «script» doesn’t understand the “what” message.
-- source: NEU 9.10 (Handler and Script Object as Parameter)

-- test: a handler parameter called through a global
on sayHowdy()
    return "Howdy"
end sayHowdy
on doThis(what)
    global what2
    set what2 to what
    what2()
end doThis
doThis(sayHowdy)
-- expect: "Howdy"
-- source: NEU 9.10 (Handler and Script Object as Parameter)

-- test: a handler parameter called through a script object's property
on double(x)
    return x * 2
end double
on mapList(f, L)
    script Holder
        property fn : f
    end script
    set mapped to {}
    repeat with x in L
        set end of mapped to Holder's fn(contents of x)
    end repeat
    return mapped
end mapList
mapList(double, {1, 2, 3})
-- expect: {2, 4, 6}
-- source: NEU 9.10 (Handler and Script Object as Parameter)

-- test: date and script object parameters are shared with the caller
on adjust(d, s)
    set day of d to 10
    set n of s to 5
end adjust
script Holder
    property n : 0
end script
set theDate to date "Friday, November 9, 2007"
adjust(theDate, Holder)
{day of theDate, n of Holder}
-- expect: {10, 5}
-- source: LG Passing by Reference Versus Passing by Value

-- test: boolean labels with with, without and given in any order
on tagged of t given bold:b, italic:i
    set s to t
    if b then set s to "*" & s & "*"
    if i then set s to "_" & s & "_"
    return s
end tagged
{tagged of "a" with bold and italic, tagged of "b" with italic without bold, tagged of "c" given italic:false, bold:true}
-- expect: {"_*a*_", "_b_", "*c*"}
-- source: LG Handlers with Labeled Parameters

-- test: return at the top level ends the run handler
set x to 1
return x + 1
set x to 10
x
-- expect: 2
-- source: LG return

-- test: endless recursion overflows the stack
on dive(n)
    return dive(n + 1)
end dive
dive(1)
-- expect error -2706
-- source: LG Recursive Handlers; LG Table B-1
